// Conversions and REAL operators in whole programs, run on the simulated
// H8/300H: the values the main program's variables end with are those the
// constant folder gives for the same expressions on constants.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"
#include "error_table.h"
#include "printed_rows.h"
#include "run_helper.h"

namespace {

void ExpectValues(const char* body, const char* vars, std::initializer_list<DumpedValue> expected)
{
    ExpectProgramValues(std::string("VAR ") + vars, body, expected);
}

// A pending minus or NOT on a one-byte, WORD, INTEGER or LONGINT value is
// applied at the width of the value it is stored as, except a one-byte
// value's NOT stored as an INTEGER, which is the byte's NOT.
TEST(ConversionRun, PendingMinusAndNotAfterWideningAndNarrowing)
{
    SKIP_WITHOUT_H8RUN();
    ExpectValues("B := 5; I := -B; I2 := NOT B; B2 := -B; W := -B; L := -B; X := -B;\r\n"
                 "W2 := 7; Y := -W2; I3 := 9; W3 := -I3;\r\n"
                 "W4 := 300; B3 := -W4; L2 := 100000; W5 := -L2;",
                 "B, B2, B3: BYTE; I, I2, I3: INTEGER; W, W2, W3, W4, W5: WORD;\r\n"
                 "L, L2: LONGINT; X, Y: REAL;",
                 {{"I", "-5"}, {"I2", "250"}, {"B2", "251"}, {"W", "65531"}, {"L", "-5"},
                  {"X", "-5.0"}, {"Y", "-7.0"}, {"W3", "65527"}, {"B3", "212"}, {"W5", "31072"}});
}

// NOT of a one-byte value wanted as an INTEGER is the byte's NOT, widened:
// each row down to the function result prints what Free Pascal prints
// (fpc -Mtp).  A constant NOT is an INTEGER's NOT; a NOT wanted as a WORD or
// a LONGINT (WRITE takes a LONGINT) is taken after widening, where fpc
// keeps the byte's NOT.
TEST(ConversionRun, NotOfAByteWidened)
{
    SKIP_WITHOUT_H8RUN();
    ExpectRowsPrint("VAR B: BYTE; K, I: INTEGER; W: WORD; L: LONGINT; S: STRING[9]; H: CHAR;\r\n"
                    "FUNCTION F: BYTE; BEGIN F := 5 END;\r\n",
                    "B := 5; I := 5; S := 'abc'; H := 'B';",
                    {
                        {"K := NOT B; WRITELN(K)", "250"},
                        {"K := (NOT B) + 1; WRITELN(K)", "251"},
                        {"K := I + NOT B; WRITELN(K)", "255"},
                        {"K := NOT LENGTH(S); WRITELN(K)", "252"},
                        {"K := NOT ORD(H); WRITELN(K)", "189"},
                        {"K := NOT F; WRITELN(K)", "250"},
                        {"K := NOT 5; WRITELN(K)", "-6"},
                        {"K := NOT I; WRITELN(K)", "-6"},
                        {"K := -B; WRITELN(K)", "-5"},
                        {"K := NOT LENGTH('ab' + H); WRITELN(K)", "-4"},
                        {"W := NOT B; WRITELN(W)", "65530"},
                        {"L := NOT B; WRITELN(L)", "-6"},
                        {"WRITELN(NOT B)", "-6"},
                    });
}

// A 2-byte subrange is held and converted as an INTEGER.
TEST(ConversionRun, SubrangesConvertAsIntegers)
{
    SKIP_WITHOUT_H8RUN();
    ExpectValues("B := 5; S := B; L := S + 1; X := S; L2 := 700; S2 := L2; I := S - 7;",
                 "B: BYTE; S, S2: 1..1000; L, L2: LONGINT; X: REAL; I: INTEGER;",
                 {{"S", "5"}, {"L", "6"}, {"X", "5.0"}, {"S2", "700"}, {"I", "-2"}});
}

// A byte or an INTEGER product cast to an enumeration, an enumeration cast
// to INTEGER, a byte cast to a pointer.
TEST(ConversionRun, CastsOfBytesEnumerationsAndPointers)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("TYPE COLOR = (RED, GREEN, BLUE); PINT = ^INTEGER;\r\n"
                        "VAR B: BYTE; C, C2: COLOR; I: INTEGER; P: PINT; L: LONGINT;",
                        "I := -1; B := 2; C := COLOR(B); I := INTEGER(C) + 1; B := 1; C2 := COLOR(B * B);\r\n"
                        "B := 200; P := PINT(B); L := P;",
                        {{"C", "BLUE"}, {"I", "3"}, {"C2", "GREEN"}, {"L", "200"}});
}

// A one-byte or INTEGER quotient, remainder or product cast to an
// enumeration: the run-time routines and the power-of-two mask leave a
// long, read as the enumeration's byte.  Each row prints what Free Pascal
// prints (fpc -Mtp).
TEST(ConversionRun, QuotientsAndRemaindersCastToAnEnumeration)
{
    SKIP_WITHOUT_H8RUN();
    ExpectRowsPrint("TYPE COLOR = (RED, GREEN, BLUE, WHITE);\r\n"
                    "VAR B, B2: BYTE; I: INTEGER; C: COLOR; S: STRING[9]; H: CHAR;\r\n",
                    "B := 8; B2 := 3; I := 5; S := 'abcdefg'; H := 'B';",
                    {
                        {"C := COLOR(B MOD 3); WRITELN(ORD(C))", "2"},
                        {"C := COLOR(B DIV B2); WRITELN(ORD(C))", "2"},
                        {"C := COLOR(B MOD I); WRITELN(ORD(C))", "3"},
                        {"C := COLOR(LENGTH(S) MOD 5); WRITELN(ORD(C))", "2"},
                        {"C := COLOR(B MOD 4); WRITELN(ORD(C))", "0"},
                        {"C := COLOR(ORD(H) MOD 3); WRITELN(ORD(C))", "0"},
                        {"C := COLOR(B MOD 3 DIV 1); WRITELN(ORD(C))", "2"},
                        {"C := COLOR(B DIV 4); WRITELN(ORD(C))", "2"},
                        {"C := COLOR(I MOD 3); WRITELN(ORD(C))", "2"},
                        {"C := COLOR(I DIV B2); WRITELN(ORD(C))", "1"},
                        {"C := COLOR(B2 * B2 MOD 4); WRITELN(ORD(C))", "1"},
                        {"IF COLOR(B MOD 3) = BLUE THEN WRITELN('blue') ELSE WRITELN('other')", "blue"},
                        {"IF COLOR(I MOD 4) > GREEN THEN WRITELN('above') ELSE WRITELN('below')", "below"},
                    });
}

TEST(ConversionRun, RealOperatorsAndTheirSign)
{
    SKIP_WITHOUT_H8RUN();
    ExpectValues("A := 2.5; B := 4; C := -(A + B); D := A * B - A / 2; E := -(A - B) * 2;",
                 "A, B, C, D, E: REAL;",
                 {{"C", "-6.5"}, {"D", "8.75"}, {"E", "3.0"}});
}

// DIV, MOD and the bit operators have no REAL form: wanted as a REAL, they
// are computed on integers and the result converted.
TEST(ConversionRun, IntegerOperatorsWantedAsReals)
{
    SKIP_WITHOUT_H8RUN();
    ExpectValues("I := 7; J := 2; X := I DIV J; Y := I MOD J + 0.5; Z := (I AND 6) + I SHL 1;",
                 "I, J: INTEGER; X, Y, Z: REAL;",
                 {{"X", "3.0"}, {"Y", "1.5"}, {"Z", "20.0"}});
}

// A two-byte operator over WORD operands wanted as a REAL gives its exact
// value: below 0 for a difference, above 32767 for a sum, whichever side
// the WORD is on.
TEST(ConversionRun, WordOperandsWantedAsReals)
{
    SKIP_WITHOUT_H8RUN();
    ExpectValues("W1 := 10; W2 := 39; W3 := 40000; I := -30; B := 3;\r\n"
                 "X0 := (W1 - W2) / 4; X1 := (I + W1) / 4; X2 := (W1 + I) / 4; X3 := (W3 + W3) / 4;\r\n"
                 "X4 := -(W1 - W2) / 4; X5 := (I XOR W2) / 4; X6 := (B - W2) / 4;\r\n"
                 "X7 := (W3 DIV 4) / 2; X8 := (W1 - W2) * 1.5; X9 := ((W1 - W2) DIV 2) / 4;",
                 "W1, W2, W3: WORD; I: INTEGER; B: BYTE; X0, X1, X2, X3, X4, X5, X6, X7, X8, X9: REAL;",
                 {{"X0", "-7.25"}, {"X1", "-5.0"}, {"X2", "-5.0"}, {"X3", "20000.0"}, {"X4", "7.25"},
                  {"X5", "-14.75"}, {"X6", "-9.0"}, {"X7", "5000.0"}, {"X8", "-43.5"}, {"X9", "-3.5"}});
}

// A LONGINT (a sum, an INTEGER product) or a pointer does not become an
// enumeration, as a WORD does not.
TEST(ConversionRun, WideValuesAreNotCastToAnEnumeration)
{
    for (const char* cast : {"C := COLOR(L);", "C := COLOR(L + 1);", "C := COLOR(L * 2);",
                             "C := COLOR(I * I);", "C := COLOR(P);", "C := COLOR(W);"}) {
        const CompileOutcome outcome = CompileSource(
            std::string("PROGRAM P;\r\nTYPE COLOR = (RED, GREEN, BLUE);\r\n"
                        "VAR C: COLOR; L: LONGINT; I: INTEGER; W: WORD; P: ^INTEGER;\r\nBEGIN\r\n") +
            cast + "\r\nEND.\r\n");
        EXPECT_FALSE(outcome.finished) << cast;
        EXPECT_EQ(ReportedErrorNumber(outcome.messages), 44) << cast;
    }
}

TEST(ConversionRun, ConstantsOutsideTwoBytesAreRefusedForATwoByteTarget)
{
    const std::string vars = "VAR I: INTEGER; W: WORD;";
    ExpectProgramErrors({
        {vars, "I := -40000;", 45},
        {vars, "I := 70000;", 45},
        {vars, "W := -32769;", 45},
        {vars, "I := -32768; W := 65535;", 0},
    });
}

} // namespace
