// The FOR passes on lines stored straight into the buffer: the choice of
// the loop register, the shapes each pass rewrites and those it must leave.

#include <gtest/gtest.h>

#include <string>

#include "../optimizer/buffer_lines.h"
#include "forpasses.h"
#include "forregister.h"
#include "operands.h"
#include "regpool.h"
#include "workdef.h"

namespace {

class ForPassLines : public BufferLinesFixture {};

TEST_F(ForPassLines, LowestFreeRegisterSkipsNamedLockedAndWithBaseRegisters)
{
    const struct {
        const char* lines;
        int locked;         // -1: none
        int withBase;       // -1: none
        int expected;
    } cases[] = {
        {"|mov.w|@(-2,fp)|r0\n|add.w|r1|r0\n", -1, -1, 2},
        {"|mov.w|@(4,r2)|r0\n|mov.l|@(-4,fp)|r1\n", -1, -1, 3},
        {"|mov.w|@(-2,fp)|r0\n", 1, -1, 2},
        {"|mov.w|@(-2,fp)|r0\n", -1, 1, 2},
        {"|mov.w|r0|r1\n|mov.w|r2|r3\n|mov.w|r4|r5\n", -1, -1, -1},
    };
    for (const auto& c : cases) {
        Fill(c.lines);
        ClearRegisterPool();
        Work.WithBaseCount = 0;
        if (c.locked >= 0)
            Work.RegPool[c.locked].Locked = 1;
        if (c.withBase >= 0) {
            Work.WithBaseCount = 1;
            RegisterName(c.withBase, Work.WithBases[0].BaseText);
        }
        EXPECT_EQ(LowestFreeRegister(0, Work.LineCount - 1), c.expected) << c.lines;
    }
    ClearRegisterPool();
    Work.WithBaseCount = 0;
}

// The loop with a pushed limit and the signed test at the bottom: the limit
// is loaded into the lowest register that the lines from the push on leave
// free (r4), and the stack is not touched.
TEST_F(ForPassLines, PushedLimitWithSignedTestMovesIntoARegister)
{
    Fill("|mov.w|@(-4,fp)|r0\n"
         "|dec.w|#1|r0\n"
         "|mov.w|r0|@(-2,fp)\n"
         "|mov.w|@(-6,fp)|r1\n"
         "|mov.w|r1|@-sp\n"
         "|bra|$3|\n"
         "$4|mov.w|@(-8,fp)|r0\n"
         "|mov.w|r0|@(-10,fp)\n"
         "$3|mov.w|@(-2,fp)|r2\n"
         "|inc.w|#1|r2\n"
         "|mov.w|r2|@(-2,fp)\n"
         "|mov.w|@sp|r3\n"
         "|cmp.w|r3|r2\n"
         "|ble|$4|\n"
         "|adds|#2|sp\n");
    ClearRegisterPool();
    KeepLimitInRegister(0);
    EXPECT_EQ(Buffered(),
              "|mov.w|@(-4,fp)|r0\n"
              "|dec.w|#1|r0\n"
              "|mov.w|r0|@(-2,fp)\n"
              "|mov.w|@(-6,fp)|r4\n"
              "|bra|$3|\n"
              "$4|mov.w|@(-8,fp)|r0\n"
              "|mov.w|r0|@(-10,fp)\n"
              "$3|mov.w|@(-2,fp)|r2\n"
              "|inc.w|#1|r2\n"
              "|mov.w|r2|@(-2,fp)\n"
              "|cmp.w|r4|r2\n"
              "|ble|$4|\n");
}

// Shapes no pass may touch: the limit pushed with a call after it, the
// limit computed by a call, the variable read through a wider operand.
TEST_F(ForPassLines, ShapesLeftAlone)
{
    const struct {
        const char* what;
        const char* lines;
    } limits[] = {
        {"a call in the loop",
         "|mov.w|@(-6,fp)|r1\n|mov.w|r1|@-sp\n|bra|$3|\n$4|bsr|Q.3|\n$3|mov.w|@(-2,fp)|r2\n|inc.w|#1|r2\n"
         "|mov.w|r2|@(-2,fp)\n|mov.w|@sp|r3\n|cmp.w|r3|r2\n|ble|$4|\n|adds|#2|sp\n"},
        {"the limit a function's result",
         "|mov.w|#1|r0\n|bsr|F.4|\n|mov.w|r0|@-sp\n|bra|$3|\n$4|mov.w|r4|@(-10,fp)\n$3|mov.w|@(-2,fp)|r2\n"
         "|inc.w|#1|r2\n|mov.w|r2|@(-2,fp)\n|mov.w|@sp|r3\n|cmp.w|r3|r2\n|ble|$4|\n|adds|#2|sp\n"},
        {"the stack used in the body",
         "|mov.w|@(-6,fp)|r1\n|mov.w|r1|@-sp\n|bra|$3|\n$4|mov.w|@sp|r4\n|mov.w|r4|@(-10,fp)\n"
         "$3|mov.w|@(-2,fp)|r2\n|inc.w|#1|r2\n|mov.w|r2|@(-2,fp)\n|mov.w|@sp|r3\n|cmp.w|r3|r2\n|ble|$4|\n"
         "|adds|#2|sp\n"},
    };
    for (const auto& c : limits) {
        Fill(c.lines);
        ClearRegisterPool();
        const std::string before = Buffered();
        KeepLimitInRegister(0);
        EXPECT_EQ(Buffered(), before) << c.what;
    }

    // A BYTE at an odd parameter offset read as the word below it.
    Fill("|mov.b|#1|r0\n"
         "|mov.b|r0|@(9,fp)\n"
         "$4|mov.w|@(8,fp)|r1\n"
         "|mov.w|r1|@(-10,fp)\n"
         "|mov.b|@(9,fp)|r2\n"
         "|inc.b|#1|r2\n"
         "|mov.b|r2|@(9,fp)\n"
         "|cmp.b|#10|r2\n"
         "|ble|$4|\n");
    ClearRegisterPool();
    const std::string before = Buffered();
    KeepForVariableInRegister(0, 1, 4);
    EXPECT_EQ(Buffered(), before);
}

// A loop over I at -2 of the frame after the routine's entry (line 0):
// the FOR statement starts at line 1 with the start loaded into r0 and
// stored (line 2), the body follows, then the step from the load into r2.
std::string FrameLoop(const std::string& body, const std::string& start = "|mov.w|#1|r0\n",
                      const std::string& step = "|inc.w|#1|r2\n")
{
    return "|sub.l|#10|sp\n" + start + "|mov.w|r0|@(-2,fp)\n$4" + body + "|mov.w|@(-2,fp)|r2\n" + step +
           "|mov.w|r2|@(-2,fp)\n|cmp.w|#10|r2\n|ble|$4|\n";
}

int StepOfFrameLoop()
{
    int z = 3;
    while (z < Work.LineCount && !(Line(z).Operand1 == "@(-2,fp)" && Line(z).Operand2 == "r2"))
        ++z;
    return z;
}

// The match answers the first precondition that the loop does not meet
// and changes no line; the pass then leaves the loop as it is.
TEST_F(ForPassLines, FrameVariableLoopsLeftAlone)
{
    using M = TFrameLoopMismatch;
    const struct {
        M why;
        const char* what;
        std::string lines;
        int store;
    } cases[] = {
        {M::NoStartStore, "no store at the line given", FrameLoop("|mov.w|r0|@(-10,fp)\n"), 1},
        {M::NoStepAndTest, "a step by 2", FrameLoop("|mov.w|r0|@(-10,fp)\n", "|mov.w|#1|r0\n", "|add.w|#2|r2\n"), 2},
        {M::VariableReachedOtherwise, "its low byte read", FrameLoop("|mov.b|@(-1,fp)|r3\n|mov.b|r3|@(-10,fp)\n"), 2},
        {M::RenameLosesMove, "a store into it in the body", FrameLoop("|mov.w|r3|@(-2,fp)\n"), 2},
        {M::StartValueUnusable, "a start moved from another register",
         FrameLoop("|mov.w|r1|@(-10,fp)\n", "|mov.w|r3|r0\n"), 2},
        {M::StartValueUnusable, "a start loaded from a variable and read after the store",
         FrameLoop("|mov.w|r0|@(-10,fp)\n", "|mov.w|@(-4,fp)|r0\n"), 2},
        {M::NoFreeRegister, "every register named", FrameLoop("|mov.w|r1|r3\n|mov.w|r4|r5\n"), 2},
    };
    for (const auto& c : cases) {
        Fill(c.lines);
        const std::string before = Buffered();
        ClearRegisterPool();
        const int z = StepOfFrameLoop();
        TFrameLoop shape;
        EXPECT_EQ(static_cast<int>(MatchFrameForVariable(1, c.store, z, shape)), static_cast<int>(c.why)) << c.what;
        EXPECT_EQ(Buffered(), before) << c.what;
        KeepForVariableInRegister(1, c.store, z);
        EXPECT_EQ(Buffered(), before) << c.what;
    }

    // The loop that matches: the start's own load takes the lowest free
    // register.
    Fill(FrameLoop("|mov.w|@(-2,fp)|r1\n|mov.w|r1|@(-10,fp)\n"));
    ClearRegisterPool();
    TFrameLoop shape;
    ASSERT_EQ(MatchFrameForVariable(1, 2, StepOfFrameLoop(), shape), M::None);
    EXPECT_EQ(shape.StartStore, 2);
    EXPECT_EQ(shape.StartLoad, 1);
    EXPECT_TRUE(shape.RenameLoad);
    EXPECT_EQ(shape.Register.str(), "r3");
}

}  // namespace
