// The rewrite switches as the compiler reads them: TARVEL_OFF names match
// whole, a group name or "all" switches off every member, a name that is
// neither is reported, "list" prints the registry; TARVEL_LIMIT stops every
// rewrite after its count of firings; the setting of one compilation does
// not outlive the next read.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "switches.h"

namespace {

// Leaves no switch behind for the tests that follow.
class SwitchReset : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The read after the unset is needed because the switches keep what the last read saw, not
        // what the environment holds now.
        for (const char* name : {"TARVEL_OFF", "TARVEL_LIMIT", "TARVEL_TRACE"})
            ::unsetenv(name);
        ReadRewriteSwitches();
    }
};

// ReadRewriteSwitches with these settings; returns what it wrote to
// standard error.
std::string ReadWith(const char* off, const char* limit = nullptr, const char* trace = nullptr)
{
    const auto set = [](const char* name, const char* value) {
        // A nullptr value unsets the variable, so a setting left by an earlier call cannot leak
        // into this read.
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    set("TARVEL_OFF", off);
    set("TARVEL_LIMIT", limit);
    set("TARVEL_TRACE", trace);
    ::testing::internal::CaptureStderr();
    // Anything this read reports, such as an unknown name or a bad limit, goes to standard error
    // and is returned for comparison.
    ReadRewriteSwitches();
    return ::testing::internal::GetCapturedStderr();
}

std::vector<TRewrite> AllRewrites()
{
    std::vector<TRewrite> all;
    for (int r = 0; r < RewriteCount; ++r)
        all.push_back(static_cast<TRewrite>(r));
    return all;
}

std::set<TRewrite> SwitchedOff()
{
    // The set of rewrites that RewriteOn reports as off, so that tests can compare it with the
    // exact set they expect.
    std::set<TRewrite> off;
    for (const TRewrite r : AllRewrites())
        if (!RewriteOn(r))
            off.insert(r);
    return off;
}

struct SwitchCase {
    const char* off;        // TARVEL_OFF
    TRewrite rewrite;
    bool switchedOff;
};

class RewriteSwitches : public SwitchReset, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(RewriteSwitches, NameGroupOrAll)
{
    const SwitchCase& c = GetParam();
    ReadWith(c.off);
    EXPECT_EQ(!RewriteOn(c.rewrite), c.switchedOff) << "TARVEL_OFF=" << c.off;
}

// The rows cover whole-name matching inside a comma list with empty items, the group names for and
// window, all, and list, which switches nothing off.
INSTANTIATE_TEST_SUITE_P(Cases, RewriteSwitches,
                         ::testing::Values(SwitchCase{"", rwKeepLimitInRegister, false},
                                           SwitchCase{"KeepLimitInRegister", rwKeepLimitInRegister, true},
                                           SwitchCase{"a,KeepLimitInRegister,b", rwKeepLimitInRegister, true},
                                           SwitchCase{",,KeepLimitInRegister,", rwKeepLimitInRegister, true},
                                           // a part of a name is not the name
                                           SwitchCase{"KeepLimit", rwKeepLimitInRegister, false},
                                           SwitchCase{"RuleSwapMovesX", rwRuleSwapMoves, false},
                                           SwitchCase{"for", rwReduceLoopShift, true},
                                           SwitchCase{"for", rwHoistLoopLoads, false},
                                           SwitchCase{"all", rwKeepBooleanInRegister, true},
                                           SwitchCase{"window", rwUseIncDec, false},
                                           SwitchCase{"window", rwRemoveRepeatedClear, true},
                                           SwitchCase{"list", rwRuleCopyBack, false}));

TEST_F(SwitchReset, EveryRegisteredNameSwitchedOffAloneIsAcceptedAndSwitchesOnlyItself)
{
    std::set<std::string> names;
    for (const TRewrite r : AllRewrites()) {
        SCOPED_TRACE(RewriteName(r));
        // Each name alone is accepted without any report and turns off only itself, and no two
        // rewrites share a name.
        EXPECT_TRUE(names.insert(RewriteName(r)).second) << "the name is registered twice";
        EXPECT_EQ(ReadWith(RewriteName(r)), "");
        EXPECT_EQ(SwitchedOff(), std::set<TRewrite>{r});
    }
}

TEST_F(SwitchReset, EveryGroupSwitchesOffExactlyItsMembers)
{
    std::set<std::string> groups;
    for (const TRewrite r : AllRewrites())
        groups.insert(RewriteGroup(r));
    for (const std::string& group : groups) {
        SCOPED_TRACE(group);
        EXPECT_EQ(ReadWith(group.c_str()), "");
        for (const TRewrite r : AllRewrites())
            EXPECT_EQ(!RewriteOn(r), group == RewriteGroup(r)) << RewriteName(r);
    }
}

TEST_F(SwitchReset, AnUnknownNameIsReportedAndTheOthersStillApply)
{
    // A name one character short of RuleSwapMoves and a misspelt group are each reported on their
    // own line, in the order given. The valid group for still takes effect, and RuleSwapMoves
    // stays on.
    const std::string report = ReadWith("RuleSwapMove,for,windows");
    EXPECT_EQ(report, "tarvel: TARVEL_OFF names no rewrite and no group: RuleSwapMove\n"
                      "tarvel: TARVEL_OFF names no rewrite and no group: windows\n");
    EXPECT_FALSE(RewriteOn(rwReduceLoopShift));
    EXPECT_TRUE(RewriteOn(rwRuleSwapMoves));
}

TEST_F(SwitchReset, ListPrintsEveryRewriteWithItsGroupInRunningOrder)
{
    const std::string printed = ReadWith("list");
    std::string expected;
    for (const TRewrite r : AllRewrites()) {
        std::string group = RewriteGroup(r);
        // The group is padded with spaces to seven characters and then followed by one more space,
        // so "onemit" prints as "onemit  " before the rewrite's name.
        group.resize(7, ' ');
        expected += group + " " + RewriteName(r) + "\n";
    }
    EXPECT_EQ(printed, expected);
    EXPECT_TRUE(SwitchedOff().empty());
    // The first line is the first rule EmitInstruction tries, the last the
    // last rule of a flush cycle.
    EXPECT_EQ(printed.substr(0, printed.find('\n')), "onemit  UseXorClear");
    EXPECT_NE(printed.find("flush   FlushRemoveNops\n"), std::string::npos);
    // FlushRemoveNops is the last line printed: from its position to the end there is only its
    // name and the newline.
    EXPECT_EQ(printed.size() - printed.rfind("FlushRemoveNops"), std::string("FlushRemoveNops\n").size());
}

TEST_F(SwitchReset, EachReadTakesTheVariablesAsTheyAreNow)
{
    // The limit of 0 from the first read switches every rewrite off, and the second read, with
    // nothing set, must undo that.
    ReadWith("if", "0");
    ReadWith(nullptr);
    EXPECT_TRUE(SwitchedOff().empty());
}

TEST_F(SwitchReset, ALimitOfNoFiringsStopsEveryRewriteFromTheStart)
{
    EXPECT_EQ(ReadWith(nullptr, "0"), "");
    // A limit of 0 counts as already reached, so RewriteOn reports every rewrite as off before
    // anything fires.
    EXPECT_EQ(SwitchedOff().size(), static_cast<std::size_t>(RewriteCount));
}

TEST_F(SwitchReset, AfterTheLimitsFiringsNothingFires)
{
    ReadWith(nullptr, "2");
    // The RewriteRuns call that returns true is the first firing and NoteFiring is the second,
    // which reaches the limit of 2 and switches everything off.
    ASSERT_TRUE(RewriteRuns(rwHoistLoopLoads));
    NoteFiring(rwRuleDeadStore);
    EXPECT_EQ(SwitchedOff().size(), static_cast<std::size_t>(RewriteCount));
    EXPECT_FALSE(RewriteRuns(rwHoistLoopLoads));
}

TEST_F(SwitchReset, TheTraceNumbersEveryFiring)
{
    ReadWith("ReduceLoopShift", nullptr, "1");
    ::testing::internal::CaptureStderr();
    // NoteFiring and a RewriteRuns that returns true each print one numbered line naming the
    // rewrite and its group. A switched-off rewrite prints nothing and takes no number.
    NoteFiring(rwRuleDeadStore);
    EXPECT_FALSE(RewriteRuns(rwReduceLoopShift));   // switched off: no firing
    EXPECT_TRUE(RewriteRuns(rwHoistLoopLoads));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "tarvel: firing 1: RuleDeadStore (window)\n"
              "tarvel: firing 2: HoistLoopLoads (loop)\n");
}

TEST_F(SwitchReset, ALimitThatIsNoCountIsReportedAndLimitsNothing)
{
    // A negative value, a word, trailing letters and a count too long to read are each reported,
    // and none of them limits any firing.
    for (const char* limit : {"-1", "ten", "5x", "1234567890123456789012"}) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(ReadWith(nullptr, limit),
                  std::string("tarvel: TARVEL_LIMIT is no count of firings, no limit applies: ") + limit + "\n");
        NoteFiring(rwRuleDeadStore);
        EXPECT_TRUE(SwitchedOff().empty());
    }
}

} // namespace
