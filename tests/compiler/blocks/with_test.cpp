// WITH bases, the WITH marker and the limits of the WITH statement.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emitter.h"
#include "with.h"
#include "with_parts.h"

namespace {

using Lines = std::vector<std::string>;

// Two register bases fill the WITH base stack: a third push while both are active makes the run
// stop with 98, and the pops give the bases back last pushed first, leaving the count at 0.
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
    // A base written as an immediate operand (starting with '#') is not stacked, so the count
    // stays 0.
    PushWithBase("#\\ram+40");
    EXPECT_EQ(Work.WithBaseCount, 0);
    PushWithBase("r1");
    PushWithBase("r2");
    // The limit is still checked for an immediate base: with two register bases active, pushing
    // one stops with 98.
    EXPECT_EQ(session.Run([] { PushWithBase("#\\ram+40"); }), 98);
}

TEST_F(WithParts, MarkerLineBecomesAnUnlabelledNop)
{
    EmitInstruction("mov.w", "#1", "r0");
    const int n = NewWithMarker();
    const std::string marker = "@" + std::to_string(n);
    EmitInstruction("mov.w", "r0", "@r1");
    // Before it is resolved, the marker's line is a bcc whose label and target are both "@n".
    EXPECT_EQ(BufferedLines()[1], marker + "|bcc|" + marker + "|");
    ResolveWithMarker(n);
    // Resolving drops the label and turns the bcc into a bare nop, so the lines around it are left
    // as they were.
    EXPECT_EQ(BufferedLines(), (Lines{"|mov.w|#1|r0", "|nop||", "|mov.w|r0|@r1"}));
}

TEST_F(WithParts, SixteenOpenWithStatementsAreTheLimit)
{
    // The open-WITH count alone, once at MaxWithScopes, makes the next WITH statement fail with
    // 98.
    Work.WithCount = MaxWithScopes;
    EXPECT_EQ(session.Run([] { CompileWithStatement(nullptr); }), 98);
}

TEST_F(WithParts, RecordMustBeAVariableOfTheProgram)
{
    // A record name that the program never declares stops the compile with 41.
    SourceSession unknown("WITH NOSUCH DO");
    EXPECT_EQ(unknown.Run([] { CompileWithStatement(nullptr); }), 41);
}

}  // namespace
