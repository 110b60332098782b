// BOOLEAN values in whole programs run on the simulated H8/300H: byte
// operators between BOOLEAN operands, relations and short-circuit AND/OR
// turned into 0 or 1, the single-bit test and NOT applied to each form.

#include <gtest/gtest.h>

#include <string>

#include "run_helper.h"

namespace {

constexpr const char* Variables =
    "VAR B1, B2, B3, F: BOOLEAN; I, J: INTEGER; W: WORD; Y: BYTE; L: LONGINT;\r\n"
    "  V0, V1, V2, V3, V4, V5, V6, V7, V8, V9, V10, V11, V12, V13, V14, V15: BOOLEAN;";

TEST(BooleanValueRun, ByteOperatorsBetweenBooleans)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Variables,
                        "B1 := TRUE; B2 := FALSE; B3 := TRUE;\r\n"
                        "V0 := B1 AND B2; V1 := B1 AND B3; V2 := B1 OR B2; V3 := B2 OR B2;\r\n"
                        "V4 := B1 XOR B3; V5 := B1 XOR B2; V6 := B1 = B2; V7 := B1 = B3;\r\n"
                        "V8 := B1 <> B2; V9 := NOT B1; V10 := NOT B2; V11 := B2;\r\n"
                        "V12 := NOT (B1 AND B2); V13 := NOT B2 AND B3; V14 := TRUE; V15 := NOT TRUE;",
                        {{"V0", "FALSE"}, {"V1", "TRUE"}, {"V2", "TRUE"}, {"V3", "FALSE"},
                         {"V4", "FALSE"}, {"V5", "TRUE"}, {"V6", "FALSE"}, {"V7", "TRUE"},
                         {"V8", "TRUE"}, {"V9", "FALSE"}, {"V10", "TRUE"}, {"V11", "FALSE"},
                         {"V12", "TRUE"}, {"V13", "TRUE"}, {"V14", "TRUE"}, {"V15", "FALSE"}});
}

TEST(BooleanValueRun, RelationsAndShortCircuitAsValues)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Variables,
                        "I := -1; J := 0; W := 40000; Y := 200; B1 := TRUE;\r\n"
                        "V0 := I < J; V1 := I > J; V2 := W > 32767; V3 := Y >= 128;\r\n"
                        "V4 := (I < 0) AND (J = 0); V5 := (I > 0) AND (J = 0);\r\n"
                        "V6 := (I > 0) OR (J = 0); V7 := (I > 0) OR (J <> 0);\r\n"
                        "V8 := NOT (I < J); V9 := B1 AND (I < J); V10 := (I = J) OR B1;\r\n"
                        "V11 := NOT ((I < 0) AND (J = 0)); V12 := (I < 0) = (J = 0);",
                        {{"V0", "TRUE"}, {"V1", "FALSE"}, {"V2", "TRUE"}, {"V3", "TRUE"},
                         {"V4", "TRUE"}, {"V5", "FALSE"}, {"V6", "TRUE"}, {"V7", "FALSE"},
                         {"V8", "FALSE"}, {"V9", "TRUE"}, {"V10", "TRUE"}, {"V11", "FALSE"},
                         {"V12", "TRUE"}});
}

TEST(BooleanValueRun, SingleBitTests)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Variables,
                        "I := 8; Y := 6; L := 16;\r\n"
                        "V0 := (I AND 8) <> 0; V1 := (I AND 8) = 0; V2 := (Y AND 1) <> 0;\r\n"
                        "V3 := (Y AND 4) <> 0; V4 := (Y AND 2) = 0; V5 := (L AND 16) <> 0;\r\n"
                        "V6 := (L AND 1) = 0;",
                        {{"V0", "TRUE"}, {"V1", "FALSE"}, {"V2", "FALSE"}, {"V3", "TRUE"},
                         {"V4", "FALSE"}, {"V5", "TRUE"}, {"V6", "TRUE"}});
}

// The value of ODD is bit 0 of the register its argument was masked in,
// whichever register that is; a NOT before ODD inverts it also where the
// call is an operand of a byte operator.
TEST(BooleanValueRun, OddAsAValue)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Variables,
                        "I := 3; J := 4; B2 := TRUE;\r\n"
                        "V0 := ODD(I); V1 := ODD(J); V2 := NOT ODD(I); V3 := B2 AND ODD(J);\r\n"
                        "V4 := ODD(I) XOR ODD(J); V5 := ODD(J) = ODD(J); V6 := B2 AND ODD(I);\r\n"
                        "V7 := (I < 0) OR NOT ODD(J); V8 := (I > 0) AND NOT ODD(I);\r\n"
                        "V9 := NOT ODD(J) OR (I < 0); V10 := ODD(I) = NOT ODD(J);\r\n"
                        "V11 := (I < 0) OR NOT ODD((-32767) DIV J); V12 := B2 AND NOT ODD(J);",
                        {{"V0", "TRUE"}, {"V1", "FALSE"}, {"V2", "FALSE"}, {"V3", "FALSE"},
                         {"V4", "TRUE"}, {"V5", "TRUE"}, {"V6", "TRUE"}, {"V7", "TRUE"},
                         {"V8", "FALSE"}, {"V9", "TRUE"}, {"V10", "TRUE"}, {"V11", "FALSE"},
                         {"V12", "TRUE"}});
}

// ODD of a masked value: the two masks become one at once, and the value
// is read from the register they masked, not from the line that ODD's own
// mask was.  In a procedure the globals are reached through the static
// link, so that register is not the first one.
TEST(BooleanValueRun, OddOfAMaskedValue)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("TYPE TS = 1..6;\r\nVAR S: TS; I: INTEGER; Y: BYTE; W0, W1, W2, W3, W4: BOOLEAN;\r\n"
                        "PROCEDURE MASKS;\r\nBEGIN\r\n"
                        "  W0 := ODD(200 AND S); W1 := ODD(201 AND I); W2 := NOT ODD(200 AND I);\r\n"
                        "  W3 := ODD(S AND 6); W4 := ODD(Y AND 7)\r\nEND;\r\n",
                        "S := 3; I := 3; Y := 5; W0 := TRUE; W2 := FALSE; W3 := TRUE; MASKS",
                        {{"W0", "FALSE"}, {"W1", "TRUE"}, {"W2", "TRUE"}, {"W3", "FALSE"}, {"W4", "TRUE"}});
}

// A BOOLEAN function's result as a value and under NOT.  Between two
// operands of which one is a leaf the value is computed with byte
// instructions, both operands evaluated; where both are relations the
// jumping code runs and skips the right operand, a call included, when the
// left one decides.
TEST(BooleanValueRun, CallsAndShortCircuit)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(std::string(Variables) +
                            "\r\nFUNCTION POS(K: INTEGER): BOOLEAN;\r\n"
                            "BEGIN J := J + 1; POS := K > 0 END;\r\n"
                            "FUNCTION CNT(K: INTEGER): INTEGER;\r\nBEGIN J := J + 1; CNT := K END;",
                        "J := 0; I := 5;\r\n"
                        "V0 := POS(I); V1 := NOT POS(-I); V2 := POS(I) AND POS(-I); V3 := POS(-I) OR POS(I);\r\n"
                        "L := J; J := 0;\r\n"
                        "V4 := (I < 0) AND POS(I); V5 := POS(-I) AND POS(I);\r\n"
                        "Y := J; J := 0;\r\n"
                        "V6 := (I < 0) AND (CNT(I) = 5); V7 := (I > 0) OR (CNT(I) = 5);\r\n"
                        "V8 := (I > 0) AND (CNT(I) = 5); W := J;",
                        {{"V0", "TRUE"}, {"V1", "TRUE"}, {"V2", "FALSE"}, {"V3", "TRUE"}, {"L", "6"},
                         {"V4", "FALSE"}, {"V5", "FALSE"}, {"Y", "3"},
                         {"V6", "FALSE"}, {"V7", "TRUE"}, {"V8", "TRUE"}, {"W", "1"}});
}

// IN tests leave their branches emitted: as values, under NOT and inside
// AND and OR.
TEST(BooleanValueRun, InTests)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Variables,
                        "I := 3; J := 4; Y := 200;\r\n"
                        "V0 := I IN [1, 3, 5]; V1 := J IN [1, 3, 5]; V2 := NOT (I IN [1, 3, 5]);\r\n"
                        "V3 := NOT (J IN [1, 3, 5]); V4 := (I IN [3]) AND (J IN [4..6]);\r\n"
                        "V5 := (I IN [4]) AND (J IN [4..6]); V6 := (I IN [4]) OR (J IN [4..6]);\r\n"
                        "V7 := (J IN [4..6]) OR (I IN [4]); V8 := (I IN [4]) OR (J IN [7]);\r\n"
                        "V9 := Y IN [128..255]; V10 := (Y IN [0..127]) OR (I > 2);",
                        {{"V0", "TRUE"}, {"V1", "FALSE"}, {"V2", "FALSE"}, {"V3", "TRUE"}, {"V4", "TRUE"},
                         {"V5", "FALSE"}, {"V6", "TRUE"}, {"V7", "TRUE"}, {"V8", "FALSE"}, {"V9", "TRUE"},
                         {"V10", "TRUE"}});
}

// A constant 0 (or the first enumeration constant) on the left of IN is
// loaded by taking a register the value's own clear has just zeroed; that
// clear must stay where the condition reads it.  Each test follows a store
// that leaves another value in the register.
TEST(BooleanValueRun, ZeroOnTheLeftOfIn)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("TYPE TC = (CR, CG, CB);\r\n" + std::string(Variables),
                        "Y := 9; V0 := 0 IN [0..5]; Y := 9; V1 := CR IN [CR..CB];\r\n"
                        "Y := 1; V2 := 0 IN [1..5]; Y := 1; V3 := CR IN [CG..CB];\r\n"
                        "I := 9; V4 := (0 IN [0, 3]) AND (I > 2); Y := 9; V5 := NOT (0 IN [0..5]);",
                        {{"V0", "TRUE"}, {"V1", "TRUE"}, {"V2", "FALSE"}, {"V3", "FALSE"},
                         {"V4", "TRUE"}, {"V5", "FALSE"}});
}

// A condition longer than the instruction buffer: its first lines are
// written out before the value is complete, so the word on the stack stays
// and is popped; the value is still right.
TEST(BooleanValueRun, ConditionLongerThanTheBuffer)
{
    SKIP_WITHOUT_H8RUN();
    std::string condition;
    for (int k = 10; k < 2210; ++k)
        condition += "(I = " + std::to_string(k) + ") OR\r\n";
    condition += "(I = 5)";
    ExpectProgramValues("VAR I: INTEGER; B1, B2: BOOLEAN;",
                        "I := 5; B1 := " + condition + ";\r\nI := 7; B2 := " + condition + ";",
                        {{"B1", "TRUE"}, {"B2", "FALSE"}});
}

// The orderings < <= > >= between two BOOLEAN operands, FALSE below TRUE,
// over all four pairs of operands: stored, passed as an argument, tested as
// a condition, under NOT, with a BOOLEAN function's result as an operand
// and inside OR.  Each line of the output is one pair.
TEST(BooleanValueRun, OrderingRelationsBetweenBooleans)
{
    SKIP_WITHOUT_H8RUN();
    const std::string source =
        "PROGRAM P;\r\nVAR P, Q, R: BOOLEAN; I, J: INTEGER; A: ARRAY[0..1] OF BOOLEAN;\r\n"
        "PROCEDURE SHOW(B: BOOLEAN);\r\nBEGIN IF B THEN WRITE('T') ELSE WRITE('F') END;\r\n"
        "FUNCTION SAME(B: BOOLEAN): BOOLEAN;\r\nBEGIN SAME := B END;\r\n"
        "BEGIN\r\n  A[0] := FALSE; A[1] := TRUE;\r\n"
        "  FOR I := 0 TO 1 DO FOR J := 0 TO 1 DO BEGIN\r\n"
        "    P := A[I]; Q := A[J];\r\n"
        "    R := P < Q; SHOW(R); R := P <= Q; SHOW(R); R := P > Q; SHOW(R); R := P >= Q; SHOW(R);\r\n"
        "    SHOW(P < Q); SHOW(P <= Q); SHOW(P > Q); SHOW(P >= Q);\r\n"
        "    IF P < Q THEN WRITE('T') ELSE WRITE('F'); IF P <= Q THEN WRITE('T') ELSE WRITE('F');\r\n"
        "    IF P > Q THEN WRITE('T') ELSE WRITE('F'); IF P >= Q THEN WRITE('T') ELSE WRITE('F');\r\n"
        "    R := NOT (P < Q); SHOW(R); SHOW(SAME(P) <= Q); SHOW(A[I] > SAME(Q));\r\n"
        "    SHOW(SAME(P) >= SAME(Q)); R := (P < Q) OR (P > Q); SHOW(R);\r\n"
        "    WRITELN\r\n"
        "  END\r\nEND.\r\n";
    std::string expected;
    for (int p = 0; p <= 1; ++p)
        for (int q = 0; q <= 1; ++q) {
            const auto c = [](bool b) { return b ? 'T' : 'F'; };
            const std::string four = {c(p < q), c(p <= q), c(p > q), c(p >= q)};
            expected += four + four + four + c(!(p < q)) + c(p <= q) + c(p > q) + c(p >= q) + c(p != q) + "\r\n";
        }
    const RunOutcome run = CompileAndRun(source);
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.output, expected) << run.compile.asmText;
}

// Relations passed straight to a BOOLEAN value parameter are compared at
// their operands' width, not at the one byte of the BOOLEAN they make: a
// BYTE quotient or remainder against a constant, against another BYTE,
// inside AND/OR and NOT, beside wider operands, and two such arguments in
// one call.  Each character of the output is one argument.
TEST(BooleanValueRun, RelationsPassedAsBooleanArguments)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome run = CompileAndRun(
        "PROGRAM P;\r\nTYPE TS = 1..10;\r\n"
        "VAR G4, G6, G10: BYTE; I: INTEGER; W: WORD; L: LONGINT; S: TS; F: BOOLEAN;\r\n"
        "PROCEDURE SHOW(B: BOOLEAN);\r\nBEGIN IF B THEN WRITE('T') ELSE WRITE('F') END;\r\n"
        "PROCEDURE TWO(A: BOOLEAN; B: BOOLEAN);\r\nBEGIN SHOW(A); SHOW(B) END;\r\n"
        "BEGIN\r\n  G4 := 7; G6 := 14; G10 := 3; I := -5; W := 40000; L := 100000; S := 4; F := TRUE;\r\n"
        "  SHOW((G4 DIV 100) <> 255); SHOW(G10 > (G6 MOD 7)); SHOW(G6 DIV 7 = 0); SHOW((3 DIV G6) > 7);\r\n"
        "  SHOW(200 < (5 DIV G6)); SHOW(NOT (G6 DIV 7 = 0)); SHOW((G6 SHR 1) = 7); SHOW((G6 AND 6) = 6);\r\n"
        "  SHOW((G6 DIV 7 = 2) AND (G10 MOD 2 = 1)); SHOW((G6 DIV 7 = 3) OR (G10 MOD 2 = 1));\r\n"
        "  SHOW(F AND (G6 MOD 5 = 4)); SHOW((I DIV 2) < -1); SHOW((W DIV 3) > 13000);\r\n"
        "  SHOW((L DIV 7) = 14285); SHOW((S DIV 2) = 2); SHOW(ODD(G6 DIV 7));\r\n"
        "  TWO(G6 DIV 7 = 2, (G10 MOD 3) <> 0); TWO((G6 MOD 3) < (G10 DIV 2), F); WRITELN\r\nEND.\r\n");
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.output, "TTFFFTTTTTTTTTTFTFFT\r\n") << run.compile.asmText;
}

// Both operands are inline standard functions, so nothing saves the first
// value: the BOOLEAN the second one builds from its condition must leave the
// first value's register alone.  W is even and S empty.
TEST(BooleanValueRun, FirstOperandSurvivesConditionValue)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR S: STRING[8]; W: WORD; V0, V1, V2, V3, V4, V5, V6, V7: BOOLEAN;",
                        "S := ''; W := 140;\r\n"
                        "V0 := ODD(W) <> (9 <> LENGTH(S)); V1 := ODD(W) = (9 <> LENGTH(S));\r\n"
                        "V2 := ODD(W) AND (9 <> LENGTH(S)); V3 := ODD(W) OR (9 <> LENGTH(S));\r\n"
                        "V4 := (LENGTH(S) = 0) XOR (9 <> LENGTH(S));\r\n"
                        "V5 := (LENGTH(S) = 0) = (9 <> LENGTH(S)); V6 := ODD(W) < (9 <> LENGTH(S));\r\n"
                        "V7 := (W <> TRUNC(1.5)) = (2 <= LENGTH('XZe' + S));",
                        {{"V0", "TRUE"}, {"V1", "FALSE"}, {"V2", "FALSE"}, {"V3", "TRUE"},
                         {"V4", "FALSE"}, {"V5", "TRUE"}, {"V6", "TRUE"}, {"V7", "TRUE"}});
}

} // namespace
