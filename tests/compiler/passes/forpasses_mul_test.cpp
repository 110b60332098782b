// The FOR passes for a control variable of an outer routine and for the
// multiplications of the variable by a constant: lines stored straight into
// the buffer (each shape that fires and each guard that keeps it), the
// lines of compiled loops, and programs run on the simulated H8/300H.

#include <gtest/gtest.h>

#include <string>

#include "../optimizer/buffer_lines.h"
#include "compile_helper.h"
#include "forindirect.h"
#include "formemory.h"
#include "forpasses.h"
#include "regpool.h"
#include "run_helper.h"
#include "statement_lines.h"
#include "workdef.h"

namespace {

class ForIndirectLines : public BufferLinesFixture {
protected:
    // The match answers the first precondition that the loop does not
    // meet and changes no line; the pass then leaves the loop as it is.
    void ExpectIndirectLoopLeftAlone(const std::string& lines, TIndirectMismatch why, const char* what,
                                     int store = 3)
    {
        Fill(lines);
        const std::string before = Buffered();
        ClearRegisterPool();
        int z = 5;   // the step's load of I into r4
        while (z < Work.LineCount && !(Line(z).Opcode == "mov.w" && Line(z).Operand2 == "r4"))
            ++z;
        TIndirectLoop shape;
        EXPECT_EQ(static_cast<int>(MatchIndirectForVariable(1, store, z, shape)), static_cast<int>(why)) << what;
        EXPECT_EQ(Buffered(), before) << what;
        KeepIndirectForVariableInRegister(1, store, z);
        EXPECT_EQ(Buffered(), before) << what;
    }
};

// The routine's entry in front of the FOR statement, which starts at line 1.
constexpr const char* Entry = "|sub.l|#4|sp\n";

// A loop over I at -10 of the frame whose pointer lies at @(-8,fp), reached
// through r2, with S at -6 of the frame at @(-4,fp); the start value
// loaded into r0 by `start`, then the body's lines.
std::string IndirectLoop(const std::string& body, const std::string& start = "|mov.w|#1|r0\n")
{
    return std::string(Entry) + start +
           "|mov.l|@(-8,fp)|r2\n"
           "|mov.w|r0|@(-10,r2)\n"
           "$4|mov.l|@(-4,fp)|r0\n"
           "|mov.w|@(-6,r0)|r1\n" +
           body +
           "|mov.w|@(-10,r2)|r4\n"
           "|inc.w|#1|r4\n"
           "|mov.w|r4|@(-10,r2)\n"
           "|cmp.w|#10|r4\n"
           "|ble|$4|\n";
}

// The start store is line 3, the step's load the line after the body.
void RunIndirectPass()
{
    ClearRegisterPool();
    int z = 5;
    while (z < Work.LineCount && !(Line(z).Opcode == "mov.w" && Line(z).Operand2 == "r4"))
        ++z;
    KeepIndirectForVariableInRegister(1, 3, z);
}

TEST_F(ForIndirectLines, LoadsOfTheVariableReadTheFreeRegister)
{
    // S := S + I: the reload of the pointer into r2, which holds it, goes;
    // the load of I in the body and in the step read r5; the step still
    // stores I.
    Fill(IndirectLoop("|mov.l|@(-8,fp)|r2\n|mov.w|@(-10,r2)|r3\n|add.w|r3|r1\n|mov.w|r1|@(-6,r0)\n"));
    RunIndirectPass();
    EXPECT_EQ(Buffered(), std::string(Entry) +
                              "|mov.w|#1|r5\n"
                              "|mov.l|@(-8,fp)|r2\n"
                              "|mov.w|r5|@(-10,r2)\n"
                              "$4|mov.l|@(-4,fp)|r0\n"
                              "|mov.w|@(-6,r0)|r1\n"
                              "|nop||\n"
                              "|mov.w|r5|r3\n"
                              "|add.w|r3|r1\n"
                              "|mov.w|r1|@(-6,r0)\n"
                              "|nop||\n"
                              "|inc.w|#1|r5\n"
                              "|mov.w|r5|@(-10,r2)\n"
                              "|cmp.w|#10|r5\n"
                              "|ble|$4|\n");

    // The pointer register reused in the body: the reload into r3, which
    // did not hold the pointer, stays, and so does the one the step makes;
    // a long stored at -10 of the other frame (through r0) is not I.
    Fill(std::string(Entry) +
         "|mov.w|#1|r0\n"
         "|mov.l|@(-8,fp)|r2\n"
         "|mov.w|r0|@(-10,r2)\n"
         "$4|mov.l|@(-4,fp)|r0\n"
         "|mov.l|@(-10,r0)|r2\n"
         "|mov.l|@(-8,fp)|r3\n"
         "|mov.w|@(-10,r3)|r1\n"
         "|exts.l|r1|\n"
         "|add.l|r1|r2\n"
         "|mov.l|r2|@(-10,r0)\n"
         "|mov.l|@(-8,fp)|r1\n"
         "|mov.w|@(-10,r1)|r4\n"
         "|inc.w|#1|r4\n"
         "|mov.w|r4|@(-10,r1)\n"
         "|cmp.w|#10|r4\n"
         "|ble|$4|\n");
    ClearRegisterPool();
    KeepIndirectForVariableInRegister(1, 3, 11);
    EXPECT_EQ(Buffered(), std::string(Entry) +
                              "|mov.w|#1|r5\n"
                              "|mov.l|@(-8,fp)|r2\n"
                              "|mov.w|r5|@(-10,r2)\n"
                              "$4|mov.l|@(-4,fp)|r0\n"
                              "|mov.l|@(-10,r0)|r2\n"
                              "|mov.l|@(-8,fp)|r3\n"
                              "|mov.w|r5|r1\n"
                              "|exts.l|r1|\n"
                              "|add.l|r1|r2\n"
                              "|mov.l|r2|@(-10,r0)\n"
                              "|mov.l|@(-8,fp)|r1\n"
                              "|nop||\n"
                              "|inc.w|#1|r5\n"
                              "|mov.w|r5|@(-10,r1)\n"
                              "|cmp.w|#10|r5\n"
                              "|ble|$4|\n");
}

// Bodies that reach I, or the pointer to its frame, in a way the rewrite
// does not follow, and loops it cannot take: nothing changes.
TEST_F(ForIndirectLines, OtherUsesOfTheVariableLeaveTheLoop)
{
    using M = TIndirectMismatch;
    const struct {
        M why;
        const char* what;
        const char* body;
    } cases[] = {
        {M::UseUnknown, "a store into I", "|mov.w|r1|@(-10,r2)\n"},
        {M::UseUnknown, "the address of I", "|lea|@(-10,r2)|r1\n|mov.l|r1|@(-14,r0)\n"},
        {M::UseUnknown, "a copy of the frame pointer", "|mov.l|r2|r3\n|mov.w|@(-10,r3)|r1\n"},
        {M::UseUnknown, "the high byte of I", "|mov.b|@(-10,r2)|r3\n|mov.b|r3|@(-6,r0)\n"},
        {M::UseUnknown, "a store at I's place through an unknown pointer", "|mov.l|@(4,r1)|r3\n|mov.w|r1|@(-10,r3)\n"},
        {M::UseUnknown, "a call", "|mov.w|@(-10,r2)|r3\n|bsr|Q.3|\n"},
        {M::NoStepLoad, "the frame pointer's register overwritten", "|mov.w|#0|r2\n|mov.w|r2|@(-14,r0)\n"},
        {M::LoadDroppedByRules, "a load read only past a label",
         "|mov.w|@(-10,r2)|r3\n|mov.w|r1|@(-6,r0)\n$5|mov.w|r3|@(-14,r0)\n"},
        {M::NoFreeRegister, "all six registers in use", "|mov.w|@(-10,r2)|r3\n|mov.w|r3|r5\n"},
    };
    for (const auto& c : cases)
        ExpectIndirectLoopLeftAlone(IndirectLoop(c.body), c.why, c.what);

    // The frame pointer copied from another register, not loaded from its
    // slot; a step by 2, which is no FOR loop's step; the FOR statement's
    // first line in place of the start's store.
    std::string copied = IndirectLoop("|mov.w|@(-10,r2)|r3\n");
    copied.replace(copied.find("|mov.l|@(-8,fp)|r2"), 18, "|mov.l|r3|r2");
    ExpectIndirectLoopLeftAlone(copied, M::FramePointerUnknown, "the pointer copied from a register");
    std::string byTwo = IndirectLoop("|mov.w|@(-10,r2)|r3\n");
    byTwo.replace(byTwo.find("|inc.w|#1|r4"), 12, "|add.w|#2|r4");
    ExpectIndirectLoopLeftAlone(byTwo, M::NoStepAndTest, "a step by 2");
    ExpectIndirectLoopLeftAlone(IndirectLoop("|mov.w|@(-10,r2)|r3\n"), M::NoStartStore, "no store at the line given",
                                2);

    // A start value moved from another register, and one loaded from a
    // slot just stored, which the flush-time rules would turn into such a
    // move and then drop in front of the loop's label.
    ExpectIndirectLoopLeftAlone(IndirectLoop("|mov.w|@(-10,r2)|r3\n", "|mov.w|r3|r0\n"), M::StartLoadUnusable,
                                "a start moved from a register");
    ExpectIndirectLoopLeftAlone(IndirectLoop("|mov.w|@(-10,r2)|r3\n", "|mov.w|r3|@(-12,r2)\n|mov.w|@(-12,r2)|r0\n"),
                                M::StartLoadUnusable, "a start loaded from a slot just stored", 4);
}

class ForMultiplyLines : public BufferLinesFixture {};

// A word loop kept in r3 whose body uses r3 only scaled: a widening, a
// multiplication of r3 into the multiplier's register, a multiplication of
// a copy of r3; and the loops the scaling must leave.
TEST_F(ForMultiplyLines, WordLoopScaling)
{
    const std::string index = "$4|mov.w|#4|r0\n|mulxs.w|r3|r0\n|add.l|fp|r0\n|mov.l|r1|@(-40,r0)\n";
    const std::string bottom = "|inc.w|#1|r3\n|cmp.w|#9|r3\n|ble|$4";
    const struct {
        const char* what;
        std::string lines;
        const char* after;      // nullptr: unchanged
    } cases[] = {
        {"a widening steps a long by 1",
         "|mov.w|#1|r3\n$4|mov.w|r3|r0\n|exts.l|r0|\n|add.l|r0|r1\n|inc.w|#1|r3\n|cmp.w|#10|r3\n|ble|$4",
         "|mov.l|#1|r3\n$4|mov.l|r3|r0\n|add.l|r0|r1\n|inc.l|#1|r3\n|cmp.l|#10|r3\n|ble|$4|\n"},
        {"an index times 4 from 0", "|mov.w|#0|r3\n" + index + bottom,
         "|xor.l|r3|r3\n$4|mov.l|r3|r0\n|add.l|fp|r0\n|mov.l|r1|@(-40,r0)\n|add.l|#4|r3\n|cmp.l|#36|r3\n"
         "|ble|$4|\n"},
        {"a copy multiplied; the multiplier read again keeps its load",
         "|mov.w|#1|r3\n$4|mov.w|#3|r1\n|mov.w|r3|r0\n|mulxs.w|r1|r0\n|mov.l|r0|@(-20,fp)\n"
         "|mov.w|r1|@(-22,fp)\n|inc.w|#1|r3\n|cmp.w|#10|r3\n|ble|$4",
         "|mov.l|#3|r3\n$4|mov.w|#3|r1\n|mov.l|r3|r0\n|mov.l|r0|@(-20,fp)\n|mov.w|r1|@(-22,fp)\n"
         "|add.l|#3|r3\n|cmp.l|#30|r3\n|ble|$4|\n"},
        {"a trap in the body", "|mov.w|#0|r3\n" + index + "|trapa|#0|\n" + bottom, nullptr},
        {"an unsigned product from a negative start",
         "|mov.w|#-1|r3\n$4|mov.w|#4|r0\n|mulxu.w|r3|r0\n|add.l|fp|r0\n|mov.l|r1|@(-40,r0)\n" + bottom, nullptr},
        {"a limit that leaves LONGINT when scaled",
         "|mov.w|#0|r3\n$4|mov.w|#32767|r0\n|mulxs.w|r3|r0\n|mov.l|r0|@(-40,fp)\n|inc.w|#1|r3\n"
         "|cmp.w|#100000|r3\n|ble|$4",
         nullptr},
        {"the register read besides the product", "|mov.w|#0|r3\n" + index + "|mov.w|r3|@(-50,fp)\n" + bottom,
         nullptr},
        {"the multiplier loaded in front of the loop",
         "|mov.w|#0|r3\n|mov.w|#4|r0\n$4|mulxs.w|r3|r0\n|add.l|fp|r0\n|mov.l|r1|@(-40,r0)\n" + bottom, nullptr},
    };
    for (const auto& c : cases) {
        Fill(std::string(Entry) + c.lines);
        const std::string before = Buffered();
        ClearRegisterPool();
        ReduceLoopMultiplications(1);
        EXPECT_EQ(Buffered(), c.after == nullptr ? before : Entry + std::string(c.after)) << c.what;
    }
}

TEST_F(ForMultiplyLines, MultiplierCopiedFromAnotherRegister)
{
    const struct {
        const char* lines;
        const char* after;
    } cases[] = {
        // Both loads and the multiplication go.
        {"|mov.w|#1|r3\n$4|mov.w|#2|r1\n|mov.w|r1|r2\n|mulxu.w|r3|r2\n|add.l|fp|r2\n|mov.w|@(-30,r2)|r0\n"
         "|inc.w|#1|r3\n|cmp.w|#10|r3\n|ble|$4",
         "|mov.l|#2|r3\n$4|mov.l|r3|r2\n|add.l|fp|r2\n|mov.w|@(-30,r2)|r0\n|add.l|#2|r3\n|cmp.l|#20|r3\n"
         "|ble|$4|\n"},
        // The multiplier read again: its load stays.
        {"|mov.w|#1|r3\n$4|mov.w|#2|r1\n|mov.w|r1|r2\n|mulxu.w|r3|r2\n|mov.w|r1|@(-40,fp)\n"
         "|inc.w|#1|r3\n|cmp.w|#10|r3\n|ble|$4",
         "|mov.l|#2|r3\n$4|mov.w|#2|r1\n|mov.l|r3|r2\n|mov.w|r1|@(-40,fp)\n|add.l|#2|r3\n|cmp.l|#20|r3\n"
         "|ble|$4|\n"},
        // An unsigned product from a negative start: unchanged.
        {"|mov.w|#-1|r3\n$4|mov.w|#2|r1\n|mov.w|r1|r2\n|mulxu.w|r3|r2\n|mov.w|r2|@(-40,fp)\n"
         "|inc.w|#1|r3\n|cmp.w|#10|r3\n|ble|$4",
         nullptr},
    };
    for (const auto& c : cases) {
        Fill(std::string(Entry) + c.lines);
        const std::string before = Buffered();
        ClearRegisterPool();
        ReduceLoopMultiplications(1);
        EXPECT_EQ(Buffered(), c.after == nullptr ? before : Entry + std::string(c.after)) << c.lines;
    }
}

// A word loop in memory form over I at -6 of the frame: the start stored
// at line 2, the body, and the step; {BODY} reads I once to multiply it.
std::string MemoryLoop(const std::string& start, const std::string& body)
{
    return std::string(Entry) + "|mov.w|" + start + "|r0\n|mov.w|r0|@(-6,fp)\n" + body +
           "|mov.w|@(-6,fp)|r4\n|inc.w|#1|r4\n|mov.w|r4|@(-6,fp)\n|cmp.w|#10|r4\n|ble|$4|\n";
}

TEST_F(ForMultiplyLines, MemoryLoopStepsTheProduct)
{
    const struct {
        const char* what;
        std::string lines;
        const char* after;
    } cases[] = {
        {"mulxs.w rX,rY: the product register, read only, is stepped",
         MemoryLoop("#1", "$4|mov.w|@(-6,fp)|r1\n|mov.w|#3|r2\n|mulxs.w|r1|r2\n|mov.l|@(-12,fp)|r3\n"
                          "|add.l|r2|r3\n|mov.l|r3|@(-12,fp)\n"),
         "|mov.w|#1|r0\n|mov.l|#3|r2\n$4|mov.l|@(-12,fp)|r3\n|add.l|r2|r3\n|mov.l|r3|@(-12,fp)\n"
         "|add.l|#3|r2\n|cmp.l|#3*10|r2\n|ble|$4|\n|mov.w|#11|r4\n|mov.w|r4|@(-6,fp)\n"},
        {"an index: the product changes, so a free register is stepped and copied",
         MemoryLoop("#0", "$4|mov.w|@(-6,fp)|r1\n|mov.w|#2|r2\n|mulxs.w|r1|r2\n|add.l|fp|r2\n"
                          "|mov.w|r5|@(-40,r2)\n"),
         "|mov.w|#0|r0\n|xor.l|r3|r3\n$4|mov.l|r3|r2\n|add.l|fp|r2\n|mov.w|r5|@(-40,r2)\n"
         "|add.l|#2|r3\n|cmp.l|#2*10|r3\n|ble|$4|\n|mov.w|#11|r4\n|mov.w|r4|@(-6,fp)\n"},
        {"mulxu.w rY,rX: the copy's register takes the product; a multiplier read again stays",
         MemoryLoop("#2", "$4|mov.w|@(-6,fp)|r1\n|mov.w|#5|r2\n|mulxu.w|r2|r1\n|mov.l|r1|@(-12,fp)\n"
                          "|mov.w|r2|@(-14,fp)\n"),
         "|mov.w|#2|r0\n|mov.l|#5*2|r1\n$4|mov.w|#5|r2\n|mov.l|r1|@(-12,fp)\n|mov.w|r2|@(-14,fp)\n"
         "|add.l|#5|r1\n|cmp.l|#5*10|r1\n|ble|$4|\n|mov.w|#11|r4\n|mov.w|r4|@(-6,fp)\n"},
    };
    for (const auto& c : cases) {
        Fill(c.lines);
        ClearRegisterPool();
        ReduceLoopMultiplications(1);
        EXPECT_EQ(Buffered(), Entry + std::string(c.after)) << c.what;
    }

    // The variable through a frame pointer that the step reloads: the
    // reload moves behind the loop with the final store.
    Fill(std::string(Entry) +
         "|mov.w|#1|r0\n|mov.l|@(-8,fp)|r3\n|mov.w|r0|@(-10,r3)\n"
         "$4|mov.l|@(-8,fp)|r3\n|mov.w|@(-10,r3)|r1\n|mov.w|#3|r2\n|mulxs.w|r1|r2\n|mov.l|r2|@(-12,fp)\n"
         "|mov.l|@(-8,fp)|r3\n|mov.w|@(-10,r3)|r4\n|inc.w|#1|r4\n|mov.w|r4|@(-10,r3)\n|cmp.w|#10|r4\n|ble|$4|\n");
    ClearRegisterPool();
    ReduceLoopMultiplications(1);
    EXPECT_EQ(Buffered(), std::string(Entry) +
                              "|mov.w|#1|r0\n|mov.l|@(-8,fp)|r3\n|mov.l|#3|r2\n"
                              "$4|mov.l|@(-8,fp)|r3\n|mov.l|r2|@(-12,fp)\n|add.l|#3|r2\n|cmp.l|#3*10|r2\n|ble|$4|\n"
                              "|mov.l|@(-8,fp)|r3\n|mov.w|#11|r4\n|mov.w|r4|@(-10,r3)\n");

    // The start stored through r1 and the loop through r5, both loaded
    // with the frame pointer; a long at -10 of another frame, through r0,
    // is another variable.
    const std::string start = std::string(Entry) +
                              "|mov.w|#1|r0\n|mov.l|@(-8,fp)|r1\n|mov.w|r0|@(-10,r1)\n|mov.l|@(-4,fp)|r0\n"
                              "|mov.l|@(-8,fp)|r5\n";
    const std::string loop =
        "$4|mov.l|@(-10,r0)|r1\n|mov.w|@(-10,r5)|r3\n|mov.w|#3|r4\n|mulxs.w|r3|r4\n|add.l|r4|r1\n"
        "|mov.l|r1|@(-10,r0)\n|mov.w|@(-10,r5)|r2\n|inc.w|#1|r2\n|mov.w|r2|@(-10,r5)\n|cmp.w|#10|r2\n|ble|$4|\n";
    Fill(start + loop);
    ClearRegisterPool();
    ReduceLoopMultiplications(1);
    EXPECT_EQ(Buffered(), std::string(Entry) +
                              "|mov.w|#1|r0\n|mov.l|@(-8,fp)|r1\n|mov.l|#3|r4\n|mov.l|@(-4,fp)|r0\n"
                              "|mov.l|@(-8,fp)|r5\n$4|mov.l|@(-10,r0)|r1\n|add.l|r4|r1\n|mov.l|r1|@(-10,r0)\n"
                              "|add.l|#3|r4\n|cmp.l|#3*10|r4\n|ble|$4|\n|mov.w|#11|r2\n|mov.w|r2|@(-10,r5)\n");

    // The same start stored through a register that holds the pointer of
    // the other frame: it is no store of the variable.
    std::string other = start;
    other.replace(other.find("|mov.l|@(-8,fp)|r1"), 18, "|mov.l|@(-4,fp)|r1");
    Fill(other + loop);
    const std::string before = Buffered();
    ClearRegisterPool();
    ReduceLoopMultiplications(1);
    EXPECT_EQ(Buffered(), before);
}

// A loop over I at -10 of a frame reached through r3, which nothing in
// front of the loop loads.
std::string LoopThroughUnloadedPointer()
{
    return std::string(Entry) +
           "|mov.w|#1|r0\n|mov.w|r0|@(-10,r3)\n"
           "$4|mov.w|@(-10,r3)|r1\n|mov.w|#3|r2\n|mulxs.w|r1|r2\n|mov.l|r2|@(-12,fp)\n"
           "|mov.w|@(-10,r3)|r4\n|inc.w|#1|r4\n|mov.w|r4|@(-10,r3)\n|cmp.w|#10|r4\n|ble|$4|\n";
}

// The match answers the first precondition that the loop does not meet
// and changes no line; the pass then leaves the loop as it is.
TEST_F(ForMultiplyLines, MemoryLoopsLeftAlone)
{
    using M = TMultiplyMismatch;
    const std::string multiply = "$4|mov.w|@(-6,fp)|r1\n|mov.w|#3|r2\n|mulxs.w|r1|r2\n";
    const struct {
        M why;
        const char* what;
        std::string lines;
    } cases[] = {
        {M::NoMemoryBottom, "a limit that is no constant",
         std::string(Entry) + "|mov.w|#1|r0\n|mov.w|r0|@(-6,fp)\n" + multiply +
             "|mov.l|r2|@(-12,fp)\n|mov.w|@(-6,fp)|r4\n|inc.w|#1|r4\n|mov.w|r4|@(-6,fp)\n|cmp.w|r5|r4\n"
             "|ble|$4|\n"},
        {M::BranchLeavesLoop, "a branch out of the loop", MemoryLoop("#1", multiply + "|beq|$9|\n")},
        {M::FramePointerUnknown, "a frame pointer loaded nowhere", LoopThroughUnloadedPointer()},
        {M::VariableReachedOtherwise, "its low byte read through another text",
         MemoryLoop("#1", multiply + "|mov.b|@(-5,fp)|r3\n|mov.l|r2|@(-12,fp)\n")},
        {M::BodyCalls, "a call in the body", MemoryLoop("#1", multiply + "|bsr|Q.3|\n")},
        {M::VariableNotReadOnce, "the variable read again",
         MemoryLoop("#1", multiply + "|mov.w|@(-6,fp)|r3\n|mov.l|r2|@(-12,fp)\n")},
        {M::VariableNotReadOnce, "the variable stored in the body",
         MemoryLoop("#1", multiply + "|mov.w|r2|@(-6,fp)\n")},
        {M::CopyRegisterUsedBefore, "the copy's register stored before the load",
         MemoryLoop("#1", "$4|mov.w|r1|@(-14,fp)\n|mov.w|@(-6,fp)|r1\n|mov.w|#3|r2\n|mulxs.w|r1|r2\n"
                          "|mov.l|r2|@(-12,fp)\n")},
        {M::NoMultiplication, "the copy added, not multiplied",
         MemoryLoop("#1", "$4|mov.w|@(-6,fp)|r1\n|add.w|r1|r5\n|mov.w|r5|@(-14,fp)\n")},
        {M::FactorNotConstant, "a multiplier that is no constant",
         MemoryLoop("#1", "$4|mov.w|@(-6,fp)|r1\n|mov.w|@(-2,fp)|r2\n|mulxs.w|r1|r2\n|mov.l|r2|@(-12,fp)\n")},
        {M::CopyReadAfter, "the copy read after the multiplication",
         MemoryLoop("#1", multiply + "|mov.w|r1|@(-14,fp)\n")},
        {M::NoStartStore, "a call between the start's store and the top",
         std::string(Entry) + "|mov.w|#1|r0\n|mov.w|r0|@(-6,fp)\n|bsr|Q.3|\n" + multiply +
             "|mov.l|r2|@(-12,fp)\n|mov.w|@(-6,fp)|r4\n|inc.w|#1|r4\n|mov.w|r4|@(-6,fp)\n|cmp.w|#10|r4\n"
             "|ble|$4|\n"},
        {M::StartNotConstant, "a start that is no constant",
         MemoryLoop("@(-2,fp)", multiply + "|mov.l|r2|@(-12,fp)\n")},
        {M::UnsignedBelowZero, "an unsigned product from a negative start",
         MemoryLoop("#-1", "$4|mov.w|@(-6,fp)|r1\n|mov.w|#3|r2\n|mulxu.w|r1|r2\n|mov.l|r2|@(-12,fp)\n")},
        {M::BoundsNotIntegers, "a start beyond INTEGER", MemoryLoop("#40000", multiply + "|mov.l|r2|@(-12,fp)\n")},
        {M::NoFreeRegister, "the product changes and the loop names every register",
         MemoryLoop("#0", "$4|mov.w|@(-6,fp)|r1\n|mov.w|#2|r2\n|mulxs.w|r1|r2\n|add.l|fp|r2\n"
                          "|mov.w|r5|@(-40,r2)\n|mov.w|r3|@(-42,fp)\n")},
    };
    for (const auto& c : cases) {
        Fill(c.lines);
        const std::string before = Buffered();
        ClearRegisterPool();
        TMemoryMultiply shape;
        EXPECT_EQ(static_cast<int>(MatchMemoryLoopMultiplication(1, shape)), static_cast<int>(c.why)) << c.what;
        EXPECT_EQ(Buffered(), before) << c.what;
        ReduceLoopMultiplications(1);
        EXPECT_EQ(Buffered(), before) << c.what;
    }

    // A reload in the step that the body relies on: the body reads r3
    // before it loads it.
    Fill(std::string(Entry) +
         "|mov.w|#1|r0\n|mov.l|@(-8,fp)|r3\n|mov.w|r0|@(-10,r3)\n"
         "$4|mov.w|@(-12,r3)|r5\n|mov.w|@(-10,r3)|r1\n|mov.w|#3|r2\n|mulxs.w|r1|r2\n|mov.l|r2|@(-16,fp)\n"
         "|mov.l|@(-8,fp)|r3\n|mov.w|@(-10,r3)|r4\n|inc.w|#1|r4\n|mov.w|r4|@(-10,r3)\n|cmp.w|#10|r4\n|ble|$4|\n");
    std::string before = Buffered();
    ClearRegisterPool();
    TMemoryMultiply shape;
    EXPECT_EQ(MatchMemoryLoopMultiplication(1, shape), TMultiplyMismatch::ReloadReadByBody);
    ReduceLoopMultiplications(1);
    EXPECT_EQ(Buffered(), before);

    // The final store needs two more lines: with room for one only, the
    // loop stays; with room for both, it is rewritten.
    const std::string loop =
        MemoryLoop("#1", "$4|mov.w|@(-6,fp)|r1\n|mov.w|#3|r2\n|mulxs.w|r1|r2\n|mov.l|r2|@(-12,fp)\n");
    for (const int room : {1, 2}) {
        const int filler = BufferCapacity - room - 12;
        std::string lines;
        for (int k = 0; k < filler; ++k)
            lines += "|mov.w|r0|@(-2,fp)\n";
        Fill(lines + loop);
        ASSERT_EQ(Work.LineCount, BufferCapacity - room);
        before = Buffered();
        ClearRegisterPool();
        EXPECT_EQ(MatchMemoryLoopMultiplication(filler + 1, shape),
                  room == 1 ? TMultiplyMismatch::BufferFull : TMultiplyMismatch::None);
        ReduceLoopMultiplications(filler + 1);
        if (room == 1)
            EXPECT_EQ(Buffered(), before);
        else
            EXPECT_EQ(Work.LineCount, BufferCapacity - 2 - 5 + 2);   // five lines go, two come
    }
}

// The shape of a loop that matches, for the rewrite: which line is which.
TEST_F(ForMultiplyLines, MemoryLoopShape)
{
    // Lines 3 .. 6 are the body, 7 .. 11 the step and test.
    Fill(MemoryLoop("#2", "$4|mov.w|@(-6,fp)|r1\n|mov.w|#5|r2\n|mulxu.w|r2|r1\n|mov.l|r1|@(-12,fp)\n"));
    ClearRegisterPool();
    TMemoryMultiply shape;
    ASSERT_EQ(MatchMemoryLoopMultiplication(1, shape), TMultiplyMismatch::None);
    EXPECT_EQ(shape.Top, 3);
    EXPECT_EQ(shape.Last, 6);
    EXPECT_EQ(shape.Read, 3);
    EXPECT_EQ(shape.FactorLoad, 4);
    EXPECT_EQ(shape.Multiply, 5);
    EXPECT_TRUE(shape.Unsigned);
    EXPECT_FALSE(shape.CopyIsSource);
    EXPECT_EQ(shape.Factor, 5);
    EXPECT_EQ(shape.StartStore, 2);
    EXPECT_EQ(shape.Start, 2);
    EXPECT_EQ(shape.ScaledStart, "#5*2");
    EXPECT_EQ(shape.ScaledLimit, "#5*10");
    EXPECT_TRUE(shape.StepProduct);
    EXPECT_EQ(shape.Stepped.str(), "r1");
}

// The loops as the compiler emits them: I of the outer routine, S of the
// main program.
TEST(ForIndirectPasses, LinesOfCompiledLoops)
{
    const struct {
        const char* what;
        const char* statement;
        const char* lines;
    } cases[] = {
        {"the body reads I: I lives in r5, stored by the step",
         "FOR I := 1 TO 10 DO S := S + I",
         "\tmov.w\t#1,r5\r\n\tmov.l\t@(-8,fp),r2\r\n\tmov.w\tr5,@(-10,r2)\r\n\tmov.l\t@(-4,fp),r0\r\n"
         "$4:\tmov.w\t@(-6,r0),r1\r\n\tadd.w\tr5,r1\r\n\tmov.w\tr1,@(-6,r0)\r\n\tinc.w\t#1,r5\r\n"
         "\tmov.w\tr5,@(-10,r2)\r\n\tcmp.w\t#10,r5\r\n\tble\t$4\r\n"},
        {"all six registers taken: the memory loop steps I x 3 in the product register",
         "FOR I := 0 TO 10 DO T := T + I * 3",
         "\tmov.l\t@(-8,fp),r2\r\n\txor.l\tr4,r4\r\n\tmov.l\t@(-4,fp),r0\r\n$4:\tmov.l\t@(-10,r0),r1\r\n"
         "\tadd.l\tr4,r1\r\n\tmov.l\tr1,@(-10,r0)\r\n\tadd.l\t#3,r4\r\n\tcmp.l\t#3*10,r4\r\n\tble\t$4\r\n"
         "\tmov.w\t#11,r5\r\n\tmov.w\tr5,@(-10,r2)\r\n"},
    };
    for (const auto& c : cases) {
        const CompileOutcome outcome = CompileSource(
            "PROGRAM P;\r\nVAR S: INTEGER; T: LONGINT;\r\nPROCEDURE Outer;\r\nVAR I: INTEGER;\r\n"
            "  PROCEDURE Inner;\r\n  BEGIN\r\n  S := 0; T := 0;\r\n" + std::string(c.statement) +
            ";\r\n  S := 1\r\n  END;\r\nBEGIN Inner END;\r\nBEGIN Outer END.\r\n");
        ASSERT_TRUE(outcome.finished) << c.what << "\n" << outcome.asmText;
        EXPECT_EQ(StatementLines(outcome.asmText, std::string(c.statement) + ";"), c.lines)
            << c.what << "\n" << outcome.asmText;
    }
}

// Loops over a main program variable inside a procedure, which reaches it
// through a frame pointer: sums over arrays indexed by it, the ends of the
// INTEGER range, DOWNTO, LONGINT and BYTE variables, and the value each
// loop leaves in its variable (a BYTE loop over constant bounds ends on
// the value past its limit, wrapped to the byte).
TEST(ForIndirectRun, LoopsOverAnOuterVariable)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "TYPE RR = RECORD X: INTEGER; Y: LONGINT END;\r\n"
        "VAR I, N, S1, S2, S3, S4, S5, S6, S7, C1, C2, C3, C4, C5, C7, C8: INTEGER; L, T1, T2, T3, C6: LONGINT;\r\n"
        "  B: BYTE;\r\n"
        "  A: ARRAY[-1..20] OF INTEGER; W: ARRAY[0..20] OF LONGINT; R: ARRAY[1..5] OF RR;\r\n"
        "PROCEDURE Run;\r\nBEGIN\r\n"
        "  FOR I := -1 TO 20 DO A[I] := I * 2;\r\n"
        "  S1 := 0; FOR I := 20 DOWNTO -1 DO S1 := S1 + A[I]; C1 := I;\r\n"
        "  FOR I := 0 TO 20 DO W[I] := I * 100000;\r\n"
        "  T1 := 0; FOR I := 0 TO 20 DO T1 := T1 + W[I]; C2 := I;\r\n"
        "  FOR I := 1 TO 5 DO BEGIN R[I].X := I; R[I].Y := I * 1000 END;\r\n"
        "  T2 := 0; FOR I := 1 TO 5 DO T2 := T2 + R[I].X + R[I].Y;\r\n"
        "  S2 := 0; N := 32767; FOR I := 32760 TO N DO S2 := S2 + 1; C3 := I;\r\n"
        "  S3 := 0; FOR I := -1 TO 0 DO S3 := S3 + I; C4 := I;\r\n"
        "  S4 := 0; N := -5; FOR I := 0 TO N DO S4 := S4 + 1; C5 := I;\r\n"
        "  S5 := 0; FOR I := 32767 DOWNTO 32760 DO S5 := S5 + I - 32760;\r\n"
        "  T3 := 0; FOR L := -40000 TO -39990 DO T3 := T3 + L; C6 := L;\r\n"
        "  S6 := 0; FOR B := 250 TO 255 DO S6 := S6 + B; C7 := B;\r\n"
        "  S7 := 0; FOR B := 5 DOWNTO 0 DO S7 := S7 + B; C8 := B\r\n"
        "END;",
        "Run",
        {{"S1", "418"}, {"C1", "-2"}, {"T1", "21000000"}, {"C2", "21"}, {"T2", "15015"},
         {"S2", "8"}, {"C3", "32767"}, {"S3", "-1"}, {"C4", "1"}, {"S4", "0"}, {"C5", "0"},
         {"S5", "28"}, {"I", "32759"}, {"T3", "-439945"}, {"C6", "-39989"}, {"S6", "1515"}, {"C7", "0"},
         {"S7", "15"}, {"C8", "255"}});
}

// A start read from the variable that the statement before just stored:
// the flush-time rules take the loaded value from the register the store
// used, and a move of it into the loop register in front of the loop's
// label is one they drop.  The loop register is not taken then.
TEST(ForIndirectRun, StartJustStoredByTheStatementBefore)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome run = CompileAndRun(
        "PROGRAM P;\r\nVAR S: INTEGER; T: LONGINT;\r\n"
        "PROCEDURE Outer;\r\nVAR I, K, N, J: INTEGER; L: LONGINT; B: BYTE; A: ARRAY[-5..40] OF INTEGER;\r\n"
        "  W: ARRAY[-5..40] OF LONGINT;\r\n"
        "  PROCEDURE Inner;\r\n  BEGIN\r\n"
        "    N := -32760; FOR I := N DOWNTO -32768 DO T := T + I; WRITELN(T, ' ', S, ' ', I);\r\n"
        "    FOR B := 10 TO 16 DO BEGIN T := T + B; FOR J := 7 TO 12 DO K := J; T := T + K END;\r\n"
        "    WRITELN(T, ' ', S, ' ', B)\r\n"
        "  END;\r\n"
        "BEGIN Inner END;\r\n"
        "BEGIN Outer END.\r\n");
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.output, "-294876 0 -32768\r\n-294701 0 17\r\n") << run.compile.asmText;
}

// A routine's own loop over an outer routine's variable, with every
// register taken, in memory form: the product by a constant is stepped.
TEST(ForIndirectRun, MemoryLoopsStepTheProduct)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "VAR T1, T2, T3: LONGINT; C1, C2, C3: INTEGER;\r\n"
        "PROCEDURE Outer;\r\nVAR I: INTEGER;\r\n"
        "  PROCEDURE Inner;\r\n  BEGIN\r\n"
        "    T1 := 0; FOR I := 0 TO 10 DO T1 := T1 + I * 3; C1 := I;\r\n"
        "    T2 := 0; FOR I := -4 TO 3 DO T2 := T2 + I * 7; C2 := I;\r\n"
        "    T3 := 0; FOR I := 32000 TO 32766 DO T3 := T3 + I * 5; C3 := I\r\n"
        "  END;\r\n"
        "BEGIN Inner END;",
        "Outer",
        {{"T1", "165"}, {"C1", "11"}, {"T2", "-28"}, {"C2", "4"}, {"T3", "124188805"}, {"C3", "32767"}});
}

}  // namespace
