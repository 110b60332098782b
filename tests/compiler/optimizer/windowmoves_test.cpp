// The window rules about moves, stores and masks, one table per rule: a row
// that shows the rule firing and a "keep" row for every guard.

#include "window_cases.h"
#include "windowmoves.h"

namespace {

using WindowMovesTest = WindowCasesFixture;

// The first row's move of r0 to r1 and then r1 back to r0 leaves r0 as it was, so the second move
// becomes a nop. The number in each row is the buffer line the rule is tried at, here the move
// back. A move back that is the newest line, or that has only nops after it, is kept: no later
// line yet shows whether a branch reads the flags the move sets.
TEST_F(WindowMovesTest, CopyBack)
{
    // In the byte rows the word at fp-14 covers fp-14 and fp-13, so storing it overwrites the byte
    // at fp-13, while a byte stored at fp-12 does not. A store through a register cannot reach the
    // long display cell at fp-4, but it can reach the long variable at fp-8 below it.
    const RuleCase rows[] = {
        {"the move back goes", RuleCopyBack, 1, "|mov.w|r0|r1\n|mov.w|r1|r0\n|add.w|r1|r2\n",
         "|mov.w|r0|r1\n|nop||\n|add.w|r1|r2\n"},
        {"over a compare, no branch after", RuleCopyBack, 2, "|mov.w|r0|r1\n|cmp.w|#1|r2\n|mov.w|r1|r0\n|add.w|r1|r2\n",
         "|mov.w|r0|r1\n|cmp.w|#1|r2\n|nop||\n|add.w|r1|r2\n"},
        {"keep: over a compare, a branch reads the move's flags", RuleCopyBack, 2,
         "|mov.w|r0|r1\n|cmp.w|#1|r2\n|mov.w|r1|r0\n|bne|$1|\n", nullptr},
        {"keep: the branch after a nop", RuleCopyBack, 2,
         "|mov.w|r0|r1\n|cmp.w|#1|r2\n|mov.w|r1|r0\n|nop||\n|bne|$1|\n", nullptr},
        {"keep: only nops after it so far", RuleCopyBack, 2, "|mov.w|r0|r1\n|cmp.w|#1|r2\n|mov.w|r1|r0\n|nop||\n",
         nullptr},
        {"keep: the newest line", RuleCopyBack, 1, "|mov.w|r0|r1\n|mov.w|r1|r0\n", nullptr},
        {"keep: a labelled move", RuleCopyBack, 1, "|mov.w|r0|r1\n$1|mov.w|r1|r0\n|add.w|r1|r2\n", nullptr},
        {"keep: a line between writes the register", RuleCopyBack, 2,
         "|mov.w|r0|r1\n|add.w|r2|r1\n|mov.w|r1|r0\n|add.w|r1|r2\n", nullptr},
        {"keep: a labelled line between", RuleCopyBack, 2, "|mov.w|r0|r1\n$2|cmp.w|#1|r2\n|mov.w|r1|r0\n|rts||\n",
         nullptr},
        {"keep: a call between", RuleCopyBack, 2, "|mov.w|r0|r1\n|jsr|@\\f|\n|mov.w|r1|r0\n|rts||\n", nullptr},
        {"keep: another size", RuleCopyBack, 1, "|mov.b|r0|r1\n|mov.w|r1|r0\n|rts||\n", nullptr},
        {"keep: a push", RuleCopyBack, 1, "|mov.w|@-sp|r0\n|mov.w|r0|@-sp\n|rts||\n", nullptr},
        {"keep: a pop", RuleCopyBack, 1, "|mov.w|r0|@sp+\n|mov.w|@sp+|r0\n|rts||\n", nullptr},
        {"keep: a store through a register between", RuleCopyBack, 2,
         "|mov.b|@(-7,fp)|r0\n|mov.b|r3|@(-11,r1)\n|mov.b|r0|@(-7,fp)\n|rts||\n", nullptr},
        {"keep: the load back over a store through a register", RuleCopyBack, 2,
         "|mov.b|r0|@(-7,fp)\n|mov.b|r3|@(-11,r1)\n|mov.b|@(-7,fp)|r0\n|rts||\n", nullptr},
        {"keep: a variable stored between, the place reached through a register", RuleCopyBack, 2,
         "|mov.w|@(-2,r1)|r0\n|mov.w|r2|\\ram+4\n|mov.w|r0|@(-2,r1)\n|rts||\n", nullptr},
        {"keep: a word stored over the byte", RuleCopyBack, 2,
         "|mov.b|@(-13,fp)|r0\n|mov.w|r2|@(-14,fp)\n|mov.b|r0|@(-13,fp)\n|rts||\n", nullptr},
        {"over a store of the next byte", RuleCopyBack, 2,
         "|mov.b|@(-13,fp)|r0\n|mov.b|r2|@(-12,fp)\n|mov.b|r0|@(-13,fp)\n|rts||\n",
         "|mov.b|@(-13,fp)|r0\n|mov.b|r2|@(-12,fp)\n|nop||\n|rts||\n"},
        {"over a push", RuleCopyBack, 2, "|mov.w|@(-2,fp)|r0\n|mov.w|r2|@-sp\n|mov.w|r0|@(-2,fp)\n|rts||\n",
         "|mov.w|@(-2,fp)|r0\n|mov.w|r2|@-sp\n|nop||\n|rts||\n"},
        {"over a store through a register: the display cell is no variable", RuleCopyBack, 2,
         "|mov.l|@(-4,fp)|r0\n|mov.l|r3|@r1\n|mov.l|r0|@(-4,fp)\n|rts||\n",
         "|mov.l|@(-4,fp)|r0\n|mov.l|r3|@r1\n|nop||\n|rts||\n"},
        {"keep: a long variable below the display, a store through a register between", RuleCopyBack, 2,
         "|mov.l|@(-8,fp)|r0\n|mov.l|r3|@r1\n|mov.l|r0|@(-8,fp)\n|rts||\n", nullptr},
    };
    // A row whose expected text is null is a keep row: the rule must leave its lines exactly as
    // given.
    Check(rows);
}

// The slots where WITH statements save their base registers hold no
// variable: a store or read through a register reaches none of them.
TEST_F(WindowMovesTest, AWithBaseSaveSlotIsNoVariable)
{
    // Only entry 0's slot is set, so fp-30 is a save slot. The row at fp-34 shows that a slot four
    // bytes below it still counts as a variable's.
    Work.WithBases[0].SaveSlot = -30;
    // In the dead store row, reading through r4 between the two stores of r4 to fp-30 does not
    // keep the first store, because that read cannot reach the save slot.
    const RuleCase rows[] = {
        {"copy back over a store through a register", RuleCopyBack, 2,
         "|mov.l|@(-30,fp)|r4\n|mov.w|r3|@(2,r4)\n|mov.l|r4|@(-30,fp)\n|rts||\n",
         "|mov.l|@(-30,fp)|r4\n|mov.w|r3|@(2,r4)\n|nop||\n|rts||\n"},
        {"a dead store over a read through a register", RuleDeadStore, 2,
         "|mov.l|r4|@(-30,fp)\n|mov.w|@(2,r4)|r0\n|mov.l|r4|@(-30,fp)\n",
         "|nop||\n|mov.w|@(2,r4)|r0\n|mov.l|r4|@(-30,fp)\n"},
        {"keep: the slot below it is a variable's", RuleDeadStore, 2,
         "|mov.l|r4|@(-34,fp)\n|mov.w|@(2,r4)|r0\n|mov.l|r4|@(-34,fp)\n", nullptr},
    };
    Check(rows);
}

// An add or a negation is dead when the next line overwrites its register without reading it. A
// pop or a post-increment is kept because its load also moves a pointer, and a compare writes no
// register that could be lost. The label on a dead add moves onto its nop, but a labelled negation
// is kept whole.
TEST_F(WindowMovesTest, DeadResultAndDeadUnary)
{
    const RuleCase rows[] = {
        {"a sum overwritten unread", RuleDeadResult, 1, "|add.w|r1|r0\n|mov.w|\\ram+4|r0\n",
         "|nop||\n|mov.w|\\ram+4|r0\n"},
        {"a labelled result goes, its label stays", RuleDeadResult, 1, "$1|add.w|r1|r0\n|mov.w|\\ram+4|r0\n",
         "$1|nop||\n|mov.w|\\ram+4|r0\n"},
        {"keep: the move reads the register", RuleDeadResult, 1, "|add.w|r1|r0\n|mov.w|@(2,r0)|r0\n", nullptr},
        {"keep: a pop moves the stack", RuleDeadResult, 1, "|mov.w|@sp+|r0\n|mov.w|\\ram+4|r0\n", nullptr},
        {"keep: a post-increment moves its pointer", RuleDeadResult, 1, "|mov.w|@r2+|r0\n|mov.w|\\ram+4|r0\n",
         nullptr},
        {"keep: another size", RuleDeadResult, 1, "|add.b|r1|r0\n|mov.w|\\ram+4|r0\n", nullptr},
        {"keep: a compare", RuleDeadResult, 1, "|cmp.w|r1|r0\n|mov.w|\\ram+4|r0\n", nullptr},
        {"keep: another register", RuleDeadResult, 1, "|add.w|r1|r2\n|mov.w|\\ram+4|r0\n", nullptr},
        {"a negation overwritten unread", RuleDeadUnary, 1, "|neg.w|r0|\n|mov.w|\\ram+4|r0\n",
         "|nop||\n|mov.w|\\ram+4|r0\n"},
        {"keep: a labelled negation", RuleDeadUnary, 1, "$1|neg.w|r0|\n|mov.w|\\ram+4|r0\n", nullptr},
        {"keep: the move reads the register", RuleDeadUnary, 1, "|not.w|r0|\n|mov.w|@r0|r0\n", nullptr},
        {"keep: another register", RuleDeadUnary, 1, "|extu.w|r1|\n|mov.w|\\ram+4|r0\n", nullptr},
        {"keep: another size", RuleDeadUnary, 1, "|extu.l|r0|\n|mov.w|\\ram+4|r0\n", nullptr},
    };
    Check(rows);
}

// Of two identical loads before a conditional branch, the second goes; before an unconditional bra
// it stays. Loading @r0 into r0 changes the address the second load reads, so both loads are kept.
// A pop followed by a push of the same word register cancels out into two nops, while long moves
// are kept.
TEST_F(WindowMovesTest, DuplicateMoveAndPopPush)
{
    const RuleCase rows[] = {
        {"the second load before a branch goes", RuleDuplicateMove, 2,
         "|mov.w|\\ram+4|r0\n|mov.w|\\ram+4|r0\n|bne|$1|\n", "|mov.w|\\ram+4|r0\n|nop||\n|bne|$1|\n"},
        {"keep: stores to two places (x := v; y := v)", RuleDuplicateMove, 2,
         "|mov.w|r0|\\ram+4\n|mov.w|r0|\\ram+6\n|bne|$1|\n", nullptr},
        {"keep: a labelled second move", RuleDuplicateMove, 2, "|mov.w|\\ram+4|r0\n$2|mov.w|\\ram+4|r0\n|bne|$1|\n",
         nullptr},
        {"keep: the destination addresses the source", RuleDuplicateMove, 2, "|mov.w|@r0|r0\n|mov.w|@r0|r0\n|bne|$1|\n",
         nullptr},
        {"keep: the result slot", RuleDuplicateMove, 2, "|mov.w|r0|@(4,fp)\n|mov.w|r0|@(4,fp)\n|bne|$1|\n", nullptr},
        {"keep: no conditional branch", RuleDuplicateMove, 2, "|mov.w|\\ram+4|r0\n|mov.w|\\ram+4|r0\n|bra|$1|\n",
         nullptr},
        {"a pop pushed again", RulePopPush, 1, "|mov.w|@sp+|r2\n|mov.w|r2|@-sp\n", "|nop||\n|nop||\n"},
        {"keep: a labelled push", RulePopPush, 1, "|mov.w|@sp+|r2\n$1|mov.w|r2|@-sp\n", nullptr},
        {"keep: another register", RulePopPush, 1, "|mov.w|@sp+|r2\n|mov.w|r3|@-sp\n", nullptr},
        {"keep: long moves", RulePopPush, 1, "|mov.l|@sp+|r2\n|mov.l|r2|@-sp\n", nullptr},
    };
    Check(rows);
}

// An earlier store goes when a later store to the same place overwrites it and nothing between can
// read it; a read, call, trap, branch or label between keeps it. Pushes, port registers, absolute
// addresses and pointers are kept as places, and so is a store from fp rather than from a work
// register. A store through a register or a pop between reads nothing, so the first store still
// goes.
TEST_F(WindowMovesTest, DeadStore)
{
    // Reading the byte at fp-12 misses the byte stored at fp-13, but reading the word at fp-14
    // covers fp-13, so the first store is kept.
    const RuleCase rows[] = {
        {"the earlier store goes", RuleDeadStore, 2, "|mov.w|r0|\\ram+4\n|add.w|r1|r2\n|mov.w|r0|\\ram+4\n",
         "|nop||\n|add.w|r1|r2\n|mov.w|r0|\\ram+4\n"},
        {"a frame slot", RuleDeadStore, 1, "|mov.w|r0|@(-2,fp)\n|mov.w|r0|@(-2,fp)\n", "|nop||\n|mov.w|r0|@(-2,fp)\n"},
        {"keep: read between", RuleDeadStore, 2, "|mov.w|r0|\\ram+4\n|mov.w|\\ram+4|r1\n|mov.w|r0|\\ram+4\n", nullptr},
        {"keep: bsr between", RuleDeadStore, 2, "|mov.w|r0|\\ram+4\n|bsr|\\f|\n|mov.w|r0|\\ram+4\n", nullptr},
        {"keep: jsr between", RuleDeadStore, 2, "|mov.w|r0|\\ram+4\n|jsr|@\\f|\n|mov.w|r0|\\ram+4\n", nullptr},
        {"keep: trapa between", RuleDeadStore, 2, "|mov.w|r0|\\ram+4\n|trapa|#0|\n|mov.w|r0|\\ram+4\n", nullptr},
        {"keep: a branch between", RuleDeadStore, 2, "|mov.w|r0|\\ram+4\n|bne|$1|\n|mov.w|r0|\\ram+4\n", nullptr},
        {"keep: a label between", RuleDeadStore, 2, "|mov.w|r0|\\ram+4\n$1|add.w|r1|r2\n|mov.w|r0|\\ram+4\n", nullptr},
        {"keep: a labelled earlier store", RuleDeadStore, 1, "$1|mov.w|r0|\\ram+4\n|mov.w|r0|\\ram+4\n", nullptr},
        {"keep: a push", RuleDeadStore, 1, "|mov.w|r0|@-sp\n|mov.w|r0|@-sp\n", nullptr},
        {"keep: a port register", RuleDeadStore, 1, "|mov.b|r0|P4DR\n|mov.b|r0|P4DR\n", nullptr},
        {"keep: a variable by absolute address", RuleDeadStore, 1, "|mov.w|r0|@B.3\n|mov.w|r0|@B.3\n", nullptr},
        {"keep: through a pointer", RuleDeadStore, 1, "|mov.w|r0|@r1\n|mov.w|r0|@r1\n", nullptr},
        {"keep: not from a work register", RuleDeadStore, 1, "|mov.w|fp|\\ram+4\n|mov.w|fp|\\ram+4\n", nullptr},
        {"keep: a read through a register between", RuleDeadStore, 2,
         "|mov.b|r0|@(-14,fp)\n|mov.b|@(-38,r1)|r0\n|mov.b|r0|@(-14,fp)\n", nullptr},
        {"keep: a bit test through a register between", RuleDeadStore, 2,
         "|mov.b|r0|\\ram+4\n|btst|#1|@r2\n|mov.b|r0|\\ram+4\n", nullptr},
        {"keep: a word read over the stored byte", RuleDeadStore, 2,
         "|mov.b|r0|@(-13,fp)\n|mov.w|@(-14,fp)|r1\n|mov.b|r0|@(-13,fp)\n", nullptr},
        {"goes: a store through a register or a pop between", RuleDeadStore, 3,
         "|mov.w|r0|@(-2,fp)\n|mov.w|r0|@r1\n|mov.l|@sp+|r2\n|mov.w|r0|@(-2,fp)\n",
         "|nop||\n|mov.w|r0|@r1\n|mov.l|@sp+|r2\n|mov.w|r0|@(-2,fp)\n"},
        {"goes: a read through a register cannot read the display cell", RuleDeadStore, 2,
         "|mov.l|r0|@(-4,fp)\n|mov.b|@(-38,r1)|r2\n|mov.l|r0|@(-4,fp)\n",
         "|nop||\n|mov.b|@(-38,r1)|r2\n|mov.l|r0|@(-4,fp)\n"},
        {"goes: a read of the next byte", RuleDeadStore, 2,
         "|mov.b|r0|@(-13,fp)\n|mov.b|@(-12,fp)|r1\n|mov.b|r0|@(-13,fp)\n",
         "|nop||\n|mov.b|@(-12,fp)|r1\n|mov.b|r0|@(-13,fp)\n"},
    };
    Check(rows);
}

// An and.b #255 leaves the byte's value as it was and only sets flags. It goes unless a branch
// reads them, even a branch past a nop, and it stays while only a nop follows it. Two masks on one
// register merge into one and.l of their common bits: 15 then 7 gives 7, and a word mask of 255
// then a byte mask of 15 gives 15, since 255 already clears the high byte.
TEST_F(WindowMovesTest, Masks)
{
    // The 4095 and 252 pair is kept. The byte mask leaves bits 8 to 15 alone, so together the two
    // masks keep bits 2 to 11; a single and.l #252 would clear bits 8 to 11, which the pair keeps.
    // Masks written in hex or held in a register are not merged.
    const RuleCase rows[] = {
        {"and.b #255 goes", RuleAndByte255, 2, "|mov.b|\\ram+4|r0\n|and.b|#255|r0\n|mov.b|r0|\\ram+5\n",
         "|mov.b|\\ram+4|r0\n|nop||\n|mov.b|r0|\\ram+5\n"},
        {"keep: a branch reads its flags", RuleAndByte255, 2, "|mov.b|\\ram+4|r0\n|and.b|#255|r0\n|beq|$1|\n", nullptr},
        {"keep: the branch after a nop", RuleAndByte255, 2, "|mov.b|\\ram+4|r0\n|and.b|#255|r0\n|nop||\n|beq|$1|\n",
         nullptr},
        {"keep: nothing after it but a nop", RuleAndByte255, 2, "|mov.b|\\ram+4|r0\n|and.b|#255|r0\n|nop||\n", nullptr},
        {"keep: line 0", RuleAndByte255, 1, "|and.b|#255|r0\n|mov.b|r0|\\ram+5\n", nullptr},
        {"and.w #65535 before a move of it", RuleAndWord65535, 2, "|mov.w|\\ram+4|r0\n|and.w|#65535|r0\n|mov.w|r0|r1\n",
         "|mov.w|\\ram+4|r0\n|nop||\n|mov.w|r0|r1\n"},
        {"keep: another register moved", RuleAndWord65535, 2, "|mov.w|\\ram+4|r0\n|and.w|#65535|r0\n|mov.w|r2|r1\n",
         nullptr},
        {"keep: a byte move", RuleAndWord65535, 2, "|mov.w|\\ram+4|r0\n|and.w|#65535|r0\n|mov.b|r0|r1\n", nullptr},
        {"two masks become one and.l", RuleMergeAnd, 2, "|mov.b|\\ram+4|r0\n|and.b|#15|r0\n|and.b|#7|r0\n",
         "|mov.b|\\ram+4|r0\n|nop||\n|and.l|#7|r0\n"},
        {"masks of two sizes, the word mask within the byte", RuleMergeAnd, 2,
         "|mov.w|\\ram+4|r0\n|and.w|#255|r0\n|and.b|#15|r0\n", "|mov.w|\\ram+4|r0\n|nop||\n|and.l|#15|r0\n"},
        {"keep: a byte mask leaves the word's high byte alone", RuleMergeAnd, 2,
         "|mov.w|\\ram+4|r0\n|and.w|#4095|r0\n|and.b|#252|r0\n", nullptr},
        {"keep: the same after the byte mask", RuleMergeAnd, 2,
         "|mov.w|\\ram+4|r0\n|and.b|#252|r0\n|and.w|#4095|r0\n", nullptr},
        {"keep: a labelled second mask", RuleMergeAnd, 2, "|mov.b|\\ram+4|r0\n|and.b|#15|r0\n$1|and.b|#7|r0\n",
         nullptr},
        {"keep: two registers", RuleMergeAnd, 2, "|mov.b|\\ram+4|r0\n|and.b|#15|r1\n|and.b|#7|r0\n", nullptr},
        {"keep: a mask not in decimal", RuleMergeAnd, 2, "|mov.b|\\ram+4|r0\n|and.b|#h'0F|r0\n|and.b|#7|r0\n",
         nullptr},
        {"keep: a register mask", RuleMergeAnd, 2, "|mov.b|\\ram+4|r0\n|and.b|r1|r0\n|and.b|#7|r0\n", nullptr},
    };
    Check(rows);
}

TEST_F(WindowMovesTest, RepeatedExtend)
{
    const RuleCase rows[] = {
        {"an extension already done", RuleRepeatedExtend, 3, "|mov.b|r0|r1\n|extu.w|r0|\n|cmp.w|#3|r1\n|extu.w|r0|\n",
         "|mov.b|r0|r1\n|extu.w|r0|\n|cmp.w|#3|r1\n|nop||\n"},
        {"a labelled repeat goes too", RuleRepeatedExtend, 2, "|mov.b|r0|r1\n|extu.w|r0|\n$1|extu.w|r0|\n",
         "|mov.b|r0|r1\n|extu.w|r0|\n$1|nop||\n"},
        {"keep: the register is loaded between", RuleRepeatedExtend, 3,
         "|mov.b|r0|r1\n|extu.w|r0|\n|mov.b|\\ram+4|r0\n|extu.w|r0|\n", nullptr},
        {"keep: a label between", RuleRepeatedExtend, 3, "|mov.b|r0|r1\n|extu.w|r0|\n$1|cmp.w|#3|r1\n|extu.w|r0|\n",
         nullptr},
        {"keep: a call between", RuleRepeatedExtend, 3, "|mov.b|r0|r1\n|extu.w|r0|\n|bsr|\\f|\n|extu.w|r0|\n",
         nullptr},
        {"keep: a shift between", RuleRepeatedExtend, 3, "|mov.b|r0|r1\n|extu.w|r0|\n|shll.w||r0\n|extu.w|r0|\n",
         nullptr},
        {"keep: the earlier one is line 0", RuleRepeatedExtend, 1, "|extu.w|r0|\n|extu.w|r0|\n", nullptr},
        {"keep: another size", RuleRepeatedExtend, 2, "|mov.b|r0|r1\n|extu.w|r0|\n|extu.l|r0|\n", nullptr},
    };
    Check(rows);
}

// t := a; a := b; b := t through r0.
constexpr const char* Swap =
    "|mov.w|\\ram+0|r0\n|mov.w|r0|\\ram+4\n|mov.w|\\ram+2|r0\n|mov.w|r0|\\ram+0\n|mov.w|\\ram+4|r0\n|mov.w|r0|\\ram+2\n";

// The exchange reloads ram+4 into r0 right after r0 was stored there. The rewrite carries the
// middle pair through a free register and drops that reload, because r0 still holds the old ram+0
// for the last store.
TEST_F(WindowMovesTest, SwapMovesKeepsTheTemporary)
{
    Fill(Swap);
    EXPECT_TRUE(RuleSwapMoves(5));
    EXPECT_EQ(Buffered(), "|mov.w|\\ram+0|r0\n|mov.w|r0|\\ram+4\n|mov.w|\\ram+2|r1\n|mov.w|r1|\\ram+0\n|nop||\n"
                          "|mov.w|r0|\\ram+2\n");
    EXPECT_EQ(Work.RegPool[0].InUse, 0);   // passed over, given back
    EXPECT_EQ(Work.RegPool[1].InUse, 0);   // released after the rewrite
}

// The free register must not appear on any line in the buffer. With a later add that reads r1 and
// r2, r3 is the first register left.
TEST_F(WindowMovesTest, SwapMovesTakesARegisterNoLineNames)
{
    std::string lines = Swap;
    lines += "|add.w|r1|r2\n";   // a later line reads r1 and r2
    Fill(lines);
    EXPECT_TRUE(RuleSwapMoves(5));
    EXPECT_EQ(Line(2).Operand2, "r3");   // r0 to r2 are named

    // The variable held only receives the names of the registers taken from the pool; the loop
    // takes six of them.
    TOperandText held;
    for (int n = 0; n < 6; ++n)
        TakeFreeRegister(held);
    ReleaseRegister("r0");   // the only free register, and the exchange names it
    // Refilling with the bare exchange drops the add line. The rule now fails only because r0, the
    // one free register, is named by the exchange; it changes no line and leaves r0 free.
    Fill(Swap);
    EXPECT_FALSE(RuleSwapMoves(5));
    EXPECT_EQ(Buffered(), Swap);
    EXPECT_EQ(Work.RegPool[0].InUse, 0);
}

// The base of an open WITH was loaded above the six lines and is read
// after them: no line of the exchange names it, and still it is not free.
TEST_F(WindowMovesTest, SwapMovesPassesOverAWithBase)
{
    // Setting the count to 1 makes entry 0 an open WITH with r1 as its base. The register chosen
    // is therefore r2, and it is released again after the rewrite.
    Work.WithBases[0].BaseText = "r1";
    Work.WithBaseCount = 1;
    Fill(Swap);
    EXPECT_TRUE(RuleSwapMoves(5));
    EXPECT_EQ(Line(2).Operand2, "r2");
    EXPECT_EQ(Work.RegPool[2].InUse, 0);
}

// Each guard row keeps all six lines. A label in the middle, a second register carrying the
// values, a temporary at the first place's address, a place addressed through r0 while r0 is
// reloaded, and an add in place of a move each stop the rewrite.
TEST_F(WindowMovesTest, SwapMovesGuards)
{
    const RuleCase rows[] = {
        {"keep: a labelled line", RuleSwapMoves, 5,
         "|mov.w|\\ram+0|r0\n|mov.w|r0|\\ram+4\n$1|mov.w|\\ram+2|r0\n|mov.w|r0|\\ram+0\n|mov.w|\\ram+4|r0\n"
         "|mov.w|r0|\\ram+2\n",
         nullptr},
        {"keep: two registers carry it", RuleSwapMoves, 5,
         "|mov.w|\\ram+0|r0\n|mov.w|r1|\\ram+4\n|mov.w|\\ram+2|r0\n|mov.w|r0|\\ram+0\n|mov.w|\\ram+4|r1\n"
         "|mov.w|r0|\\ram+2\n",
         nullptr},
        {"keep: the temporary is the first place", RuleSwapMoves, 5,
         "|mov.w|\\ram+0|r0\n|mov.w|r0|\\ram+0\n|mov.w|\\ram+2|r0\n|mov.w|r0|\\ram+0\n|mov.w|\\ram+0|r0\n"
         "|mov.w|r0|\\ram+2\n",
         nullptr},
        {"keep: a place addressed through the register", RuleSwapMoves, 5,
         "|mov.w|\\ram+0|r0\n|mov.w|r0|@(2,r0)\n|mov.w|\\ram+2|r0\n|mov.w|r0|\\ram+0\n|mov.w|@(2,r0)|r0\n"
         "|mov.w|r0|\\ram+2\n",
         nullptr},
        {"keep: not six moves", RuleSwapMoves, 5,
         "|mov.w|\\ram+0|r0\n|mov.w|r0|\\ram+4\n|add.w|\\ram+2|r0\n|mov.w|r0|\\ram+0\n|mov.w|\\ram+4|r0\n"
         "|mov.w|r0|\\ram+2\n",
         nullptr},
    };
    Check(rows);
}

} // namespace
