// READ and READLN on the simulator: what each kind of item receives from
// the console, a device and a file.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "io_run.h"

namespace {

constexpr const char* Declarations =
    "TYPE REC4 = RECORD A, B, C, D: CHAR END; EMPTY = RECORD CASE BYTE OF 0: () END;\r\n"
    "VAR C: CHAR; I: INTEGER; L: LONGINT; X: REAL; S: STRING[20]; SS: STRING[3]; B: BYTE;\r\n"
    "  D: 0..200; V: REC4; Z: EMPTY;\r\n";

std::string Program(const std::string& body)
{
    return std::string("PROGRAM P;\r\n") + Declarations + "BEGIN\r\n" + body + "END.\r\n";
}

struct ReadCase {
    const char* statements;
    const char* input;
    const char* output;
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.statements; }
};

// Each case reads from its own input and prints what the items hold.
const ReadCase ReadCases[] = {
        {"READLN(S); WRITELN(S, '|')", "hello world\r\n", "hello world|\r\n"},
        {"READLN(SS); WRITELN(SS, '|')", "abcdef\n", "abc|\r\n"},
        {"READLN(S, SS); WRITELN(S, '|', SS)", "one\ntwo\n", "one|two\r\n"},
        {"READLN(I); WRITELN(I)", "-123\n", "-123\r\n"},
        {"READLN(L); WRITELN(L)", "100000\n", "100000\r\n"},
        {"READLN(B, D); WRITELN(B, ' ', D)", "77\n150\n", "77 150\r\n"},
        {"READLN(X); WRITELN(X:0:2)", "2.5\n", "2.50\r\n"},
        {"READLN(C); READLN(S); WRITELN(C, S)", "qrs\ntuv\n", "qtuv\r\n"},
        // An empty line has no first character: C gets CHR(0), not the byte
        // the line before left on the stack.
        {"READLN(S); READLN(C); WRITELN(S, ORD(C))", "hello\n\n", "hello0\r\n"},
        {"READ(C, I, L, B); WRITELN(C, ' ', I, ' ', L, ' ', B)", "ABCD", "A 66 67 68\r\n"},
        {"READ(V); WRITE(V); WRITELN", "wxyz", "wxyz\r\n"},
        {"READ(Z, C); WRITELN(C)", "k", "k\r\n"},
        {"READ(AUX, C); READLN(AUX, S); WRITELN(C, S)", "mno\n", "mno\r\n"},
        // Characters above 127 reach an INTEGER or LONGINT item without a sign.
        {"READ(I, L); WRITELN(I, ' ', L)", "\xe9\xff", "233 255\r\n"},
};

class ReadItemsRun : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadItemsRun, ReceiveTheirInput)
{
    SKIP_WITHOUT_H8RUN();
    const ReadCase& c = GetParam();
    ExpectPrinted(Program(std::string(c.statements) + "\r\n"), c.input, c.output);
}

INSTANTIATE_TEST_SUITE_P(Console, ReadItemsRun, ::testing::ValuesIn(ReadCases));

TEST(ReadRun, IoCheckPassesAfterGoodReads)
{
    SKIP_WITHOUT_H8RUN();
    ExpectPrinted("{$I+}\r\n" + Program("READ(AUX, C); READLN(I); WRITELN(C, I)\r\n"), "a42\n", "a42\r\n");
}

TEST(ReadRun, ItemsReadFromAFile)
{
    SKIP_WITHOUT_H8RUN();
    RunOptions options;
    options.useFiles = true;
    options.files["IN.TXT"] = "first line\r\n-9\r\nwxyz";
    ExpectPrinted(
        "PROGRAM P;\r\nTYPE REC4 = RECORD A, B, C, D: CHAR END;\r\nVAR F: TEXT; S: STRING; I: INTEGER; V: REC4;\r\n"
        "BEGIN\r\nASSIGN(F, 'IN.TXT'); RESET(F);\r\nREADLN(F, S, I); READ(F, V);\r\nCLOSE(F);\r\n"
        "WRITELN(S, '|', I); WRITE(V); WRITELN\r\nEND.\r\n",
        options, "first line|-9\r\nwxyz\r\n");
}

// A record item reached through a WITH base: the byte loops step a copy
// of the base, so the fields after it are still found.
TEST(ReadRun, RecordLoopsKeepTheWithBase)
{
    SKIP_WITHOUT_H8RUN();
    ExpectPrinted(
        "PROGRAM P;\r\nTYPE REC4 = RECORD A, B, C, D: CHAR END; O = RECORD Q: REC4; N: INTEGER; K: REC4 END;\r\n"
        "VAR V: O; PO: ^O;\r\nBEGIN\r\nPO := @V;\r\nWITH PO^ DO BEGIN\r\n  READ(Q); N := 5; K := Q;\r\n"
        "  WRITE(Q, K); WRITELN(N)\r\nEND;\r\nWRITELN(V.N, V.K.D)\r\nEND.\r\n",
        "abcd", "abcdabcd5\r\n5d\r\n");
}

// A record above 65535 bytes: the loop counts with a long word.
TEST(ReadRun, RecordLargerThanAWordCount)
{
    SKIP_WITHOUT_H8RUN();
    RunOptions options;
    options.maxSteps = 20000000;
    options.input = "b" + std::string(69998, '.') + "y!";
    ExpectPrinted(
        "PROGRAM P;\r\nTYPE BIG = RECORD A: ARRAY [1..70000] OF CHAR END;\r\nVAR BR: BIG; C: CHAR;\r\n"
        "BEGIN\r\nREAD(BR, C);\r\nWRITELN(BR.A[1], BR.A[70000], C)\r\nEND.\r\n",
        options, "by!\r\n");
}

// The item's index calls a function after the value was read: the value
// waits on the stack over the call.
TEST(ReadRun, ItemsWhoseDesignatorCallsAFunction)
{
    SKIP_WITHOUT_H8RUN();
    ExpectPrinted(
        "PROGRAM P;\r\nVAR A: ARRAY [1..3] OF CHAR; N: ARRAY [1..3] OF INTEGER;\r\n"
        "FUNCTION F(K: INTEGER): INTEGER;\r\nBEGIN\r\nF := K\r\nEND;\r\n"
        "BEGIN\r\nREAD(A[F(2)]);\r\nREADLN(N[F(3)], A[F(1)]);\r\nWRITELN(A[2], N[3], A[1])\r\nEND.\r\n",
        "z77\nq\n", "z77q\r\n");
}

}  // namespace
