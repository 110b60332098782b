// The flush-time branch rules: dead labels and the code behind them,
// threaded jumps, tests that branch where the code goes anyway, constants
// loaded straight into their register, a block moved behind its last jump,
// falling into a duplicate, cross jumps and the routine's final jump.

#include <string>

#include "flush_cases.h"
#include "flushbranches.h"
#include "labels.h"

namespace {

using FlushBranchesTest = FlushCasesFixture;

// With an empty head, each row's lines start at index 0 and a counts from there.
constexpr const char* NoHead = "";

TEST_F(FlushBranchesTest, ThreadJumpLabel)
{
    Fill("|beq|$5|\n|bra|$5|\n|mov.w|r0|@x\n$5|bra|$9|\n");
    SetLabelCount("$5", 2);
    SetLabelCount("$9", 1);
    ThreadJumpLabel(3);
    EXPECT_EQ(Buffered(), "|beq|$9|\n|bra|$9|\n|mov.w|r0|@x\n|bra|$9|\n");
    EXPECT_EQ(LabelRefCount("$5"), 0);
    EXPECT_EQ(LabelRefCount("$9"), 3);

    // A jump to its own label has no further target to hand on, and an unlabelled jump has no uses
    // to redirect.
    const LineCase rows[] = {
        {"keep: a jump to its own label", ThreadJumpLabel, 1, "|beq|$5|\n$5|bra|$5|\n", nullptr},
        {"keep: an unlabelled jump", ThreadJumpLabel, 1, "|beq|$5|\n|bra|$9|\n", nullptr},
    };
    Check(NoHead, rows);
}

// DropBranchBeforeJump gets the jump's line. A beq to the jump's own target and its compare become
// nops; a labelled branch keeps its label on the nop, and the bra to that label is sent to $4.
// DropComparesBeforeJump walks up cmp/beq pairs on one register, drops those to L and stops at
// another register. If a kept test below uses the same constant, it would catch that value once
// the upper pair went, so everything stays.
TEST_F(FlushBranchesTest, TestsThatGoWhereTheJumpGoes)
{
    const LineCase rows[] = {
        {"the compare and the branch before a jump to the same place go", DropBranchBeforeJump, 3,
         "|mov.w|r0|@x\n|cmp.w|#0|r0\n|beq|$4|\n|bra|$4|\n", "|mov.w|r0|@x\n|nop||\n|nop||\n|bra|$4|\n"},
        {"a labelled branch hands its uses to the jump's target", DropBranchBeforeJump, 3,
         "|bra|$3|\n|mov.w|r0|@x\n$3|bne|$4|\n|bra|$4|\n", "|bra|$4|\n|mov.w|r0|@x\n$3|nop||\n|bra|$4|\n"},
        {"keep: the branch goes elsewhere", DropBranchBeforeJump, 2, "|cmp.w|#0|r0\n|beq|$3|\n|bra|$4|\n", nullptr},
        {"pairs to the jump's target go, the pair to another stays", DropComparesBeforeJump, 6,
         "|cmp.w|#1|r0\n|beq|L|\n|cmp.w|#2|r0\n|beq|M|\n|cmp.w|#3|r0\n|beq|L|\n|bra|L|\n",
         "|nop||\n|nop||\n|cmp.w|#2|r0\n|beq|M|\n|nop||\n|nop||\n|bra|L|\n"},
        {"a compare of another register ends the walk", DropComparesBeforeJump, 4,
         "|cmp.w|#1|r1\n|beq|L|\n|cmp.w|#3|r0\n|beq|L|\n|bra|L|\n",
         "|cmp.w|#1|r1\n|beq|L|\n|nop||\n|nop||\n|bra|L|\n"},
        {"keep: a kept test below takes the same constant elsewhere", DropComparesBeforeJump, 4,
         "|cmp.w|#1|r0\n|beq|L|\n|cmp.w|#1|r0\n|beq|M|\n|bra|L|\n", nullptr},
        {"keep: a kept test below compares with a register", DropComparesBeforeJump, 4,
         "|cmp.w|#1|r0\n|beq|L|\n|cmp.w|r1|r0\n|beq|M|\n|bra|L|\n", nullptr},
        {"keep: a labelled branch", DropComparesBeforeJump, 2, "|cmp.w|#1|r0\n$2|beq|L|\n|bra|L|\n", nullptr},
        {"keep: not a beq", DropComparesBeforeJump, 2, "|cmp.w|#1|r0\n|bne|L|\n|bra|L|\n", nullptr},
    };
    Check(NoHead, rows);
}

// The constant load into r0 is aimed at the register that the move at a copies it into, and the
// move becomes a nop. This happens only while r0 is not read before it is loaded again. A later
// read, a load through @r0, a call, an rts, a store, a load from memory, or a byte load moved as a
// word all keep the lines.
TEST_F(FlushBranchesTest, LoadConstantDirect)
{
    const LineCase rows[] = {
        {"a clear goes to the register moved into", LoadConstantDirect, 1,
         "|xor.w|r0|r0\n|mov.w|r0|r3\n|mov.w|r3|@x\n", "|xor.w|r3|r3\n|nop||\n|mov.w|r3|@x\n"},
        {"an immediate", LoadConstantDirect, 1, "|mov.w|#5|r0\n|mov.w|r0|r3\n|add.w|r3|r4\n",
         "|mov.w|#5|r3\n|nop||\n|add.w|r3|r4\n"},
        {"the register is loaded again before its next use", LoadConstantDirect, 1,
         "|mov.w|#5|r0\n|mov.w|r0|r3\n|mov.w|@x|r0\n|add.w|r0|r3\n",
         "|mov.w|#5|r3\n|nop||\n|mov.w|@x|r0\n|add.w|r0|r3\n"},
        {"keep: the register is read later", LoadConstantDirect, 1, "|mov.w|#5|r0\n|mov.w|r0|r3\n|add.w|r0|r4\n",
         nullptr},
        {"keep: reloaded through itself", LoadConstantDirect, 1, "|mov.w|#5|r0\n|mov.w|r0|r3\n|mov.w|@r0|r0\n",
         nullptr},
        {"keep: a call may read it", LoadConstantDirect, 1, "|mov.b|#1|r0\n|mov.b|r0|r3\n|bsr|\\slset|\n", nullptr},
        {"keep: the return reads r0", LoadConstantDirect, 1, "|mov.w|#5|r0\n|mov.w|r0|r3\n|rts||\n", nullptr},
        {"keep: a word move copies the rest of a byte register", LoadConstantDirect, 1,
         "|mov.b|#1|r0\n|mov.w|r0|r3\n|add.w|r3|r4\n", nullptr},
        {"keep: a store, not a move to a register", LoadConstantDirect, 1, "|mov.w|#5|r0\n|mov.w|r0|@x\n", nullptr},
        {"keep: a load from memory", LoadConstantDirect, 1, "|mov.w|@y|r0\n|mov.w|r0|r3\n", nullptr},
    };
    Check(NoHead, rows);
}

// A value is loaded into r1 and pushed, then loaded again into r0 for the branch. It is instead
// loaded once into r0 and pushed from there, and the reload becomes a nop. A labelled reload, a
// later read of r1, a load through r1, a different source or an unconditional bra keep the lines.
TEST_F(FlushBranchesTest, PushLoadedValue)
{
    const LineCase rows[] = {
        {"loaded once into the branch's register and pushed from there", PushLoadedValue, 3,
         "|mov.w|@x|r1\n|mov.w|r1|@-sp\n|mov.w|@x|r0\n|beq|$2|\n",
         "|mov.w|@x|r0\n|mov.w|r0|@-sp\n|nop||\n|beq|$2|\n"},
        {"keep: the second load is labelled", PushLoadedValue, 3,
         "|mov.w|@x|r1\n|mov.w|r1|@-sp\n$3|mov.w|@x|r0\n|beq|$2|\n", nullptr},
        {"keep: the first register is read later", PushLoadedValue, 3,
         "|mov.w|@x|r1\n|mov.w|r1|@-sp\n|mov.w|@x|r0\n|beq|$2|\n|add.w|r1|r2\n", nullptr},
        {"keep: loaded through the first register", PushLoadedValue, 3,
         "|mov.w|@r1|r1\n|mov.w|r1|@-sp\n|mov.w|@r1|r0\n|beq|$2|\n", nullptr},
        {"keep: two other values", PushLoadedValue, 3, "|mov.w|@x|r1\n|mov.w|r1|@-sp\n|mov.w|@y|r0\n|beq|$2|\n",
         nullptr},
        {"keep: no branch", PushLoadedValue, 3, "|mov.w|@x|r1\n|mov.w|r1|@-sp\n|mov.w|@x|r0\n|bra|$2|\n", nullptr},
    };
    Check(NoHead, rows);
}

TEST_F(FlushBranchesTest, PlaceBlockAfterJump)
{
    const LineCase rows[] = {
        {"the block moves behind the last jump into it", PlaceBlockAfterJump, 0,
         "|bra|X|\nL|mov.w|r0|@x\n|bra|Y|\nM|rts||\n|bra|L|\nN|rts||\n",
         "|bra|X|\nM|rts||\n|bra|L|\nL|mov.w|r0|@x\n|bra|Y|\nN|rts||\n"},
        {"keep: the block holds a conditional branch", PlaceBlockAfterJump, 0,
         "|bra|X|\nL|mov.w|r0|@x\n|beq|Z|\n|bra|Y|\nM|rts||\n|bra|L|\n", nullptr},
        {"keep: the last jump into it is conditional", PlaceBlockAfterJump, 0,
         "|bra|X|\nL|mov.w|r0|@x\n|bra|Y|\nM|rts||\n|bra|L|\n|beq|L|\n", nullptr},
        {"keep: no jump into it after the block", PlaceBlockAfterJump, 1,
         "|bra|L|\n|bra|X|\nL|mov.w|r0|@x\n|bra|Y|\n", nullptr},
        {"keep: the block never ends in a jump", PlaceBlockAfterJump, 0, "|bra|X|\nL|mov.w|r0|@x\n|rts||\n",
         nullptr},
        {"keep: the jump goes to the block", PlaceBlockAfterJump, 0, "|bra|L|\nL|mov.w|r0|@x\n|bra|Y|\n|bra|L|\n",
         nullptr},
    };
    Check(NoHead, rows);
}

// The block's raw lines stay at its old place; the copies take none.
TEST_F(FlushBranchesTest, MovedBlockLeavesItsRawLines)
{
    Fill("|bra|X|\nL|mov.w|r0|@x\n|bra|Y|\nM|rts||\n|bra|L|\nN|rts||\n");
    AttachRawLine(Line(1).RawLines, "\t.raw");
    AttachRawLine(Line(5).RawLines, "\t.after");
    PlaceBlockAfterJump(0);
    EXPECT_EQ(Buffered(), "|bra|X|\nM|rts||\n|bra|L|\nL|mov.w|r0|@x\n|bra|Y|\nN|rts||\n");
    ASSERT_NE(Line(0).RawLines, nullptr);
    EXPECT_EQ(RawLinesText(Line(0).RawLines), "\t.raw");
    EXPECT_EQ(Line(3).RawLines, nullptr);
    ASSERT_NE(Line(5).RawLines, nullptr);
    EXPECT_EQ(RawLinesText(Line(5).RawLines), "\t.after");
}

// The first move shifts the lines after it: the second block must find
// the last jump into it where it now stands.
TEST_F(FlushBranchesTest, APassMovesOneBlockAfterAnother)
{
    // Three filler lines put the blocks L and Q in mid-buffer; in the result, the L block ends
    // behind bra L, which then stands at index 9.
    Fill("|mov.w|r1|@z\n|mov.w|r2|@z\n|mov.w|r3|@z\n"
         "|bra|X|\nL|mov.w|r0|@x\n|bra|Y|\n"
         "P|bra|Q2|\nQ|mov.w|r0|@y\n|bra|Z|\n"
         "M|rts||\n|bra|Q|\n|bra|L|\nN|rts||\n");
    PlaceBlocksAfterJumps();
    EXPECT_EQ(Buffered(), "|mov.w|r1|@z\n|mov.w|r2|@z\n|mov.w|r3|@z\n|bra|X|\n"
                          "P|bra|Q2|\nM|rts||\n|bra|Q|\nQ|mov.w|r0|@y\n|bra|Z|\n"
                          "|bra|L|\nL|mov.w|r0|@x\n|bra|Y|\nN|rts||\n");
}

TEST_F(FlushBranchesTest, PlaceBlockNeedsRoomInTheBuffer)
{
    // The block is 2 lines and needs 2 free slots. With BufferCapacity-2 lines it moves, with
    // BufferCapacity-1 it stays, and either way LineCount comes back unchanged.
    const std::string block = "|bra|X|\nL|mov.w|r0|@x\n|bra|Y|\n|bra|L|\n";   // moves 2 lines
    for (const int lines : {BufferCapacity - 2, BufferCapacity - 1}) {
        std::string text = block;
        // Lines from index 4 onward are padding after the four block lines.
        for (int i = 4; i < lines; ++i)
            text += "|rts||\n";
        Fill(text);
        PlaceBlockAfterJump(0);
        const bool moved = Line(1).Opcode == "bra" && Line(1).Operand1 == "L";
        EXPECT_EQ(moved, lines + 2 <= BufferCapacity) << lines;
        EXPECT_EQ(Work.LineCount, lines) << lines;
    }
}

// a is the jump that ends the first copy. When the lines before it match the lines under L one for
// one, bra T included, the first copy is deleted outright and the code falls into L.
TEST_F(FlushBranchesTest, FallIntoDuplicate)
{
    const LineCase rows[] = {
        {"the first copy goes and the code falls into the second", FallIntoDuplicate, 2,
         "|mov.w|r0|@x\n|add.w|#1|r0\n|bra|T|\nL|add.w|#1|r0\n|bra|T|\n",
         "|mov.w|r0|@x\nL|add.w|#1|r0\n|bra|T|\n"},
        {"keep: the copies differ", FallIntoDuplicate, 2,
         "|mov.w|r0|@x\n|add.w|#2|r0\n|bra|T|\nL|add.w|#1|r0\n|bra|T|\n", nullptr},
        {"keep: the first copy is labelled", FallIntoDuplicate, 2,
         "|mov.w|r0|@x\nK|add.w|#1|r0\n|bra|T|\nL|add.w|#1|r0\n|bra|T|\n", nullptr},
        {"keep: the second copy is labelled inside", FallIntoDuplicate, 2,
         "|add.w|#1|r0\n|add.w|#1|r0\n|bra|T|\nL|add.w|#1|r0\nK|add.w|#1|r0\n|bra|T|\n", nullptr},
        {"keep: a conditional branch before the second jump", FallIntoDuplicate, 2,
         "|mov.w|r0|@x\n|add.w|#1|r0\n|bra|T|\nL|beq|Z|\n|bra|T|\n", nullptr},
        {"keep: the first copy would begin before line 0", FallIntoDuplicate, 1,
         "|add.w|#1|r0\n|bra|T|\nL|mov.w|r0|@x\n|add.w|#1|r0\n|bra|T|\n", nullptr},
    };
    Check(NoHead, rows);
}

TEST_F(FlushBranchesTest, CrossJumpOneLine)
{
    // The label the rule makes is named from Work.LabelCounter as read before the call.
    const std::string made = "$" + std::to_string(Work.LabelCounter);
    Fill("|mov.w|r0|@x\n|bra|$9|\n|mov.w|r1|@y\n|mov.w|r0|@x\n$9|rts||\n");
    // The mov.w before the jump matches the one before $9, so the first becomes a nop, and the
    // jump goes to a new label, used once, placed on the second copy.
    CrossJumpOneLine(1);
    EXPECT_EQ(Buffered(), "|nop||\n|bra|" + made + "|\n|mov.w|r1|@y\n" + made + "|mov.w|r0|@x\n$9|rts||\n");
    EXPECT_EQ(LabelRefCount(made), 1);

    Fill("|mov.w|r0|@x\n|bra|$9|\n$4|mov.w|r0|@x\n$9|rts||\n");
    SetLabelCount("$4", 1);
    // When the second copy already carries $4, that label is reused and its count goes from 1 to
    // 2.
    CrossJumpOneLine(1);
    EXPECT_EQ(Buffered(), "|nop||\n|bra|$4|\n$4|mov.w|r0|@x\n$9|rts||\n");
    EXPECT_EQ(LabelRefCount("$4"), 2);

    const LineCase rows[] = {
        {"keep: data lines", CrossJumpOneLine, 1, "|dl|$3|\n|bra|$9|\n|dl|$3|\n$9|rts||\n", nullptr},
        {"keep: the lines differ", CrossJumpOneLine, 1, "|mov.w|r0|@x\n|bra|$9|\n|mov.w|r0|@y\n$9|rts||\n",
         nullptr},
        {"keep: the target is not below", CrossJumpOneLine, 2, "$9|rts||\n|mov.w|r0|@x\n|bra|$9|\n", nullptr},
        // A jump to $4 reaches the "bra" without the line above it.
        {"keep: the jump carries a label", CrossJumpOneLine, 2,
         "|bra|$4|\n|mov.w|r0|@x\n$4|bra|$9|\n|mov.w|r0|@x\n$9|rts||\n", nullptr},
    };
    Check(NoHead, rows);
}

// $7 and $8 have no uses. The lines from $7 after the bra up to the live $9 become nops, dropping
// the uses of $5 and $6 they held to 0, while the line after rts only loses its $8 label.
TEST_F(FlushBranchesTest, RemoveDeadLabels)
{
    Fill("|mov.w|r0|@x\n|bra|$9|\n$7|mov.w|r1|@y\n|bra|$5|\n|dl|+$6|\n$9|rts||\n$8|mov.w|r1|@y\n");
    SetLabelCount("$5", 1);
    SetLabelCount("$6", 1);
    SetLabelCount("$9", 1);
    RemoveDeadLabels();
    EXPECT_EQ(Buffered(), "|mov.w|r0|@x\n|bra|$9|\n|nop||\n|nop||\n|nop||\n$9|rts||\n|mov.w|r1|@y\n");
    EXPECT_EQ(LabelRefCount("$5"), 0);
    EXPECT_EQ(LabelRefCount("$6"), 0);
    EXPECT_EQ(LabelRefCount("$9"), 1);

    // Line 0, a branch line and a label that is not local keep their labels.
    Fill("$7|mov.w|r0|@x\n|bra|$9|\n$6|bra|$3|\nname|rts||\n");
    RemoveDeadLabels();
    EXPECT_EQ(Buffered(), "$7|mov.w|r0|@x\n|bra|$9|\n$6|bra|$3|\nname|rts||\n");
}

// The labelled final jump takes the place of the bra to it that stands before the table, and its
// old place becomes a nop; the keep rows cover a bra elsewhere, a label on that bra, an unlabelled
// final jump and a single line.
TEST_F(FlushBranchesTest, MoveFinalJump)
{
    // The lambda fits the parameterless MoveFinalJump to the row's int signature.
    const LineCase rows[] = {
        {"the final jump moves over its table", [](int) { MoveFinalJump(); }, 0,
         "|mov.w|r0|@x\n|bra|L|\n|org|$+2|\n|dl|   $5|\n|dl|   $6|\nL|jmp|@r1|\n",
         "|mov.w|r0|@x\nL|jmp|@r1|\n|org|$+2|\n|dl|   $5|\n|dl|   $6|\n|nop||\n"},
        {"keep: the jump before the table goes elsewhere", [](int) { MoveFinalJump(); }, 0,
         "|bra|K|\n|dl|   $5|\nL|jmp|@r1|\n", nullptr},
        {"keep: a labelled jump before the table", [](int) { MoveFinalJump(); }, 0,
         "$3|bra|L|\n|dl|   $5|\nL|jmp|@r1|\n", nullptr},
        {"keep: the final jump has no label", [](int) { MoveFinalJump(); }, 0, "|bra|L|\n|dl|   $5|\n|jmp|@r1|\n",
         nullptr},
        {"keep: a single line", [](int) { MoveFinalJump(); }, 0, "L|jmp|@r1|\n", nullptr},
    };
    Check(NoHead, rows);
}

// Each pass needs at least 4 lines.
TEST_F(FlushBranchesTest, PassesNeedFourLines)
{
    // Three lines stay untouched even though the compare and beq lead where the bra goes; with a
    // fourth line in front, the same pair becomes nops.
    Fill("|cmp.w|#0|r0\n|beq|$4|\n|bra|$4|\n");
    ApplyBranchRules();
    EXPECT_EQ(Buffered(), "|cmp.w|#0|r0\n|beq|$4|\n|bra|$4|\n");
    Fill("|mov.w|r0|@x\n|cmp.w|#0|r0\n|beq|$4|\n|bra|$4|\n");
    ApplyBranchRules();
    EXPECT_EQ(Buffered(), "|mov.w|r0|@x\n|nop||\n|nop||\n|bra|$4|\n");
}

} // namespace
