// Assignments in whole programs run on the simulated H8/300H: block copies
// of every size class, strings, single-bit updates and the storage that
// VAR sections give, checked by the values the variables end with.  A last
// store to Z keeps the checked stores away from the exit, whose final store
// to the frame the optimizer drops as dead.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"
#include "run_helper.h"

namespace {

TEST(AssignmentRun, BlockCopiesCoverExactlyTheTargetsBytes)
{
    // Odd sizes copy bytewise; the neighbours N1/N2 show that no byte
    // beyond the target is touched.
    ExpectProgramValues(
        "TYPE A1 = ARRAY [1..1] OF CHAR; A3 = ARRAY [1..3] OF CHAR; A7 = ARRAY [1..7] OF CHAR;\r\n"
        "  R10 = RECORD X, Y: LONGINT; Z: INTEGER END; R12 = RECORD X, Y, Z: LONGINT END;\r\n"
        "VAR S1, T1: A1; S3, N1, T3, N2: A3; S7, T7: A7; S10, T10: R10; S12, T12: R12;",
        "S1[1] := 'p'; T1 := S1;\r\n"
        "S3[1] := 'a'; S3[3] := 'c'; N1[1] := 'n'; N2[3] := 'm'; T3 := S3;\r\n"
        "S7[1] := 'a'; S7[7] := 'g'; T7 := S7;\r\n"
        "S10.X := 1; S10.Y := -2; S10.Z := 3; T10 := S10;\r\n"
        "S12.X := 100000; S12.Z := -5; T12 := S12;",
        {{"T1", "['p']"},
         {"T3", "['a', CHR(0), 'c']"},
         {"N1", "['n', CHR(0), CHR(0)]"},
         {"N2", "[CHR(0), CHR(0), 'm']"},
         {"T7", "['a', CHR(0), CHR(0), CHR(0), CHR(0), CHR(0), 'g']"},
         {"T10", "(X: 1; Y: -2; Z: 3)"},
         {"T12", "(X: 100000; Y: 0; Z: -5)"}});
}

TEST(AssignmentRun, CopyLoopsKeepTheirAddressRegistersApart)
{
    // A block copied onto itself, and a WITH base that addresses the source:
    // the loop steps fresh registers, so the block and the base stay right.
    ExpectProgramValues("TYPE T12 = ARRAY [1..12] OF CHAR; XR = RECORD G: T12; F: T12 END;\r\n"
                        "VAR X: XR; A: T12; C1, C2: CHAR; Z: INTEGER;",
                        "A[1] := 'a'; A[2] := 'b'; A[12] := 'z'; A := A;\r\n"
                        "X.G[2] := 'q'; WITH X DO BEGIN F := G; C1 := G[2]; C2 := F[2] END; Z := 0;",
                        {{"A", "['a', 'b', CHR(0), CHR(0), CHR(0), CHR(0), CHR(0), CHR(0), CHR(0), CHR(0), CHR(0), 'z']"},
                         {"C1", "'q'"}, {"C2", "'q'"}});
}

TEST(AssignmentRun, CachedAddressesThroughACopiedRecordAreReloaded)
{
    ExpectProgramValues("TYPE PI = ^INTEGER; RP = RECORD P: PI; K: INTEGER END;\r\n"
                        "VAR V1, V2, Y1, Y2, Z: INTEGER; R, Q: RP;",
                        "V1 := 11; V2 := 22; R.P := @V1; Q.P := @V2; Y1 := R.P^; R := Q; Y2 := R.P^; Z := 0;",
                        {{"Y1", "11"}, {"Y2", "22"}});
}

// The empty string into an element whose index was just stored from the
// zeroed register the length byte comes from: the index is computed in
// another register (A[J OR 1] with J := 0 empties A[1]).
TEST(AssignmentRun, StringsFromLiteralsCharactersAndAppends)
{
    ExpectProgramValues("VAR S, T, E: STRING[10]; U: STRING[3]; CH: CHAR; Z, J, N: INTEGER;\r\n"
                        "  A: ARRAY [0..3] OF STRING[4];",
                        "S := 'abc'; S := S + 'de'; CH := 'q'; S := S + CH; T := S; U := S;\r\n"
                        "E := 'x'; E := ''; CH := 'k';\r\n"
                        "A[1] := 'ab'; J := 0; A[J OR 1] := ''; N := LENGTH(A[1]); Z := 0;",
                        {{"S", "'abcdeq'"}, {"T", "'abcdeq'"}, {"U", "'abc'"}, {"E", "''"}, {"N", "0"}});
    ExpectProgramValues("VAR S: STRING[10]; CH: CHAR; Z: INTEGER;", "CH := 'k'; S := 'long text'; S := CH; Z := 0;",
                        {{"S", "'k'"}});
}

TEST(AssignmentRun, SingleBitUpdatesChangeOnlyTheirBit)
{
    // I3 := I3 OR $10000 sets no bit of a 2-byte target; -I4 OR 8 is no
    // update of I4's own bits; a byte target takes its bit from the low byte.
    ExpectProgramValues("VAR B1, B2, B3: BYTE; W1, W2, W3, W4: WORD; I1, I2, I3, I4, Z: INTEGER;",
                        "B1 := 1; B1 := B1 OR 4; B2 := 255; B2 := B2 AND 251;\r\n"
                        "W1 := 0; W1 := W1 OR 256; W2 := 0; W2 := 1 OR W2; W3 := 7; W3 := W3 AND 65531;\r\n"
                        "W4 := 15; W4 := W4 AND -9; I1 := 0; I1 := I1 XOR 8; I2 := 9; I2 := I2 XOR 8;\r\n"
                        "I3 := 1; I3 := I3 OR $10000; I4 := 12; I4 := -I4 OR 8; B3 := 1; B3 := B3 OR 260; Z := 0;",
                        {{"B1", "5"}, {"B2", "251"}, {"W1", "256"}, {"W2", "1"}, {"W3", "3"}, {"W4", "7"},
                         {"I1", "8"}, {"I2", "1"}, {"I3", "1"}, {"I4", "-4"}, {"B3", "5"}});
}

TEST(AssignmentRun, ExternalGivesBackExactlyItsSlot)
{
    // X took three bytes below A; giving back four would put D on A.
    ExpectProgramValues("VAR A: BYTE; X: ARRAY [1..3] OF CHAR; EXTERNAL; D: BYTE; E, Z: INTEGER;",
                        "A := 1; D := 2; E := 3; Z := 0;", {{"A", "1"}, {"D", "2"}, {"E", "3"}});
}

TEST(AssignmentRun, AbsoluteListMakesEveryNameAnAlias)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome run = CompileAndDump("{$M 0,$FFF000}\r\nPROGRAM P;\r\n"
                                          "VAR A: INTEGER; B, C: INTEGER ABSOLUTE A; D, E: INTEGER;\r\n"
                                          "BEGIN\r\nB := 9; C := C + 1; D := A; E := B; C := C\r\nEND.\r\n");
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    ASSERT_EQ(run.status, 0) << run.diagnostics << run.compile.asmText;
    const auto values = DumpedValues(run.diagnostics);
    EXPECT_EQ(values.at("A"), "10");
    EXPECT_EQ(values.at("D"), "10");
    EXPECT_EQ(values.at("E"), "10");
}

// A cast to a record or array type views its variable's bytes: a scalar of
// the same size is laid over the record most significant byte first, a
// structured variable as it lies.  Copied whole, passed by value, passed by
// address and through a cast of a cast.
TEST(AssignmentRun, RecordCastsCopyTheVariablesBytes)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE REC4 = RECORD A, B, C, D: BYTE END; REC2 = RECORD H, L: BYTE END;\r\n"
        "  ARR4 = ARRAY[1..4] OF BYTE; ARR12 = ARRAY[1..12] OF BYTE;\r\n"
        "  BIG = RECORD S: ARRAY[1..12] OF BYTE END;\r\n"
        "VAR X, Y: LONGINT; W: INTEGER; R, T, U: REC4; Q: REC2; Z: ARR4; Z12: ARR12; G: BIG;\r\n"
        "  PA, PD, VA, GA, GL: BYTE;\r\n"
        "PROCEDURE P(V: REC4); BEGIN PA := V.A; PD := V.D END;\r\n"
        "PROCEDURE PV(VAR V: REC4); BEGIN V.D := 9 END;\r\n"
        "PROCEDURE PB(V: BIG); BEGIN GA := V.S[1]; GL := V.S[12] END;",
        "X := 100794624; R := REC4(X); W := 258; Q := REC2(W);\r\n"
        "Z[1] := 4; Z[2] := 3; Z[3] := 2; Z[4] := 1; T := REC4(Z);\r\n"
        "Y := 3; P(REC4(Y)); PV(REC4(ARR4(Y))); U := REC4(ARR4(Y));\r\n"
        "FOR W := 1 TO 12 DO Z12[W] := W; G := BIG(Z12); PB(BIG(Z12))",
        {{"R", "(A: 6; B: 2; C: 1; D: 0)"}, {"Q", "(H: 1; L: 2)"}, {"T", "(A: 4; B: 3; C: 2; D: 1)"},
         {"PA", "0"}, {"PD", "3"}, {"Y", "9"}, {"U", "(A: 0; B: 0; C: 0; D: 9)"},
         {"G", "(S: [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12])"}, {"GA", "1"}, {"GL", "12"}});
}

// A record view needs bytes to lay itself over: a scalar variable of the
// record's size, or a structured variable at least that large.
TEST(AssignmentErrors, RecordCastNeedsAVariableThatHoldsIt)
{
    const struct {
        const char* statement;
        int error;
    } rows[] = {
        {"R := REC4(W)", 44},       // 2 bytes under a 4-byte view
        {"R := REC4(X + 1)", 44},   // a value without a place
        {"R := REC4(-X)", 44},
        {"R := REC4(70000)", 44},
        {"R := REC4(F)", 44},
        {"R := REC4(Q)", 44},       // a 2-byte record under a 4-byte view
        {"R := REC4(A2)", 44},      // a 2-byte array under it
        {"A6 := ARR6(R)", 44},      // a 4-byte record under a 6-byte array
        {"Q := REC2(R)", 0},        // the first two of four bytes
        {"Q := REC2(A6)", 0},
    };
    for (const auto& row : rows) {
        const CompileOutcome outcome = CompileSource(
            std::string("PROGRAM P;\r\nTYPE REC4 = RECORD A, B, C, D: BYTE END; REC2 = RECORD H, L: BYTE END;\r\n"
                        "  ARR6 = ARRAY[1..6] OF BYTE;\r\n"
                        "VAR X: LONGINT; W: INTEGER; R: REC4; Q: REC2; A2: ARRAY[1..2] OF BYTE; A6: ARR6;\r\n"
                        "FUNCTION F: LONGINT; BEGIN F := 1 END;\r\nBEGIN ") +
            row.statement + " END.\r\n");
        EXPECT_EQ(ReportedErrorNumber(outcome.messages, 0), row.error) << row.statement;
    }
}

// A variable ABSOLUTE over a VAR parameter is the variable passed, also
// from a nested routine; over a value parameter it is the parameter's copy.
TEST(AssignmentRun, AbsoluteOverAVarParameterIsTheVariablePassed)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR I, J: INTEGER;\r\n"
                        "PROCEDURE Q(VAR V: INTEGER; U: INTEGER);\r\n"
                        "VAR Z: INTEGER ABSOLUTE V; ZU: INTEGER ABSOLUTE U;\r\n"
                        "  PROCEDURE INNER; BEGIN Z := Z + 1 END;\r\n"
                        "BEGIN Z := 4; INNER; ZU := Z + U; J := U END;",
                        "I := 1; Q(I, 10)",
                        {{"I", "5"}, {"J", "15"}});
}

}  // namespace

TEST(AssignmentRun, TargetsIndexedByALongintKeepTheirValue)
{
    // A LONGINT index may call the multiply routine or take registers the
    // value was loaded into: the address and the value must stay apart.
    ExpectProgramValues(
        "TYPE R8 = RECORD W1, W2: WORD; C: CHAR; B: BYTE; W3: WORD END;\r\n"
        "  R20 = RECORD L: LONGINT; S: STRING[8]; Q: LONGINT END;\r\n"
        "VAR A: ARRAY [1..3] OF R8; B: ARRAY [1..2] OF R20; G: LONGINT; K: INTEGER;\r\n"
        "PROCEDURE P(VAR X: LONGINT); BEGIN A[1 + (X AND 1)].C := A[1 + (K AND 1)].C END;",
        "A[1].C := 'Q'; A[2].C := '0'; A[3].C := 'x'; B[1].S := 'ab'; B[2].S := 'xyz';\r\n"
        "G := -1; K := -2; P(G);\r\n"
        "G := 2; B[1 + (G AND 1)].S := ''; K := 0;",
        {{"A", "[(W1: 0; W2: 0; C: 'Q'; B: 0; W3: 0), (W1: 0; W2: 0; C: 'Q'; B: 0; W3: 0), "
               "(W1: 0; W2: 0; C: 'x'; B: 0; W3: 0)]"},
         {"B", "[(L: 0; S: ''; Q: 0), (L: 0; S: 'xyz'; Q: 0)]"}});
}
