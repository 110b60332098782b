// The flush-time driver: no cycle below 4 lines, nops removed after each
// cycle, and another cycle after every change of the line count.

#include "buffer_lines.h"
#include "flush.h"

namespace {

using FlushDriverTest = BufferLinesFixture;

TEST_F(FlushDriverTest, CyclesRunFromFourLines)
{
    const struct {
        const char* before;
        const char* after;
    } rows[] = {
        {"", ""},
        {"|nop||\n", "|nop||\n"},
        {"|nop||\n|mov.w|r0|@x\n|nop||\n", "|nop||\n|mov.w|r0|@x\n|nop||\n"},
        {"|nop||\n|mov.w|r0|@x\n|nop||\n|mov.w|r1|@y\n", "|mov.w|r0|@x\n|mov.w|r1|@y\n"},
    };
    for (const auto& row : rows) {
        Fill(row.before);
        RunFlushCycles();
        EXPECT_EQ(Buffered(), row.after) << row.before;
    }
}

// The nop between the branch and the jump leaves only at the end of the
// first cycle; the second cycle then drops the test.
TEST_F(FlushDriverTest, ACycleThatRemovesLinesIsFollowedByAnother)
{
    Fill("main|mov.w|@x|r0\n|cmp.w|#0|r0\n|beq|$4|\n|nop||\n|bra|$4|\n$5|mov.w|r0|@y\n|rts||\n");
    SetLabelCount("$4", 2);
    SetLabelCount("$5", 1);
    RunFlushCycles();
    EXPECT_EQ(Buffered(), "main|mov.w|@x|r0\n|bra|$4|\n$5|mov.w|r0|@y\n|rts||\n");
}

} // namespace
