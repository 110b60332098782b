// The pass at the end of a WITH statement: the save of a base register that
// nothing reloads, and the reloads that no call in the statement made
// necessary, become nops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../blocks/with_parts.h"
#include "emitter.h"
#include "labels.h"
#include "withpass.h"

namespace {

using Lines = std::vector<std::string>;

// The save of r1 into the slot is never reloaded from that slot, so it becomes a nop; the use of
// r1 after it stays.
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
    // An empty register text or an empty slot text leaves the save in place.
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
    // With no call among the lines, the reload of r1 from the slot becomes a nop, and the label $7
    // that it carried stays on the nop.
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
    // After the bsr the reload is kept, whether the first argument is 0 or -1.
    DropBaseReloadsWithoutCall(0, "r1", "@(-12,fp)");
    DropBaseReloadsWithoutCall(-1, "r1", "@(-12,fp)");
    EXPECT_EQ(BufferedLines()[3], "|mov.l|@(-12,fp)|r1");
}

}  // namespace
