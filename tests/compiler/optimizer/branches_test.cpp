// Branch tests, the retargeting of a label across the buffer with its
// reference count, and nop lines.

#include <string>

#include "../frame/emit_fixture.h"
#include "branches.h"
#include "nops.h"

namespace {

using BranchesTest = EmitFixture;

TEST_F(BranchesTest, BranchTests)
{
    EXPECT_TRUE(IsCondBranch("bpl"));
    EXPECT_TRUE(IsCondBranch("bcs"));
    EXPECT_FALSE(IsCondBranch("bra"));
    EXPECT_FALSE(IsCondBranch(""));
    EXPECT_TRUE(IsBranch("bra"));
    EXPECT_TRUE(IsBranch("bne"));
    EXPECT_FALSE(IsBranch("jmp"));
    EXPECT_FALSE(IsBranch("bsr"));
    EXPECT_FALSE(IsBranch("jsr"));
}

TEST_F(BranchesTest, RetargetingRewritesBranchesAndTableEntries)
{
    Store("", "bra", "$5");
    Store("", "beq", "$5");
    Store("", "dl", "  $5");
    Store("", "dl", "x+$5");
    Store("", "mov.w", "$5", "r0");
    Store("", "bne", "$50");
    Store("$5", "rts");
    SetLabelCount("$5", 4);
    SetLabelCount("$12", 1);
    RetargetLabel("$5", "$12");
    EXPECT_EQ(Buffered(), "|bra|$12|\n|beq|$12|\n|dl| $12|\n|dl|x+$12|\n|mov.w|$5|r0\n|bne|$50|\n$5|rts||\n");
    EXPECT_EQ(LabelRefCount("$12"), 5);
    EXPECT_EQ(LabelRefCount("$5"), 0);
}

TEST_F(BranchesTest, ALongNewLabelTakesTheWholeTableField)
{
    Store("", "dl", "  $5,  $6,  $5");
    RetargetLabel("$5", "$12345");
    EXPECT_EQ(Line(0).Operand1, "$12345,  $6,$12345");
}

TEST_F(BranchesTest, MergedCountsAreWide)
{
    SetLabelCount("$300", 200);
    SetLabelCount("$2", 200);
    EXPECT_FALSE(MergeLabels("$300", "$2"));
    EXPECT_EQ(LabelRefCount("$2"), 400);
    EXPECT_EQ(LabelRefCount("$300"), 0);
}

TEST_F(BranchesTest, NothingHappensWithAnEmptyLabel)
{
    Store("", "bra", "$5");
    SetLabelCount("$5", 1);
    EXPECT_FALSE(MergeLabels("", "$5"));
    EXPECT_FALSE(MergeLabels("$5", ""));
    Store("", "dl", "  $5,x+$5");
    EXPECT_FALSE(RetargetTableEntries("", "$5"));
    EXPECT_FALSE(RetargetTableEntries("$5", ""));
    EXPECT_EQ(Line(1).Operand1, "  $5,x+$5");
    EXPECT_TRUE(MergeLabels("$5", "$6"));
    EXPECT_EQ(LabelRefCount("$6"), 1);
}

TEST_F(BranchesTest, MakeNopKeepsLabelPlaceAndRawLines)
{
    Store("$3", "bra", "$7");
    EmitRawLine("raw");
    Store("", "rts");
    AddLabelRef("$7");
    MakeNop(0);
    EXPECT_EQ(Buffered(), "$3|nop||\n|rts||\n");
    ASSERT_NE(Line(0).RawLines, nullptr);
    EXPECT_EQ(Line(0).RawLines->Text, "raw");
    EXPECT_EQ(LabelRefCount("$7"), 1);
}

} // namespace
