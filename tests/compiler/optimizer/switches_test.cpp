// TARVEL_OFF as the compiler reads it: names match whole, a group name or
// "all" switches off every member, and the setting of one compilation does
// not outlive the next read.

#include <gtest/gtest.h>

#include <cstdlib>

#include "switches.h"

namespace {

struct SwitchCase {
    const char* off;        // TARVEL_OFF
    const char* group;
    const char* name;
    bool switchedOff;
};

// Leaves no switch behind for the tests that follow.
class SwitchReset : public ::testing::Test {
protected:
    void TearDown() override
    {
        ::unsetenv("TARVEL_OFF");
        ReadRewriteSwitches();
    }
};

class RewriteSwitches : public SwitchReset, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(RewriteSwitches, NameGroupOrAll)
{
    const SwitchCase& c = GetParam();
    ::setenv("TARVEL_OFF", c.off, 1);
    ReadRewriteSwitches();
    EXPECT_EQ(RewriteOff(c.group, c.name), c.switchedOff) << "TARVEL_OFF=" << c.off;
}

INSTANTIATE_TEST_SUITE_P(Cases, RewriteSwitches,
                         ::testing::Values(SwitchCase{"", "for", "KeepLimitInRegister", false},
                                           SwitchCase{"KeepLimitInRegister", "for", "KeepLimitInRegister", true},
                                           SwitchCase{"a,KeepLimitInRegister,b", "for", "KeepLimitInRegister", true},
                                           // a part of a name is not the name
                                           SwitchCase{"KeepLimit", "for", "KeepLimitInRegister", false},
                                           SwitchCase{"RuleSwapMovesX", "window", "RuleSwapMoves", false},
                                           SwitchCase{"for", "for", "ReduceLoopShift", true},
                                           SwitchCase{"for", "loop", "HoistLoopLoads", false},
                                           SwitchCase{"all", "bool", "KeepBooleanInRegister", true},
                                           SwitchCase{"window", "onemit", "UseIncDec", false}));

TEST_F(SwitchReset, EachReadTakesTheVariableAsItIsNow)
{
    ::setenv("TARVEL_OFF", "if", 1);
    ReadRewriteSwitches();
    ::unsetenv("TARVEL_OFF");
    ReadRewriteSwitches();
    EXPECT_FALSE(RewriteOff("if", "HoistCommonBranchCode"));
}

} // namespace
