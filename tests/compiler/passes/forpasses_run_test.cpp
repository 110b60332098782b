// FOR loops whose control variable, limit or count the loop passes keep in
// registers, run on the simulated H8/300H: every count and value as the
// loop in memory would give it.

#include <gtest/gtest.h>

#include "run_helper.h"

namespace {

// The loops that the passes count down, keep in registers with negative
// bounds, or count over a whole range (the table of every control type at
// the ends of its range is the loop statement's own run test, which runs
// with the passes on as well).
TEST(ForPassesRun, IterationCountsStayExact)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "VAR I, HI: INTEGER; L, S: LONGINT; N21, N22, N23, N24: INTEGER;",
        "N21 := 0; FOR I := -5 TO 0 DO N21 := N21 + 1;\r\n"
        "N22 := 0; FOR L := -40000 TO 40000 DO N22 := N22 + 1;\r\n"
        "S := 0; FOR I := -3 TO 4 DO S := S + I;\r\n"
        "N23 := 0; HI := 7; FOR I := HI DOWNTO -2 DO N23 := N23 + I;\r\n"
        "N24 := 0; FOR I := 0 TO 32767 DO N24 := N24 + 1",
        {{"N21", "6"}, {"N22", "14465"}, {"S", "4"}, {"N23", "25"}, {"N24", "-32768"}});
}

// Loops that the register form tests with the flags of the step alone (no
// compare): a step that wraps sets V, which the store of the memory form
// cleared.  FOR I := 32767 DOWNTO 0 starts by stepping -32768 to 32767.
TEST(ForPassesRun, LoopsWithoutACompareAtTheEndsOfTheRange)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "VAR N, I: INTEGER; C1, C2, C3, C4: LONGINT;",
        "N := 32767; C1 := 0; FOR I := N DOWNTO 0 DO C1 := C1 + 1;\r\n"
        "N := -32768; C2 := 0; FOR I := N TO 0 DO C2 := C2 + 1;\r\n"
        "N := 5; C3 := 0; FOR I := N DOWNTO 0 DO C3 := C3 + 1;\r\n"
        "N := -3; C4 := 0; FOR I := N TO 0 DO C4 := C4 + 1",
        {{"C1", "32768"}, {"C2", "32769"}, {"C3", "6"}, {"C4", "4"}});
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

// The limit reads the start constant from the register that the start was
// loaded into, past the labels of a shift loop by a variable count: that
// register keeps its value for the limit, and the loop counts in another.
TEST(ForPassesRun, StartConstantReadByTheLimitPastAShiftLoop)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "VAR S, K: LONGINT; I: INTEGER; N1, N2, N3: INTEGER;",
        "S := 64; N1 := 0; FOR K := 3 TO 3 + ((4 SHR (S AND 7)) AND 4) DO N1 := N1 + 1;\r\n"
        "N2 := 0; FOR K := 3 TO 3 + (4 SHR (S AND 7)) DO N2 := N2 + K;\r\n"
        "N3 := 0; FOR I := 2 TO 2 + (16 SHR (S AND 3)) DO N3 := N3 + 1",
        {{"N1", "5"}, {"N2", "25"}, {"N3", "17"}});
}

}  // namespace
