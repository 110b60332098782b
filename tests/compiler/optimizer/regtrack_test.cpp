// Register tracking: loads and writes of a line, the registers a range of
// lines uses, renaming inside a line, and the removal of a move between
// work registers.

#include <string>

#include "buffer_lines.h"
#include "regtrack.h"

namespace {

using RegTrackTest = BufferLinesFixture;

TEST_F(RegTrackTest, LoadsOfARegister)
{
    // A line loads the register when it is the destination of mov or lea, or when xor clears it
    // with itself. lea.l, an add, a store of the register and a longer text that begins with the
    // register's name all give false.
    const struct {
        const char* line;
        const char* reg;
        bool loads;
    } rows[] = {
        {"|mov.w|@x|r1", "r1", true},
        {"|lea|@(2,fp)|r1", "r1", true},
        {"|lea.l|@(2,fp)|r1", "r1", false},
        {"|xor.w|r1|r1", "r1", true},
        {"|xor.w|r2|r1", "r1", false},
        {"|add.w|#1|r1", "r1", false},
        {"|mov.w|r1|@x", "r1", false},
        {"|mov.w|@x|r1", "r1xxxxxxxx", false},
    };
    for (const auto& row : rows) {
        Fill(row.line);
        EXPECT_EQ(LoadsRegister(0, row.reg), row.loads) << row.line;
    }
}

TEST_F(RegTrackTest, FindRegisterLoadLooksDownToLineOne)
{
    Fill("|mov.w|#1|r1\n"
         "|mov.w|#2|r2\n"
         "|add.w|r2|r1\n"
         "|xor.w|r1|r1\n"
         "|mov.w|r1|@x\n");
    EXPECT_EQ(FindRegisterLoad("r1", 4), 3);
    EXPECT_EQ(FindRegisterLoad("r1", 3), 3);
    EXPECT_EQ(FindRegisterLoad("r2", 4), 1);
    EXPECT_EQ(FindRegisterLoad("r1", 2), -1);   // line 0 is never examined
    EXPECT_EQ(FindRegisterLoad("r1", 0), -1);
    EXPECT_EQ(FindRegisterLoad("r1", 40), 3);   // starts at the last line
    EXPECT_EQ(FindRegisterLoad("r3", 4), -1);
}

TEST_F(RegTrackTest, MasksAndBaseRegisterNames)
{
    // Register rN sets bit N of the mask, so r2 gives 4 and r5 gives 32. fp and sp have no bit.
    // The name is empty for an immediate or a plain symbol, and "rsp" shows that sp is found
    // inside a longer text.
    const struct {
        const char* operand;
        unsigned mask;
        const char* name;
    } rows[] = {
        {"r0", 1, "r0"},
        {"@r2", 4, "r2"},
        {"@(4,r2)", 4, "r2"},
        {"@-r3", 8, "r3"},
        {"@r5+", 32, "r5"},
        {"@(-4,fp)", 0, "fp"},
        {"@-sp", 0, "sp"},
        {"#3", 0, ""},
        {"@x", 0, ""},
        // the mask takes the first register in the order fp, r0 .. r5; the
        // name the last in the order r0 .. r5, fp, sp
        {"r4,r1", 2, "r4"},
        {"r3,fp", 0, "fp"},
        {"r5,sp", 32, "sp"},
        {"rsp", 0, "sp"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(RegisterMask(row.operand), row.mask) << row.operand;
        EXPECT_EQ(BaseRegisterName(row.operand), row.name) << row.operand;
    }
}

TEST_F(RegTrackTest, RegistersUsedByARange)
{
    Fill("|mov.w|@(2,r1)|r0\n"
         "|mov.w|r0|@(-2,fp)\n"
         "|add.l|r3|r5\n"
         "|bsr|f|\n");
    EXPECT_EQ(RegistersUsed(0, 3), 0x2Bu);
    EXPECT_EQ(RegistersUsed(1, 1), 0x01u);
    EXPECT_EQ(RegistersUsed(2, 2), 0x28u);
    EXPECT_EQ(RegistersUsed(2, 1), 0u);
    EXPECT_EQ(RegistersUsed(2, 90), 0x28u);   // stops at the last line
}

TEST_F(RegTrackTest, RenamingTouchesOnlyAddressingOperands)
{
    // r1 becomes r0 where it stands as a plain register or as the base of @r1 or @(d,r1). A
    // post-increment, a pre-decrement, an immediate, a symbol and an fp-relative operand are left
    // as they are.
    const struct {
        const char* before;
        const char* after;
    } rows[] = {
        {"|mov.w|r1|r2", "|mov.w|r0|r2"},
        {"|mov.w|@(2,r1)|r1", "|mov.w|@(2,r0)|r0"},
        {"|mov.w|@r1|r3", "|mov.w|@r0|r3"},
        {"|mov.w|@r1+|r2", "|mov.w|@r1+|r2"},
        {"|mov.w|r2|@-r1", "|mov.w|r2|@-r1"},
        {"|mov.w|#r1|@\\r1", "|mov.w|#r1|@\\r1"},
        {"|mov.w|@(-4,fp)|r4", "|mov.w|@(-4,fp)|r4"},
    };
    for (const auto& row : rows) {
        Fill(row.before);
        RenameRegisterInLine(0, "r1", "r0");
        EXPECT_EQ(Buffered(), std::string(row.after) + "\n") << row.before;
    }
}

TEST_F(RegTrackTest, RegisterWrittenByALine)
{
    // The written register is the destination of a load or of arithmetic, the single operand of
    // neg or extu, or the base of a pre-decrement store. Changes to sp, stores to plain memory,
    // compares, bit tests and calls give an empty name.
    const struct {
        const char* line;
        const char* written;
    } rows[] = {
        {"|mov.w|@x|r3", "r3"},
        {"|mov.w|r1|@-r2", "r2"},
        {"|mov.l|r0|@-sp", ""},
        {"|mov.w|r1|@x", ""},
        {"|add.w|#1|r2", "r2"},
        {"|adds|#4|sp", ""},
        {"|mulxu.w|r1|r2", "r2"},
        {"|lea|@(2,fp)|r1", "r1"},
        {"|bclr|#3|r0", "r0"},
        {"|shlr.l|#1|r4", "r4"},
        {"|neg.w|r4|", "r4"},
        {"|extu.l|r1|", "r1"},
        {"|cmp.w|r0|r1", ""},
        {"|btst|#3|r0", ""},
        {"|bsr|f|", ""},
    };
    for (const auto& row : rows) {
        Fill(row.line);
        EXPECT_EQ(RegisterWrittenBy(0), row.written) << row.line;
    }
}

TEST_F(RegTrackTest, APostIncrementMoveIntoMemoryIsAnInternalError)
{
    Fill("|mov.w|@r1+|@x\n");
    // Only a post-increment source moved into a memory destination raises ecPostIncrementMove.
    // With a pre-decrement destination the written register is that destination's base, r2.
    EXPECT_EQ(ErrorOf([] { RegisterWrittenBy(0); }), ecPostIncrementMove);
    Fill("|mov.w|@r1+|@-r2\n");
    EXPECT_EQ(RegisterWrittenBy(0), "r2");
}

TEST_F(RegTrackTest, RemoveRegisterMove)
{
    const struct {
        const char* name;
        const char* before;
        const char* after;   // nullptr: unchanged
    } rows[] = {
        {"a move onto itself", "|mov.w|r0|r0\n|mov.w|r0|@x\n", "|nop||\n|mov.w|r0|@x\n"},
        {"keep: a branch after it", "|mov.w|r0|r0\n|beq|$1|\n", nullptr},
        {"keep: the result of the routine", "|mov.w|r1|r0\n|rts||\n", nullptr},
        {"keep: not between work registers", "|mov.w|@x|r1\n|mov.w|r1|@y\n", nullptr},
        {"keep: a store", "|mov.w|r0|@x\n|mov.w|r1|@y\n", nullptr},
        {"keep: D written", "|mov.l|r0|r1\n|add.l|#4|r1\n|mov.w|@r1|r2\n|bra|$1|\n", nullptr},
        {"keep: D written by a pre-decrement", "|mov.l|r0|r1\n|mov.w|r2|@-r1\n|bsr|f|\n", nullptr},
        {"renamed up to a call", "|mov.l|r0|r1\n|mov.w|@(2,r1)|r3\n|mov.w|r3|@x\n|bsr|f|\n",
         "|nop||\n|mov.w|@(2,r0)|r3\n|mov.w|r3|@x\n|bsr|f|\n"},
        {"the reload of D keeps its destination",
         "|mov.l|r0|r1\n|mov.w|@r1|r1\n|mov.w|r1|@x\n",
         "|nop||\n|mov.w|@r0|r1\n|mov.w|r1|@x\n"},
        {"an empty window before a call", "|mov.w|r0|r1\n|bsr|f|\n", "|nop||\n|bsr|f|\n"},
        {"an empty window before a jsr", "|mov.w|r0|r1\n|jsr|@f|\n", "|nop||\n|jsr|@f|\n"},
        // control joins at a label: D stays while the lines from it read D
        {"keep: D read at the label", "|mov.w|r0|r1\n$2|mov.w|r1|@x\n", nullptr},
        {"keep: D read after the label", "|mov.l|r4|r0\n$7|mov.l|@(-8,r0)|r1\n|add.l|r5|r1\n", nullptr},
        {"keep: D read through by its reload", "|mov.l|r0|r1\n$2|mov.l|@(2,r1)|r1\n|mov.w|r1|@x\n", nullptr},
        // the lines not yet buffered take no register value from before them
        {"a branch out of the buffer before D is loaded",
         "|mov.w|r0|r1\n$2|cmp.w|#1|r2\n|beq|$1|\n|mov.w|#1|r1\n",
         "|nop||\n$2|cmp.w|#1|r2\n|beq|$1|\n|mov.w|#1|r1\n"},
        {"keep: a branch to lines that read D",
         "|mov.w|r0|r1\n$2|cmp.w|#1|r2\n|beq|$3|\n|mov.w|#1|r1\n|rts||\n$3|mov.w|r1|@x\n|rts||\n", nullptr},
        {"keep: a jump back over lines that read D",
         "|mov.w|r0|r1\n$2|mov.w|r2|@y\n|bra|$3|\n$4|mov.w|r1|@x\n$3|cmp.w|#1|r2\n|bne|$4|\n|rts||\n", nullptr},
        {"a loop that never reads D, left to the exit",
         "|mov.w|r0|r1\n$2|inc.w|#1|r2\n|cmp.w|#9|r2\n|beq|$3|\n|bra|$2|\n$3|jmp|@r3|\n",
         "|nop||\n$2|inc.w|#1|r2\n|cmp.w|#9|r2\n|beq|$3|\n|bra|$2|\n$3|jmp|@r3|\n"},
        {"a call before D is read", "|mov.w|r0|r1\n$2|bsr|f|\n|mov.w|r1|@x\n",
         "|nop||\n$2|bsr|f|\n|mov.w|r1|@x\n"},
        {"the buffer ends before D is read", "|mov.w|r0|r1\n$2|mov.w|r2|@x\n", "|nop||\n$2|mov.w|r2|@x\n"},
        {"D reloaded after the label", "|mov.w|r0|r1\n$2|mov.w|r2|@x\n|mov.w|#1|r1\n",
         "|nop||\n$2|mov.w|r2|@x\n|mov.w|#1|r1\n"},
        {"D cleared at the label", "|mov.w|r0|r1\n$2|xor.w|r1|r1\n|mov.w|r1|@x\n",
         "|nop||\n$2|xor.w|r1|r1\n|mov.w|r1|@x\n"},
        {"renamed up to the label, D reloaded after it",
         "|mov.w|r0|r1\n|mov.w|r1|@x\n$2|mov.w|@y|r1\n|mov.w|r1|@z\n",
         "|nop||\n|mov.w|r0|@x\n$2|mov.w|@y|r1\n|mov.w|r1|@z\n"},
        {"keep: renamed up to the label, D read after it",
         "|mov.w|r0|r1\n|mov.w|r1|@x\n$2|mov.w|r1|@z\n", nullptr},
        {"keep: a bra after it", "|mov.w|r0|r1\n|bra|$1|\n", nullptr},
        // a "bra" into a loop entered at its test: D stays while the loop reads it
        {"keep: D shifted by the loop the bra enters",
         "|mov.l|r1|r2\n|mov.l|@x|r3\n|bra|$3|\n$2|shlr.l|#1|r2\n|dec.l|#1|r3\n$3|bne|$2|\n"
         "|add.l|r2|r1\n|rts||\n",
         nullptr},
        {"a bra to lines that reload D",
         "|mov.l|r1|r2\n|mov.w|r2|@y\n|bra|$3|\n$2|mov.w|r3|@x\n$3|mov.w|#1|r2\n|rts||\n",
         "|nop||\n|mov.w|r1|@y\n|bra|$3|\n$2|mov.w|r3|@x\n$3|mov.w|#1|r2\n|rts||\n"},
        {"to the end of the buffer", "|mov.w|r0|r1\n|mov.w|r1|@x\n", "|nop||\n|mov.w|r0|@x\n"},
        {"keep: D read after S is reloaded",
         "|mov.w|r0|r1\n|mov.w|#5|r0\n|mov.w|r1|@x\n|mov.w|#1|r1\n", nullptr},
        {"S reloaded, then D reloaded unread",
         "|mov.w|r0|r1\n|mov.w|r1|@x\n|mov.w|#5|r0\n|mov.w|#1|r1\n|mov.w|r1|@y\n",
         "|nop||\n|mov.w|r0|@x\n|mov.w|#5|r0\n|mov.w|#1|r1\n|mov.w|r1|@y\n"},
        {"D reloaded first: renamed up to the reload",
         "|mov.w|r0|r1\n|mov.w|r1|@x\n|mov.w|@y|r1\n|mov.w|r1|@z\n|mov.w|r0|@w\n",
         "|nop||\n|mov.w|r0|@x\n|mov.w|@y|r1\n|mov.w|r1|@z\n|mov.w|r0|@w\n"},
        // S changed by arithmetic ends its value like a reload does
        {"keep: S incremented before D is read",
         "|mov.w|r0|r1\n|add.w|#1|r0\n|mov.w|r1|@x\n|bsr|f|\n", nullptr},
        {"S incremented after D's last use",
         "|mov.w|r0|r1\n|mov.w|r1|@x\n|add.w|#1|r0\n|mov.w|r0|@y\n|bsr|f|\n",
         "|nop||\n|mov.w|r0|@x\n|add.w|#1|r0\n|mov.w|r0|@y\n|bsr|f|\n"},
        {"keep: the reload of D reads D after S changed",
         "|mov.w|r0|r1\n|mov.w|#5|r0\n|mov.w|@r1|r1\n|mov.w|r1|@x\n", nullptr},
        {"keep: D post-incremented", "|mov.l|r0|r1\n|mov.w|@r1+|r2\n|mov.w|@r1|r3\n|bsr|f|\n", nullptr},
        {"keep: S post-incremented", "|mov.l|r0|r1\n|mov.w|@r0+|r2\n|mov.w|@r1|r3\n|bsr|f|\n", nullptr},
        {"S post-incremented by the reload of D",
         "|mov.l|r0|r1\n|mov.w|r1|@x\n|mov.l|@r0+|r1\n|mov.w|r1|@y\n",
         "|nop||\n|mov.w|r0|@x\n|mov.l|@r0+|r1\n|mov.w|r1|@y\n"},
        // a clear of D stays a clear of D; S keeps its value after it
        {"D cleared", "|mov.w|r0|r1\n|mov.w|r1|@x\n|xor.w|r1|r1\n|mov.w|r1|@y\n|mov.w|r0|@z\n",
         "|nop||\n|mov.w|r0|@x\n|xor.w|r1|r1\n|mov.w|r1|@y\n|mov.w|r0|@z\n"},
    };
    for (const auto& row : rows) {
        Fill(row.before);
        RemoveRegisterMove(0);
        // A nullptr row checks that the whole buffer, including every line after the move, comes
        // back unchanged.
        EXPECT_EQ(Buffered(), row.after != nullptr ? row.after : row.before) << row.name;
    }
}

TEST_F(RegTrackTest, RemoveRegisterMoveOutsideTheBuffer)
{
    const std::string lines = "|mov.w|r0|r0\n|mov.w|r0|@x\n";
    Fill(lines);
    RemoveRegisterMove(2);
    RemoveRegisterMove(-1);
    EXPECT_EQ(Buffered(), lines);
    RemoveRegisterMove(1);
    EXPECT_EQ(Buffered(), lines);
}

} // namespace
