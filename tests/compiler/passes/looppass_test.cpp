// The loop pass and the label-tail collection on buffered lines.

#include <gtest/gtest.h>

#include <string>

#include "../optimizer/buffer_lines.h"
#include "labels.h"
#include "looppass.h"
#include "regpool.h"

namespace {

// The lines in front of the loop; the loop starts at line 3 with its top
// label $3 and runs to the end of the buffer.
constexpr const char* Head =
    "|sub.l|#2|sp\n"
    "|mov.w|#0|r0\n"
    "|mov.w|r0|@(-2,fp)\n";

// One table row holds the loop's lines from the top label $3 on, and the lines they must become.
struct HoistCase {
    const char* name;
    const char* loop;
    const char* after;  // nullptr: unchanged
};

class LoopPassTest : public BufferLinesFixture {
protected:
    void Hoist(const std::string& loop)
    {
        Fill(std::string(Head) + loop);
        HoistLoopLoads(3, Work.LineCount);
    }

    void CheckHoist(const HoistCase& row)
    {
        Hoist(row.loop);
        // Head must come out untouched in every row: the loads that move land between Head and the
        // label.
        EXPECT_EQ(Buffered(), std::string(Head) + (row.after != nullptr ? row.after : row.loop)) << row.name;
    }
};

// When the moved load carried $3, the label stays in place on a nop, so the jump back does not
// rerun the load; otherwise the moved line itself becomes a nop, and the buffer keeps its length.
// In the first row the word add, the word cmp and the byte mov take r1. inc, adds and shll keep
// #1, and so does the long mov, since the load set only a word.
TEST_F(LoopPassTest, InvariantLoadsMoveInFrontOfTheLoop)
{
    const HoistCase rows[] = {
        {"a constant: its reads take the register where the size allows",
         "$3|mov.w|#1|r1\n"
         "|mov.w|@(-2,fp)|r0\n"
         "|add.w|#1|r0\n"
         "|inc.w|#1|r0\n"
         "|adds|#1|r0\n"
         "|shll.w|#1|r0\n"
         "|mov.b|#1|r0\n"
         "|mov.l|#1|r0\n"
         "|mov.w|r0|@(-2,fp)\n"
         "|cmp.w|#1|r0\n"
         "|ble|$3|\n",
         "|mov.w|#1|r1\n"
         "$3|nop||\n"
         "|mov.w|@(-2,fp)|r0\n"
         "|add.w|r1|r0\n"
         "|inc.w|#1|r0\n"
         "|adds|#1|r0\n"
         "|shll.w|#1|r0\n"
         "|mov.b|r1|r0\n"
         "|mov.l|#1|r0\n"
         "|mov.w|r0|@(-2,fp)\n"
         "|cmp.w|r1|r0\n"
         "|ble|$3|\n"},
        {"a frame slot: only reads of its own size take the register",
         "$3|mov.w|@(-4,fp)|r2\n"
         "|mov.w|@(-2,fp)|r0\n"
         "|add.w|r2|r0\n"
         "|mov.b|@(-4,fp)|r0\n"
         "|add.w|@(-4,fp)|r0\n"
         "|mov.w|r0|@(-2,fp)\n"
         "|bra|$3|\n",
         "|mov.w|@(-4,fp)|r2\n"
         "$3|nop||\n"
         "|mov.w|@(-2,fp)|r0\n"
         "|add.w|r2|r0\n"
         "|mov.b|@(-4,fp)|r0\n"
         "|add.w|r2|r0\n"
         "|mov.w|r0|@(-2,fp)\n"
         "|bra|$3|\n"},
        {"a clear",
         "$3|mov.w|@(-2,fp)|r0\n"
         "|xor.w|r3|r3\n"
         "|add.w|r3|r0\n"
         "|mov.w|r0|@(-2,fp)\n"
         "|bra|$3|\n",
         "|xor.w|r3|r3\n"
         "$3|mov.w|@(-2,fp)|r0\n"
         "|nop||\n"
         "|add.w|r3|r0\n"
         "|mov.w|r0|@(-2,fp)\n"
         "|bra|$3|\n"},
        {"two loads move in their order",
         "$3|mov.w|@(-2,fp)|r0\n"
         "|mov.w|#5|r1\n"
         "|mov.w|#7|r2\n"
         "|add.w|r1|r0\n"
         "|add.w|r2|r0\n"
         "|mov.w|r0|@(-2,fp)\n"
         "|bra|$3|\n",
         "|mov.w|#5|r1\n"
         "|mov.w|#7|r2\n"
         "$3|mov.w|@(-2,fp)|r0\n"
         "|nop||\n"
         "|nop||\n"
         "|add.w|r1|r0\n"
         "|add.w|r2|r0\n"
         "|mov.w|r0|@(-2,fp)\n"
         "|bra|$3|\n"},
    };
    for (const HoistCase& row : rows)
        CheckHoist(row);
}

// Most rows keep in place a load that the loop changes or relies on: a call, a write, a step, an
// increment or a decrement of its register, a store over any byte of its slot, or a branch on the
// flags that the load or clear set, even past a nop.
TEST_F(LoopPassTest, LoadsThatTheLoopDisturbsStay)
{
    const HoistCase rows[] = {
        {"three lines", "$3|mov.w|#1|r1\n|mov.w|r1|@x\n|bra|$3|\n", nullptr},
        {"a call", "$3|mov.w|#1|r1\n|mov.w|r1|@x\n|bsr|\\wri|\n|bra|$3|\n", nullptr},
        {"a call through a table", "$3|mov.w|#1|r1\n|mov.w|r1|@x\n|jsr|@r2|\n|bra|$3|\n", nullptr},
        {"the register written", "$3|mov.w|#1|r1\n|mov.w|r1|@x\n|mov.w|@y|r1\n|bra|$3|\n", nullptr},
        {"the register stepped alone", "$3|mov.w|#1|r1\n|mov.w|r1|@x\n|neg.w|r1|\n|bra|$3|\n", nullptr},
        {"the register post-incremented", "$3|mov.l|#4|r1\n|mov.w|@r1+|r0\n|mov.w|r0|@x\n|bra|$3|\n", nullptr},
        {"the register pre-decremented", "$3|mov.l|#4|r1\n|mov.w|@x|r0\n|mov.w|r0|@-r1\n|bra|$3|\n", nullptr},
        {"the slot stored", "$3|mov.w|@(-4,fp)|r1\n|inc.w|#1|r1\n|mov.w|r1|@(-4,fp)\n|bra|$3|\n", nullptr},
        {"a byte of the slot stored",
         "$3|mov.w|@(-4,fp)|r1\n|mov.w|r1|@x\n|mov.b|r0|@(-3,fp)\n|bra|$3|\n", nullptr},
        {"a long slot over the word stored",
         "$3|mov.w|@(-4,fp)|r1\n|mov.w|r1|@x\n|mov.l|r0|@(-6,fp)\n|bra|$3|\n", nullptr},
        {"the load's flags read", "$3|mov.w|@(-4,fp)|r1\n|beq|$4|\n|mov.w|r1|@x\n$4|bra|$3|\n", nullptr},
        {"the load's flags read past a nop",
         "$3|mov.w|@(-4,fp)|r1\n|nop||\n|beq|$4|\n|mov.w|r1|@x\n$4|bra|$3|\n", nullptr},
        {"the clear's flags read", "$3|xor.w|r1|r1\n|bne|$4|\n|mov.w|r1|@x\n$4|bra|$3|\n", nullptr},
        {"a load from memory", "$3|mov.w|@x|r1\n|mov.w|r1|@y\n|mov.w|r1|@z\n|bra|$3|\n", nullptr},
    };
    for (const HoistCase& row : rows)
        CheckHoist(row);
}

TEST_F(LoopPassTest, RegistersOfTheStatementAroundStay)
{
    const std::string loop = "$3|mov.w|#1|r1\n|mov.w|r1|@x\n|mov.w|r1|@y\n|bra|$3|\n";
    Work.RegPool[1].Locked = 1;
    Hoist(loop);
    EXPECT_EQ(Buffered(), std::string(Head) + loop) << "locked";
    Work.RegPool[1].Locked = 0;
    Work.WithBases[0].BaseText = "r1";
    Work.WithBaseCount = 1;
    Hoist(loop);
    EXPECT_EQ(Buffered(), std::string(Head) + loop) << "WITH base";
    Work.WithBaseCount = 0;
    Hoist(loop);
    EXPECT_EQ(Line(0).Opcode, "sub.l");
    EXPECT_EQ(Line(3).Operand1, "#1") << "free again: the load moves";
}

// The loop is padded so that Head and the loop fill exactly BufferCapacity lines: 3 + 2 +
// (BufferCapacity - 6) stores + 1 bra. With no line free for the moved load, the load keeps its
// place and its label, and nothing is written at index BufferCapacity.
TEST_F(LoopPassTest, AFullBufferKeepsTheLoopAsItIs)
{
    std::string loop = "$3|mov.w|#1|r1\n|mov.w|r1|@x\n";
    const int head = 3;
    for (int i = head + 2; i < BufferCapacity - 1; ++i)
        loop += "|mov.w|r1|@y\n";
    loop += "|bra|$3|\n";
    Hoist(loop);
    ASSERT_EQ(Work.LineCount, BufferCapacity);
    EXPECT_EQ(Line(3).Opcode, "mov.w");
    EXPECT_EQ(Line(3).Label, "$3");
    EXPECT_TRUE(Line(BufferCapacity).Opcode.empty());
}

// ------------------------------------------------------ label tails

TEST_F(LoopPassTest, IfElseRunsEndingAtTheEndLabelShareTheirStore)
{
    // IF c THEN x := 1 ELSE x := 2 with its end label $5.
    Fill(std::string(Head) +
         "|beq|$4|\n"
         "|mov.w|#1|r0\n"
         "|mov.w|r0|@x\n"
         "|bra|$5|\n"
         "$4|nop||\n"
         "|mov.w|#2|r0\n"
         "|mov.w|r0|@x\n"
         "|bra|$5|\n");
    // $5 has two jumps and $4 has one, and a LabelCounter of 20 makes $20 the new label. The
    // shared store moves under $20 in the ELSE run, and the THEN run's store and jump become bra
    // $20 and a nop. $4 moves down to the #2 load, and $5 keeps one jump.
    SetLabelCount("$5", 2);
    SetLabelCount("$4", 1);
    Work.LabelCounter = 20;
    OptimizeJumpsToLabel("$5");
    EXPECT_EQ(Buffered(), std::string(Head) +
                              "|beq|$4|\n"
                              "|mov.w|#1|r0\n"
                              "|bra|$20|\n"
                              "|nop||\n"
                              "$4|mov.w|#2|r0\n"
                              "$20|mov.w|r0|@x\n"
                              "|bra|$5|\n");
    EXPECT_EQ(LabelRefCount("$5"), 1);
}

TEST_F(LoopPassTest, AJumpToAJumpToTheLabelGoesToTheLabel)
{
    Fill(std::string(Head) +
         "|beq|$7|\n"
         "|mov.w|#1|r0\n"
         "|mov.w|r0|@x\n"
         "|bra|$5|\n"
         "$7|bra|$5|\n"
         "|mov.w|#2|r0\n"
         "|mov.w|r0|@y\n"
         "|bra|$5|\n");
    // $7 labels a bra $5, so the beq to $7 goes straight to $5: $5 gains that reference, from 3 to
    // 4, and $7 drops to 0 and loses its label.
    SetLabelCount("$5", 3);
    SetLabelCount("$7", 1);
    OptimizeJumpsToLabel("$5");
    EXPECT_EQ(Buffered(), std::string(Head) +
                              "|beq|$5|\n"
                              "|mov.w|#1|r0\n"
                              "|mov.w|r0|@x\n"
                              "|bra|$5|\n"
                              "|bra|$5|\n"
                              "|mov.w|#2|r0\n"
                              "|mov.w|r0|@y\n"
                              "|bra|$5|\n");
    EXPECT_EQ(LabelRefCount("$5"), 4);
    EXPECT_EQ(LabelRefCount("$7"), 0);
}

TEST_F(LoopPassTest, ATailStopsBelowAJumpElsewhere)
{
    // Each run to $5 begins after a jump to $6: only the line below that
    // jump is the tail, although the lines above it are alike as well.
    Fill(std::string(Head) +
         "|beq|$4|\n"
         "|mov.w|#1|r0\n"
         "|bra|$6|\n"
         "|mov.w|r0|@x\n"
         "|bra|$5|\n"
         "$4|mov.w|#1|r0\n"
         "|bra|$6|\n"
         "|mov.w|r0|@x\n"
         "|bra|$5|\n");
    // Both runs end alike in the store and bra $5, and the two lines above are alike too, but the
    // tail stops below bra $6. The first run's store and jump become bra $20 and a nop, and $20
    // labels the second run's store.
    SetLabelCount("$5", 2);
    SetLabelCount("$6", 2);
    SetLabelCount("$4", 1);
    Work.LabelCounter = 20;
    OptimizeJumpsToLabel("$5");
    EXPECT_EQ(Buffered(), std::string(Head) +
                              "|beq|$4|\n"
                              "|mov.w|#1|r0\n"
                              "|bra|$6|\n"
                              "|bra|$20|\n"
                              "|nop||\n"
                              "$4|mov.w|#1|r0\n"
                              "|bra|$6|\n"
                              "$20|mov.w|r0|@x\n"
                              "|bra|$5|\n");
}

TEST_F(LoopPassTest, NoLabelNoPass)
{
    // Two alike runs end at bra $5, yet an empty label name leaves every line as it was.
    const std::string lines = std::string(Head) + "$4|nop||\n|mov.w|r0|@x\n|bra|$5|\n|mov.w|r0|@x\n|bra|$5|\n";
    Fill(lines);
    OptimizeJumpsToLabel("");
    EXPECT_EQ(Buffered(), lines);
}

}  // namespace
