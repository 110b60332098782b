// Stores and loads of places that may lie at an odd address: the H8 takes
// a word access at an odd address to the even address below, so the
// neighbouring bytes would be read or overwritten.  String elements of odd
// size, string fields at odd offsets, VAR strings bound to them and
// one-byte arrays passed by value are checked by what the programs print,
// and h8run must not have seen a word access at an odd address.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "run_helper.h"

namespace {

struct TOddCase {
    const char* name;
    const char* source;     // declarations and main body, CR LF added per line
    const char* output;
};

void RunOddCases(std::initializer_list<TOddCase> cases)
{
    for (const TOddCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RunOutcome run = CompileAndRun(c.source);
        ASSERT_TRUE(run.ran) << run.compile.asmText;
        EXPECT_EQ(run.status, 0) << run.diagnostics;
        EXPECT_EQ(run.output, c.output) << run.compile.asmText;
        EXPECT_EQ(run.diagnostics.find("odd address"), std::string::npos) << run.diagnostics;
    }
}

TEST(OddAddressRun, CharactersStoredIntoStringsAtOddAddresses)
{
    SKIP_WITHOUT_H8RUN();
    RunOddCases({
        {"a constant into an element of an array of STRING[8] (9 bytes each)",
         "PROGRAM P;\r\nVAR G: ARRAY[1..5] OF STRING[8];\r\n"
         "BEGIN G[1] := 'X zac'; G[2] := 'X'; WRITELN('[', G[1], '] [', G[2], ']') END.\r\n",
         "[X zac] [X]\r\n"},
        {"a CHAR variable, a computed CHAR and an index computed at run time",
         "PROGRAM P;\r\nTYPE TS = STRING[8];\r\nVAR G: ARRAY[1..4] OF TS; C: CHAR; I: INTEGER;\r\n"
         "BEGIN G[1] := 'abc'; G[3] := 'def'; C := 'Q'; I := 2;\r\n"
         "G[2] := C; WRITE(G[1], G[2], G[3], ' ');\r\n"
         "G[2] := CHR(ORD(C) + 1); WRITE(G[1], G[2], G[3], ' ');\r\n"
         "G[I] := 'S'; WRITE(G[1], G[2], G[3], ' ');\r\n"
         "G[I + 1] := C; WRITELN(G[1], G[2], G[3], ' ', LENGTH(G[1]), LENGTH(G[2])) END.\r\n",
         "abcQdef abcRdef abcSdef abcSQ 31\r\n"},
        {"an index that calls a function",
         "PROGRAM P;\r\nVAR G: ARRAY[1..3] OF STRING[4]; C: CHAR;\r\n"
         "FUNCTION Two: INTEGER; BEGIN Two := 2 END;\r\n"
         "BEGIN G[1] := 'ab'; G[3] := 'cd'; C := 'k'; G[Two] := 'Y'; WRITE(G[1], G[2], G[3], ' ');\r\n"
         "G[Two] := C; WRITELN(G[1], G[2], G[3]) END.\r\n",
         "abYcd abkcd\r\n"},
        {"string fields after a BYTE: directly, through an array of records, WITH and a pointer",
         "PROGRAM P;\r\nTYPE TR = RECORD B: BYTE; S: STRING[1]; T: STRING[4] END; PR = ^TR;\r\n"
         "VAR R: TR; RS: ARRAY[1..3] OF TR; Q: PR; C: CHAR; I: INTEGER;\r\n"
         "BEGIN R.B := 9; R.S := 'Z'; R.T := 'Z'; WRITE(R.B, R.S, R.T, ' ');\r\n"
         "C := 'q'; R.S := C; R.T := C; WRITE(R.B, R.S, R.T, ' ');\r\n"
         "I := 2; RS[2].B := 5; RS[I].S := 'K'; WRITE(RS[2].B, RS[2].S, ' ');\r\n"
         "WITH RS[3] DO BEGIN B := 6; S := 'W'; WRITE(B, S, ' ') END;\r\n"
         "NEW(Q); Q^.B := 4; Q^.S := 'P'; WRITELN(Q^.B, Q^.S) END.\r\n",
         "9ZZ 9qq 5K 6W 4P\r\n"},
        {"VAR string parameters bound to odd elements",
         "PROGRAM P;\r\nTYPE TS = STRING[8];\r\nVAR G: ARRAY[1..4] OF TS; C: CHAR;\r\n"
         "PROCEDURE SetV(VAR S: TS); BEGIN S := 'V' END;\r\n"
         "PROCEDURE SetC(VAR S: TS); BEGIN S := C END;\r\n"
         "BEGIN G[1] := 'one'; G[3] := 'three'; C := 'c'; SetV(G[2]); WRITE(G[1], G[2], G[3], ' ');\r\n"
         "SetC(G[4]); WRITE(G[3], G[4]);\r\n"
         "IF (G[2] = 'V') AND (G[4] = 'c') THEN WRITELN(' equal') ELSE WRITELN(' different') END.\r\n",
         "oneVthree threec equal\r\n"},
    });
}

TEST(OddAddressRun, OneByteArraysPassedByValue)
{
    SKIP_WITHOUT_H8RUN();
    RunOddCases({
        {"variables at odd and even offsets and fields after a BYTE",
         "PROGRAM P;\r\nTYPE T1 = ARRAY[1..1] OF CHAR; TB = ARRAY[1..1] OF BYTE;\r\n"
         "  TR = RECORD B: BYTE; A: T1; C: CHAR; X: TB END;\r\n"
         "VAR B0: BYTE; A1, A2: T1; R: TR;\r\n"
         "PROCEDURE Show(A: T1); BEGIN WRITE('(', A[1], ')') END;\r\n"
         "PROCEDURE ShowB(A: TB); BEGIN WRITE('(', A[1], ')') END;\r\n"
         "BEGIN B0 := 1; A1[1] := 'A'; A2[1] := 'B'; R.B := 2; R.A[1] := 'C'; R.C := 'D'; R.X[1] := 77;\r\n"
         "Show(A1); Show(A2); Show(R.A); ShowB(R.X); WRITELN(B0) END.\r\n",
         "(A)(B)(C)(77)1\r\n"},
    });
}

}  // namespace
