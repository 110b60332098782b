// The counted label search: whole label names only, bounded by the count,
// and the count of a label merged into a routine's label.

#include "../optimizer/buffer_lines.h"
#include "branches.h"
#include "emit_fixture.h"
#include "emitter.h"
#include "labelcounts.h"
#include "labels.h"

namespace {

using LabelCountsTest = BufferLinesFixture;

TEST_F(LabelCountsTest, ALabelIsNotNamedByALongerLabelThatBeginsLikeIt)
{
    EmitInstruction("beq", "$50", "");
    AddLabelRef("$51");
    EmitInstruction("mov.l", "@($51,r0)", "r0");
    EmitInstruction("bne", "$5", "");
    ASSERT_EQ(Work.LineCount, 3);
    EXPECT_FALSE(LocalLabelNamedUpTo(Work.LineCount - 2, "$5"));
    EXPECT_TRUE(LocalLabelNamedUpTo(Work.LineCount - 1, "$5"));
    EXPECT_TRUE(LocalLabelNamedUpTo(Work.LineCount - 2, "$51"));
}

// A name inside "@(...)" is still found. Dropping the line's references lowers "$7" by one. A
// non-"$" name gives -1, and a quoted data text is not a label reference.
TEST_F(LabelCountsTest, NamesInsideOperandsAreFoundAndDroppedOnePerName)
{
    AddLabelRef("$7");
    EmitInstruction("mov.l", "@($7,r0)", "r0");
    EmitInstruction("nop", "", "");
    EXPECT_TRUE(LocalLabelNamedUpTo(0, "$7"));
    EXPECT_EQ(BufferedLabelNames("$7"), 1);
    DropLabelRefsOf(Line(0));
    EXPECT_EQ(LabelRefCount("$7"), 0);
    EXPECT_EQ(BufferedLabelNames("\\exit"), -1);
    EXPECT_FALSE(NamesLabelNumber("  3,'$5F'", 5));  // data text, not a label
    EXPECT_TRUE(NamesLabelNumber("x+$5", 5));
}

// Moving "$3"'s uses to "\stub2" empties "$3"'s count. The count of the exit label "$00" stays at
// 1.
TEST_F(LabelCountsTest, MergingIntoARoutineLabelLeavesTheExitLabelsCountAlone)
{
    EmitInstruction("beq", "$00", "");
    EmitInstruction("bne", "$3", "");
    ASSERT_EQ(LabelRefCount("$00"), 1);
    RetargetLabel("$3", "\\stub2");
    EXPECT_EQ(LabelRefCount("$00"), 1);
    EXPECT_EQ(LabelRefCount("$3"), 0);
}

}  // namespace
