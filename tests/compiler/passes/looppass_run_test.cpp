// Loops whose loads move in front of them, and statements whose tails are
// merged, run on the simulated H8/300H: the values stay those of the
// source.

#include <gtest/gtest.h>

#include <string>

#include "run_helper.h"

namespace {

TEST(HoistRun, InvariantLoadsKeepTheirValues)
{
    ExpectProgramValues(
        "VAR X1, X2: INTEGER; LG: LONGINT;\r\n"
        "FUNCTION CONSTANTS(N: INTEGER): INTEGER;\r\n"
        "VAR I, K, S: INTEGER; L: LONGINT; C: ARRAY[1..3] OF CHAR;\r\n"
        "BEGIN\r\n"
        "  K := 3; S := 0; L := 0;\r\n"
        "  FOR I := 1 TO N DO S := S + K;\r\n"
        "  FOR I := 1 TO 3 DO C[I] := 'A';\r\n"
        "  FOR I := 1 TO 3 DO S := S + ORD(C[I]);\r\n"
        "  I := 0; WHILE I < 4 DO BEGIN L := L + 70000; I := I + 1 END;\r\n"
        "  REPEAT S := S + K; I := I - 1 UNTIL I = 0;\r\n"
        "  LG := L; CONSTANTS := S\r\n"
        "END;\r\n"
        "FUNCTION NESTED: INTEGER;\r\n"
        "VAR I, J, K, M, S: INTEGER;\r\n"
        "BEGIN\r\n"
        "  M := 2; S := 0;\r\n"
        "  FOR I := 1 TO 3 DO FOR J := 1 TO 2 DO FOR K := 1 TO 2 DO\r\n"
        "    S := S + M;\r\n"
        "  I := 0; WHILE I < 3 DO BEGIN J := 0; WHILE J < 2 DO BEGIN S := S + M; J := J + 1 END; I := I + 1 END;\r\n"
        "  NESTED := S\r\n"
        "END;",
        "X1 := CONSTANTS(10); X2 := NESTED",
        {{"X1", "237"}, {"LG", "280000"}, {"X2", "36"}});
}

// Q.W = 258 read three times gives 774, so X1 = 775 means the first byte B1 reads 1. In BYTEINWORD
// each step adds 1 to the second byte, so W reads 1, 2, 3 and sums to 6.
TEST(HoistRun, AFrameSlotIsReadAtItsOwnSizeAndItsBytesStoredCount)
{
    // W and B1 share their first byte: the word load in the loop does not
    // answer the byte read; a byte of W stored in the loop keeps the word
    // load inside.
    ExpectProgramValues(
        "VAR X1, X2: INTEGER;\r\n"
        "TYPE V = RECORD CASE BOOLEAN OF\r\n"
        "  TRUE: (W: INTEGER); FALSE: (B1, B2: BYTE) END;\r\n"
        "FUNCTION WORDANDBYTE: INTEGER;\r\n"
        "VAR I, S: INTEGER; Q: V; B: BYTE;\r\n"
        "BEGIN Q.W := 258; S := 0; FOR I := 1 TO 3 DO BEGIN S := S + Q.W; B := Q.B1 END; WORDANDBYTE := S + B END;\r\n"
        "FUNCTION BYTEINWORD: INTEGER;\r\n"
        "VAR I, S: INTEGER; Q: V;\r\n"
        "BEGIN Q.W := 0; S := 0; FOR I := 1 TO 3 DO BEGIN Q.B2 := Q.B2 + 1; S := S + Q.W END; BYTEINWORD := S END;",
        "X1 := WORDANDBYTE; X2 := BYTEINWORD",
        {{"X1", "775"}, {"X2", "6"}});
}

// The three FOR steps give S 15, B 15 and L -1 × 5 × 5 × 5 = -125. The two REPEAT steps add 400 to
// S and to L, giving 415 and 275, and leave B at 200.
TEST(HoistRun, ConstantsReadAtOtherSizes)
{
    // The same immediate loaded as a word and used as a byte and as a long.
    ExpectProgramValues(
        "VAR X1: INTEGER; LG: LONGINT; BB: BYTE;\r\n"
        "FUNCTION SIZES: INTEGER;\r\n"
        "VAR I, S: INTEGER; L: LONGINT; B: BYTE;\r\n"
        "BEGIN\r\n"
        "  S := 0; L := -1; B := 0;\r\n"
        "  FOR I := 1 TO 3 DO BEGIN S := S + 5; B := B + 5; L := L * 5 END;\r\n"
        "  I := 0; REPEAT S := S + 200; B := 200; L := L + 200; I := I + 1 UNTIL I = 2;\r\n"
        "  LG := L; BB := B; SIZES := S\r\n"
        "END;",
        "X1 := SIZES",
        {{"X1", "415"}, {"LG", "275"}, {"BB", "200"}});
}

// WITHLOOP adds B = 5 to A four times through the WITH base: 20. The CASE calls ONE for I 1, 4 and
// 7, TEN for 2 and 5, and HUNDRED for 3 and 6: 3 + 20 + 200 = 223.
TEST(HoistRun, LoopsInsideWithAndAroundRoutineCalls)
{
    ExpectProgramValues(
        "TYPE RR = RECORD A, B: INTEGER END;\r\n"
        "VAR X1, X2, I: INTEGER; G: RR;\r\n"
        "PROCEDURE ONE; BEGIN X2 := X2 + 1 END;\r\n"
        "PROCEDURE TEN; BEGIN X2 := X2 + 10 END;\r\n"
        "PROCEDURE HUNDRED; BEGIN X2 := X2 + 100 END;\r\n"
        "FUNCTION WITHLOOP(VAR Q: RR): INTEGER;\r\n"
        "VAR I: INTEGER;\r\n"
        "BEGIN WITH Q DO FOR I := 1 TO 4 DO A := A + B; WITHLOOP := Q.A END;",
        "G.A := 0; G.B := 5; X1 := WITHLOOP(G);\r\n"
        "X2 := 0; FOR I := 1 TO 7 DO CASE I OF 1, 4, 7: ONE; 2, 5: TEN; 3, 6: HUNDRED END",
        {{"X1", "20"}, {"X2", "223"}});
}

// A FOR loop nested in another, in a routine that reaches variables of the
// routines around it: the inner loop reads the frame pointer that a move in
// front of its label gives it.
TEST(HoistRun, NestedLoopsOverOuterVariables)
{
    SKIP_WITHOUT_H8RUN();
    // Each row gives Inner's statements and the text they must print. In the second row G runs
    // over -1 .. 11, whose values sum to 65, so the row adds 7 × 65 + 13 = 468; K ends each inner
    // loop at 39, which adds 13 × 39 = 507, for 975.
    const struct {
        const char* name;
        const char* statements;
        const char* output;
    } rows[] = {
        {"LONGINT outer loop, sum into a global",
         "FOR L := 3 TO 13 DO BEGIN T := T + A[L]; FOR J := 6 TO 37 DO T := T + J * 7 + 1 END; WRITELN(T)",
         "53592\r\n"},
        {"global INTEGER outer loop, inner loop stores an outer variable",
         "FOR G := -1 TO 11 DO BEGIN T := T + G * 7 + 1; FOR J := 16 TO 39 DO K := J; T := T + K END;\r\n"
         "    WRITELN(T, ' ', K)",
         "975 39\r\n"},
        {"three deep over BYTE and INTEGER",
         "FOR B := 2 TO 5 DO FOR I := -3 TO 4 DO BEGIN T := T + A[I] * B; FOR J := 1 TO 3 DO T := T + J + B END;\r\n"
         "    WRITELN(T)",
         "696\r\n"},
    };
    for (const auto& row : rows) {
        const std::string source = std::string(
            "PROGRAM P;\r\nVAR G: INTEGER; T: LONGINT;\r\n"
            "PROCEDURE Outer;\r\nVAR I, K: INTEGER; L: LONGINT; B: BYTE; A: ARRAY[-5..40] OF INTEGER;\r\n"
            "  PROCEDURE Inner;\r\n  VAR J: INTEGER;\r\n  BEGIN\r\n    ") +
            row.statements +
            "\r\n  END;\r\n"
            "BEGIN FOR I := -5 TO 40 DO A[I] := I * 3; Inner END;\r\n"
            "BEGIN T := 0; Outer END.\r\n";
        const RunOutcome run = CompileAndRun(source);
        // ASSERT ends the whole test at the first row that did not run, so the later rows are not
        // tried; the assembly text shows what was compiled.
        ASSERT_TRUE(run.ran) << row.name << "\n" << run.compile.asmText;
        EXPECT_EQ(run.status, 0) << row.name << "\n" << run.diagnostics;
        EXPECT_EQ(run.output, row.output) << row.name << "\n" << run.compile.asmText;
    }
}

// X1 gets 1 for each of the three steps where I > 3 and 2 for each of the other three: 9. N gets 1
// at I = 2 and 3 at each of the other five steps, which makes 16, plus 1 from arm 4: 17. X3 gets 7
// in five arms and 1 at I = 3: 36. X4 has no arm for 6, so it is 2 + 10 + 1 = 13.
TEST(TailRun, BranchesAndArmsThatShareTheirEnds)
{
    ExpectProgramValues(
        "VAR A, I, X1, X2, X3, X4, N: INTEGER;",
        "A := 3; X1 := 0; X2 := 0; X3 := 0; X4 := 0; N := 0;\r\n"
        "FOR I := 1 TO 6 DO BEGIN\r\n"
        "  IF I > A THEN X1 := X1 + 1 ELSE X1 := X1 + 2;\r\n"
        "  IF I = 2 THEN BEGIN N := N + 1; X2 := X2 + I END ELSE BEGIN N := N + 3; X2 := X2 + I END;\r\n"
        "  CASE I OF 1: X3 := X3 + 7; 2: X3 := X3 + 7; 3: X3 := X3 + 1; 4: BEGIN N := N + 1; X3 := X3 + 7 END\r\n"
        "  ELSE X3 := X3 + 7 END;\r\n"
        "  CASE I OF 1, 2: X4 := X4 + 1; 3: X4 := X4 + 10; 4: ; 5: X4 := X4 + 1 END\r\n"
        "END",
        {{"X1", "9"}, {"X2", "21"}, {"N", "17"}, {"X3", "36"}, {"X4", "13"}});
}

}  // namespace
