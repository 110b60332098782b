// Integer operators, leaf loads, reused immediates and constant shifts in
// whole programs, run on the simulated H8/300H: the values the main
// program's variables end with are those the constant folder gives for the
// same expressions on constants.

#include <gtest/gtest.h>

#include <string>

#include "run_helper.h"

namespace {

TEST(IntegerOperatorsRun, SumsDifferencesAndMasksAtTheTargetsWidth)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR B, B2, B3, B4: BYTE; I, J, I2, I3, I4, I5, I6: INTEGER; W, W2: WORD;\r\n"
                        "L, L2, L3, L4: LONGINT;",
                 "B := 3; I := B - 5; B := 255; I2 := B + 5; B2 := B + 5; B3 := B - 5;\r\n"
                 "J := 7; I3 := 5 - J; I4 := J - 300; W := 40000; W2 := W + 1000;\r\n"
                 "I5 := 32767; L := I5 + 3; L2 := B + 70000; I6 := 300; B4 := I6 AND 255;\r\n"
                 "I6 := -1; L3 := I6 AND $FFFF; L4 := -(L2 - 200) XOR 5;",
                 {{"I", "-2"}, {"I2", "260"}, {"B2", "4"}, {"B3", "250"}, {"I3", "-2"}, {"I4", "-293"},
                  {"W2", "41000"}, {"L", "32770"}, {"L2", "70255"}, {"B4", "44"}, {"L3", "65535"},
                  {"L4", "-70052"}});
}

// A LONGINT sum masked into a narrower target: its constants stay longs.
TEST(IntegerOperatorsRun, LongSumsMaskedIntoANarrowTarget)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR B, B2: BYTE; I, I2, I3: INTEGER; L: LONGINT;",
                 "B := 7; L := 123456;\r\n"
                 "I := ((-100000) - B) AND 7; I2 := (100000 + B) AND 15; B2 := (L + 70000) AND 127;\r\n"
                 "I3 := (L - 100000) AND 1023;",
                 {{"I", "1"}, {"I2", "7"}, {"B2", "48"}, {"I3", "928"}});
}

// A LONGINT difference whose constant needs four bytes, stored into a
// 2-byte target: worked at the constant's width and then cut.
TEST(IntegerOperatorsRun, LongConstantMinusAVariableIntoANarrowTarget)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR J, I, I2, I3, I4: INTEGER; W: WORD;",
                        "J := 7; W := 3;\r\n"
                        "I := 70000 - J; I2 := (-40000) - J; I3 := (-100000) - J; I4 := J + ((-100000) - J);\r\n"
                        "W := 70000 - W;",
                        {{"I", "4457"}, {"I2", "25529"}, {"I3", "31065"}, {"I4", "31072"}, {"W", "4461"}});
}

TEST(IntegerOperatorsRun, OperandsThatCallKeepTheirValues)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR I, J, K, I2: INTEGER; L: LONGINT;",
                 "I := 100; J := 30; K := 7;\r\n"
                 "I2 := (I DIV K) + (J DIV K); L := (I DIV K) - (J DIV K) * 1000; K := J + (I DIV K);",
                 {{"I2", "18"}, {"L", "-3986"}, {"K", "44"}});
}

TEST(IntegerOperatorsRun, ReusedImmediatesAndClears)
{
    SKIP_WITHOUT_H8RUN();
    // y := -x negates the register that loaded 5; a clear reused for a
    // long is widened first.
    ExpectProgramValues("VAR X, Y, Z, X2: INTEGER; L: LONGINT;",
                 "X := 5; Y := -X; Z := 5; L := -1; X2 := 0; L := 0;",
                 {{"X", "5"}, {"Y", "-5"}, {"Z", "5"}, {"X2", "0"}, {"L", "0"}});
}

class IntegerShiftRun : public CpuTable {};

TEST_P(IntegerShiftRun, ShiftsByConstants)
{
    SKIP_WITHOUT_H8RUN();
    // W is loaded from memory again after X := 1: its high byte is read.
    ExpectProgramValues("VAR L, L2, L3, L4: LONGINT; W, W2, X: WORD;",
                 "L := -2023406815; L2 := L SHR 20; L3 := L SHR 24; L4 := L SHR 16;\r\n"
                 "W := $ABCD; X := 1; W2 := W SHR 8;",
                 {{"L2", "2166"}, {"L3", "135"}, {"L4", "34661"}, {"W2", "171"}});
}

TEST(IntegerOperatorsRun, RealVariableWithAMinus)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR X, Y: REAL;", "X := 2.5; Y := -X;", {{"Y", "-2.5"}});
}

// An identity that drops its operator keeps the operator's type: a
// subrange times 1 is an INTEGER that a LONGINT takes, and a BYTE or WORD
// kept in a wider node is negated and inverted at that node's width, as
// an INTEGER negated into a LONGINT product is.  B OR 0 is a BYTE like B,
// so its NOT wanted as an INTEGER is the byte's NOT (fpc, which makes
// B OR 0 an integer, gives -6).
TEST(IntegerOperatorsRun, IdentitiesKeepTheOperatorsType)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("TYPE TS = 1..10;\r\nVAR S: TS; B: BYTE; W: WORD; I1, I2, I3, I4: INTEGER;\r\n"
                        "L1, L2, L3, L4, L5, L6, L7, L8, L9, L10, L11, L12, L13, L14: LONGINT;",
                        "S := 5; B := 5; W := 40000;\r\n"
                        "L1 := S * 1; L2 := S OR 0; L3 := (-1) * S; L4 := S AND S; L5 := S DIV 1;\r\n"
                        "L6 := S DIV (-1); L7 := 1 * S; L8 := S AND (-1); L9 := S OR S;\r\n"
                        "I1 := NOT (B * 1); I2 := -(B * 1); I3 := NOT (B OR 0);\r\n"
                        "L10 := W * 1; L11 := -(W * 1); L12 := W DIV 1;\r\n"
                        "I4 := -32768; L13 := I4 * (-1); L14 := (-1) * I4;",
                        {{"L1", "5"}, {"L2", "5"}, {"L3", "-5"}, {"L4", "5"}, {"L5", "5"}, {"L6", "-5"},
                         {"L7", "5"}, {"L8", "5"}, {"L9", "5"}, {"I1", "-6"}, {"I2", "-5"}, {"I3", "250"},
                         {"L10", "40000"}, {"L11", "-40000"}, {"L12", "40000"}, {"L13", "32768"},
                         {"L14", "32768"}});
}

// A constant minus a sum over a subrange and a BYTE is regrouped as
// (c - b) - s: the BYTE difference works at the subrange's INTEGER width.
TEST(IntegerOperatorsRun, ConstantMinusSubrangeSumAtIntegerWidth)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("TYPE TS = 1..21;\r\nVAR S: TS; B: BYTE; T: STRING; W: WORD; I1, I2, I3, I4: INTEGER;",
                        "S := 20; B := 14; T := 'ybX  1X';\r\n"
                        "W := ABS(0 - (S + LENGTH(T + T))); I1 := 0 - (S + B); I2 := 0 - (B + S);\r\n"
                        "I3 := 5 - (S + B) + 1; I4 := ABS(0 - (S + B));",
                        {{"W", "34"}, {"I1", "-34"}, {"I2", "-34"}, {"I3", "-28"}, {"I4", "34"}});
}

INSTANTIATE_CPU_TABLE(IntegerShiftRun);

} // namespace
