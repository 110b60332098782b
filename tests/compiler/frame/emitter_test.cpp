// The emitter: the pending label, the counting of label uses and lines, the
// registers forgotten on a call and the label handed on by an "org" line.

#include "emit_fixture.h"
#include "emitter.h"
#include "exprtree.h"

namespace {

using EmitterTest = EmitFixture;

// DefineLabel only makes "$4" pending. The first instruction takes it as its label and clears it,
// and both instructions count as emitted lines.
TEST_F(EmitterTest, ThePendingLabelGoesToTheNextInstruction)
{
    DefineLabel(false, "$4");
    EmitInstruction("mov.w", "#1", "r0");
    EmitInstruction("rts", "", "");
    EXPECT_EQ(Buffered(), "$4|mov.w|#1|r0\n|rts||\n");
    EXPECT_TRUE(Work.PendingLabel.empty());
    EXPECT_EQ(Work.EmittedLines, 2);
}

// Only branches to "$" labels count a use. A call to a "\" name and "$5" appearing as a move's
// destination add nothing, so the count is 2.
TEST_F(EmitterTest, BranchesToLocalLabelsCountAUse)
{
    EmitInstruction("bne", "$5", "");
    EmitInstruction("beq", "$5", "");
    EmitInstruction("bsr", "\\div", "");
    EmitInstruction("mov.w", "r0", "$5");
    EXPECT_EQ(LabelRefCount("$5"), 2);
}

// A call frees the unlocked register but keeps the locked one in use. It also frees the cached
// address tree, empties its text and sets CallEmitted.
TEST_F(EmitterTest, ACallForgetsTheUnlockedRegistersAndTheAddressCache)
{
    TOperandText first, second;
    AllocRegister(first);
    AllocRegister(second);
    LockRegister(second);
    NewExprNode(Work.AddrRegCache[0].Tree);
    Work.AddrRegCache[0].Text = "@(4,r2)";
    EmitInstruction("bsr", "\\wrtlns", "");
    EXPECT_TRUE(Work.CallEmitted);
    EXPECT_EQ(Work.AddrRegCache[0].Tree, nullptr);
    EXPECT_TRUE(Work.AddrRegCache[0].Text.empty());
    EXPECT_EQ(Work.RegPool[0].InUse, 0);
    EXPECT_EQ(Work.RegPool[1].InUse, 1);
    EXPECT_EQ(Work.RegPool[1].Locked, 1);
}

// Adding #0 has no effect, so the instruction is never buffered. The pending "$4" waits for the
// next instruction, and only "rts" is counted.
TEST_F(EmitterTest, ADroppedInstructionLeavesItsLabelPendingAndIsNotCounted)
{
    DefineLabel(false, "$4");
    EmitInstruction("add.w", "#0", "r1");
    EXPECT_EQ(Work.LineCount, 0);
    EXPECT_EQ(Work.PendingLabel, "$4");
    EmitInstruction("rts", "", "");
    EXPECT_EQ(Buffered(), "$4|rts||\n");
    EXPECT_EQ(Work.EmittedLines, 1);
}

// A rule merges the two calls into a single "bsr \addc". CallEmitted is cleared by hand first to
// show that the merged call still sets it and frees the register.
TEST_F(EmitterTest, ACallThatARuleFoldsAwayStillForgetsTheRegisters)
{
    EmitInstruction("bsr", "\\lodc", "");
    TOperandText reg;
    AllocRegister(reg);
    Work.CallEmitted = false;
    EmitInstruction("bsr", "\\addss", "");
    EXPECT_EQ(Buffered(), "|bsr|\\addc|\n");
    EXPECT_TRUE(Work.CallEmitted);
    EXPECT_EQ(Work.RegPool[0].InUse, 0);
}

// "org" changes the address, so the pending "$3" is not placed on it but passed on to the
// following "rts".
TEST_F(EmitterTest, AnOrgLineHandsItsLabelOnToTheNextLine)
{
    DefineLabel(false, "$3");
    EmitInstruction("org", "($+1)/2*2", "");
    EXPECT_EQ(Work.PendingLabel, "$3");
    EmitInstruction("rts", "", "");
    EXPECT_EQ(Buffered(), "|org|($+1)/2*2|\n$3|rts||\n");
}

// A label without "$" first writes the buffered lines to the file as tab-indented CRLF lines. The
// new label then starts the buffer afresh.
TEST_F(EmitterTest, AGlobalLabelFlushesTheLinesBeforeIt)
{
    EmitInstruction("rts", "", "");
    DefineLabel(false, "MAIN");
    EmitInstruction("mov.w", "r0", "r1");
    EXPECT_EQ(Output(), "\trts\r\n");
    EXPECT_EQ(Buffered(), "MAIN|mov.w|r0|r1\n");
}

// An operand longer than its field is cut to 48 characters. A 32-character label fits whole.
TEST_F(EmitterTest, TextsLongerThanTheirFieldsAreCutOrRefused)
{
    EmitInstruction("mov.w", std::string(60, 'a'), "r0");
    EXPECT_EQ(Line(0).Operand1, std::string(48, 'a'));
    Work.PendingLabel = std::string(32, 'A');
    EmitInstruction("rts", "", "");
    EXPECT_EQ(Line(Work.LineCount - 1).Label, std::string(32, 'A'));
}

} // namespace
