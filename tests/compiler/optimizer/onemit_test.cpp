// The rules that run on every new instruction before it is buffered: each
// table row gives the lines already buffered (last line last), the label
// pending for the new instruction, the new instruction, and the lines
// buffered afterwards.  Lines read label|opcode|operand 1|operand 2.

#include <cstdlib>
#include <sstream>
#include <string>

#include "../frame/emit_fixture.h"
#include "buffer_lines.h"
#include "emitter.h"
#include "labelcounts.h"
#include "labels.h"
#include "switches.h"

namespace {

struct Row {
    std::string before;
    std::string pending;
    std::string opcode;
    std::string operand1;
    std::string operand2;
    std::string after;
};

class OnEmitTest : public BufferLinesFixture {
protected:
    void SetUp() override
    {
        EmitFixture::SetUp();
        Restart();
    }

    // An empty buffer, fresh label counts, nothing pending.
    static void Restart()
    {
        WriteAllLines();
        ResetLabels();
        Work.ZeroTest = TZeroTest{};
        Work.EmittedLines = 0;
    }

    // The lines already buffered, stored as they are: no window rule has
    // run on them yet.  The labels they branch to are counted as emitted
    // lines count them.
    static void Given(const std::string& lines)
    {
        Fill(lines);
        for (int i = 0; i < Work.LineCount; ++i)
            if (IsCountedLabel(Line(i).Operand1))
                AddLabelRef(Line(i).Operand1);
    }

    template <std::size_t N>
    void Check(const Row (&rows)[N])
    {
        for (const Row& row : rows) {
            Restart();
            Given(row.before);
            Work.PendingLabel = row.pending;
            EmitInstruction(row.opcode, row.operand1, row.operand2);
            EXPECT_EQ(Buffered(), row.after)
                << "after:\n" << row.before << "emitting " << row.opcode << " " << row.operand1 << ","
                << row.operand2 << (row.pending.empty() ? "" : " labelled ") << row.pending;
        }
    }
};

TEST_F(OnEmitTest, ClearsStepsAndBitSetsAreRewritten)
{
    const Row rows[] = {
        {"", "", "mov.b", "#0", "r1", "|xor.w|r1|r1\n"},
        {"", "", "mov.w", "#0", "r2", "|xor.w|r2|r2\n"},
        {"", "", "mov.l", "#0", "r3", "|xor.l|r3|r3\n"},
        {"", "", "mov.w", "#1", "r2", "|mov.w|#1|r2\n"},
        {"", "", "add.b", "#1", "r0", "|inc.b|#1|r0\n"},
        {"", "", "sub.b", "#1", "r0", "|dec.b|#1|r0\n"},
        {"", "", "add.b", "#2", "r0", "|add.b|#2|r0\n"},
        {"", "", "add.w", "#2", "r3", "|inc.w|#2|r3\n"},
        {"", "", "add.l", "#1", "r3", "|inc.l|#1|r3\n"},
        {"", "", "sub.w", "#1", "r3", "|dec.w|#1|r3\n"},
        {"", "", "sub.l", "#2", "sp", "|dec.l|#2|sp\n"},
        {"", "", "add.w", "#3", "r3", "|add.w|#3|r3\n"},
        {"", "", "or.b", "#8", "r0", "|bset|#3|r0\n"},
        {"", "", "or.b", "#128", "r0", "|bset|#7|r0\n"},
        {"", "", "or.w", "#1", "r0", "|bset|#0|r0\n"},
        {"", "", "or.w", "#256", "r0", "|or.w|#256|r0\n"},
        {"", "", "or.b", "#3", "r0", "|or.b|#3|r0\n"},
        {"", "", "and.w", "#255", "r1", "|extu.w|r1|\n"},
        {"", "", "and.l", "#65535", "r1", "|extu.l|r1|\n"},
        {"", "", "and.b", "#255", "r1", "|and.b|#255|r1\n"},
    };
    Check(rows);
}

// An extension before a mask or a store that makes it useless is blanked;
// the mask must cover every bit the extension sets.
TEST_F(OnEmitTest, ExtensionsThatAMaskOrAStoreMakeUselessAreBlanked)
{
    const Row rows[] = {
        {"|extu.w|r0|\n", "", "and.w", "#15", "r0", "|nop||\n|and.w|#15|r0\n"},
        {"|exts.w|r0|\n", "", "and.l", "#15", "r0", "|nop||\n|and.l|#15|r0\n"},
        {"|extu.l|r0|\n", "", "and.l", "#4095", "r0", "|nop||\n|and.l|#4095|r0\n"},
        {"|extu.w|r0|\n", "$5", "and.w", "#15", "r0", "|extu.w|r0|\n$5|and.w|#15|r0\n"},
        {"|extu.w|r1|\n", "", "and.w", "#15", "r0", "|extu.w|r1|\n|and.w|#15|r0\n"},
        {"|extu.w|r0|\n", "", "and.w", "#256", "r0", "|extu.w|r0|\n|and.w|#256|r0\n"},
        {"|exts.w|r0|\n", "", "and.w", "#-16", "r0", "|exts.w|r0|\n|and.w|#-16|r0\n"},
        {"|extu.w|r0|\n", "", "and.b", "#15", "r0", "|extu.w|r0|\n|and.b|#15|r0\n"},
        {"|extu.l|r0|\n", "", "and.w", "#15", "r0", "|extu.l|r0|\n|and.w|#15|r0\n"},
        {"|extu.l|r0|\n", "", "mov.w", "r0", "@(-2,fp)", "|nop||\n|mov.w|r0|@(-2,fp)\n"},
        {"|extu.w|r0|\n", "", "mov.b", "r0", "@(-1,fp)", "|nop||\n|mov.b|r0|@(-1,fp)\n"},
        {"|extu.w|r0|\n", "", "mov.w", "r0", "@(-2,fp)", "|extu.w|r0|\n|mov.w|r0|@(-2,fp)\n"},
        {"$3|extu.l|r0|\n", "", "mov.w", "r0", "@(-2,fp)", "$3|extu.l|r0|\n|mov.w|r0|@(-2,fp)\n"},
        {"|extu.l|r0|\n", "$4", "mov.w", "r0", "@(-2,fp)", "|extu.l|r0|\n$4|mov.w|r0|@(-2,fp)\n"},
    };
    Check(rows);
}

// A step whose register the next move overwrites is blanked, unless the
// move addresses its source through that register.
TEST_F(OnEmitTest, AStepThatAMoveOverwritesIsBlanked)
{
    const Row rows[] = {
        {"|inc.w|#1|r0\n", "", "mov.w", "@(-2,fp)", "r0", "|nop||\n|mov.w|@(-2,fp)|r0\n"},
        {"|dec.b|#1|r0\n", "", "mov.b", "r1", "r0", "|nop||\n|mov.b|r1|r0\n"},
        {"|inc.l|#2|r0\n", "", "mov.l", "@(2,r0)", "r0", "|inc.l|#2|r0\n|mov.l|@(2,r0)|r0\n"},
        {"|inc.l|#2|r0\n", "", "mov.w", "@r0", "r0", "|inc.l|#2|r0\n|mov.w|@r0|r0\n"},
        {"|inc.w|#1|r0\n", "", "mov.b", "r1", "r0", "|inc.w|#1|r0\n|mov.b|r1|r0\n"},
        {"|inc.w|#1|r0\n", "", "mov.w", "r1", "r2", "|inc.w|#1|r0\n|mov.w|r1|r2\n"},
        // A label keeps the step from this rule; once the move is buffered,
        // the window's dead-result rule removes the step all the same.
        {"$3|inc.w|#1|r0\n", "", "mov.w", "r1", "r0", "$3|nop||\n|mov.w|r1|r0\n"},
        {"|inc.w|#1|r0\n", "$4", "mov.w", "r1", "r0", "|nop||\n$4|mov.w|r1|r0\n"},
    };
    Check(rows);
}

// A pop followed by a push of the same register reads the value in place.
TEST_F(OnEmitTest, APopFollowedByThePushOfItsRegisterReadsInPlace)
{
    const Row rows[] = {
        {"|mov.l|@sp+|r3\n", "", "mov.l", "r3", "@-sp", "|mov.l|@sp|r3\n|nop||\n"},
        {"|mov.l|@sp+|r3\n", "", "mov.l", "r2", "@-sp", "|mov.l|@sp+|r3\n|mov.l|r2|@-sp\n"},
        {"|mov.w|@sp+|r3\n", "", "mov.l", "r3", "@-sp", "|mov.w|@sp+|r3\n|mov.l|r3|@-sp\n"},
        // a jump to the push still needs it
        {"|mov.l|@sp+|r3\n", "$5", "mov.l", "r3", "@-sp", "|mov.l|@sp+|r3\n$5|mov.l|r3|@-sp\n"},
    };
    Check(rows);
}

TEST_F(OnEmitTest, AStepAndItsOppositeCancel)
{
    const Row rows[] = {
        {"|inc.w|#1|r0\n", "", "sub.w", "#1", "r0", "|nop||\n"},
        {"|dec.b|#1|r0\n", "", "add.b", "#1", "r0", "|nop||\n"},
        {"|inc.l|#2|r0\n", "", "dec.l", "#2", "r0", "|nop||\n"},
        {"|inc.w|#1|r0\n", "", "dec.w", "#1", "r1", "|inc.w|#1|r0\n|dec.w|#1|r1\n"},
        {"|inc.w|#2|r0\n", "", "dec.w", "#1", "r0", "|inc.w|#2|r0\n|dec.w|#1|r0\n"},
        {"|inc.w|#1|r0\n", "", "dec.l", "#1", "r0", "|inc.w|#1|r0\n|dec.l|#1|r0\n"},
        {"|inc.w|#1|r0\n", "", "inc.w", "#1", "r0", "|inc.w|#1|r0\n|inc.w|#1|r0\n"},
        {"$3|inc.w|#1|r0\n", "", "dec.w", "#1", "r0", "$3|inc.w|#1|r0\n|dec.w|#1|r0\n"},
        {"|inc.w|#1|r0\n", "$4", "dec.w", "#1", "r0", "|inc.w|#1|r0\n$4|dec.w|#1|r0\n"},
    };
    Check(rows);
}

// cmp #0,R is dropped after a line whose flags already tell R against zero
// at the same size, kept after a line about another register, and written
// as and R,R after a line that sets no such flags.
TEST_F(OnEmitTest, ACompareWithZeroIsDroppedWhenTheFlagsAlreadyHoldIt)
{
    const Row rows[] = {
        {"|add.w|r1|r2\n", "", "cmp.w", "#0", "r2", "|add.w|r1|r2\n"},
        {"|add.w|r1|r3\n", "", "cmp.w", "#0", "r2", "|add.w|r1|r3\n|cmp.w|#0|r2\n"},
        {"|bsr|\\f|\n", "", "cmp.w", "#0", "r2", "|bsr|\\f|\n|and.w|r2|r2\n"},
        {"|btst|#3|r0\n", "", "cmp.b", "#0", "r2", "|btst|#3|r0\n|and.b|r2|r2\n"},
        {"|mov.w|@(-2,fp)|r2\n", "", "cmp.w", "#0", "r2", "|mov.w|@(-2,fp)|r2\n"},
        {"|mov.l|r2|@(-4,fp)\n", "", "cmp.l", "#0", "r2", "|mov.l|r2|@(-4,fp)\n"},
        {"|neg.w|r2|\n", "", "cmp.w", "#0", "r2", "|neg.w|r2|\n"},
        {"|not.b|r2|\n", "", "cmp.b", "#0", "r2", "|not.b|r2|\n"},
        {"|shll.w|#1|r2\n", "", "cmp.w", "#0", "r2", "|shll.w|#1|r2\n"},
        {"|inc.w|#1|r2\n", "", "cmp.w", "#0", "r2", "|inc.w|#1|r2\n"},
        {"|and.w|#15|r2\n", "", "cmp.w", "#0", "r2", "|and.w|#15|r2\n"},
        {"|neg.w|r1|\n", "", "cmp.w", "#0", "r2", "|neg.w|r1|\n|cmp.w|#0|r2\n"},
        {"", "", "cmp.w", "#0", "r2", "|cmp.w|#0|r2\n"},
        // the setter's size must be the compare's
        {"|mov.b|@(-1,fp)|r2\n", "", "cmp.w", "#0", "r2", "|mov.b|@(-1,fp)|r2\n|cmp.w|#0|r2\n"},
        {"|add.w|r1|r2\n", "", "cmp.l", "#0", "r2", "|add.w|r1|r2\n|cmp.l|#0|r2\n"},
        // branches, nops and placeholders leave the flags alone
        {"|mov.w|@(-2,fp)|r0\n|beq|$3|\n@5|bcx|@5|\n|nop||\n", "", "cmp.w", "#0", "r0",
         "|mov.w|@(-2,fp)|r0\n|beq|$3|\n@5|bcx|@5|\n|nop||\n"},
        // a conditional exit between setter and compare
        {"|sub.w|r1|r0\n|bne|$4|\n|bra|$00|\n$4|nop||\n", "", "cmp.w", "#0", "r0",
         "|sub.w|r1|r0\n|bne|$4|\n|bra|$00|\n$4|nop||\n"},
        // the exit's label is reached from an earlier conjunct too
        {"|cmp.w|#10|r3\n|ble|$4|\n|sub.w|r1|r0\n|bne|$4|\n|bra|$00|\n$4|nop||\n", "", "cmp.w", "#0", "r0",
         "|cmp.w|#10|r3\n|ble|$4|\n|sub.w|r1|r0\n|beq|$00|\n|nop||\n$4|nop||\n|and.w|r0|r0\n"},
        // an earlier compare set the flags: the value itself is tested again
        {"|mov.w|@(-2,fp)|r0\n|cmp.w|#-1|r0\n|beq|$3|\n", "", "cmp.w", "#0", "r0",
         "|mov.w|@(-2,fp)|r0\n|cmp.w|#-1|r0\n|beq|$3|\n|and.w|r0|r0\n"},
        // a jump to the compare brings other flags
        {"|add.w|r1|r2\n", "$6", "cmp.w", "#0", "r2", "|add.w|r1|r2\n$6|cmp.w|#0|r2\n"},
        {"|add.w|r1|r2\n", "", "cmp.w", "#1", "r2", "|add.w|r1|r2\n|cmp.w|#1|r2\n"},
    };
    Check(rows);
}

// After a dropped compare, C (and V after arithmetic) is not what cmp #0
// sets: a branch that reads it gets the compare back in front of it.
TEST_F(OnEmitTest, ABranchThatReadsCarryOrOverflowGetsTheCompareBack)
{
    const struct {
        const char* before;
        const char* compareOpcode;
        const char* branch;
        const char* after;
    } rows[] = {
        {"|add.w|r1|r2\n", "cmp.w", "bhi", "|add.w|r1|r2\n|cmp.w|#0|r2\n|bhi|$3|\n"},
        {"|mov.w|@(-2,fp)|r2\n", "cmp.w", "bls", "|mov.w|@(-2,fp)|r2\n|cmp.w|#0|r2\n|bls|$3|\n"},
        {"|and.b|#15|r2\n", "cmp.b", "bcc", "|and.b|#15|r2\n|cmp.b|#0|r2\n|bcc|$3|\n"},
        {"|shlr.l|#1|r2\n", "cmp.l", "bcs", "|shlr.l|#1|r2\n|cmp.l|#0|r2\n|bcs|$3|\n"},
        {"|add.w|r1|r2\n", "cmp.w", "blt", "|add.w|r1|r2\n|cmp.w|#0|r2\n|blt|$3|\n"},
        {"|neg.w|r2|\n", "cmp.w", "bgt", "|neg.w|r2|\n|cmp.w|#0|r2\n|bgt|$3|\n"},
        {"|add.w|r1|r2\n", "cmp.w", "beq", "|add.w|r1|r2\n|beq|$3|\n"},
        {"|add.w|r1|r2\n", "cmp.w", "bpl", "|add.w|r1|r2\n|bpl|$3|\n"},
        {"|mov.w|@(-2,fp)|r2\n", "cmp.w", "bge", "|mov.w|@(-2,fp)|r2\n|bge|$3|\n"},
        {"|xor.w|r1|r2\n", "cmp.w", "bhi", "|xor.w|r1|r2\n|cmp.w|#0|r2\n|bhi|$3|\n"},
        {"|xor.w|r1|r2\n", "cmp.w", "ble", "|xor.w|r1|r2\n|and.w|r2|r2\n|ble|$3|\n"},
    };
    for (const auto& row : rows) {
        Restart();
        Given(row.before);
        EmitInstruction(row.compareOpcode, "#0", "r2");
        EmitInstruction(row.branch, "$3", "");
        EXPECT_EQ(Buffered(), row.after) << row.before << row.branch;
    }

    // Only the branch right after the compare: a line between sets the flags anew.
    Restart();
    Given("|add.w|r1|r2\n");
    EmitInstruction("cmp.w", "#0", "r2");
    EmitInstruction("mov.w", "r2", "r3");
    EmitInstruction("bhi", "$3", "");
    EXPECT_EQ(Buffered(), "|add.w|r1|r2\n|mov.w|r2|r3\n|bhi|$3|\n");

    // A label defined between them stays on the branch.
    Restart();
    Given("|add.w|r1|r2\n");
    EmitInstruction("cmp.w", "#0", "r2");
    DefineLabel(false, "$7");
    EmitInstruction("bhi", "$3", "");
    EXPECT_EQ(Buffered(), "|add.w|r1|r2\n|cmp.w|#0|r2\n$7|bhi|$3|\n");
    EXPECT_EQ(Work.EmittedLines, 2);
}

TEST_F(OnEmitTest, StringAppendsStackAdjustsAndMasksMerge)
{
    const Row rows[] = {
        {"|bsr|\\lodc|\n", "", "bsr", "\\addss", "", "|bsr|\\addc|\n"},
        {"|bsr|\\lodsi|\n|db|2,'ab'|\n", "", "bsr", "\\addss", "", "|bsr|\\addsi|\n|db|2,'ab'|\n"},
        {"|bsr|\\lods|\n", "", "bsr", "\\addss", "", "|bsr|\\lods|\n|bsr|\\addss|\n"},
        {"|subs|#2|sp\n", "", "sub.l", "#6", "sp", "|sub.l|#8|sp\n"},
        {"|sub.l|#256|sp\n", "", "subs", "#4", "sp", "|sub.l|#260|sp\n"},
        {"|subs|#2|sp\n", "$5", "sub.l", "#6", "sp", "|subs|#2|sp\n$5|sub.l|#6|sp\n"},
        {"|adds|#2|sp\n", "", "sub.l", "#6", "sp", "|adds|#2|sp\n|sub.l|#6|sp\n"},
        {"|subs|#2|r0\n", "", "sub.l", "#6", "sp", "|subs|#2|r0\n|sub.l|#6|sp\n"},
        {"|and.b|#15|r0\n", "", "extu.w", "r0", "", "|and.w|#15|r0\n"},
        {"|and.w|#4095|r0\n", "", "extu.l", "r0", "", "|and.l|#4095|r0\n"},
        {"|and.w|#15|r0\n", "", "extu.w", "r0", "", "|and.w|#15|r0\n"},
        {"|and.b|#15|r1\n", "", "extu.w", "r0", "", "|and.b|#15|r1\n|extu.w|r0|\n"},
        {"|and.b|#15|r0\n", "$5", "extu.w", "r0", "", "|and.b|#15|r0\n$5|extu.w|r0|\n"},
        // the wider mask must clear what the extension clears, and no more
        {"|and.b|#-16|r0\n", "", "extu.w", "r0", "", "|and.b|#-16|r0\n|extu.w|r0|\n"},
        {"|and.w|#4095|r0\n", "", "extu.w", "r0", "", "|and.w|#4095|r0\n|extu.w|r0|\n"},
        {"|and.b|#15|r0\n", "", "extu.l", "r0", "", "|and.b|#15|r0\n|extu.l|r0|\n"},
        {"|and.l|#15|r0\n", "", "extu.w", "r0", "", "|and.l|#15|r0\n|extu.w|r0|\n"},
        {"|extu.w|r1|\n", "", "extu.l", "r1", "", "|and.l|#255|r1\n"},
        {"|extu.w|r1|\n", "", "extu.l", "r2", "", "|extu.w|r1|\n|extu.l|r2|\n"},
    };
    Check(rows);
}

TEST_F(OnEmitTest, DataLinesJoinAndAlignmentsAndZeroStepsDrop)
{
    const Row rows[] = {
        {"|db|  1|\n", "", "db", "  2", "", "|db|  1,  2|\n"},
        {"|dw|h'0001|\n", "", "dw", "h'0002", "", "|dw|h'0001,h'0002|\n"},
        {"|db|'ab'|\n", "", "db", "  2", "", "|db|'ab'|\n|db|  2|\n"},
        {"|db|2,\"a\"|\n", "", "db", "  2", "", "|db|2,\"a\"|\n|db|  2|\n"},
        {"|db|  1|\n", "", "dw", "  2", "", "|db|  1|\n|dw|  2|\n"},
        {"|db|  1|\n", "$5", "db", "  2", "", "|db|  1|\n$5|db|  2|\n"},
        // the two operands may hold 31 characters together
        {"|db|  1,  2,  3,  4,  5,  6,  7|\n", "", "db", "'ab'", "", "|db|  1,  2,  3,  4,  5,  6,  7,'ab'|\n"},
        {"|db|  1,  2,  3,  4,  5,  6,  7|\n", "", "db", "'abc'", "", "|db|  1,  2,  3,  4,  5,  6,  7|\n|db|'abc'|\n"},
        {"|bsr|\\f|\n", "", "org", "($+1)/2*2", "", "|bsr|\\f|\n"},
        {"|dw|  1|\n", "", "org", "($+1)/2*2", "", "|dw|  1|\n"},
        {"|db|  1|\n", "", "org", "($+1)/2*2", "", "|db|  1|\n|org|($+1)/2*2|\n"},
        {"", "", "add.w", "#0", "r1", ""},
        {"", "", "sub.l", "#0", "sp", ""},
        {"", "", "adds", "#0", "sp", "|adds|#0|sp\n"},
    };
    Check(rows);
}

TEST_F(OnEmitTest, APadAfterDataJoinsItAndTheRawLinesStayBehind)
{
    Store("", "db", "  1");
    EmitRawLine("raw after data");
    Work.OddAddress = true;
    DefineLabel(false, "$4");
    EXPECT_EQ(Buffered(), "|db|  1,  0|\n");
    ASSERT_NE(Line(0).RawLines, nullptr);
    EXPECT_EQ(RawLinesText(Line(0).RawLines), "raw after data");
    EXPECT_EQ(Work.PendingLabel, "$4");
}

TEST_F(OnEmitTest, WordPushesOfConstantsOrNeighbouringFrameWordsBecomeOneLongPush)
{
    const std::string constants = "|mov.w|#1|r0\n|mov.w|r0|@-sp\n|mov.w|#2|r1\n";
    const std::string frame = "|mov.w|@(-6,fp)|r0\n|mov.w|r0|@-sp\n|mov.w|@(-8,fp)|r1\n";
    const Row rows[] = {
        {constants, "", "mov.w", "r1", "@-sp", "|mov.l|#h'00020001|r0\n|mov.l|r0|@-sp\n|nop||\n"},
        {"|mov.w|#-1|r0\n|mov.w|r0|@-sp\n|mov.w|#-2|r1\n", "", "mov.w", "r1", "@-sp",
         "|mov.l|#h'fffeffff|r0\n|mov.l|r0|@-sp\n|nop||\n"},
        {"|mov.w|#65535|r0\n|mov.w|r0|@-sp\n|mov.w|#-32768|r1\n", "", "mov.w", "r1", "@-sp",
         "|mov.l|#h'8000ffff|r0\n|mov.l|r0|@-sp\n|nop||\n"},
        {"|mov.w|#1|r0\n|mov.w|r0|@-sp\n|mov.w|#1|r1\n", "", "mov.w", "r1", "@-sp",
         "|mov.w|#1|r0\n|mov.w|r0|@-sp\n|mov.w|#1|r1\n|mov.w|r1|@-sp\n"},
        {"|mov.w|#h'10|r0\n|mov.w|r0|@-sp\n|mov.w|#2|r1\n", "", "mov.w", "r1", "@-sp",
         "|mov.w|#h'10|r0\n|mov.w|r0|@-sp\n|mov.w|#2|r1\n|mov.w|r1|@-sp\n"},
        {constants, "", "mov.w", "r0", "@-sp", constants + "|mov.w|r0|@-sp\n"},
        {"|mov.w|#1|r0\n$3|mov.w|r0|@-sp\n|mov.w|#2|r1\n", "", "mov.w", "r1", "@-sp",
         "|mov.w|#1|r0\n$3|mov.w|r0|@-sp\n|mov.w|#2|r1\n|mov.w|r1|@-sp\n"},
        {constants, "$4", "mov.w", "r1", "@-sp", constants + "$4|mov.w|r1|@-sp\n"},
        {frame, "", "mov.w", "r1", "@-sp", "|mov.l|@(-8,fp)|r0\n|mov.l|r0|@-sp\n|nop||\n"},
        {"|mov.w|@(-4,fp)|r0\n|mov.w|r0|@-sp\n|mov.w|@(-8,fp)|r1\n", "", "mov.w", "r1", "@-sp",
         "|mov.w|@(-4,fp)|r0\n|mov.w|r0|@-sp\n|mov.w|@(-8,fp)|r1\n|mov.w|r1|@-sp\n"},
        {"$2|mov.w|@(-6,fp)|r0\n|mov.w|r0|@-sp\n|mov.w|@(-8,fp)|r1\n", "", "mov.w", "r1", "@-sp",
         "$2|mov.w|@(-6,fp)|r0\n|mov.w|r0|@-sp\n|mov.w|@(-8,fp)|r1\n|mov.w|r1|@-sp\n"},
        {"|mov.w|@(-6,r2)|r0\n|mov.w|r0|@-sp\n|mov.w|@(-8,r2)|r1\n", "", "mov.w", "r1", "@-sp",
         "|mov.w|@(-6,r2)|r0\n|mov.w|r0|@-sp\n|mov.w|@(-8,r2)|r1\n|mov.w|r1|@-sp\n"},
    };
    Check(rows);
}

// A byte at an odd frame offset is read as its word only when it is a
// one-byte value parameter of the routine being compiled: the caller pushed
// it as a word with a zero upper byte.
TEST_F(OnEmitTest, AnOddByteIsReadAsAWordOnlyForAByteValueParameter)
{
    TTypeDesc byteType;
    byteType.Size = 1;
    TTypeDesc wordType;
    wordType.Size = 2;
    TSymbol value, byVar, other, word;
    for (TSymbol* s : {&value, &byVar, &other, &word}) {
        s->Kind = skParameter;
        s->SymType = &byteType;
    }
    value.Offset = 9;
    byVar.Offset = 13;
    byVar.SubCode = 1;
    word.Offset = 15;
    word.SymType = &wordType;
    other.Kind = skVariable;
    other.Offset = 17;
    value.Left = &byVar;
    value.Right = &other;
    other.Right = &word;

    const int savedLevel = Work.ScopeLevel;
    TSymbol* const savedTree = Work.SymbolTrees[2];
    Work.ScopeLevel = 2;
    Work.SymbolTrees[2] = &value;
    const Row rows[] = {
        {"|mov.b|@(9,fp)|r2\n", "", "extu.w", "r2", "", "|mov.w|@(8,fp)|r2\n"},
        {"|mov.b|@(9,fp)|r2\n", "", "extu.w", "r1", "", "|mov.b|@(9,fp)|r2\n|extu.w|r1|\n"},
        {"|mov.b|@(9,fp)|r2\n", "$3", "extu.w", "r2", "", "|mov.b|@(9,fp)|r2\n$3|extu.w|r2|\n"},
        {"|mov.b|@(-9,fp)|r2\n", "", "extu.w", "r2", "", "|mov.b|@(-9,fp)|r2\n|extu.w|r2|\n"},
        {"|mov.b|@(8,fp)|r2\n", "", "extu.w", "r2", "", "|mov.b|@(8,fp)|r2\n|extu.w|r2|\n"},
        {"|mov.b|@(11,fp)|r2\n", "", "extu.w", "r2", "", "|mov.b|@(11,fp)|r2\n|extu.w|r2|\n"},
        {"|mov.b|@(13,fp)|r2\n", "", "extu.w", "r2", "", "|mov.b|@(13,fp)|r2\n|extu.w|r2|\n"},
        {"|mov.b|@(15,fp)|r2\n", "", "extu.w", "r2", "", "|mov.b|@(15,fp)|r2\n|extu.w|r2|\n"},
        {"|mov.b|@(17,fp)|r2\n", "", "extu.w", "r2", "", "|mov.b|@(17,fp)|r2\n|extu.w|r2|\n"},
        {"|mov.b|@(9,r3)|r2\n", "", "extu.w", "r2", "", "|mov.b|@(9,r3)|r2\n|extu.w|r2|\n"},
    };
    Check(rows);
    Work.ScopeLevel = 3;    // a routine nested in it has other parameters
    Check({Row{"|mov.b|@(9,fp)|r2\n", "", "extu.w", "r2", "", "|mov.b|@(9,fp)|r2\n|extu.w|r2|\n"}});
    Work.ScopeLevel = savedLevel;
    Work.SymbolTrees[2] = savedTree;
}

// extu.w R after an earlier and.b #m,R with only byte lines between: the
// mask is widened instead.  Lines 0 to 4 are never looked at.
TEST_F(OnEmitTest, AnEarlierByteMaskIsWidenedOnlyWhenNothingBetweenChangesTheUpperByte)
{
    const std::string head = "|mov.w|@(-2,fp)|r5\n|mov.w|@(-4,fp)|r4\n|mov.w|@(-6,fp)|r3\n"
                             "|mov.w|@(-8,fp)|r2\n|mov.w|@(-10,fp)|r1\n";
    const struct {
        const char* between;
        bool widened;
    } rows[] = {
        {"", true},
        {"|add.b|r1|r0\n|mov.b|r0|@(-12,fp)\n", true},
        {"|sub.w|#5|r0\n", false},
        {"|add.l|r1|r0\n", false},
        {"|extu.l|r0|\n", false},
        {"|exts.w|r0|\n", false},
        {"|mulxu.b|r1|r0\n", false},
        {"|mov.b|@r0|r0\n", false},
        {"|bsr|\\f|\n", false},
        {"|jsr|@r1|\n", false},
        {"|trapa|#0|\n", false},
        {"$6|add.b|r1|r0\n", false},
    };
    for (const auto& row : rows) {
        Restart();
        Given(head + "|and.b|#15|r0\n" + row.between);
        EmitInstruction("extu.w", "r0", "");
        const std::string expected = head + (row.widened ? "|and.w|#15|r0\n" : "|and.b|#15|r0\n") + row.between +
                                     (row.widened ? "" : "|extu.w|r0|\n");
        EXPECT_EQ(Buffered(), expected) << row.between;
    }

    const Row keeps[] = {
        // the mask within lines 0 to 4
        {"|mov.w|@(-2,fp)|r5\n|and.b|#15|r0\n|mov.b|r0|@(-3,fp)\n|add.b|r1|r2\n|add.b|r1|r2\n|add.b|r1|r2\n", "",
         "extu.w", "r0", "",
         "|mov.w|@(-2,fp)|r5\n|and.b|#15|r0\n|mov.b|r0|@(-3,fp)\n|add.b|r1|r2\n|add.b|r1|r2\n|add.b|r1|r2\n"
         "|extu.w|r0|\n"},
        // a mask that keeps upper bits
        {head + "|and.b|#-16|r0\n|add.b|r1|r2\n", "", "extu.w", "r0", "",
         head + "|and.b|#-16|r0\n|add.b|r1|r2\n|extu.w|r0|\n"},
        {head + "|and.b|#15|r0\n|add.b|r1|r2\n", "$7", "extu.w", "r0", "",
         head + "|and.b|#15|r0\n|add.b|r1|r2\n$7|extu.w|r0|\n"},
    };
    Check(keeps);
}

// A rule that changes the new instruction or the last line says so, and one
// that changes nothing does not: the firings are what TARVEL_LIMIT counts.
TEST_F(OnEmitTest, EveryRewriteThatChangesCodeIsCountedAsAFiring)
{
    struct FiringRow {
        const char* before;
        const char* opcode;
        const char* operand1;
        const char* operand2;
        const char* fired;      // the trace lines of the on-emit rules
    };
    const FiringRow rows[] = {
        {"", "mov.w", "#0", "r0", "UseXorClear"},
        {"", "add.w", "#1", "r0", "UseIncDec"},
        {"", "or.b", "#4", "r0l", "UseBitSet"},
        {"", "and.w", "#255", "r0", "UseExtendForByteMask"},
        {"", "and.l", "#65535", "er0", "UseExtendForWordMask"},
        {"|extu.w|r0|\n", "and.w", "#15", "r0", "DropExtendBeforeMask"},
        {"|extu.w|r0|\n", "mov.b", "r0l", "\\ram+4", ""},
        {"|extu.w|r0l|\n", "mov.b", "r0l", "\\ram+4", "DropExtendBeforeStore"},
        {"|inc.w|#1|r0|\n", "mov.w", "\\ram+4", "r0", "DropStepBeforeOverwrite"},
        {"|inc.w|#1|r0|\n", "mov.w", "@r0", "r0", ""},
        {"|mov.l|@sp+|er1|\n", "mov.l", "er1", "@-sp", "ReplacePopPush"},
        {"|subs|#2|sp|\n", "subs", "#4", "sp", "MergeStackAdjust"},
        {"|mov.w|r1|r2|\n", "mov.w", "r1", "r0", ""},
    };
    ::setenv("TARVEL_TRACE", "1", 1);
    ReadRewriteSwitches();
    for (const FiringRow& row : rows) {
        Restart();
        Given(row.before);
        ::testing::internal::CaptureStderr();
        EmitInstruction(row.opcode, row.operand1, row.operand2);
        std::string fired;
        std::istringstream trace(::testing::internal::GetCapturedStderr());
        for (std::string line; std::getline(trace, line);)
            if (line.ends_with("(onemit)"))
                fired += (fired.empty() ? "" : ",") + line.substr(line.find(": ", 8) + 2, line.size() - line.find(": ", 8) - 11);
        EXPECT_EQ(fired, row.fired) << row.before << row.opcode << " " << row.operand1 << "," << row.operand2;
    }
    ::unsetenv("TARVEL_TRACE");
    ReadRewriteSwitches();
}

} // namespace
