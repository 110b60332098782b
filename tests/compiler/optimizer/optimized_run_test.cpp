// Whole programs whose optimized code once computed wrong values, run on the
// simulated H8/300H: each shape is one that a rewrite must leave alone or
// change only where the value stays the same.

#include <gtest/gtest.h>

#include <string>

#include "run_helper.h"

namespace {

// A BOOLEAN function that neither reads its frame nor calls loses its frame
// and leaves through the written-out exit; its result still reaches the
// caller's test as a whole word, so IF F(1) is taken only when F is TRUE.
// (The first such function owns the shared exit and keeps its frame.)
TEST(OptimizedRun, FramelessBooleanFunctionsAnswerBothWays)
{
    ExpectProgramValues("VAR X, Y, Z: INTEGER;\r\n"
                        "FUNCTION OWNER(A: INTEGER): BOOLEAN; BEGIN OWNER := A > 0 END;\r\n"
                        "FUNCTION NO(A: INTEGER): BOOLEAN; BEGIN NO := FALSE END;\r\n"
                        "FUNCTION YES(A: INTEGER): BOOLEAN; BEGIN YES := TRUE END;",
                        "X := 0; Y := 0; Z := 0;\r\n"
                        "IF NO(1) THEN X := 1;\r\nIF YES(1) THEN Y := 1;\r\nIF OWNER(1) THEN Z := 1",
                        {{"X", "0"}, {"Y", "1"}, {"Z", "1"}});
}

// An exchange through a temporary whose temporary is read afterwards: its
// store must stay.
TEST(OptimizedRun, SwapThroughATemporaryThatIsReadAgain)
{
    ExpectProgramValues("VAR A, B, T, X: INTEGER;", "A := 1; B := 2;\r\nT := A; A := B; B := T;\r\nX := T",
                        {{"A", "2"}, {"B", "1"}, {"T", "1"}, {"X", "1"}});
    ExpectProgramValues("VAR A, B, T: INTEGER;", "A := 5; B := 7;\r\nT := A; A := B; B := T",
                        {{"A", "7"}, {"B", "5"}, {"T", "5"}});
}

// The same three lines twice, each adding J to the sum held in r1: the
// second addition is no repeat of the first, as the sum it adds to changed.
TEST(OptimizedRun, RepeatedAdditionToTheSumItChanged)
{
    ExpectProgramValues("VAR T: LONGINT;\r\n"
                        "PROCEDURE P; VAR J: INTEGER; BEGIN J := 3; T := T + J; T := T + J END;",
                        "T := 0; P", {{"T", "6"}});
}

// Two stores of one value before a test of the second: both stores stay.
TEST(OptimizedRun, SecondStoreOfOneValueBeforeATest)
{
    ExpectProgramValues("VAR V, X, Y, Z: INTEGER;", "V := 3; Z := 0;\r\nX := V; Y := V; IF Y <> 0 THEN Z := 1",
                        {{"X", "3"}, {"Y", "3"}, {"Z", "1"}});
    ExpectProgramValues("VAR V, X, Y, Z: INTEGER;", "V := 0; Z := 5;\r\nX := V; Y := V; IF Y <> 0 THEN Z := 1",
                        {{"X", "0"}, {"Y", "0"}, {"Z", "5"}});
}

// Routines that leave through the shared exits, whose lines form buffers of
// their own: every caller gets its result and its stack back.
TEST(OptimizedRun, RoutinesSharingTheExits)
{
    ExpectProgramValues("VAR X, Y, Z, N: INTEGER; B1, B2: BOOLEAN;\r\n"
                        "FUNCTION POS(A: INTEGER): BOOLEAN; BEGIN POS := A > 0 END;\r\n"
                        "FUNCTION NEG(A: INTEGER): BOOLEAN; BEGIN NEG := A < 0 END;\r\n"
                        "FUNCTION TWICE(A: INTEGER): INTEGER; BEGIN TWICE := A + A END;\r\n"
                        "FUNCTION THRICE(A: INTEGER): INTEGER; BEGIN THRICE := A + A + A END;\r\n"
                        "PROCEDURE PUT(A: INTEGER); BEGIN N := N + A END;\r\n"
                        "PROCEDURE PUT2(A: INTEGER); BEGIN N := N + A + A END;",
                        "N := 0; B1 := POS(-4); B2 := NEG(-4);\r\n"
                        "X := TWICE(3); Y := THRICE(3); Z := TWICE(Y) + THRICE(X);\r\n"
                        "PUT(1); PUT2(2); PUT(X)",
                        {{"B1", "FALSE"}, {"B2", "TRUE"}, {"X", "6"}, {"Y", "9"}, {"Z", "36"}, {"N", "11"}});
}

// A BOOLEAN function longer than the buffer: its first lines are written
// out before it ends in the jump to the shared exit, and the written-out
// exit would not fit any more.
TEST(OptimizedRun, BooleanFunctionLongerThanTheBuffer)
{
    std::string body;
    for (int i = 0; i < 1500; ++i)
        body += "N := N + 1;\r\n";
    ExpectProgramValues("VAR N: INTEGER; B1, B2: BOOLEAN;\r\n"
                        "FUNCTION FIRST(A: INTEGER): BOOLEAN; BEGIN FIRST := A > 0 END;\r\n"
                        "FUNCTION LONG(A: INTEGER): BOOLEAN;\r\nBEGIN\r\n" + body + "LONG := A > N\r\nEND;",
                        "N := 0; B1 := LONG(2000); B2 := LONG(10)",
                        {{"N", "3000"}, {"B1", "TRUE"}, {"B2", "FALSE"}});
}

// (X DIV 2) * 2 clears the lowest bit; the test of the result that follows
// needs flags that the clearing instruction does not set.
TEST(OptimizedRun, EvenTestAfterClearingTheLowestBit)
{
    ExpectProgramValues("VAR X, Y, Z: INTEGER;",
                        "Y := 0; Z := 0;\r\nX := 1; IF (X DIV 2) * 2 = 0 THEN Y := 1;\r\n"
                        "X := 6; IF (X DIV 2) * 2 = 0 THEN Z := 1",
                        {{"Y", "1"}, {"Z", "0"}});
}

// G XOR G clears the register that a second load of G would have filled:
// that load goes, but the clear keeps its own register, which the compare
// after it reads (G itself stays in the register the first load filled).
TEST(OptimizedRun, ClearAfterADroppedReloadKeepsItsRegister)
{
    ExpectProgramValues("VAR N: INTEGER;\r\nPROCEDURE P; BEGIN N := N + 1 END;\r\nVAR G: BOOLEAN;",
                        "G := FALSE; N := 0; P;\r\n"
                        "IF NOT G THEN BEGIN IF G = (G XOR G) THEN P END ELSE",
                        {{"N", "2"}, {"G", "FALSE"}});
}

// The test of an IF with an empty THEN starts with the clear of r0 that the
// ELSE starts with too, but the test puts its own value into r0: the ELSE
// keeps its clear.
TEST(OptimizedRun, ElseKeepsAClearThatTheTestOverwrote)
{
    ExpectProgramValues("VAR G: BOOLEAN; X: REAL;",
                        "G := TRUE; X := 0.0;\r\n"
                        "IF G <> (X = X + 0.0) THEN ELSE G := ODD(ORD(UPCASE('A')) MOD 1)",
                        {{"G", "FALSE"}});
}

// The inner test reads its field through a copy of the outer test's base
// register, and the ELSE reads the base through that copy as well: the copy
// stays, though the test's own line no longer needs it.
TEST(OptimizedRun, CopyOfTheBaseStaysForTheElseOfAnInnerIf)
{
    ExpectProgramValues("TYPE TR = RECORD F1: BOOLEAN; F2: LONGINT END;\r\n"
                        "VAR G7, G8: TR; G9: BYTE; G10: INTEGER; G11: LONGINT;\r\n"
                        "PROCEDURE P;\r\nBEGIN\r\n"
                        "G10 := -((TRUNC(G7.F2) + G10) AND 32767);\r\n"
                        "IF G8.F1 THEN BEGIN IF G7.F1 THEN WRITELN('T') ELSE G11 := G9 END\r\nEND;",
                        "G7.F1 := FALSE; G8.F1 := TRUE; G9 := 234; G10 := 0; G11 := -7; G7.F2 := 9; P",
                        {{"G11", "234"}, {"G10", "-9"}});
}

// LENGTH twice in one compare: once the window drops the "and.b #255" of
// the left operand, the right one finds the length load it repeats still
// in the buffer, unchanged; it must not take the left operand's register
// over, whose value the compare still reads.
TEST(OptimizedRun, CompareOfTwoLengthsKeepsTheLeftRegister)
{
    ExpectProgramValues("VAR S: STRING; K, N: INTEGER;",
                        "S := 'YXza'; K := 0; N := 0;\r\n"
                        "IF (LENGTH(S) AND 255) <> (LENGTH(S) MOD 2) THEN N := 1;\r\n"
                        "REPEAT K := K + 1 UNTIL (K >= 5) OR ((LENGTH(S) AND 255) <> (LENGTH(S) MOD 2))",
                        {{"K", "1"}, {"N", "1"}});
}

// Both branches of the IF begin with the load of G7 through the display
// register, which goes in front of the test; the ELSE reads that register
// after the branch.  The test's own load of the display register is not
// merged into it: the rename would miss the ELSE's read.
TEST(OptimizedRun, HoistedRegisterReadAfterTheBranchToTheElse)
{
    ExpectProgramValues("VAR G6: ARRAY[10..13] OF LONGINT; G7: BYTE;\r\n"
                        "FUNCTION F(A: INTEGER): INTEGER; BEGIN F := A END;\r\n"
                        "PROCEDURE P; BEGIN IF G6[13] = 5 THEN G6[11] := F(G7) ELSE G7 := G7 + 200 END;\r\n"
                        "TYPE TE = (EA, EB);\r\n"
                        "PROCEDURE PE; VAR K: TE;\r\n"
                        "BEGIN FOR K := EA TO EB DO IF G6[13] = 5 THEN G6[11] := F(G7) ELSE G7 := G7 + 100 END;",
                        "G6[13] := 70000; G7 := 7; P; PE",
                        {{"G7", "151"}});
}

// An OR with a one-bit mask becomes "bset" on a copy of the operand; the
// copy may not be folded into the register that the subtraction still
// reads as the operand's own value.
TEST(OptimizedRun, BitSetOnACopyLeavesTheOperandAlone)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome run = CompileAndRun(
        "PROGRAM P;\r\nVAR G: INTEGER;\r\n"
        "FUNCTION RF(N: INTEGER; A: LONGINT): LONGINT;\r\n"
        "BEGIN IF N <= 0 THEN RF := G ELSE RF := RF(N - 1, A - (LENGTH('eb1d') OR A)) - A END;\r\n"
        "FUNCTION FL(A: LONGINT): LONGINT; BEGIN FL := A - (A OR 4) END;\r\n"
        "FUNCTION FI(A: INTEGER): INTEGER; BEGIN FI := A - (A OR 16) END;\r\n"
        "FUNCTION FW(A: WORD): INTEGER; BEGIN FW := A - (A OR 256) END;\r\n"
        "FUNCTION FB(A: BYTE): INTEGER; BEGIN FB := A + (A OR 128) END;\r\n"
        "BEGIN\r\n  G := 2;\r\n  WRITELN(RF(2, 8), ' ', RF(1, -4), ' ', RF(1, 8));\r\n"
        "  WRITELN(FL(8), ' ', FL(-4), ' ', FI(1), ' ', FW(3), ' ', FB(5))\r\nEND.\r\n");
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.output, "-2 6 -6\r\n-4 0 -16 -256 138\r\n");
}

// A store that the same store overwrites later is dead only when nothing
// between reads the place: a read through a computed index, or a word read
// over a byte of a variant record, may be that place.
TEST(OptimizedRun, StoreReadBackBeforeTheSameStoreStays)
{
    const char* declarations = "TYPE TR = RECORD C: CHAR; X: REAL END;\r\n"
                               "TV = RECORD CASE BYTE OF 0: (W: INTEGER); 1: (B1, B2: BYTE) END;\r\n"
                               "VAR R: ARRAY[1..4] OF TR; W: ARRAY[1..6] OF INTEGER; L: ARRAY[1..6] OF LONGINT;\r\n"
                               "V: TV; X: BYTE; I, J: INTEGER; M: LONGINT; C: CHAR;";
    ExpectProgramValues(declarations, "X := 3; C := '9'; R[4].C := 'y'; R[4].C := C; R[4].C := R[1 + (X AND 3)].C; C := 'n'; C := R[4].C",
                        {{"C", "'9'"}});
    ExpectProgramValues(declarations, "J := 4; I := 9; W[4] := I; W[4] := W[J] * 2; I := W[4]", {{"I", "18"}});
    ExpectProgramValues(declarations, "J := 4; M := 5; L[4] := M; L[4] := L[J] + M; M := L[4]", {{"M", "10"}});
    ExpectProgramValues(declarations, "V.W := 0; X := 2; V.B1 := X; V.B2 := X; I := V.W; V.B2 := X",
                        {{"I", "514"}});
}

// A move back to where a value came from is no copy when a store through
// a register between may have changed that place: the FOR variable kept
// in a register is stored through a computed index of the same element.
TEST(OptimizedRun, MoveBackOverAStoreThroughARegisterStays)
{
    const char* declarations = "VAR A: ARRAY[1..6] OF BYTE; W: ARRAY[1..6] OF INTEGER;\r\n"
                               "K, X, B, Z: BYTE; I, J, Y, S: INTEGER;";
    ExpectProgramValues(declarations, "K := 4; A[4] := 7; FOR B := 1 TO 2 DO BEGIN X := A[4]; A[K] := B; A[4] := X END; Z := A[4]",
                        {{"Z", "7"}});
    ExpectProgramValues(declarations,
                        "J := 4; W[4] := 300; FOR I := 1 TO 2 DO BEGIN Y := W[4]; W[J] := I; W[4] := Y END; S := W[4]",
                        {{"S", "300"}});
    ExpectProgramValues(declarations,
                        "K := 4; X := 7; S := 0; FOR B := 1 TO 2 DO BEGIN A[4] := X; A[K] := B; Z := A[4]; S := S + Z END",
                        {{"S", "3"}});
}

// A load repeated after a store through a register reads the place again:
// the store at a computed index may have been to the same element.
TEST(OptimizedRun, LoadRepeatedAfterAStoreThroughARegisterReadsAgain)
{
    const char* declarations = "VAR A: ARRAY[1..6] OF BYTE; W: ARRAY[1..6] OF INTEGER;\r\n"
                               "K, B, Z, Y: BYTE; I, J, S, N, M: INTEGER;";
    ExpectProgramValues(declarations,
                        "K := 4; A[4] := 7; S := 0;\r\n"
                        "FOR B := 1 TO 2 DO BEGIN Z := A[4]; A[K] := B; Y := A[4]; S := S + Y + Z END",
                        {{"S", "11"}});
    ExpectProgramValues(declarations,
                        "J := 4; W[4] := 300; S := 0;\r\n"
                        "FOR I := 1 TO 2 DO BEGIN N := W[4]; W[J] := I; M := W[4]; S := S + N + M END",
                        {{"S", "304"}});
}

// A field's store is not dead while a read of the field through the WITH
// base register lies between it and the field's next store.
TEST(OptimizedRun, FieldStoreReadThroughTheWithBaseStays)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome run = CompileAndRun("PROGRAM P;\r\nTYPE TV = RECORD F: INTEGER; T: BYTE END;\r\nVAR V: TV;\r\n"
                                         "BEGIN V.F := 9; V.T := 20;\r\n"
                                         "  WITH V DO BEGIN V.T := T; WRITELN(F - V.T) END\r\nEND.\r\n");
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.output, "-11\r\n");
}

} // namespace
