// Function calls on the execution check: the values the standard functions
// and the program's own functions give in a running program.

#include <gtest/gtest.h>

#include "run_helper.h"

namespace {

constexpr const char* Declarations =
    "VAR I, J, K, M, Q: INTEGER; L, L2, L3: LONGINT; B, N, N2, N3, N4, N5: BYTE; C, D, E, G: CHAR;\r\n"
    "  S, T: STRING[20]; X, Y: REAL; F1, F2, F3: BOOLEAN; A: ARRAY [1..3] OF STRING[5];\r\n"
    "FUNCTION TWO: INTEGER; BEGIN TWO := 2 END;\r\n"
    "FUNCTION FI: INTEGER; BEGIN FI := -7 END;\r\n"
    "FUNCTION FS: STRING; BEGIN FS := 'abc' END;\r\n"
    "FUNCTION FB: BYTE; BEGIN FB := 200 END;\r\n"
    "FUNCTION FX: REAL; BEGIN FX := -2.5 END;\r\n"
    "FUNCTION SQ(A: INTEGER): INTEGER; BEGIN SQ := A * A END;\r\n"
    "FUNCTION TWICE(S: STRING): STRING; BEGIN TWICE := S + S END;\r\n"
    "FUNCTION ACK(M, N: INTEGER): INTEGER;\r\nBEGIN\r\n"
    "  IF M = 0 THEN ACK := N + 1\r\n  ELSE IF N = 0 THEN ACK := ACK(M - 1, 1)\r\n"
    "  ELSE ACK := ACK(M - 1, ACK(M, N - 1))\r\nEND;\r\n";

class FunctionCallRun : public CpuTable {};

TEST_P(FunctionCallRun, StandardFunctionsGiveTheirValues)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Declarations,
                        "I := -5; J := ABS(I); K := ABS(FI); M := ABS(I * 3);\r\n"
                        "L := -70000; L2 := ABS(L); L3 := SUCC(L);\r\n"
                        "C := 'a'; D := SUCC(C); E := PRED(C); G := CHR(ORD(C) + 1);\r\n"
                        "B := 9; Q := PRED(B);\r\n",
                        {{"J", "5"}, {"K", "7"}, {"M", "15"}, {"L2", "70000"}, {"L3", "-69999"},
                         {"D", "'b'"}, {"E", "'`'"}, {"G", "'b'"}, {"Q", "8"}});
}

// ABS of a BYTE or a subrange: a minus folded onto the argument goes, and
// a subrange that reaches below 0 is tested for its sign.
TEST_P(FunctionCallRun, AbsOfBytesAndSubranges)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("CONST LO = -5;\r\nTYPE TSUB = LO..20;\r\n"
                        "VAR S1: TSUB; B, B1, B2, B3: BYTE; I, J, K, M: INTEGER;",
                        "S1 := 2; B := 7;\r\n"
                        "B1 := ABS(S1 * (-1)); I := ABS(S1 * (-1)); J := ABS(-B); B2 := ABS(B * (-1));\r\n"
                        "S1 := -4; K := ABS(S1); B3 := ABS(S1); M := ABS(S1) + 1;\r\n",
                        {{"B1", "2"}, {"I", "2"}, {"J", "7"}, {"B2", "7"}, {"K", "4"}, {"B3", "4"},
                         {"M", "5"}});
}

TEST_P(FunctionCallRun, LengthOfConcatenations)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Declarations,
                        "S := 'hello'; T := 'ab'; C := 'x';\r\n"
                        "M := LENGTH(S); N2 := LENGTH(S + T + C); N3 := LENGTH(FS);\r\n"
                        "N4 := LENGTH(S + FS); N5 := LENGTH(FS + FS + 'q'); I := -LENGTH(T);\r\n"
                        // The call on the right destroys the registers: the left length waits on the stack.
                        "B := LENGTH(S + (T + FS));\r\n"
                        // So does a call in the index of a string variable.
                        "A[2] := 'wxyz'; N := LENGTH(S + A[TWO]);\r\n",
                        {{"M", "5"}, {"N2", "8"}, {"N3", "3"}, {"N4", "8"}, {"N5", "7"}, {"I", "-2"}, {"B", "10"}, {"N", "9"}});
}

// LENGTH adds the operands' length bytes in one byte, so past 255
// characters the sum wraps, while the concatenation itself is cut at 255.
TEST_P(FunctionCallRun, LengthOfAConcatenationPastTheLongestString)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR G, H: STRING; C: CHAR; I, N, N2, N3, N4: BYTE;",
                        "G := 'ccbX'; FOR I := 1 TO 5 DO G := G + G + G; C := 'y';\r\n"
                        "N := LENGTH(G); N2 := LENGTH(G + C); N3 := LENGTH(G + G);\r\n"
                        "H := G + C; N4 := LENGTH(H);\r\n",
                        {{"N", "255"}, {"N2", "0"}, {"N3", "254"}, {"N4", "255"}});
}

// A LENGTH whose concatenation has a length known in advance ('' + C) is a
// constant only once the concatenation is compiled; a function around it
// then has a constant argument and loads it.  ODD masks its argument in
// place, as a value and as a condition (the mask becomes a bit test there).
TEST_P(FunctionCallRun, FunctionsOfALengthKnownInAdvance)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Declarations,
                        "C := 'q';\r\n"
                        "I := PRED(LENGTH('' + C)); J := SUCC(LENGTH('ab' + C)); K := ABS(LENGTH('' + C));\r\n"
                        "M := 3 + PRED(LENGTH(C + '')); Q := -SUCC(LENGTH('' + C) + 2);\r\n"
                        "D := CHR(LENGTH('ab' + C) + 64); B := SUCC(PRED(LENGTH('' + C)));\r\n"
                        "F1 := ODD(LENGTH('ab' + C)); F2 := NOT ODD(LENGTH(C)); F3 := ODD(-LENGTH('a' + C));\r\n"
                        "N := 0; IF (I < I) = ODD(LENGTH('Y1a' + C)) THEN N := 1;\r\n"
                        "N2 := 0; IF ODD(LENGTH('ab' + C)) THEN N2 := 1;\r\n"
                        "N3 := 0; IF NOT ODD(LENGTH('ab' + C)) THEN N3 := 1;\r\n",
                        {{"I", "0"}, {"J", "4"}, {"K", "1"}, {"M", "3"}, {"Q", "-4"}, {"D", "'C'"},
                         {"B", "1"}, {"F1", "TRUE"}, {"F2", "FALSE"}, {"F3", "FALSE"}, {"N", "1"},
                         {"N2", "1"}, {"N3", "0"}});
}

TEST_P(FunctionCallRun, FunctionsOfTheProgram)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Declarations,
                        "I := FB; J := FB + 100; X := FX; Y := ABS(FX); K := TRUNC(FX);\r\n"
                        "Y := -FX; M := TRUNC(Y * 10); Q := ACK(2, 3);\r\n",
                        {{"I", "200"}, {"J", "300"}, {"K", "-2"}, {"M", "25"}, {"Q", "9"}});
}

TEST_P(FunctionCallRun, RunTimeRoutinesAndParameters)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Declarations,
                        "C := 'q'; D := UPCASE(C); E := UPCASE('7'); I := 144; L := SQRT(I);\r\n"
                        "X := 7.75; J := TRUNC(X); Y := -X; K := TRUNC(Y); X := 2.25; Y := SQRT(X); M := TRUNC(Y * 10);\r\n"
                        "Q := SQ(I - 132); T := 'xy'; B := LENGTH(TWICE(T) + T);\r\n",
                        {{"D", "'Q'"}, {"E", "'7'"}, {"L", "12"}, {"J", "7"}, {"K", "-7"}, {"M", "15"},
                         {"Q", "144"}, {"B", "6"}});
}

TEST_P(FunctionCallRun, OddTestsTheLowBit)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Declarations,
                        "I := -3; B := 4; L := 70001; F1 := ODD(I); F2 := ODD(B); F3 := ODD(L);\r\n"
                        "N := 0; IF ODD(I + 2) THEN N := 1;\r\n",
                        {{"F1", "TRUE"}, {"F2", "FALSE"}, {"F3", "TRUE"}, {"N", "1"}});
}

// The standard functions that call their routine by name.
TEST_P(FunctionCallRun, PlainStandardCalls)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Declarations,
                        "S := 'hello'; I := POS('ll', S); T := COPY(S, 2, 3); N := LENGTH(COPY(S, 1, 4));\r\n"
                        "X := 0; Y := COS(X); J := TRUNC(Y); Y := SIN(X); K := TRUNC(Y * 10);\r\n",
                        {{"I", "3"}, {"T", "'ell'"}, {"N", "4"}, {"J", "1"}, {"K", "0"}});
}

INSTANTIATE_CPU_TABLE(FunctionCallRun);

} // namespace
