// The flush-time register rules: merged slot loads, a reload of a slot just
// stored, later clears of a cleared register, repeated loads, and the walk
// that tries them at every line from 2 on.

#include <string>

#include "flush_cases.h"
#include "flushregs.h"

namespace {

// Lines 0 and 1 are never the starting line of a rule.
constexpr const char* Head = "main|nop||\n|nop||\n";

using FlushRegsTest = FlushCasesFixture;

// MergeSlotLoads keeps one of two loads of the same frame slot. In the first row the second load's
// register r2 lives longer, so the first load is retargeted to r2, its use becomes add r2 into r1,
// and the second load turns into a nop.
TEST_F(FlushRegsTest, MergeSlotLoads)
{
    const LineCase rows[] = {
        {"the second value lives longer: the first load takes its register", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|add.w|r0|r1\n|mov.w|@(-2,fp)|r2\n|add.w|r2|r3\n|mov.w|r1|@x\n",
         "|mov.w|@(-2,fp)|r2\n|add.w|r2|r1\n|nop||\n|add.w|r2|r3\n|mov.w|r1|@x\n"},
        {"the first value lives longer: the second load's uses read it", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|mov.w|@(-2,fp)|r2\n|add.w|r2|r3\n|add.w|r0|r1\n",
         "|mov.w|@(-2,fp)|r0\n|nop||\n|add.w|r0|r3\n|add.w|r0|r1\n"},
        {"the second register is used before: its later uses read the first", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|add.w|r0|r1\n|mov.w|r2|@z\n|mov.w|@(-2,fp)|r2\n|add.w|r2|r3\n|add.w|r2|r4\n",
         "|mov.w|@(-2,fp)|r0\n|add.w|r0|r1\n|mov.w|r2|@z\n|nop||\n|add.w|r0|r3\n|add.w|r0|r4\n"},
        {"the same register loaded again", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|mov.w|r0|@y\n|mov.w|@(-2,fp)|r0\n|add.w|r0|r3\n",
         "|mov.w|@(-2,fp)|r0\n|mov.w|r0|@y\n|nop||\n|add.w|r0|r3\n"},
        {"keep: the second register is used before while the first lives longer", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|add.w|r0|r1\n|mov.w|r2|@z\n|mov.w|@(-2,fp)|r2\n|add.w|r2|r3\n|add.w|r0|r4\n",
         nullptr},
        {"keep: the first register is cleared between", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|xor.w|r0|r0\n|mov.w|@(-2,fp)|r2\n|add.w|r2|r3\n", nullptr},
        {"keep: the second load is labelled", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|add.w|r0|r1\n$3|mov.w|@(-2,fp)|r2\n|add.w|r2|r3\n", nullptr},
        {"keep: a call between", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|bsr|f|\n|mov.w|@(-2,fp)|r0\n|add.w|r0|r1\n", nullptr},
        {"keep: a jump between: the first value may be read where it goes", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|add.w|r0|r1\n|bra|$5|\n|mov.w|@(-2,fp)|r2\n|add.w|r2|r3\n", nullptr},
        {"keep: a jump before the first value's use", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|mov.w|@(-2,fp)|r2\n|add.w|r2|r3\n|bra|$5|\n|add.w|r0|r1\n", nullptr},
        {"keep: a jsr between", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|jsr|@r3|\n|mov.w|@(-2,fp)|r0\n|add.w|r0|r1\n", nullptr},
        {"keep: a branch reads the flags of the second load", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|add.w|r0|r1\n|mov.w|@(-2,fp)|r2\n|beq|$1|\n", nullptr},
        {"keep: the first register is reloaded through itself", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|mov.w|@(-2,fp)|r2\n|mov.w|@r0|r0\n|add.w|r2|r3\n", nullptr},
        {"keep: the slot is stored between", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|mov.w|r1|@(-2,fp)\n|mov.w|@(-2,fp)|r2\n|add.w|r2|r3\n|add.w|r0|r4\n", nullptr},
        {"keep: pushes of a slot are no register loads", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|@-sp\n|add.w|r1|r2\n|mov.w|@(-2,fp)|@-sp\n|bsr|f|\n", nullptr},
        {"keep: a branch leads to a read of the first register", MergeSlotLoads, 2,
         "|mov.l|@(-4,fp)|r0\n|mov.b|@(-21,r0)|r1\n|mov.l|@(-4,fp)|r2\n|mov.l|@(-8,r2)|r3\n|bne|$3|\n"
         "|bsr|f|\n$3|mov.b|r1|@(-21,r0)\n|rts||\n",
         nullptr},
        {"a branch to lines that load the first register first does not keep it", MergeSlotLoads, 2,
         "|mov.l|@(-4,fp)|r0\n|mov.b|@(-21,r0)|r1\n|mov.l|@(-4,fp)|r2\n|mov.l|@(-8,r2)|r3\n|bne|$3|\n"
         "|bsr|f|\n$3|mov.l|@(-4,fp)|r0\n|mov.b|r1|@(-21,r0)\n|rts||\n",
         "|mov.l|@(-4,fp)|r2\n|mov.b|@(-21,r2)|r1\n|nop||\n|mov.l|@(-8,r2)|r3\n|bne|$3|\n"
         "|bsr|f|\n$3|mov.l|@(-4,fp)|r0\n|mov.b|r1|@(-21,r0)\n|rts||\n"},
        {"keep: a branch before the second load leads to a read of the second register", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r1\n|add.w|r1|r5\n|beq|$3|\n|mov.w|@(-2,fp)|r2\n|add.w|r2|r3\n|add.w|r2|r4\n"
         "|rts||\n$3|mov.w|r2|@x\n|rts||\n",
         nullptr},
        {"keep: the function result stays in r0 at the return", MergeSlotLoads, 2,
         "|mov.w|@(-2,fp)|r0\n|mov.w|r0|@x\n|mov.w|@(-2,fp)|r2\n|mov.w|r2|@y\n|rts||\n",
         "|mov.w|@(-2,fp)|r0\n|mov.w|r0|@x\n|nop||\n|mov.w|r0|@y\n|rts||\n"},
    };
    // These rows show when liveness decides the merge. r0 is kept when a bra, a branch target
    // reading r0 or the final rts may still need it. It is dropped when the branch target reloads
    // r0 before reading it.
    Check(Head, rows);
}

// ForwardStoredRegister folds a value that is loaded, stored into a slot and reloaded into another
// register. The first load writes the reload's register r3 directly, the store reads r3, and the
// reload becomes a nop.
TEST_F(FlushRegsTest, ForwardStoredRegister)
{
    const LineCase rows[] = {
        {"the first load goes into the reloaded register", ForwardStoredRegister, 4,
         "|mov.w|@x|r2\n|mov.w|r2|@(-4,fp)\n|mov.w|@(-4,fp)|r3\n|add.w|r3|r4\n",
         "|mov.w|@x|r3\n|mov.w|r3|@(-4,fp)\n|nop||\n|add.w|r3|r4\n"},
        {"only nops between the store and a reload before a branch", ForwardStoredRegister, 5,
         "|mov.w|@x|r2\n|mov.w|r2|@(-4,fp)\n|nop||\n|mov.w|@(-4,fp)|r3\n|beq|$1|\n",
         "|mov.w|@x|r3\n|mov.w|r3|@(-4,fp)\n|nop||\n|nop||\n|beq|$1|\n"},
        {"keep: another instruction sets the flags before the branch", ForwardStoredRegister, 5,
         "|mov.w|@x|r2\n|mov.w|r2|@(-4,fp)\n|mov.w|r1|@y\n|mov.w|@(-4,fp)|r3\n|beq|$1|\n", nullptr},
        {"keep: the branch comes after a nop", ForwardStoredRegister, 5,
         "|mov.w|@x|r2\n|mov.w|r2|@(-4,fp)\n|mov.w|r1|@y\n|mov.w|@(-4,fp)|r3\n|nop||\n|beq|$1|\n", nullptr},
        {"keep: the stored register is read after the reload", ForwardStoredRegister, 4,
         "|mov.w|@x|r2\n|mov.w|r2|@(-4,fp)\n|mov.w|@(-4,fp)|r3\n|add.w|r2|r3\n", nullptr},
        {"a wider first load", ForwardStoredRegister, 4,
         "|mov.l|@x|r2\n|mov.w|r2|@(-4,fp)\n|mov.w|@(-4,fp)|r3\n|add.w|r3|r4\n",
         "|mov.l|@x|r3\n|mov.w|r3|@(-4,fp)\n|nop||\n|add.w|r3|r4\n"},
        {"keep: a byte loaded into a cleared word", ForwardStoredRegister, 5,
         "|xor.w|r2|r2\n|mov.b|@x|r2\n|mov.w|r2|@(-4,fp)\n|mov.w|@(-4,fp)|r3\n|add.w|r3|r4\n", nullptr},
        {"keep: a reload onto the stack", ForwardStoredRegister, 4,
         "|mov.w|@x|r2\n|mov.w|r2|@(-4,fp)\n|mov.w|@(-4,fp)|@-sp\n", nullptr},
        {"keep: the stored register is used between", ForwardStoredRegister, 5,
         "|mov.w|@x|r2\n|mov.w|r2|@(-4,fp)\n|add.w|r2|r1\n|mov.w|@(-4,fp)|r3\n|add.w|r3|r4\n", nullptr},
        {"keep: a call between the load and the store", ForwardStoredRegister, 5,
         "|mov.w|@x|r2\n|trapa|#0|\n|mov.w|r2|@(-4,fp)\n|mov.w|@(-4,fp)|r3\n|add.w|r3|r4\n", nullptr},
        {"keep: a label on the reload", ForwardStoredRegister, 4,
         "|mov.w|@x|r2\n|mov.w|r2|@(-4,fp)\n$3|mov.w|@(-4,fp)|r3\n|add.w|r3|r4\n", nullptr},
        // the stored register stays live where a jump leads to lines that read it
        {"keep: the stored register is shifted by the loop a bra enters", ForwardStoredRegister, 4,
         "|mov.w|@x|r2\n|mov.w|r2|@(-4,fp)\n|mov.w|@(-4,fp)|r3\n|bra|$3|\n$2|shlr.w|#1|r2\n"
         "$3|bne|$2|\n|add.w|r2|r3\n|rts||\n",
         nullptr},
        {"keep: the stored register is read at a branch target", ForwardStoredRegister, 4,
         "|mov.w|@x|r2\n|mov.w|r2|@(-4,fp)\n|mov.w|@(-4,fp)|r3\n|cmp.w|#1|r3\n|beq|$5|\n|rts||\n"
         "$5|add.w|r2|r4\n|rts||\n",
         nullptr},
    };
    // The flag and jump rows show that the stored register must be unread after the reload. This
    // includes a beq reading the reload's flags past anything but nops, and lines reached through
    // a bra or a branch.
    Check(Head, rows);
}

// RemoveLaterClears drops an xor clear of a register that is still zero from an earlier clear. The
// first clear keeps the wider of the two widths, so xor.w followed by xor.l leaves one xor.l.
TEST_F(FlushRegsTest, RemoveLaterClears)
{
    // In the third row one first clear removes two later ones, since only stores read r0 between
    // them. A write to r0, a call or a label in the span keeps both clears.
    const LineCase rows[] = {
        {"a word clear widens to the later long clear", RemoveLaterClears, 2,
         "|xor.w|r0|r0\n|mov.w|r0|@x\n|xor.l|r0|r0\n", "|xor.l|r0|r0\n|mov.w|r0|@x\n|nop||\n"},
        {"a byte clear keeps the wider clear's width", RemoveLaterClears, 2,
         "|xor.b|r0|r0\n|mov.b|r0|@x\n|xor.w|r0|r0\n", "|xor.w|r0|r0\n|mov.b|r0|@x\n|nop||\n"},
        {"a narrower later clear goes", RemoveLaterClears, 2,
         "|xor.l|r0|r0\n|mov.w|r0|@x\n|xor.w|r0|r0\n|mov.w|r0|@y\n|xor.w|r0|r0\n",
         "|xor.l|r0|r0\n|mov.w|r0|@x\n|nop||\n|mov.w|r0|@y\n|nop||\n"},
        {"keep: the register is written between", RemoveLaterClears, 2,
         "|xor.w|r0|r0\n|add.w|r1|r0\n|xor.w|r0|r0\n", nullptr},
        {"keep: a call between", RemoveLaterClears, 2, "|xor.w|r0|r0\n|jsr|@r1|\n|xor.w|r0|r0\n", nullptr},
        {"keep: the later clear is labelled", RemoveLaterClears, 2,
         "|xor.w|r0|r0\n|mov.w|r0|@x\n$4|xor.w|r0|r0\n", nullptr},
        {"keep: a label between", RemoveLaterClears, 2,
         "|xor.w|r0|r0\n$4|mov.w|r0|@x\n|xor.w|r0|r0\n", nullptr},
    };
    Check(Head, rows);
}

// RemoveRepeatedLoad turns a second identical load into a nop when nothing between changes the
// source or the register. A following cmp lets it go. A branch reading the second load's flags,
// even past a nop, keeps it.
TEST_F(FlushRegsTest, RemoveRepeatedLoad)
{
    // The rows keep loads whose source moves or depends on the loaded register, such as @r1+, @sp+
    // and @r0 into r0, since the second load would read a different place.
    const LineCase rows[] = {
        {"the second load goes", RemoveRepeatedLoad, 2, "|mov.w|@x|r0\n|mov.w|r0|@y\n|mov.w|@x|r0\n|cmp.w|#1|r0\n",
         "|mov.w|@x|r0\n|mov.w|r0|@y\n|nop||\n|cmp.w|#1|r0\n"},
        {"keep: a branch reads the second load's flags", RemoveRepeatedLoad, 2,
         "|mov.w|@x|r0\n|mov.w|r0|@y\n|mov.w|@x|r0\n|bne|$1|\n", nullptr},
        {"keep: the branch comes after a nop", RemoveRepeatedLoad, 2,
         "|mov.w|@x|r0\n|mov.w|r0|@y\n|mov.w|@x|r0\n|nop||\n|bne|$1|\n", nullptr},
        {"keep: the variable is stored between", RemoveRepeatedLoad, 2,
         "|mov.w|@x|r0\n|mov.w|r1|@x\n|mov.w|@x|r0\n|add.w|r0|r2\n", nullptr},
        {"keep: the base register changes between", RemoveRepeatedLoad, 2,
         "|mov.w|@(2,r1)|r0\n|adds|#2|r1\n|mov.w|@(2,r1)|r0\n|add.w|r0|r2\n", nullptr},
        {"keep: a trap between", RemoveRepeatedLoad, 2, "|mov.w|@x|r0\n|trapa|#1|\n|mov.w|@x|r0\n|add.w|r0|r2\n",
         nullptr},
        {"keep: a load through the loaded register", RemoveRepeatedLoad, 2,
         "|mov.w|@r0|r0\n|mov.w|r0|@y\n|mov.w|@r0|r0\n|add.w|r0|r2\n", nullptr},
        {"keep: a post-incremented source reads the next word", RemoveRepeatedLoad, 2,
         "|mov.w|@r1+|r0\n|mov.w|r0|@y\n|mov.w|@r1+|r0\n|add.w|r0|r2\n", nullptr},
        {"keep: a pop", RemoveRepeatedLoad, 2, "|mov.w|@sp+|r0\n|mov.w|r0|@y\n|mov.w|@sp+|r0\n", nullptr},
        {"a store through a register does not reach the display cell", RemoveRepeatedLoad, 2,
         "|mov.l|@(-4,fp)|r0\n|mov.l|r2|@r1\n|mov.l|@(-4,fp)|r0\n|add.l|r0|r3\n",
         "|mov.l|@(-4,fp)|r0\n|mov.l|r2|@r1\n|nop||\n|add.l|r0|r3\n"},
        {"keep: it may reach a long variable below the display", RemoveRepeatedLoad, 2,
         "|mov.l|@(-8,fp)|r0\n|mov.l|r2|@r1\n|mov.l|@(-8,fp)|r0\n|add.l|r0|r3\n", nullptr},
    };
    // The last two rows differ only in the frame offset. A store through r1 leaves the load from
    // -4 removable but keeps the load from -8.
    Check(Head, rows);
}

TEST_F(FlushRegsTest, WalkStartsAtLineTwo)
{
    // These are plain before and after pairs, since each row runs the whole walk rather than one
    // rule at one line.
    const struct {
        const char* before;
        const char* after;
    } rows[] = {
        {"|mov.w|r0|r0\n|mov.w|r1|r1\n", "|mov.w|r0|r0\n|mov.w|r1|r1\n"},
        {"|mov.w|r0|r0\n|mov.w|r1|r1\n|mov.w|r2|r2\n", "|mov.w|r0|r0\n|mov.w|r1|r1\n|nop||\n"},
        // the move goes first, so the reload finds no load of its stored register
        {"main|nop||\n|nop||\n|mov.w|r1|r2\n|mov.w|r2|@(-4,fp)\n|mov.w|@(-4,fp)|r3\n|add.w|r3|r4\n",
         "main|nop||\n|nop||\n|nop||\n|mov.w|r1|@(-4,fp)\n|mov.w|@(-4,fp)|r3\n|add.w|r3|r4\n"},
    };
    for (const auto& row : rows) {
        Fill(row.before);
        ApplyRegisterRules();
        // The before text is streamed as the failure message, so a failing row can be told apart.
        EXPECT_EQ(Buffered(), row.after) << row.before;
    }
}

} // namespace
