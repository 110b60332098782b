// Deleting the nop lines: labels move to or merge with the next line, and
// raw lines go to the line before.

#include <string>
#include <vector>

#include "buffer_lines.h"
#include "nops.h"

namespace {

using RemoveNopsTest = BufferLinesFixture;

// A label with its reference count, set before RemoveNops runs and checked after it.
struct Count {
    const char* label;
    int count;
};

TEST_F(RemoveNopsTest, LabelsMoveOrMerge)
{
    const struct {
        const char* name;
        const char* before;
        std::vector<Count> counts;   // set before
        const char* after;
        std::vector<Count> countsAfter;
    } rows[] = {
        {"unlabelled nops anywhere go", "|nop||\n|mov.w|r0|@x\n|nop||\n|rts||\n|nop||\n", {},
         "|mov.w|r0|@x\n|rts||\n", {}},
        {"a labelled nop as the last line stays", "|rts||\n$5|nop||\n", {}, "|rts||\n$5|nop||\n", {}},
        {"a labelled nop before a placeholder stays", "$5|nop||\n@3|bcx||\n", {}, "$5|nop||\n@3|bcx||\n", {}},
        {"a labelled nop before an IF marker stays", "$5|nop||\n#4|mov.w|r0|@x\n", {},
         "$5|nop||\n#4|mov.w|r0|@x\n", {}},
        {"the next unlabelled line takes the label", "$5|nop||\n|mov.w|r0|@x\n", {{"$5", 1}},
         "$5|mov.w|r0|@x\n", {{"$5", 1}}},
        {"the label no line above names survives", "|bra|$7|\n$5|nop||\n$7|rts||\n", {{"$5", 1}, {"$7", 2}},
         "|bra|$5|\n$5|rts||\n", {{"$5", 3}, {"$7", 0}}},
        {"the next line's label survives when only the nop's is named above", "|bra|$5|\n$5|nop||\n$7|rts||\n",
         {{"$5", 1}, {"$7", 1}}, "|bra|$7|\n$7|rts||\n", {{"$5", 0}, {"$7", 2}}},
        {"neither named above: the nop's label survives", "$5|nop||\n$7|rts||\n|bra|$7|\n",
         {{"$5", 0}, {"$7", 1}}, "$5|rts||\n|bra|$5|\n", {{"$5", 1}, {"$7", 0}}},
        {"the exit label survives when neither is named", "$5|nop||\n$00|rts||\n|bra|$5|\n",
         {{"$5", 1}, {"$00", 1}}, "$00|rts||\n|bra|$00|\n", {{"$00", 2}}},
        {"the nop's label survives when only the exit label is named above",
         "|bra|$00|\n$5|nop||\n$00|rts||\n", {{"$5", 1}, {"$00", 1}}, "|bra|$5|\n$5|rts||\n", {{"$5", 2}}},
        {"consecutive labelled nops collapse into the next instruction", "$5|nop||\n$6|nop||\n|rts||\n|bra|$6|\n",
         {{"$5", 0}, {"$6", 1}}, "$5|rts||\n|bra|$5|\n", {{"$5", 1}, {"$6", 0}}},
        {"a label named inside a longer one counts as named", "|bra|$12|\n$1|nop||\n$7|rts||\n",
         {{"$1", 0}, {"$7", 1}}, "|bra|$12|\n$7|rts||\n", {{"$7", 1}}},
    };
    for (const auto& row : rows) {
        Fill(row.before);
        for (const Count& c : row.counts)
            SetLabelCount(c.label, c.count);
        // When a labelled nop merges with a labelled line, one label survives. References to the
        // other label are rewritten, and its count is added to the survivor's: with $5 at 1 and $7
        // at 2, $5 survives at 3 and $7 drops to 0.
        RemoveNops();
        EXPECT_EQ(Buffered(), row.after) << row.name;
        for (const Count& c : row.countsAfter)
            EXPECT_EQ(LabelRefCount(c.label), c.count) << row.name << " " << c.label;
    }
}

// Raw lines go to the kept line before, and every deleted line counts as
// removed in the statistics.
TEST_F(RemoveNopsTest, RawLinesGoToTheLineBefore)
{
    Fill("|nop||\n|mov.w|r0|@x\n|nop||\n|rts||\n");
    AttachRawLine(Line(0).RawLines, "\t.first");
    AttachRawLine(Line(2).RawLines, "\t.second");
    RemoveNops();
    EXPECT_EQ(Buffered(), "|mov.w|r0|@x\n|rts||\n");
    EXPECT_EQ(Output(), "\t.first\r\n");
    ASSERT_NE(Line(0).RawLines, nullptr);
    EXPECT_EQ(RawLinesText(Line(0).RawLines), "\t.second");
    // Both nops count as removed, and the slot left after the two kept lines holds no opcode.
    EXPECT_EQ(Work.RemovedLines, 2);
    EXPECT_EQ(Line(2).Opcode, "");
}

} // namespace
