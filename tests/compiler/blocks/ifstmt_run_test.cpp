// IF statements run on the simulated H8/300H.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "run_helper.h"

namespace {

// Branches longer than the instruction buffer: the THEN part's jump over
// the ELSE part is written out before the end of the statement is reached,
// and the label it names is still placed.  Each branch is taken once: J = 1
// takes THEN, J = 2 takes ELSE.
struct LongBranchCase {
    const char* name;
    bool longThen;
    bool longElse;
    int j;
    friend void PrintTo(const LongBranchCase& c, std::ostream* os) { *os << c.name; }
};

class IfStatementRun : public ::testing::TestWithParam<LongBranchCase> {};

constexpr int LongPartStatements = 3000;

std::string LongPart()
{
    std::string part = "BEGIN\r\n";
    for (int k = 0; k < LongPartStatements; ++k)
        part += "I := I + " + std::to_string(k % 10) + ";\r\n";
    return part + "END";
}

long LongPartSum()
{
    long sum = 0;
    for (int k = 0; k < LongPartStatements; ++k)
        sum += k % 10;
    return sum;
}

TEST_P(IfStatementRun, BranchesLongerThanTheBuffer)
{
    SKIP_WITHOUT_H8RUN();
    const LongBranchCase& c = GetParam();
    const std::string thenPart = c.longThen ? LongPart() : "I := 5";
    const std::string elsePart = c.longElse ? LongPart() : "I := 5";
    const bool takesThen = c.j == 1;
    const long expected = (takesThen ? c.longThen : c.longElse) ? LongPartSum() : 5;
    const std::string source = "PROGRAM P;\r\nVAR I, J: INTEGER;\r\nBEGIN\r\nI := 0; J := " + std::to_string(c.j) +
                               ";\r\nIF J = 1 THEN " + thenPart + " ELSE " + elsePart + ";\r\nWRITELN(I)\r\nEND.\r\n";
    const RunOutcome run = CompileAndRun(source);
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.output, std::to_string(expected) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Branches, IfStatementRun,
                         ::testing::Values(LongBranchCase{"LongElseTakesThen", false, true, 1},
                                           LongBranchCase{"LongElseTakesElse", false, true, 2},
                                           LongBranchCase{"LongThenAndElseTakesThen", true, true, 1},
                                           LongBranchCase{"LongThenAndElseTakesElse", true, true, 2},
                                           LongBranchCase{"LongThenTakesThen", true, false, 1},
                                           LongBranchCase{"LongThenTakesElse", true, false, 2}),
                         [](const ::testing::TestParamInfo<LongBranchCase>& info) { return std::string(info.param.name); });

}  // namespace
