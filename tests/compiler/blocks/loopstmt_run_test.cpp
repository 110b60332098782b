// FOR, WHILE and REPEAT loops run on the simulated H8/300H: iteration
// counts over every control type, at the ends of each type's range.

#include <gtest/gtest.h>

#include "run_helper.h"

namespace {

TEST(LoopRun, ForCountsOverEveryControlType)
{
    SKIP_WITHOUT_H8RUN();
    // Each loop counts its iterations into N<k> and sums the variable into
    // S<k> where the order matters.
    ExpectProgramValues(
        "TYPE E = (E0, E1, E2, E3); VAR B: BYTE; I: INTEGER; L: LONGINT; X: E; LO, HI: INTEGER;\r\n"
        "  BL, BH: BYTE; LL, LH: LONGINT;\r\n"
        "  N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11, N12, N13, N14, N15, N16, N17, N18, N19, N20: INTEGER;",
        "N1 := 0; FOR B := 1 TO 200 DO N1 := N1 + 1;\r\n"
        "N2 := 0; FOR B := 0 TO 255 DO N2 := N2 + 1;\r\n"
        "N3 := 0; FOR I := 9 DOWNTO 0 DO N3 := N3 + 1;\r\n"
        "N4 := 0; FOR B := 255 DOWNTO 0 DO N4 := N4 + 1;\r\n"
        "N5 := 0; FOR I := 32760 TO 32767 DO N5 := N5 + 1;\r\n"
        "N6 := 0; FOR I := -32768 TO -32760 DO N6 := N6 + 1;\r\n"
        "N7 := 0; FOR I := -32760 DOWNTO -32768 DO N7 := N7 + 1;\r\n"
        "N8 := 0; FOR X := E0 TO E3 DO N8 := N8 + 1;\r\n"
        "N9 := 0; FOR I := 10 TO 1 DO N9 := N9 + 1;\r\n"
        "N10 := 0; LO := 32765; HI := 32767; FOR I := LO TO HI DO N10 := N10 + 1;\r\n"
        "N11 := 0; BL := 120; BH := 130; FOR B := BL TO BH DO N11 := N11 + 1;\r\n"
        "N12 := 0; BL := 250; BH := 255; FOR B := BL TO BH DO N12 := N12 + 1;\r\n"
        "N13 := 0; BL := 5; BH := 0; FOR B := BL DOWNTO BH DO N13 := N13 + 1;\r\n"
        "N14 := 0; BL := 200; BH := 100; FOR B := BL TO BH DO N14 := N14 + 1;\r\n"
        "N15 := 0; LL := 2147483645; FOR L := LL TO 2147483647 DO N15 := N15 + 1;\r\n"
        "N16 := 0; LO := -32768; FOR I := LO TO -32766 DO N16 := N16 + 1;\r\n"
        "N17 := 0; FOR L := 2147483646 TO 2147483647 DO N17 := N17 + 1;\r\n"
        "N18 := 0; FOR L := -2147483647 DOWNTO -2147483647 - 1 DO N18 := N18 + 1;\r\n"
        "N19 := 0; FOR I := -32767 DOWNTO -32768 DO N19 := N19 + 1;\r\n"
        "N20 := 0; BH := 255; FOR B := 254 TO BH DO N20 := N20 + 1;",
        {{"N1", "200"}, {"N2", "256"}, {"N3", "10"}, {"N4", "256"}, {"N5", "8"}, {"N6", "9"},
         {"N7", "9"}, {"N8", "4"}, {"N9", "0"}, {"N10", "3"}, {"N11", "11"}, {"N12", "6"},
         {"N13", "6"}, {"N14", "0"}, {"N15", "3"}, {"N16", "3"}, {"N17", "2"}, {"N18", "2"},
         {"N19", "2"}, {"N20", "2"}});
}

TEST(LoopRun, ByteLoopsDownToZeroFromAVariableStart)
{
    SKIP_WITHOUT_H8RUN();
    // The exit test compares with 0 before the step; the loop variable in a
    // register must still be what that test reads, whatever the body's last
    // line sets the flags from.
    ExpectProgramValues(
        "TYPE E = (E0, E1, E2, E3); VAR B, G, X: BYTE; K, F: E; W: WORD; L: LONGINT; C: CHAR;\r\n"
        "  N1, N2, N3, N4, N5, N6, N7, N8: INTEGER;",
        "G := 2; F := E2; X := 0;\r\n"
        "N1 := 0; FOR B := G DOWNTO 0 DO N1 := N1 + 1;\r\n"
        "N2 := 0; FOR K := F DOWNTO E0 DO N2 := N2 + 1;\r\n"
        "N3 := 0; FOR B := G DOWNTO 0 DO BEGIN N3 := N3 + B; W := 5 END;\r\n"
        "N4 := 0; FOR B := G DOWNTO 0 DO BEGIN N4 := N4 + 1; C := CHR(65 + B) END;\r\n"
        "N5 := 0; FOR B := G DOWNTO 0 DO FOR K := F DOWNTO E0 DO N5 := N5 + 1;\r\n"
        "N6 := 0; G := 0; FOR B := G DOWNTO 0 DO N6 := N6 + 1;\r\n"
        "N7 := 0; G := 253; FOR B := G TO 255 DO BEGIN N7 := N7 + 1; L := B END;\r\n"
        "N8 := 0; FOR K := F DOWNTO E0 DO BEGIN N8 := N8 + ORD(K); X := X + 1 END;",
        {{"N1", "3"}, {"N2", "3"}, {"N3", "3"}, {"W", "5"}, {"N4", "3"}, {"C", "'A'"}, {"N5", "9"},
         {"N6", "1"}, {"N7", "3"}, {"L", "255"}, {"N8", "3"}, {"X", "3"}});
    // The same loops on an outer routine's variables, reached through the
    // saved frame pointer.
    const RunOutcome run = CompileAndRun(
        "PROGRAM P;\r\n"
        "TYPE E = (E0, E1, E2);\r\n"
        "PROCEDURE OUTER;\r\n"
        "VAR B, G, X: BYTE; K, F: E; N: INTEGER;\r\n"
        "  PROCEDURE INNER;\r\n"
        "  BEGIN\r\n"
        "    N := 0; FOR B := G DOWNTO 0 DO N := N + 1; WRITE(N, ' ');\r\n"
        "    X := 0; FOR K := F DOWNTO E0 DO X := X + 1; WRITELN(X)\r\n"
        "  END;\r\n"
        "BEGIN G := 3; F := E2; INNER END;\r\n"
        "BEGIN OUTER END.\r\n");
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "4 3\r\n");
}

TEST(LoopRun, WhileRepeatAndNestedLoops)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "VAR I, J, K, N1, N2, N3, N4, S: INTEGER; B: BYTE;",
        "N1 := 0; I := 0; WHILE I < 5 DO BEGIN I := I + 1; N1 := N1 + I END;\r\n"
        "N2 := 0; WHILE N2 > 0 DO N2 := N2 - 1;\r\n"
        "N3 := 0; I := 10; REPEAT N3 := N3 + 1; I := I - 3 UNTIL I < 0;\r\n"
        "N4 := 0; REPEAT N4 := N4 + 1 UNTIL TRUE;\r\n"
        "S := 0; FOR I := 1 TO 3 DO FOR J := I TO 3 DO FOR K := 1 TO J DO S := S + 1;\r\n"
        "B := 0; REPEAT B := B + 1 UNTIL B = 200;",
        {{"N1", "15"}, {"N2", "0"}, {"N3", "4"}, {"N4", "1"}, {"S", "14"}, {"B", "200"}});
}

TEST(LoopRun, CompoundConditionsAndBranchesInsideLoops)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "VAR I, J, N1, N2, N3, N4: INTEGER; B: BYTE;",
        "I := 0; N1 := 0; WHILE (I < 10) AND (N1 < 20) DO BEGIN I := I + 1; N1 := N1 + I END;\r\n"
        "I := 0; N2 := 0; REPEAT I := I + 1; IF I > 3 THEN N2 := N2 + 1 ELSE N2 := N2 + 10 UNTIL (I >= 6) OR (N2 > 100);\r\n"
        "N3 := 0; I := 3; WHILE I > 0 DO BEGIN FOR J := 1 TO I DO N3 := N3 + 1; I := I - 1 END;\r\n"
        "N4 := 0; B := 250; WHILE B <> 4 DO BEGIN B := B + 1; N4 := N4 + 1 END;",
        {{"N1", "21"}, {"I", "0"}, {"N2", "33"}, {"N3", "6"}, {"N4", "10"}});
}

TEST(IfRun, BranchesTakenByTheCondition)
{
    SKIP_WITHOUT_H8RUN();
    // Each IF records the arm it took; the pairs share first lines so that
    // the hoisting passes run on them.
    ExpectProgramValues(
        "VAR A, B, X1, X2, X3, X4, X5, X6, X7, X8: INTEGER; C: BYTE;",
        "A := 3; B := -1; C := 200;\r\n"
        "IF A > 0 THEN X1 := 1 ELSE X1 := 2;\r\n"
        "IF B > 0 THEN X2 := 1 ELSE X2 := 2;\r\n"
        "X3 := 0; IF A = 3 THEN X3 := 7;\r\n"
        "X4 := 0; IF A = 4 THEN X4 := 7;\r\n"
        "IF A > 0 THEN IF B > 0 THEN X5 := 1 ELSE X5 := 2 ELSE X5 := 3;\r\n"
        "IF A > 5 THEN BEGIN X6 := A; X7 := 1 END ELSE BEGIN X6 := A; X7 := 2 END;\r\n"
        "IF C > 100 THEN X8 := A + 1 ELSE X8 := A + 2;",
        {{"X1", "1"}, {"X2", "2"}, {"X3", "7"}, {"X4", "0"}, {"X5", "2"}, {"X6", "3"}, {"X7", "2"},
         {"X8", "4"}});
}

TEST(IfRun, HoistedAndDroppedLinesKeepEveryPathRight)
{
    SKIP_WITHOUT_H8RUN();
    // Pairs of IFs, one taking each branch: lines both branches begin with
    // go in front of the test, an ELSE branch drops a load that repeats the
    // test's own, and a test that changes its register keeps the branches'
    // reload.
    ExpectProgramValues(
        "VAR A, B, I, N, M, X1, Y1, X2, Y2, X3, X4, Y5, Y6: INTEGER;",
        "A := 3; B := -1; I := 5; N := 7; M := 9;\r\n"
        "IF A > 0 THEN BEGIN X1 := 1; Y1 := A END ELSE BEGIN X1 := 1; Y1 := A + 1 END;\r\n"
        "IF B > 0 THEN BEGIN X2 := 1; Y2 := B END ELSE BEGIN X2 := 1; Y2 := B + 1 END;\r\n"
        "IF I + 3 > N THEN X3 := I ELSE X3 := I + 1;\r\n"
        "IF I + 3 > M THEN X4 := I ELSE X4 := I + 1;\r\n"
        "IF A > 0 THEN Y5 := 5 ELSE Y5 := A;\r\n"
        "IF B > 0 THEN Y6 := 5 ELSE Y6 := B;",
        {{"X1", "1"}, {"Y1", "3"}, {"X2", "1"}, {"Y2", "0"}, {"X3", "5"}, {"X4", "6"}, {"Y5", "5"},
         {"Y6", "-1"}});
}

TEST(IfRun, BooleanValuesAtTheStartOfBothBranches)
{
    SKIP_WITHOUT_H8RUN();
    // The branches begin with the same BOOLEAN assignment, whose branches
    // and labels the common-prefix comparison steps over.
    ExpectProgramValues(
        "VAR A, B, X1, X2: INTEGER; F1, F2: BOOLEAN;",
        "A := 3; B := -1;\r\n"
        "IF A > 0 THEN BEGIN F1 := B < 0; X1 := 1 END ELSE BEGIN F1 := B < 0; X1 := 2 END;\r\n"
        "IF B > 0 THEN BEGIN F2 := A < 0; X2 := 1 END ELSE BEGIN F2 := A < 0; X2 := 2 END;",
        {{"F1", "TRUE"}, {"X1", "1"}, {"F2", "FALSE"}, {"X2", "2"}});
}

TEST(IfRun, CompoundConditionsAndLoopsInsideBranches)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE E = (E0, E1, E2, E3); VAR A, B, I, S1, S2, S3, S4, S5: INTEGER; L, LL: LONGINT; X, Y: E; C, D: BYTE;",
        "A := 3; B := -1; S1 := 0; S2 := 0; S3 := 0; S4 := 0; S5 := 0;\r\n"
        "FOR I := -3 TO 3 DO IF (I > 0) AND (I < 3) THEN S1 := S1 + I ELSE S1 := S1 + 10;\r\n"
        "FOR I := -3 TO 3 DO IF (I < -2) OR (I = 2) THEN S2 := S2 + 1 ELSE IF I = 0 THEN S2 := S2 + 100;\r\n"
        "IF A > B THEN BEGIN I := 0; WHILE I < 4 DO I := I + 1; S3 := I END ELSE BEGIN I := 0; S3 := -1 END;\r\n"
        "LL := -2; FOR L := LL DOWNTO -5 DO S4 := S4 + 1;\r\n"
        "X := E1; Y := E3; FOR X := X TO Y DO S5 := S5 + 1;\r\n"
        "C := 3; D := 255; FOR C := D DOWNTO 3 DO S5 := S5 + 10;",
        {{"S1", "53"}, {"S2", "102"}, {"S3", "4"}, {"S4", "4"}, {"S5", "2533"}});
}

TEST(IfRun, ReusedLoadsKeepTheFlagsOfTheNextTest)
{
    SKIP_WITHOUT_H8RUN();
    // The inner test reads the value the outer one loaded: its flags must
    // still come from it, not from the outer compare.
    ExpectProgramValues(
        "VAR A, X1, X2, X3: INTEGER;",
        "A := 1; X1 := 0; X2 := 0; X3 := 0;\r\n"
        "IF A < 2 THEN IF A > 0 THEN X1 := 1;\r\n"
        "IF A < 2 THEN BEGIN IF A > 0 THEN X2 := 1 END ELSE BEGIN IF A > 0 THEN X2 := 2 END;\r\n"
        "IF A = 5 THEN X3 := 1 ELSE IF A <> 0 THEN X3 := 2;",
        {{"X1", "1"}, {"X2", "1"}, {"X3", "2"}});
}

TEST(IfRun, StatementsInsideWithKeepTheBaseRegister)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE RR = RECORD F, G, H: INTEGER END; RP = ^RR; VAR P: RP; R: RR; I, N: INTEGER;",
        "P := @R; R.F := 2; N := 0;\r\n"
        "WITH P^ DO BEGIN IF F > 0 THEN G := 1 ELSE G := 2; H := 0;\r\n"
        "  FOR I := 1 TO 3 DO H := H + I; WHILE F < 5 DO F := F + 1; IF F = 5 THEN G := G + 10;\r\n"
        "  FOR I := 1 TO 4 DO N := N + I; G := G + 100 END;",
        {{"R", "(F: 5; G: 111; H: 6)"}, {"N", "10"}});
}

}  // namespace
