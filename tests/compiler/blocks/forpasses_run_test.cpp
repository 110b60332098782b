// FOR loops whose control variable, limit or count the loop passes keep in
// registers, run on the simulated H8/300H: every count and value as the
// loop in memory would give it.

#include <gtest/gtest.h>

#include "run_helper.h"

namespace {

// Type, start, limit and direction against the number of iterations, with
// the loops at the ends of each type's range and the counted-down loops.
TEST(ForPassesRun, IterationCountsStayExact)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE E = (E0, E1, E2, E3); VAR B: BYTE; I: INTEGER; L: LONGINT; X: E; LO, HI: INTEGER;\r\n"
        "  BL, BH: BYTE; LL: LONGINT; S: LONGINT;\r\n"
        "  N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11, N12, N13, N14, N15, N16, N17, N18, N19, N20,\r\n"
        "  N21, N22, N23, N24: INTEGER;",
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
        "N20 := 0; BH := 255; FOR B := 254 TO BH DO N20 := N20 + 1;\r\n"
        "N21 := 0; FOR I := -5 TO 0 DO N21 := N21 + 1;\r\n"
        "N22 := 0; FOR L := -40000 TO 40000 DO N22 := N22 + 1;\r\n"
        "S := 0; FOR I := -3 TO 4 DO S := S + I;\r\n"
        "N23 := 0; HI := 7; FOR I := HI DOWNTO -2 DO N23 := N23 + I;\r\n"
        "N24 := 0; FOR I := 0 TO 32767 DO N24 := N24 + 1",
        {{"N1", "200"}, {"N2", "256"}, {"N3", "10"}, {"N4", "256"}, {"N5", "8"}, {"N6", "9"},
         {"N7", "9"}, {"N8", "4"}, {"N9", "0"}, {"N10", "3"}, {"N11", "11"}, {"N12", "6"},
         {"N13", "6"}, {"N14", "0"}, {"N15", "3"}, {"N16", "3"}, {"N17", "2"}, {"N18", "2"},
         {"N19", "2"}, {"N20", "2"}, {"N21", "6"}, {"N22", "14465"}, {"S", "4"}, {"N23", "25"},
         {"N24", "-32768"}});
}

// The control variable read in the body, as an array index scaled by the
// element size, and in nested loops that each keep their own register.
TEST(ForPassesRun, BodiesReadingTheRegisterVariable)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE RR = RECORD X: INTEGER; Y: LONGINT END;\r\n"
        "VAR I, J, K, S: INTEGER; B: BYTE; L, T: LONGINT; A: ARRAY[1..10] OF INTEGER;\r\n"
        "  W: ARRAY[0..9] OF LONGINT; M: ARRAY[1..3, 1..4] OF INTEGER; R: ARRAY[1..5] OF RR;\r\n"
        "  C: ARRAY[0..20] OF BYTE;",
        "FOR I := 1 TO 10 DO A[I] := I * I;\r\n"
        "S := 0; FOR I := 10 DOWNTO 1 DO S := S + A[I];\r\n"
        "FOR L := 0 TO 9 DO W[L] := L * 100000;\r\n"
        "T := 0; FOR I := 0 TO 9 DO T := T + W[I];\r\n"
        "FOR I := 1 TO 3 DO FOR J := 1 TO 4 DO M[I, J] := I * 10 + J;\r\n"
        "K := 0; FOR J := 4 DOWNTO 1 DO FOR I := 1 TO 3 DO K := K + M[I, J];\r\n"
        "FOR I := 1 TO 5 DO BEGIN R[I].X := I; R[I].Y := I * 1000 END;\r\n"
        "L := 0; FOR I := 1 TO 5 DO L := L + R[I].X + R[I].Y;\r\n"
        "FOR B := 0 TO 20 DO C[B] := B * 2;\r\n"
        "J := 0; FOR B := 20 DOWNTO 10 DO J := J + C[B]",
        {{"S", "385"}, {"T", "4500000"}, {"K", "270"}, {"L", "15015"}, {"J", "330"}});
}

// One program per rule the passes keep: a limit evaluated once although
// the body changes its variable, a start that a function returns, a loop
// inside WITH whose base register the loop must not take, a loop whose
// start value an earlier statement left in a register, and a body that
// calls a routine.
TEST(ForPassesRun, LoopsAroundCallsLimitsAndWithBases)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE RR = RECORD F, G: INTEGER END;\r\n"
        "VAR I, N, S, X, Y, Z, C: INTEGER; P: ^RR; R: RR;\r\n"
        "FUNCTION F(K: INTEGER): INTEGER; BEGIN F := K + 1 END;\r\n"
        "PROCEDURE Count; BEGIN C := C + 1 END;",
        "S := 0; X := 3; FOR I := F(X) TO 10 DO S := S + I;\r\n"
        "Y := 0; FOR I := 1 TO F(X) DO Y := Y + I;\r\n"
        "Z := 0; P := @R; WITH P^ DO BEGIN F := 0; FOR I := 1 TO 10 DO Z := Z + 1; G := 7 END;\r\n"
        "N := 5; FOR I := 1 TO N DO N := N - 1;\r\n"
        "C := 0; FOR I := 1 TO 6 DO Count",
        {{"S", "49"}, {"Y", "10"}, {"R", "(F: 0; G: 7)"}, {"N", "0"}, {"C", "6"}});
}

}  // namespace
