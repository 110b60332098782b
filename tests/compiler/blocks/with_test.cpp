// WITH bases, the WITH marker and the save line of a base register.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks_harness.h"
#include "emitter.h"
#include "labels.h"
#include "with.h"
#include "withpass.h"

namespace {

using Lines = std::vector<std::string>;

class WithParts : public ::testing::Test {
protected:
    SourceSession session{"WITH DATE DO"};
};

TEST_F(WithParts, AtMostTwoRegisterBasesAreActive)
{
    PushWithBase("r1");
    PushWithBase("r2");
    EXPECT_EQ(Work.WithBaseCount, 2);
    EXPECT_EQ(session.Run([] { PushWithBase("r3"); }), 98);
    EXPECT_EQ(PopWithBase(), "r2");
    EXPECT_EQ(PopWithBase(), "r1");
    EXPECT_EQ(Work.WithBaseCount, 0);
}

TEST_F(WithParts, ImmediateBasesAreNotPushedButStillChecked)
{
    PushWithBase("#\\ram+40");
    EXPECT_EQ(Work.WithBaseCount, 0);
    PushWithBase("r1");
    PushWithBase("r2");
    EXPECT_EQ(session.Run([] { PushWithBase("#\\ram+40"); }), 98);
}

TEST_F(WithParts, MarkerLineBecomesAnUnlabelledNop)
{
    EmitInstruction("mov.w", "#1", "r0");
    const int n = NewWithMarker();
    const std::string marker = "@" + std::to_string(n);
    EmitInstruction("mov.w", "r0", "@r1");
    EXPECT_EQ(BufferedLines()[1], marker + "|bcc|" + marker + "|");
    ResolveWithMarker(n);
    EXPECT_EQ(BufferedLines(), (Lines{"|mov.w|#1|r0", "|nop||", "|mov.w|r0|@r1"}));
}

TEST_F(WithParts, UnusedBaseSaveBecomesNop)
{
    EmitInstruction("mov.l", "r1", "@(-12,fp)");
    EmitInstruction("mov.w", "#1", "@(2,r1)");
    DropUnusedBaseSave("r1", "@(-12,fp)");
    EXPECT_EQ(BufferedLines(), (Lines{"|nop||", "|mov.w|#1|@(2,r1)"}));
}

TEST_F(WithParts, ReloadedBaseKeepsItsSave)
{
    EmitInstruction("mov.l", "r1", "@(-12,fp)");
    EmitInstruction("mov.l", "@(-12,fp)", "r1");
    DropUnusedBaseSave("r1", "@(-12,fp)");
    EXPECT_EQ(BufferedLines()[0], "|mov.l|r1|@(-12,fp)");
    DropUnusedBaseSave("", "@(-12,fp)");
    DropUnusedBaseSave("r1", "");
    EXPECT_EQ(BufferedLines()[0], "|mov.l|r1|@(-12,fp)");
}

TEST_F(WithParts, ReloadsWithoutACallInTheStatementBecomeNops)
{
    EmitInstruction("lea", "@(-8,fp)", "r1");
    EmitInstruction("mov.l", "r1", "@(-12,fp)");
    EmitInstruction("mov.w", "#1", "@(2,r1)");
    DefineLabel(false, "$7");
    EmitInstruction("mov.l", "@(-12,fp)", "r1");
    EmitInstruction("mov.w", "#2", "@r1");
    ASSERT_EQ(BufferedLines()[3], "$7|mov.l|@(-12,fp)|r1");
    DropBaseReloadsWithoutCall(0, "r1", "@(-12,fp)");
    EXPECT_EQ(BufferedLines()[3], "$7|nop||");
}

TEST_F(WithParts, ReloadsStayWhenTheStatementCalls)
{
    EmitInstruction("lea", "@(-8,fp)", "r1");
    EmitInstruction("mov.l", "r1", "@(-12,fp)");
    EmitInstruction("bsr", "F.5", "");
    EmitInstruction("mov.l", "@(-12,fp)", "r1");
    EmitInstruction("mov.w", "#1", "@(2,r1)");
    DropBaseReloadsWithoutCall(0, "r1", "@(-12,fp)");
    DropBaseReloadsWithoutCall(-1, "r1", "@(-12,fp)");
    EXPECT_EQ(BufferedLines()[3], "|mov.l|@(-12,fp)|r1");
}

TEST_F(WithParts, SixteenOpenWithStatementsAreTheLimit)
{
    Work.WithCount = MaxWithScopes;
    EXPECT_EQ(session.Run([] { CompileWithStatement(nullptr); }), 98);
}

TEST_F(WithParts, RecordMustBeAVariableOfTheProgram)
{
    SourceSession unknown("WITH NOSUCH DO");
    EXPECT_EQ(unknown.Run([] { CompileWithStatement(nullptr); }), 41);
}

}  // namespace
