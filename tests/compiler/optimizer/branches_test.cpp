// Branch tests, the inversion and folding of branches, the retargeting of a
// label across the buffer with its reference count, and nop lines.

#include <string>
#include <utility>
#include <vector>

#include "../frame/emit_fixture.h"
#include "branches.h"
#include "buffer_lines.h"
#include "nops.h"

namespace {

using BranchesTest = BufferLinesFixture;

// bra counts as a branch but not a conditional one, while jmp, bsr and jsr are no branches at all,
// though bsr also begins with b; the empty opcode is not conditional.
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

// A conditional branch is any text whose first eight characters lie within
// "beq|bne|ble|blt|bge|bgt|bpl|bcc|bhi|bls|bcs"; the quick answers for
// three-letter and longer opcodes must agree with that search.
TEST(BranchTextTest, ConditionalBranchIsTextWithinTheNames)
{
    // Worked cases of the substring rule: "bccx" fails because those four characters never stand
    // together in the names, and "beq|bnx" fails for the same reason. Yet "beq|bne|bxx" passes,
    // since only its first eight characters "beq|bne|" are looked at. "|" lies within the names
    // but "||" does not.
    const std::pair<const char*, bool> cases[] = {
        {"beq", true},      {"bls", true},   {"bcs", true},       {"bhi", true},  {"bsr", false},
        {"bcx", false},     {"blo", false},  {"mov.w", false},    {"bccx", false}, {"b", true},
        {"eq", true},       {"q", true},     {"x", false},        {"beq|", true}, {"q|bne", true},
        {"|bpl", true},     {"beq|bnx", false}, {"beq|bne|bxx", true}, {"|", true}, {"||", false},
    };
    // Each opcode is checked with both functions, so IsBranch must answer every one of these texts
    // the same way as IsCondBranch.
    for (const auto& [opcode, expected] : cases) {
        EXPECT_EQ(IsCondBranch(opcode), expected) << opcode;
        EXPECT_EQ(IsBranch(opcode), expected) << opcode;
    }
}

// Inversion swaps each pair both ways. bpl has no partner and comes back unchanged, as do bra, a
// non-branch and the empty text.
TEST_F(BranchesTest, InversionTable)
{
    const std::pair<const char*, const char*> rows[] = {
        {"beq", "bne"}, {"bne", "beq"}, {"ble", "bgt"}, {"bgt", "ble"}, {"blt", "bge"},
        {"bge", "blt"}, {"bcc", "bcs"}, {"bcs", "bcc"}, {"bhi", "bls"}, {"bls", "bhi"},
        // no inverse here: returned as they are
        {"bpl", "bpl"}, {"bra", "bra"}, {"mov.w", "mov.w"}, {"", ""},
    };
    for (const auto& [opcode, inverted] : rows)
        EXPECT_EQ(InvertBranch(opcode), inverted) << opcode;
}

// The flags of line 0 are read from line 1 on when control meets a
// conditional branch first, also behind jumps (a shift loop enters at its
// test of the count).
TEST_F(BranchesTest, FlagsReadFromFollowsJumps)
{
    const struct {
        const char* name;
        const char* lines;
        bool read;
    } rows[] = {
        {"a branch next", "|mov.w|r1|r1\n|bne|$6|\n$6|rts||\n", true},
        {"a branch after nops", "|mov.w|r1|r1\n|nop||\n|nop||\n|bne|$6|\n$6|rts||\n", true},
        {"a jump to a loop's test",
         "|mov.w|r1|r1\n|bra|$7|\n$6|shlr.w|#1|r0\n|dec.w|#1|r1\n$7|bne|$6|\n", true},
        {"jumps to a jump to a branch", "|mov.w|r1|r1\n|bra|$7|\n$8|beq|$8|\n$7|nop||\n|bra|$8|\n", true},
        {"a jump to another line", "|mov.w|r1|r1\n|bra|$7|\n|bne|$7|\n$7|mov.w|r0|@x\n", false},
        {"a jump to code not compiled yet", "|mov.w|r1|r1\n|bra|$9|\n|mov.w|r0|@x\n", false},
        {"a ring of jumps", "|mov.w|r1|r1\n$7|bra|$8|\n$8|bra|$7|\n", false},
        {"another line next", "|mov.w|r1|r1\n|mov.w|r0|@x\n|bne|$6|\n$6|rts||\n", false},
        {"the end of the buffer", "|mov.w|r1|r1\n|nop||\n", false},
    };
    for (const auto& row : rows) {
        Fill(row.lines);
        EXPECT_EQ(FlagsReadFrom(1), row.read) << row.name;
    }
}

using FoldTest = BufferLinesFixture;

TEST_F(FoldTest, BranchOverJump)
{
    struct Count {
        const char* label;
        int count;
    };
    const struct {
        const char* name;
        const char* before;
        int a;
        std::vector<Count> counts;   // set before, expected after
        const char* after;
        std::vector<Count> countsAfter;
    } rows[] = {
        {"inverted; the label loses its last use", "|bne|$3|\n|bra|$7|\n$3|rts||\n", 2,
         {{"$3", 1}, {"$7", 1}}, "|beq|$7|\n|nop||\n|rts||\n", {{"$3", 0}, {"$7", 1}}},
        {"inverted; the label keeps other uses", "|bls|$3|\n|bra|$7|\n$3|rts||\n", 2,
         {{"$3", 2}, {"$7", 1}}, "|bhi|$7|\n|nop||\n$3|rts||\n", {{"$3", 1}, {"$7", 1}}},
        {"both to one place: deleted, label kept", "|mov.w|r0|@x\n|beq|$3|\n|bra|$3|\n$3|rts||\n", 3,
         {{"$3", 2}}, "|mov.w|r0|@x\n$3|rts||\n", {{"$3", 2}}},
        {"both to one place, single count: label cleared", "|beq|$3|\n|bra|$3|\n$3|rts||\n", 2,
         {{"$3", 1}}, "|rts||\n", {{"$3", 0}}},
        {"a labelled branch of the pair stays as a nop", "$9|beq|$3|\n$8|bra|$3|\n$3|rts||\n", 2,
         {{"$3", 2}, {"$9", 1}, {"$8", 0}}, "$9|nop||\n$3|rts||\n", {{"$3", 2}, {"$9", 1}}},
        {"keep: no line a-2", "|bra|$3|\n$3|rts||\n", 1, {{"$3", 1}}, "|bra|$3|\n$3|rts||\n",
         {{"$3", 1}}},
        {"keep: a beyond the buffer", "|beq|$3|\n|bra|$7|\n", 2, {{"$3", 1}}, "|beq|$3|\n|bra|$7|\n",
         {{"$3", 1}}},
    };
    for (const auto& row : rows) {
        Fill(row.before);
        for (const Count& c : row.counts)
            SetLabelCount(c.label, c.count);
        FoldBranchOverJump(row.a);
        EXPECT_EQ(Buffered(), row.after) << row.name;
        for (const Count& c : row.countsAfter)
            EXPECT_EQ(LabelRefCount(c.label), c.count) << row.name << " " << c.label;
    }
}

// Only branch targets and dl table entries naming exactly $5 change: the mov.w operand keeps $5,
// and $50 is another label. The table field "  $5" keeps its width as " $12", and the four uses
// move over, so $12 goes from 1 to 5 and $5 to 0.
TEST_F(BranchesTest, RetargetingRewritesBranchesAndTableEntries)
{
    Fill("|bra|$5\n|beq|$5\n|dl|  $5\n|dl|x+$5\n|mov.w|$5|r0\n|bne|$50\n$5|rts");
    SetLabelCount("$5", 4);
    SetLabelCount("$12", 1);
    RetargetLabel("$5", "$12");
    EXPECT_EQ(Buffered(), "|bra|$12|\n|beq|$12|\n|dl| $12|\n|dl|x+$12|\n|mov.w|$5|r0\n|bne|$50|\n$5|rts||\n");
    EXPECT_EQ(LabelRefCount("$12"), 5);
    EXPECT_EQ(LabelRefCount("$5"), 0);
}

// A new label longer than the padded field uses up the padding: each "  $5" becomes "$12345",
// while the untouched entry keeps its own spaces.
TEST_F(BranchesTest, ALongNewLabelTakesTheWholeTableField)
{
    Store("", "dl", "  $5,  $6,  $5");
    RetargetLabel("$5", "$12345");
    EXPECT_EQ(Line(0).Operand1, "$12345,  $6,$12345");
}

// Two counts of 200 add up to 400, more than a byte holds, and the whole sum must survive;
// MergeLabels answers false in this case.
TEST_F(BranchesTest, MergedCountsAreWide)
{
    SetLabelCount("$300", 200);
    SetLabelCount("$2", 200);
    EXPECT_FALSE(MergeLabels("$300", "$2"));
    EXPECT_EQ(LabelRefCount("$2"), 400);
    EXPECT_EQ(LabelRefCount("$300"), 0);
}

// Empty names and a merge of a label into itself return false and leave both the table text and
// the count of 1 alone. Merging $5 into the unused $6 returns true and carries the single use
// over.
TEST_F(BranchesTest, NothingHappensWithAnEmptyOrTheSameLabel)
{
    Fill("|bra|$5\n|dl|  $5,x+$5");
    SetLabelCount("$5", 1);
    EXPECT_FALSE(MergeLabels("", "$5"));
    EXPECT_FALSE(MergeLabels("$5", ""));
    EXPECT_FALSE(RetargetTableEntries("", "$5"));
    EXPECT_FALSE(RetargetTableEntries("$5", ""));
    EXPECT_EQ(Line(1).Operand1, "  $5,x+$5");
    EXPECT_FALSE(MergeLabels("$5", "$5"));
    EXPECT_EQ(LabelRefCount("$5"), 1);
    EXPECT_TRUE(MergeLabels("$5", "$6"));
    EXPECT_EQ(LabelRefCount("$6"), 1);
}

// MakeNop keeps the line's label $3 and its raw lines. It leaves the count of $7 at 1, though the
// bra that used $7 is gone.
TEST_F(BranchesTest, MakeNopKeepsLabelPlaceAndRawLines)
{
    Fill("$3|bra|$7\n|rts");
    AttachRawLine(Line(0).RawLines, "raw");
    AddLabelRef("$7");
    MakeNop(0);
    EXPECT_EQ(Buffered(), "$3|nop||\n|rts||\n");
    ASSERT_NE(Line(0).RawLines, nullptr);
    EXPECT_EQ(RawLinesText(Line(0).RawLines), "raw");
    EXPECT_EQ(LabelRefCount("$7"), 1);
}

} // namespace
