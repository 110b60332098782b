// The flush-time load and store rules: each row fills the buffer, runs one
// rule and shows the lines it leaves ("nop" marks a line taken out).

#include <string>

#include "buffer_lines.h"
#include "labels.h"
#include "loadstore.h"

namespace {

using LoadStoreTest = BufferLinesFixture;

// Each row holds a name for failure messages and the buffer before and after the rule, both
// written without Head, which RUN_ROWS puts in front.
struct Row {
    const char* name;
    // The strings are std::string so that rows can be built by concatenating shared pieces such as
    // run and tail.
    std::string before;
    std::string after;
};

// Three unrelated lines in front, so that the rules' ranges reach the rows.
const std::string Head = "p.1|mov.b|#1|r0\n|bsr|\\slset|\n|nop||\n";

// Head is prefixed to both sides, so a row also fails if the rule changes any of the three leading
// lines.
#define RUN_ROWS(rule, rows)                                   \
    for (const Row& row : rows) {                              \
        Fill(Head + row.before);                               \
        rule();                                                \
        EXPECT_EQ(Buffered(), Head + row.after) << row.name;   \
    }

// RemoveRepeatedLoadRun removes a second copy of a run that starts with a frame-slot load and then
// adds r3 into r2, when r2 still holds the run's result. The pieces are the run, a read through r2
// and a store through r2.
TEST_F(LoadStoreTest, RemoveRepeatedLoadRun)
{
    const std::string run = "|mov.l|@(-4,fp)|r2\n|add.l|r3|r2\n";
    const std::string use = "|mov.w|@r2|r0\n";
    const std::string tail = "|mov.w|r0|@r2\n";
    // The keep rows cover what could make the second run differ: r2 or r3 written, the slot
    // stored, a push, a label, a call or branch between, or a branch after the run. In the r1 row,
    // the run writes r1, so a second copy adds again and both copies stay.
    const Row rows[] = {
        {"the repeated pair goes", run + use + run + tail,
         run + use + "|nop||\n|nop||\n" + tail},
        {"keep: a bra between the runs", run + use + "|bra|$3|\n" + run + tail,
         run + use + "|bra|$3|\n" + run + tail},
        {"keep: a bsr between the runs", run + use + "|bsr|\\wrint|\n" + run + tail,
         run + use + "|bsr|\\wrint|\n" + run + tail},
        {"keep: a jsr between the runs", run + use + "|jsr|@r4|\n" + run + tail,
         run + use + "|jsr|@r4|\n" + run + tail},
        {"keep: r2 written between", run + "|inc.l|#1|r2\n" + run + tail,
         run + "|inc.l|#1|r2\n" + run + tail},
        {"keep: r3, read by the run, written between", run + "|mov.l|@y|r3\n" + run + tail,
         run + "|mov.l|@y|r3\n" + run + tail},
        {"keep: the slot named between", run + "|mov.l|r5|@(-4,fp)\n" + run + tail,
         run + "|mov.l|r5|@(-4,fp)\n" + run + tail},
        {"keep: a push inside the later run", run + use + "|mov.l|@(-4,fp)|r2\n|mov.l|r2|@-sp\n|add.l|r3|r2\n" + tail,
         run + use + "|mov.l|@(-4,fp)|r2\n|mov.l|r2|@-sp\n|add.l|r3|r2\n" + tail},
        {"keep: a label between", run + "$4|nop||\n" + run + tail, run + "$4|nop||\n" + run + tail},
        {"keep: followed by a branch", run + use + run + "|beq|$4|\n", run + use + run + "|beq|$4|\n"},
        {"keep: followed by a branch after a nop", run + use + run + "|nop||\n|beq|$4|\n",
         run + use + run + "|nop||\n|beq|$4|\n"},
        {"keep: the run does not start with a frame load",
         "|mov.l|@x|r2\n|add.l|r3|r2\n" + use + "|mov.l|@x|r2\n|add.l|r3|r2\n" + tail,
         "|mov.l|@x|r2\n|add.l|r3|r2\n" + use + "|mov.l|@x|r2\n|add.l|r3|r2\n" + tail},
        {"keep: the earlier run changed r1, which the run adds to",
         "|mov.w|@(-14,fp)|r2\n|exts.l|r2|\n|add.l|r2|r1\n|mov.l|r1|@(-10,r0)\n"
         "|mov.w|@(-14,fp)|r2\n|exts.l|r2|\n|add.l|r2|r1\n|mov.l|r1|@(-10,r0)\n",
         "|mov.w|@(-14,fp)|r2\n|exts.l|r2|\n|add.l|r2|r1\n|mov.l|r1|@(-10,r0)\n"
         "|mov.w|@(-14,fp)|r2\n|exts.l|r2|\n|add.l|r2|r1\n|mov.l|r1|@(-10,r0)\n"},
        // Only the frame load repeats: the read through r2 may see the store.
        {"keep the read: memory read by the run stored between",
         "|mov.l|@(-4,fp)|r2\n|mov.w|@r2|r1\n|mov.w|r4|@z\n|mov.l|@(-4,fp)|r2\n|mov.w|@r2|r1\n" + tail,
         "|mov.l|@(-4,fp)|r2\n|mov.w|@r2|r1\n|mov.w|r4|@z\n|nop||\n|mov.w|@r2|r1\n" + tail},
    };
    RUN_ROWS(RemoveRepeatedLoadRun, rows);
}

// RemoveLoadBeforeCall drops a register load whose register goes unread up to a bsr. A read of r2,
// a label, a jsr, a conditional branch or a pop before the call keeps the load.
TEST_F(LoadStoreTest, RemoveLoadBeforeCall)
{
    const Row rows[] = {
        {"an unused load before a call goes", "|mov.w|@x|r2\n|mov.w|r1|@y\n|bsr|\\wrint|\n|nop||\n|nop||\n",
         "|nop||\n|mov.w|r1|@y\n|bsr|\\wrint|\n|nop||\n|nop||\n"},
        {"keep: r2 used first", "|mov.w|@x|r2\n|mov.w|r2|@y\n|bsr|\\wrint|\n|nop||\n|nop||\n",
         "|mov.w|@x|r2\n|mov.w|r2|@y\n|bsr|\\wrint|\n|nop||\n|nop||\n"},
        {"keep: a label before the call", "|mov.w|@x|r2\n$5|bsr|\\wrint|\n|nop||\n|nop||\n",
         "|mov.w|@x|r2\n$5|bsr|\\wrint|\n|nop||\n|nop||\n"},
        {"keep: a jump through a register", "|mov.w|@x|r2\n|jsr|@r3|\n|nop||\n|nop||\n",
         "|mov.w|@x|r2\n|jsr|@r3|\n|nop||\n|nop||\n"},
        {"keep: a branch before the call", "|mov.w|@x|r2\n|mov.w|r1|@y\n|bcs|$5|\n|bsr|\\wrint|\n|nop||\n",
         "|mov.w|@x|r2\n|mov.w|r1|@y\n|bcs|$5|\n|bsr|\\wrint|\n|nop||\n"},
        {"keep: a pop", "|mov.w|@sp+|r2\n|bsr|\\wrint|\n|nop||\n|nop||\n",
         "|mov.w|@sp+|r2\n|bsr|\\wrint|\n|nop||\n|nop||\n"},
        {"keep: followed by a branch", "|mov.w|@x|r2\n|bne|$5|\n|bsr|\\wrint|\n|nop||\n|nop||\n",
         "|mov.w|@x|r2\n|bne|$5|\n|bsr|\\wrint|\n|nop||\n|nop||\n"},
    };
    RUN_ROWS(RemoveLoadBeforeCall, rows);
}

// ReorderStoreReload handles a store followed by a reload of the same place into another register.
// Without a branch after it, the pair becomes a move from r1 to r2 and a store of r2.
TEST_F(LoadStoreTest, ReorderStoreReload)
{
    // With a beq after the reload, the reload goes instead, and r2's reads up to the target $5 are
    // renamed to r1. The pair is kept when r2 or r1 is written before $5, or when $5 is not found
    // after the branch.
    const Row rows[] = {
        {"not a branch: register move, then the store", "|mov.w|r1|@x\n|mov.w|@x|r2\n|add.w|r2|r3\n",
         "|mov.w|r1|r2\n|mov.w|r2|@x\n|add.w|r2|r3\n"},
        {"branch, r2 unused up to the target: the reload goes",
         "|mov.w|r1|@x\n|mov.w|@x|r2\n|beq|$5|\n|mov.w|r1|@y\n$5|rts||\n",
         "|mov.w|r1|@x\n|nop||\n|beq|$5|\n|mov.w|r1|@y\n$5|rts||\n"},
        {"branch, r2 used: renamed to r1",
         "|mov.w|r1|@x\n|mov.w|@x|r2\n|beq|$5|\n|mov.w|r2|@y\n$5|rts||\n",
         "|mov.w|r1|@x\n|nop||\n|beq|$5|\n|mov.w|r1|@y\n$5|rts||\n"},
        {"keep: r2 changed before the target",
         "|mov.w|r1|@x\n|mov.w|@x|r2\n|beq|$5|\n|inc.w|#1|r2\n|mov.w|r2|@y\n$5|rts||\n",
         "|mov.w|r1|@x\n|mov.w|@x|r2\n|beq|$5|\n|inc.w|#1|r2\n|mov.w|r2|@y\n$5|rts||\n"},
        {"keep: r1 loaded again before the target",
         "|mov.w|r1|@x\n|mov.w|@x|r2\n|beq|$5|\n|mov.w|@z|r1\n|mov.w|r2|@y\n$5|rts||\n",
         "|mov.w|r1|@x\n|mov.w|@x|r2\n|beq|$5|\n|mov.w|@z|r1\n|mov.w|r2|@y\n$5|rts||\n"},
        {"keep: target not after the branch", "|mov.w|r1|@x\n|mov.w|@x|r2\n|beq|$9|\n|mov.w|r2|@y\n",
         "|mov.w|r1|@x\n|mov.w|@x|r2\n|beq|$9|\n|mov.w|r2|@y\n"},
        {"keep: a port is read anew", "|mov.b|r1|@P4DR\n|mov.b|@P4DR|r2\n|add.b|r2|r3\n",
         "|mov.b|r1|@P4DR\n|mov.b|@P4DR|r2\n|add.b|r2|r3\n"},
        {"keep: the place is addressed through r2", "|mov.w|r1|@r2\n|mov.w|@r2|r2\n|add.w|r2|r3\n",
         "|mov.w|r1|@r2\n|mov.w|@r2|r2\n|add.w|r2|r3\n"},
        {"keep: a labelled reload", "|mov.w|r1|@x\n$6|mov.w|@x|r2\n|add.w|r2|r3\n",
         "|mov.w|r1|@x\n$6|mov.w|@x|r2\n|add.w|r2|r3\n"},
        {"keep: widths differ", "|mov.w|r1|@x\n|mov.b|@x|r2\n|add.b|r2|r3\n",
         "|mov.w|r1|@x\n|mov.b|@x|r2\n|add.b|r2|r3\n"},
    };
    // The last four rows keep the pair: a port is read again, a reorder through @r2 would change
    // the address once r2 is written, a label may bring other values in, and a narrower reload is
    // no copy of the stored word.
    RUN_ROWS(ReorderStoreReload, rows);
}

// RetargetStoreBranch acts when the line just before a branch target repeats the store made before
// the branch. The earlier store becomes a nop, the repeated store gets a fresh label, and the
// branch goes there, so both paths still store r1 to @x.
TEST_F(LoadStoreTest, RetargetStoreBranch)
{
    // The span between branch and target must hold no read of @x, call, branch or label, and the
    // repeated store must match exactly. The store into @(4,fp) is kept as well.
    const Row rows[] = {
        {"the store before the target takes the branch",
         "|mov.w|@a|r1\n|mov.w|r1|@x\n|bne|$5|\n|mov.w|@b|r2\n|mov.w|r1|@x\n$5|rts||\n",
         "|mov.w|@a|r1\n|nop||\n|bne|$0|\n|mov.w|@b|r2\n$0|mov.w|r1|@x\n|rts||\n"},
        {"keep: the stored place read on the way",
         "|mov.w|@a|r1\n|mov.w|r1|@x\n|bne|$5|\n|mov.w|@x|r2\n|mov.w|r1|@x\n$5|rts||\n",
         "|mov.w|@a|r1\n|mov.w|r1|@x\n|bne|$5|\n|mov.w|@x|r2\n|mov.w|r1|@x\n$5|rts||\n"},
        {"keep: a call on the way",
         "|mov.w|@a|r1\n|mov.w|r1|@x\n|bne|$5|\n|bsr|\\wrint|\n|mov.w|r1|@x\n$5|rts||\n",
         "|mov.w|@a|r1\n|mov.w|r1|@x\n|bne|$5|\n|bsr|\\wrint|\n|mov.w|r1|@x\n$5|rts||\n"},
        {"keep: a branch on the way",
         "|mov.w|@a|r1\n|mov.w|r1|@x\n|bne|$5|\n|bra|$7|\n|mov.w|r1|@x\n$5|rts||\n",
         "|mov.w|@a|r1\n|mov.w|r1|@x\n|bne|$5|\n|bra|$7|\n|mov.w|r1|@x\n$5|rts||\n"},
        {"keep: a label on the way",
         "|mov.w|@a|r1\n|mov.w|r1|@x\n|bne|$5|\n$7|mov.w|@b|r2\n|mov.w|r1|@x\n$5|rts||\n",
         "|mov.w|@a|r1\n|mov.w|r1|@x\n|bne|$5|\n$7|mov.w|@b|r2\n|mov.w|r1|@x\n$5|rts||\n"},
        {"keep: the result slot", "|mov.w|@a|r1\n|mov.w|r1|@(4,fp)\n|bne|$5|\n|mov.w|r1|@(4,fp)\n$5|rts||\n",
         "|mov.w|@a|r1\n|mov.w|r1|@(4,fp)\n|bne|$5|\n|mov.w|r1|@(4,fp)\n$5|rts||\n"},
        {"keep: a different store before the target",
         "|mov.w|@a|r1\n|mov.w|r1|@x\n|bne|$5|\n|mov.w|r1|@y\n$5|rts||\n",
         "|mov.w|@a|r1\n|mov.w|r1|@x\n|bne|$5|\n|mov.w|r1|@y\n$5|rts||\n"},
    };
    // Label counts and the counter are set after each Fill, so each row starts with one use of $5
    // and $7. With the counter at 0, the fresh label is $0, as the first row's result shows.
    for (const Row& row : rows) {
        Fill(Head + row.before);
        SetLabelCount("$5", 1);
        SetLabelCount("$7", 1);
        Work.LabelCounter = 0;
        RetargetStoreBranch();
        EXPECT_EQ(Buffered(), Head + row.after) << row.name;
    }

    // The old label keeps a use elsewhere: it stays, and the counts move.
    Fill(Head + "|mov.w|@a|r1\n|mov.w|r1|@x\n|bne|$5|\n|mov.w|r1|@x\n$5|rts||\n|bra|$5|\n");
    // Here $5 has two uses, the bne and the later bra. Retargeting the bne leaves $5 with one use,
    // so its label stays on the rts.
    SetLabelCount("$5", 2);
    // With the counter at 8, the new label is named $8.
    Work.LabelCounter = 8;
    RetargetStoreBranch();
    EXPECT_EQ(Buffered(), Head + "|mov.w|@a|r1\n|nop||\n|bne|$8|\n$8|mov.w|r1|@x\n$5|rts||\n|bra|$5|\n");
    // The counts confirm the move: $5 drops from 2 to 1, and $8 starts at 1 for the retargeted
    // bne.
    EXPECT_EQ(LabelRefCount("$5"), 1);
    EXPECT_EQ(LabelRefCount("$8"), 1);
}

// ReuseLoadedRegister turns a second load of the same place into a move from the first load's
// register. The keep rows are cases where the second read may yield another value or change
// nothing useful: post-increment, self-addressing, a label, a port, the same destination, or a
// different width.
TEST_F(LoadStoreTest, ReuseLoadedRegister)
{
    const Row rows[] = {
        {"the second load becomes a move", "|mov.w|@x|r1\n|mov.w|@x|r2\n", "|mov.w|@x|r1\n|mov.w|r1|r2\n"},
        {"keep: a post-increment source", "|mov.w|@r1+|r3\n|mov.w|@r1+|r2\n", "|mov.w|@r1+|r3\n|mov.w|@r1+|r2\n"},
        {"keep: the register is in its own source", "|mov.w|@r1|r1\n|mov.w|@r1|r2\n",
         "|mov.w|@r1|r1\n|mov.w|@r1|r2\n"},
        {"keep: a labelled second load", "|mov.w|@x|r1\n$3|mov.w|@x|r2\n", "|mov.w|@x|r1\n$3|mov.w|@x|r2\n"},
        {"keep: a port read twice", "|mov.b|@P1DR|r1\n|mov.b|@P1DR|r2\n", "|mov.b|@P1DR|r1\n|mov.b|@P1DR|r2\n"},
        {"keep: same destination", "|mov.w|@x|r1\n|mov.w|@x|r1\n", "|mov.w|@x|r1\n|mov.w|@x|r1\n"},
        {"keep: widths differ", "|mov.w|@x|r1\n|mov.b|@x|r2\n", "|mov.w|@x|r1\n|mov.b|@x|r2\n"},
    };
    RUN_ROWS(ReuseLoadedRegister, rows);
}

// RemoveDeadEpilogueStore removes a line right before the frame release, mov.l fp to sp, when it
// loads r0 or stores into a local at @(-4,fp). A parameter at @(8,fp) and a global outlive the
// frame and stay.
TEST_F(LoadStoreTest, RemoveDeadEpilogueStore)
{
    // The exit lines restore sp from fp, pop fp and return.
    const std::string exitLines = "|mov.l|fp|sp\n|mov.l|@sp+|fp\n|rts||\n";
    // In the last row, eight nops after the rts put the release too far from the buffer's end, so
    // the load stays. The rows do not pin the exact distance.
    const Row rows[] = {
        {"a load into r0 goes", "|mov.w|@x|r0\n" + exitLines, "|nop||\n" + exitLines},
        {"a store into a local goes", "|mov.w|r1|@(-4,fp)\n" + exitLines, "|nop||\n" + exitLines},
        {"keep: a store into a parameter", "|mov.w|r1|@(8,fp)\n" + exitLines, "|mov.w|r1|@(8,fp)\n" + exitLines},
        {"keep: a store into a global", "|mov.w|r1|@x\n" + exitLines, "|mov.w|r1|@x\n" + exitLines},
        {"keep: the release too far from the end",
         "|mov.w|@x|r0\n" + exitLines +
             "|nop||\n|nop||\n|nop||\n|nop||\n|nop||\n|nop||\n|nop||\n|nop||\n",
         "|mov.w|@x|r0\n" + exitLines + "|nop||\n|nop||\n|nop||\n|nop||\n|nop||\n|nop||\n|nop||\n|nop||\n"},
    };
    RUN_ROWS(RemoveDeadEpilogueStore, rows);

    // The release at line 0 has no line before it.
    Fill("|mov.l|fp|sp\n|rts||\n");
    // No Head is used here, so the rule must cope with the release being its first line and change
    // nothing.
    RemoveDeadEpilogueStore();
    EXPECT_EQ(Buffered(), "|mov.l|fp|sp\n|rts||\n");
}

// MergeRepeatedExtendLong removes a second extu.l of r0 after an inc.w and widens the increment to
// inc.l.
TEST_F(LoadStoreTest, MergeRepeatedExtendLong)
{
    const Row rows[] = {
        {"second extension goes, the increment widens", "|nop||\n|extu.l|r0|\n|inc.w|#1|r0\n|extu.l|r0|\n",
         "|nop||\n|extu.l|r0|\n|inc.l|#1|r0\n|nop||\n"},
        {"keep: first extension below line 4", "|extu.l|r0|\n|inc.w|#1|r0\n|extu.l|r0|\n",
         "|extu.l|r0|\n|inc.w|#1|r0\n|extu.l|r0|\n"},
        {"keep: r0 written between", "|nop||\n|extu.l|r0|\n|mov.w|@x|r0\n|extu.l|r0|\n",
         "|nop||\n|extu.l|r0|\n|mov.w|@x|r0\n|extu.l|r0|\n"},
        {"keep: r0 shifted between", "|nop||\n|extu.l|r0|\n|shll.l|r0|\n|extu.l|r0|\n",
         "|nop||\n|extu.l|r0|\n|shll.l|r0|\n|extu.l|r0|\n"},
        {"keep: a label between", "|nop||\n|extu.l|r0|\n$2|inc.w|#1|r0\n|extu.l|r0|\n",
         "|nop||\n|extu.l|r0|\n$2|inc.w|#1|r0\n|extu.l|r0|\n"},
        {"keep: a call between", "|nop||\n|extu.l|r0|\n|bsr|\\wrint|\n|extu.l|r0|\n",
         "|nop||\n|extu.l|r0|\n|bsr|\\wrint|\n|extu.l|r0|\n"},
    };
    RUN_ROWS(MergeRepeatedExtendLong, rows);
}

// MakeBitClear replaces shar by 1 followed by shal by 1 on one register with bclr #0 and a nop.
// For example, 5 shifts right to 2 and back to 4, which is 5 with bit 0 cleared.
TEST_F(LoadStoreTest, MakeBitClear)
{
    // Byte pairs, different registers, a branch reading the flags past a nop, and a labelled left
    // shift keep both shifts.
    const Row rows[] = {
        {"word pair", "|shar.w|#1|r0\n|shal.w|#1|r0\n|mov.w|r0|@x\n", "|bclr|#0|r0\n|nop||\n|mov.w|r0|@x\n"},
        {"long pair", "|shar.l|#1|r2\n|shal.l|#1|r2\n", "|bclr|#0|r2\n|nop||\n"},
        {"keep: byte pair", "|shar.b|#1|r0\n|shal.b|#1|r0\n", "|shar.b|#1|r0\n|shal.b|#1|r0\n"},
        {"keep: registers differ", "|shar.w|#1|r0\n|shal.w|#1|r1\n", "|shar.w|#1|r0\n|shal.w|#1|r1\n"},
        {"keep: a branch reads the flags", "|shar.w|#1|r0\n|shal.w|#1|r0\n|nop||\n|beq|$3|\n",
         "|shar.w|#1|r0\n|shal.w|#1|r0\n|nop||\n|beq|$3|\n"},
        {"keep: a labelled left shift", "|shar.w|#1|r0\n$3|shal.w|#1|r0\n", "|shar.w|#1|r0\n$3|shal.w|#1|r0\n"},
    };
    RUN_ROWS(MakeBitClear, rows);
}

} // namespace
