// The BOOLEAN value kept in a register in place of the word its condition
// code pushed, on lines stored straight into the buffer.

#include <gtest/gtest.h>

#include <string>

#include "../optimizer/buffer_lines.h"
#include "boolpass.h"
#include "regpool.h"

namespace {

// The routine's entry, the clear and push of 0 (lines 1 and 2), the
// condition (from line 3) and the 1 stored over the pushed word.
std::string PushedBoolean(const std::string& condition, const std::string& store = "|mov.w|r2|@sp\n")
{
    return "|sub.l|#4|sp\n|xor.w|r0|r0\n|mov.w|r0|@-sp\n" + condition + "|mov.w|#1|r2\n" + store;
}

class BooleanPassLines : public BufferLinesFixture {};

TEST_F(BooleanPassLines, TheValueTakesTheLowestRegisterTheConditionLeaves)
{
    const struct {
        const char* what;
        std::string lines;
        std::string after;
        const char* reg;
    } cases[] = {
        {"the cleared register itself",
         PushedBoolean("|mov.w|@(-2,fp)|r1\n|cmp.w|#5|r1\n|bge|$3|\n"),
         "|sub.l|#4|sp\n|xor.w|r0|r0\n|nop||\n|mov.w|@(-2,fp)|r1\n|cmp.w|#5|r1\n|bge|$3|\n|inc.w|#1|r0\n|nop||\n",
         "r0"},
        // The condition compares with the cleared register: its clear stays.
        {"the condition reads the cleared register",
         PushedBoolean("|mov.w|@(-2,fp)|r1\n|cmp.w|r0|r1\n|bge|$3|\n"),
         "|sub.l|#4|sp\n|xor.w|r0|r0\n|xor.w|r2|r2\n|mov.w|@(-2,fp)|r1\n|cmp.w|r0|r1\n|bge|$3|\n"
         "|inc.w|#1|r2\n|nop||\n",
         "r2"},
    };
    for (const auto& c : cases) {
        Fill(c.lines);
        ClearRegisterPool();
        EXPECT_EQ(KeepBooleanInRegister(1, Work.LineCount - 1).str(), c.reg) << c.what;
        EXPECT_EQ(Buffered(), c.after) << c.what;
    }
    ClearRegisterPool();
}

// The match answers the first precondition that the lines do not meet and
// changes none; the pass then leaves them as they are.
TEST_F(BooleanPassLines, LinesLeftOnTheStack)
{
    using M = TBooleanMismatch;
    const struct {
        M why;
        const char* what;
        std::string lines;
    } cases[] = {
        {M::NotAsWritten, "the 1 stored elsewhere",
         PushedBoolean("|mov.w|@(-2,fp)|r1\n|cmp.w|#5|r1\n|bge|$3|\n", "|mov.w|r2|@(-4,fp)\n")},
        {M::CallInCondition, "a call in the condition", PushedBoolean("|bsr|F.3|\n|cmp.w|#5|r0\n|bge|$3|\n")},
        {M::NoFreeRegister, "the condition names every register",
         PushedBoolean("|mov.w|r0|r1\n|mov.w|r2|r3\n|cmp.w|r4|r5\n|bge|$3|\n")},
    };
    for (const auto& c : cases) {
        Fill(c.lines);
        const std::string before = Buffered();
        ClearRegisterPool();
        TPushedBoolean shape;
        EXPECT_EQ(static_cast<int>(MatchPushedBoolean(1, Work.LineCount - 1, shape)), static_cast<int>(c.why))
            << c.what;
        EXPECT_EQ(Buffered(), before) << c.what;
        EXPECT_TRUE(KeepBooleanInRegister(1, Work.LineCount - 1).empty()) << c.what;
        EXPECT_EQ(Buffered(), before) << c.what;
    }
    ClearRegisterPool();
}

}  // namespace
