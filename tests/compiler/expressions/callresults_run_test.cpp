// Results of calls used as operands: a sum of two calls at four bytes
// keeps all of the first result over the second call, and a character
// that a call gives is stored into a string.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "run_helper.h"

namespace {

constexpr const char* Functions =
    "VAR L, M, N: LONGINT; I: INTEGER; S, T: STRING[10]; C: CHAR;\r\n"
    "FUNCTION F(X: INTEGER): INTEGER; BEGIN F := X END;\r\n"
    "FUNCTION G(Y: INTEGER): INTEGER; BEGIN G := Y END;\r\n"
    "FUNCTION FC: CHAR; BEGIN FC := 'x' END;";

class CallResultsRun : public CpuTable {};

TEST_P(CallResultsRun, BothOperandsCallAtFourBytes)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Functions,
                        "I := 3; L := F(I) + G(-5); M := F(30000) + G(I * 10000); N := G(-1) - F(I)",
                        {{"L", "-2"}, {"M", "60000"}, {"N", "-4"}});
}

// A line with an empty operand would not assemble.
TEST_P(CallResultsRun, UpcaseIntoAString)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Functions, "C := 'q'; S := UPCASE(C); T := UPCASE(FC)", {{"S", "'Q'"}, {"T", "'X'"}});
}

// An operand kept across the calls of the other one while that one's code
// is longer than the instruction buffer: the register save is written out
// before it is decided, so the value goes to the stack and is popped back.
// One statement per program keeps the calls within branch reach.
struct LongOperandCase {
    const char* name;
    std::string statement;
    std::string output;
    friend void PrintTo(const LongOperandCase& c, std::ostream* os) { *os << c.name; }
};

class LongOperandRun : public ::testing::TestWithParam<LongOperandCase> {};

// F(0) + F(1) + ... + F(999 MOD 7), the calls of a thousand lines, and its value.
std::string LongSum()
{
    std::string sum = "F(0)";
    for (int k = 1; k < 1000; ++k)
        sum += (k % 7 == 3 ? " +\r\n F(" : " + F(") + std::to_string(k % 7) + ")";
    return sum;
}

long LongSumValue()
{
    long total = 0;
    for (int k = 1; k < 1000; ++k)
        total += k % 7;
    return total;
}

TEST_P(LongOperandRun, ValueKeptAcrossCodeLongerThanTheBuffer)
{
    SKIP_WITHOUT_H8RUN();
    const LongOperandCase& c = GetParam();
    const std::string source =
        "PROGRAM P;\r\nVAR I: INTEGER; L: LONGINT; B: BOOLEAN; A: ARRAY[0..9] OF LONGINT;\r\n"
        "FUNCTION F(Z: INTEGER): INTEGER; BEGIN F := Z END;\r\n"
        "FUNCTION G(Z: LONGINT): LONGINT; BEGIN G := Z END;\r\nBEGIN\r\n" +
        c.statement + ";\r\nIF B THEN WRITELN('TRUE') ELSE WRITELN(I + L + A[2])\r\nEND.\r\n";
    const RunOutcome run = CompileAndRun(source);
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.output, c.output + "\r\n");
}

const long Total = LongSumValue();

INSTANTIATE_TEST_SUITE_P(
    Statements, LongOperandRun,
    ::testing::Values(
        LongOperandCase{"Difference", "I := F(3) - (" + LongSum() + ")", std::to_string(3 - Total)},
        LongOperandCase{"LongDifference", "L := G(100000) - (" + LongSum() + ")", std::to_string(100000 - Total)},
        LongOperandCase{"Product", "I := F(2) * (" + LongSum() + ")", std::to_string(2 * Total)},
        LongOperandCase{"Comparison", "B := F(5) < (" + LongSum() + ")", "TRUE"},
        LongOperandCase{"IndexWithCalls", "A[F(2)] := G(70000)", "70000"},
        LongOperandCase{"LongIndexWithCalls", "A[(" + LongSum() + ") - " + std::to_string(Total - 2) + "] := G(70000)",
                        "70000"}),
    [](const ::testing::TestParamInfo<LongOperandCase>& info) { return std::string(info.param.name); });

INSTANTIATE_CPU_TABLE(CallResultsRun);

} // namespace
