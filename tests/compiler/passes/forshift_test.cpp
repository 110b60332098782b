// A LONGINT loop whose body starts by shifting its register (an index into
// words or longs): the loop steps the shifted value instead.  Lines stored
// straight into the buffer, and programs run on the simulated H8/300H.

#include <gtest/gtest.h>

#include <string>

#include "../optimizer/buffer_lines.h"
#include "forpasses.h"
#include "forshift.h"
#include "run_helper.h"

namespace {

class ForShiftLines : public BufferLinesFixture {};

// The routine's entry in front of the FOR statement, which starts at line 1.
constexpr const char* Entry = "|sub.l|#4|sp\n";

TEST_F(ForShiftLines, StepsTheShiftedValue)
{
    const struct {
        const char* lines;
        const char* after;
    } cases[] = {
        // A word index added to fp: the copy stays, the shift goes.
        {"|mov.l|#1|r3\n|mov.w|#3|r1\n$4|mov.l|r3|r0\n|shal.l|#1|r0\n|add.l|fp|r0\n|mov.w|r1|@(-50,r0)\n"
         "|inc.l|#1|r3\n|cmp.l|#10|r3\n|ble|$4",
         "|mov.l|#2|r3\n|mov.w|#3|r1\n$4|mov.l|r3|r0\n|add.l|fp|r0\n|mov.w|r1|@(-50,r0)\n"
         "|add.l|#2|r3\n|cmp.l|#2*10|r3\n|ble|$4|\n"},
        // Two shifts by one read by an add: the add reads the loop register;
        // a clear start stays a clear, a negative limit is computed.
        {"|xor.l|r3|r3\n$4|mov.l|r3|r0\n|shal.l|#1|r0\n|shal.l|#1|r0\n|mov.l|@(-8,fp)|r1\n|add.l|r0|r1\n"
         "|mov.w|@r1|r2\n|inc.l|#1|r3\n|cmp.l|#-2|r3\n|ble|$4",
         "|xor.l|r3|r3\n$4|mov.l|@(-8,fp)|r1\n|add.l|r3|r1\n|mov.w|@r1|r2\n|add.l|#4|r3\n|cmp.l|#-8|r3\n|ble|$4|\n"},
        // No add: the loop steps in the shifted register itself.
        {"|mov.l|#3|r3\n$4|mov.l|r3|r0\n|shal.l|#2|r0\n|mov.w|r1|@(8,r0)\n|inc.l|#1|r3\n|cmp.l|#10|r3\n|ble|$4",
         "|mov.l|#4*3|r0\n$4|mov.w|r1|@(8,r0)\n|add.l|#4|r0\n|cmp.l|#4*10|r0\n|ble|$4|\n"},
    };
    for (const auto& c : cases) {
        Fill(std::string(Entry) + c.lines);
        ReduceLoopMultiplications(1);
        EXPECT_EQ(Buffered(), Entry + std::string(c.after)) << c.lines;
    }
}

// The match answers the first precondition that the loop does not meet
// and changes no line; the pass then leaves the loop as it is.
TEST_F(ForShiftLines, LeavesOtherLoopsAlone)
{
    using M = TShiftMismatch;
    const struct {
        M why;
        const char* what;
        const char* lines;
    } cases[] = {
        {M::NoLongStep, "a limit in a register",
         "|mov.l|#1|r3\n$4|mov.l|r3|r0\n|shal.l|#1|r0\n|add.l|fp|r0\n|inc.l|#1|r3\n|cmp.l|r4|r3\n|ble|$4"},
        {M::TopUnknown, "a branch to a label not in the statement",
         "|mov.l|#1|r3\n|mov.l|r3|r0\n|shal.l|#1|r0\n|add.l|fp|r0\n|inc.l|#1|r3\n|cmp.l|#10|r3\n|ble|$4"},
        {M::BodyCalls, "a call in the body",
         "|mov.l|#1|r3\n$4|mov.l|r3|r0\n|shal.l|#1|r0\n|add.l|fp|r0\n|bsr|\\wrln\n|inc.l|#1|r3\n|cmp.l|#10|r3\n"
         "|ble|$4"},
        {M::BodyCalls, "a trap in the body",
         "|mov.l|#1|r3\n$4|mov.l|r3|r0\n|shal.l|#1|r0\n|add.l|fp|r0\n|trapa|#0|\n|inc.l|#1|r3\n|cmp.l|#10|r3\n"
         "|ble|$4"},
        {M::NoTopCopy, "the top copies only a word",
         "|mov.l|#1|r3\n$4|mov.w|r3|r0\n|shal.l|#1|r0\n|add.l|fp|r0\n|inc.l|#1|r3\n|cmp.l|#10|r3\n|ble|$4"},
        {M::NoTopShift, "a shift by more than 3",
         "|mov.l|#1|r3\n$4|mov.l|r3|r0\n|shal.l|#2|r0\n|shal.l|#2|r0\n|add.l|fp|r0\n|inc.l|#1|r3\n|cmp.l|#10|r3\n"
         "|ble|$4"},
        {M::RegisterReadInBody, "the body reads the loop register itself",
         "|mov.l|#1|r3\n$4|mov.l|r3|r0\n|shal.l|#1|r0\n|add.l|fp|r0\n|mov.l|r3|@(-4,r0)\n|inc.l|#1|r3\n"
         "|cmp.l|#10|r3\n|ble|$4"},
        {M::CopyUsedOtherwise, "stepped in the shifted register, but the body writes it",
         "|mov.l|#1|r3\n$4|mov.l|r3|r0\n|shal.l|#1|r0\n|mov.w|@(8,r0)|r1\n|mov.w|#0|r0\n|inc.l|#1|r3\n"
         "|cmp.l|#10|r3\n|ble|$4"},
        {M::StartNotConstant, "a start loaded from a variable",
         "|mov.l|@(-8,fp)|r3\n$4|mov.l|r3|r0\n|shal.l|#1|r0\n|add.l|fp|r0\n|inc.l|#1|r3\n|cmp.l|#10|r3\n|ble|$4"},
        {M::ScaledBoundTooLong, "a scaled limit past LONGINT",
         "|mov.l|#1|r3\n$4|mov.l|r3|r0\n|shal.l|#1|r0\n|add.l|fp|r0\n|inc.l|#1|r3\n|cmp.l|#1500000000|r3\n"
         "|ble|$4"},
        {M::CopyRegisterHeld, "stepped in the shifted register, which holds a value in front of the loop",
         "|mov.l|#1|r3\n|mov.w|r0|@(-2,fp)\n$4|mov.l|r3|r0\n|shal.l|#2|r0\n|mov.w|r1|@(8,r0)\n|inc.l|#1|r3\n"
         "|cmp.l|#10|r3\n|ble|$4"},
    };
    for (const auto& c : cases) {
        Fill(std::string(Entry) + c.lines);
        const std::string before = Buffered();
        TShiftLoop shape;
        EXPECT_EQ(static_cast<int>(MatchLoopShift(1, shape)), static_cast<int>(c.why)) << c.what;
        EXPECT_EQ(Buffered(), before) << c.what;
        ReduceLoopMultiplications(1);
        EXPECT_EQ(Buffered(), before) << c.what;
    }
}

class ForShiftRun : public CpuTable {};

TEST_P(ForShiftRun, ShiftedIndexLoopsComputeTheSameValues)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(
        "VAR I: LONGINT; A: ARRAY[-5..20] OF INTEGER; L: ARRAY[0..20] OF LONGINT; S, T, U: LONGINT;",
        "FOR I := -5 TO 20 DO A[I] := 1;\r\n"
        "FOR I := -3 TO 10 DO A[I] := 3;\r\n"
        "S := 0; FOR I := -5 TO 20 DO S := S + A[I];\r\n"
        "FOR I := 0 TO 20 DO L[I] := I;\r\n"
        "T := 0; FOR I := 0 TO 20 DO T := T + L[I];\r\n"
        "U := 0; FOR I := 5 TO 4 DO U := U + L[I]; FOR I := 20 TO 20 DO U := U + L[I]",
        {{"S", "54"}, {"T", "210"}, {"U", "20"}});
}

INSTANTIATE_CPU_TABLE(ForShiftRun);

} // namespace
