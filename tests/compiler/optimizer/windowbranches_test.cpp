// The window rules about branches, compares and single-bit tests, and the
// tests they share: register deadness, constant loads, held label references.

#include "labels.h"
#include "window_cases.h"
#include "windowbranches.h"

namespace {

using WindowBranchesTest = WindowCasesFixture;

// An and with a one-bit mask leaves 0 or the mask, so comparing with the mask only tells zero from
// nonzero. With and.b #4, the cmp.b #4 / beq pair jumps exactly when the and's own result is
// nonzero. Hence the compare becomes a nop, beq turns into bne and bne into beq.
TEST_F(WindowBranchesTest, SingleBitCompare)
{
    const RuleCase rows[] = {
        {"the compare goes, the branch turns", RuleSingleBitCompare, 2, "|and.b|#4|r0\n|cmp.b|#4|r0\n|beq|$1|\n",
         "|and.b|#4|r0\n|nop||\n|bne|$1|\n"},
        {"bne turns into beq", RuleSingleBitCompare, 2, "|and.w|#128|r0\n|cmp.w|#128|r0\n|bne|$1|\n",
         "|and.w|#128|r0\n|nop||\n|beq|$1|\n"},
        {"keep: not a single bit", RuleSingleBitCompare, 2, "|and.b|#6|r0\n|cmp.b|#6|r0\n|beq|$1|\n", nullptr},
        {"keep: sizes differ", RuleSingleBitCompare, 2, "|and.b|#4|r0\n|cmp.w|#4|r0\n|beq|$1|\n", nullptr},
        {"keep: another constant", RuleSingleBitCompare, 2, "|and.b|#4|r0\n|cmp.b|#8|r0\n|beq|$1|\n", nullptr},
        {"keep: an ordering branch", RuleSingleBitCompare, 2, "|and.b|#4|r0\n|cmp.b|#4|r0\n|bgt|$1|\n", nullptr},
        {"keep: a labelled branch", RuleSingleBitCompare, 2, "|and.b|#4|r0\n|cmp.b|#4|r0\n$2|beq|$1|\n", nullptr},
    };
    Check(rows);
}

// Only the unconditional bra makes the next line unreachable. The rule looks back over unlabelled
// nops, while a label on the line, a label on a nop between, or an org line keeps it.
TEST_F(WindowBranchesTest, Unreachable)
{
    const RuleCase rows[] = {
        {"the line after a jump goes", RuleUnreachable, 1, "|bra|$1|\n|mov.w|r0|r1\n", "|bra|$1|\n|nop||\n"},
        {"over an unlabelled nop", RuleUnreachable, 2, "$3|bra|$1|\n|nop||\n|mov.w|r0|r1\n",
         "$3|bra|$1|\n|nop||\n|nop||\n"},
        {"keep: a labelled line", RuleUnreachable, 1, "|bra|$1|\n$2|mov.w|r0|r1\n", nullptr},
        {"keep: an org line", RuleUnreachable, 1, "|bra|$1|\n|org|h'100|\n", nullptr},
        {"keep: a labelled nop between", RuleUnreachable, 2, "|bra|$1|\n$2|nop||\n|mov.w|r0|r1\n", nullptr},
        {"keep: after a conditional branch", RuleUnreachable, 1, "|beq|$1|\n|mov.w|r0|r1\n", nullptr},
    };
    Check(rows);
}

// A removed line gives back the label references it held: the dl entry x+$5 lowers $5 from 2 to 1,
// and the bra $6 lowers $6 from 1 to 0.
TEST_F(WindowBranchesTest, UnreachableDropsHeldReferences)
{
    Fill("|bra|$1|\n|dl|x+$5|\n|bra|$6|\n");
    SetLabelCount("$5", 2);
    SetLabelCount("$6", 1);
    EXPECT_TRUE(RuleUnreachable(1));
    EXPECT_TRUE(RuleUnreachable(2));
    EXPECT_EQ(Buffered(), "|bra|$1|\n|nop||\n|nop||\n");
    EXPECT_EQ(LabelRefCount("$5"), 1);
    EXPECT_EQ(LabelRefCount("$6"), 0);
}

// A conditional branch over an unconditional jump to the line right after both turns into the
// opposite branch to the jump's target: bne $1 / bra $2 / $1 becomes beq $2, and the jump becomes
// a nop.
TEST_F(WindowBranchesTest, BranchOverJump)
{
    Fill("|bne|$1|\n|bra|$2|\n$1|mov.w|r0|r1\n");
    SetLabelCount("$1", 1);
    SetLabelCount("$2", 1);
    EXPECT_TRUE(RuleBranchOverJump(2));
    EXPECT_EQ(Buffered(), "|beq|$2|\n|nop||\n|mov.w|r0|r1\n");

    Fill("|bra|$4|\n|bne|$1|\n$4|bra|$2|\n$1|mov.w|r0|r1\n");
    SetLabelCount("$1", 1);
    SetLabelCount("$2", 1);
    SetLabelCount("$4", 1);
    EXPECT_TRUE(RuleBranchOverJump(3));   // the jump's own label goes to its target first
    EXPECT_EQ(Buffered(), "|bra|$2|\n|beq|$2|\n$4|nop||\n|mov.w|r0|r1\n");
    EXPECT_EQ(LabelRefCount("$4"), 0);
    EXPECT_EQ(LabelRefCount("$2"), 2);

    const RuleCase rows[] = {
        {"keep: a jump to its own label", RuleBranchOverJump, 2, "|bne|$1|\n$2|bra|$2|\n$1|mov.w|r0|r1\n", nullptr},
        {"keep: the branch goes elsewhere", RuleBranchOverJump, 2, "|bne|$3|\n|bra|$2|\n$1|mov.w|r0|r1\n", nullptr},
        {"keep: no conditional branch", RuleBranchOverJump, 2, "|bra|$1|\n|bra|$2|\n$1|mov.w|r0|r1\n", nullptr},
    };
    Check(rows);
}

// A compare is dead once a non-branch line follows it with no branch between, and its label stays
// on the nop; a trailing nop leaves the answer open. A second compare of the same size, constant
// and register after a branch is redundant unless it is labelled. A ble against 3 followed by a
// ble against 7 to the same target removes the first pair, since any value at most 3 is at most 7.
// Both bounds must be decimal and the first strictly smaller.
TEST_F(WindowBranchesTest, Compares)
{
    const RuleCase rows[] = {
        {"a compare no branch reads", RuleDeadCompare, 1, "$1|cmp.w|#1|r0\n|mov.w|r0|r1\n", "$1|nop||\n|mov.w|r0|r1\n"},
        {"keep: a branch reads it", RuleDeadCompare, 1, "|cmp.w|#1|r0\n|beq|$1|\n", nullptr},
        {"keep: the branch after a nop", RuleDeadCompare, 1, "|cmp.w|#1|r0\n|nop||\n|beq|$1|\n", nullptr},
        {"keep: only a nop after it so far", RuleDeadCompare, 1, "|cmp.w|#1|r0\n|nop||\n", nullptr},
        {"a repeated compare", RuleRepeatedCompare, 3, "|cmp.w|#1|r0\n|beq|$1|\n|cmp.w|#1|r0\n|bgt|$2|\n",
         "|cmp.w|#1|r0\n|beq|$1|\n|nop||\n|bgt|$2|\n"},
        {"keep: another constant", RuleRepeatedCompare, 3, "|cmp.w|#1|r0\n|beq|$1|\n|cmp.w|#2|r0\n|bgt|$2|\n",
         nullptr},
        {"keep: another register", RuleRepeatedCompare, 3, "|cmp.w|#1|r0\n|beq|$1|\n|cmp.w|#1|r1\n|bgt|$2|\n",
         nullptr},
        // A loop's test reached by a jump from its step: the flags there come
        // from the step, so the labelled compare stays.
        {"keep: the second compare is labelled", RuleRepeatedCompare, 3,
         "|cmp.w|r3|r2\n|bgt|$1|\n$6|cmp.w|r3|r2\n|beq|$1|\n", nullptr},
        {"keep: another size", RuleRepeatedCompare, 3, "|cmp.b|#1|r0\n|beq|$1|\n|cmp.w|#1|r0\n|bgt|$2|\n",
         nullptr},
        {"a smaller bound first", RuleSubsumedRangeCheck, 3, "|cmp.w|#3|r0\n|ble|$1|\n|cmp.w|#7|r0\n|ble|$1|\n",
         "|nop||\n|nop||\n|cmp.w|#7|r0\n|ble|$1|\n"},
        {"keep: the larger bound first", RuleSubsumedRangeCheck, 3, "|cmp.w|#7|r0\n|ble|$1|\n|cmp.w|#3|r0\n|ble|$1|\n",
         nullptr},
        {"keep: equal bounds", RuleSubsumedRangeCheck, 3, "|cmp.w|#3|r0\n|ble|$1|\n|cmp.w|#3|r0\n|ble|$1|\n", nullptr},
        {"keep: two targets", RuleSubsumedRangeCheck, 3, "|cmp.w|#3|r0\n|ble|$1|\n|cmp.w|#7|r0\n|ble|$2|\n", nullptr},
        {"keep: two sizes", RuleSubsumedRangeCheck, 3, "|cmp.b|#3|r0\n|ble|$1|\n|cmp.w|#7|r0\n|ble|$1|\n", nullptr},
        {"keep: not decimal", RuleSubsumedRangeCheck, 3, "|cmp.w|#h'3|r0\n|ble|$1|\n|cmp.w|#7|r0\n|ble|$1|\n",
         nullptr},
        {"keep: not ble", RuleSubsumedRangeCheck, 3, "|cmp.w|#3|r0\n|blt|$1|\n|cmp.w|#7|r0\n|blt|$1|\n", nullptr},
    };
    Check(rows);
}

TEST_F(WindowBranchesTest, BranchToNext)
{
    Fill("|mov.w|r0|r1\n|bra|$1|\n$1|rts||\n");
    SetLabelCount("$1", 1);
    EXPECT_TRUE(RuleBranchToNext(2));
    EXPECT_EQ(Buffered(), "|mov.w|r0|r1\n|nop||\n|rts||\n");

    Fill("|beq|$1|\n|bne|$1|\n$1|rts||\n");
    SetLabelCount("$1", 2);
    EXPECT_TRUE(RuleBranchToNext(2));
    EXPECT_EQ(Buffered(), "|beq|$1|\n|nop||\n$1|rts||\n");
    EXPECT_EQ(LabelRefCount("$1"), 1);

    Fill("|bra|$2|\n$2|bra|$1|\n$1|rts||\n");   // the branch's own label moves to the target
    SetLabelCount("$1", 1);
    SetLabelCount("$2", 1);
    EXPECT_TRUE(RuleBranchToNext(2));
    EXPECT_EQ(Buffered(), "|bra|$1|\n$2|nop||\n$1|rts||\n");
    EXPECT_EQ(LabelRefCount("$1"), 1);
    EXPECT_EQ(LabelRefCount("$2"), 0);

    const RuleCase rows[] = {
        {"keep: another target", RuleBranchToNext, 1, "|bra|$2|\n$1|rts||\n", nullptr},
        {"keep: not a branch", RuleBranchToNext, 1, "|bsr|$1|\n$1|rts||\n", nullptr},
    };
    Check(rows);
}

// An and with one bit before beq or bne becomes btst with the bit number, 8 giving #3 and 1 giving
// #0, once a later line shows the register dead, through a load into it or an unconditional jump.
// A read of it keeps the and, even of its low byte r0l or as the address in @(2,r0). Reaching the
// buffer's end undecided keeps it too.
TEST_F(WindowBranchesTest, BitTests)
{
    // For RuleMoveBtst, a btst on a register just copied by mov.b from another register tests the
    // source instead and the move goes, here with the bsr after the branch deciding. A memory
    // byte, a \ram cell, an immediate, a word move, a later read, or a btst on the newest line
    // keeps both.
    const RuleCase rows[] = {
        {"a mask before beq, register dead", RuleAndToBtst, 1, "|and.b|#8|r0\n|beq|$1|\n|mov.w|\\ram+4|r0\n",
         "|btst|#3|r0\n|beq|$1|\n|mov.w|\\ram+4|r0\n"},
        {"dead at a jump", RuleAndToBtst, 1, "|and.b|#1|r0\n|bne|$1|\n|bra|$2|\n", "|btst|#0|r0\n|bne|$1|\n|bra|$2|\n"},
        {"keep: the register is read", RuleAndToBtst, 1, "|and.b|#8|r0\n|beq|$1|\n|mov.w|r0|r1\n", nullptr},
        {"keep: reloaded through itself", RuleAndToBtst, 1, "|and.b|#8|r0\n|beq|$1|\n|mov.w|@(2,r0)|r0\n", nullptr},
        {"keep: its low byte is read", RuleAndToBtst, 1, "|and.b|#8|r0\n|beq|$1|\n|mov.b|r0l|r1l\n", nullptr},
        {"keep: undecided at the end", RuleAndToBtst, 1, "|and.b|#8|r0\n|beq|$1|\n", nullptr},
        {"keep: not one bit", RuleAndToBtst, 1, "|and.b|#12|r0\n|beq|$1|\n|bra|$2|\n", nullptr},
        {"keep: an ordering branch", RuleAndToBtst, 1, "|and.b|#128|r0\n|bgt|$1|\n|bra|$2|\n", nullptr},
        {"a bit tested where the byte was", RuleMoveBtst, 1, "|mov.b|r2|r0\n|btst|#3|r0\n|beq|$1|\n|bsr|\\f|\n",
         "|nop||\n|btst|#3|r2\n|beq|$1|\n|bsr|\\f|\n"},
        {"keep: the btst is the newest line", RuleMoveBtst, 1, "|mov.b|r2|r0\n|btst|#3|r0\n", nullptr},
        {"keep: a memory byte", RuleMoveBtst, 1, "|mov.b|@r2|r0\n|btst|#3|r0\n|bra|$1|\n", nullptr},
        {"keep: a run-time cell", RuleMoveBtst, 1, "|mov.b|\\ram+4|r0\n|btst|#3|r0\n|bra|$1|\n", nullptr},
        {"keep: an immediate", RuleMoveBtst, 1, "|mov.b|#3|r0\n|btst|#3|r0\n|bra|$1|\n", nullptr},
        {"keep: the register is read later", RuleMoveBtst, 1, "|mov.b|r2|r0\n|btst|#3|r0\n|beq|$1|\n|add.w|r0|r1\n",
         nullptr},
        {"keep: a word move", RuleMoveBtst, 1, "|mov.w|r2|r0\n|btst|#3|r0\n|bra|$1|\n", nullptr},
    };
    Check(rows);
}

// A register just set to a known decimal value decides beq and bne: zero makes beq a bra and bne a
// nop, and nonzero does the reverse. A byte move keeps only the low eight bits, so #256 loads 0
// and beq always jumps. A hex constant, an ordering branch, a load from memory or a labelled
// branch keeps the line.
TEST_F(WindowBranchesTest, ConstantBranch)
{
    const RuleCase rows[] = {
        {"a clear before beq jumps", RuleConstantBranch, 1, "|xor.w|r0|r0\n|beq|$1|\n", "|xor.w|r0|r0\n|bra|$1|\n"},
        {"a clear before bne never jumps", RuleConstantBranch, 1, "|xor.w|r0|r0\n|bne|$1|\n", "|xor.w|r0|r0\n|nop||\n"},
        {"one before beq never jumps", RuleConstantBranch, 1, "|mov.w|#1|r0\n|beq|$1|\n", "|mov.w|#1|r0\n|nop||\n"},
        {"one before bne jumps", RuleConstantBranch, 1, "|mov.w|#1|r0\n|bne|$1|\n", "|mov.w|#1|r0\n|bra|$1|\n"},
        {"a byte holds the low bits only", RuleConstantBranch, 1, "|mov.b|#256|r0\n|beq|$1|\n",
         "|mov.b|#256|r0\n|bra|$1|\n"},
        {"keep: not decimal", RuleConstantBranch, 1, "|mov.w|#h'0001|r0\n|beq|$1|\n", nullptr},
        {"keep: an ordering branch", RuleConstantBranch, 1, "|mov.w|#1|r0\n|bgt|$1|\n", nullptr},
        {"keep: a load from memory", RuleConstantBranch, 1, "|mov.w|\\ram+4|r0\n|beq|$1|\n", nullptr},
        {"keep: a labelled branch", RuleConstantBranch, 1, "|xor.w|r0|r0\n$2|beq|$1|\n", nullptr},
    };
    Check(rows);
}

} // namespace
