// Tail merging on buffered lines: pieces of code that end in "bra $5"
// (or another join label) share their equal last lines; the reference
// counts follow the jumps.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "buffer_lines.h"
#include "labels.h"
#include "tailmerge.h"

namespace {

struct Piece {
    int first;
    int last;
};

using Counts = std::vector<std::pair<const char*, int>>;

// One merge scenario: Check fills the buffer with Head plus the body, sets the before counts,
// links the pieces, runs MergeTails and compares the buffer and the expected counts.
struct MergeCase {
    const char* name;
    Counts before;              // label counts set before the merge
    const char* body;           // lines from line 3 on
    std::vector<Piece> pieces;  // in the order of the list
    const char* after;          // nullptr: unchanged
    Counts expected;            // label counts after the merge
};

// The head lines that no piece starts in.
constexpr const char* Head =
    "|sub.l|#2|sp\n"
    "|mov.w|@a|r0\n"
    "|bne|$9|\n";

class TailMergeTest : public BufferLinesFixture {
protected:
    void Check(const MergeCase& c)
    {
        Fill(std::string(Head) + c.body);
        ResetLabels();
        // New labels the merge makes are numbered from here, which is why the expected texts name
        // $20, $21 and $22 while the bodies use only small numbers.
        Work.LabelCounter = 20;
        for (const auto& [label, count] : c.before)
            SetLabelCount(label, count);
        TTailSegment* list = nullptr;
        // end holds the slot for the next piece and takes whatever AppendTailSegment returns, so
        // the pieces are linked in the order of c.pieces.
        TTailSegment** end = &list;
        for (const Piece& p : c.pieces)
            end = AppendTailSegment(end, p.first, p.last);
        MergeTails(list);
        // MergeTails must use up the whole list and leave its head pointer null.
        EXPECT_EQ(list, nullptr) << c.name;
        // A case with no after text expects the body back untouched, head lines included.
        EXPECT_EQ(Buffered(), std::string(Head) + (c.after != nullptr ? c.after : c.body)) << c.name;
        for (const auto& [label, count] : c.expected)
            EXPECT_EQ(LabelRefCount(label), count) << c.name << ": " << label;
    }
};

TEST_F(TailMergeTest, PiecesShareTheirEqualLastLines)
{
    // In the three-piece case the first merge's label $20 ends with no jump. The common add and
    // store end up once, under $21, reached by two jumps, so $5 keeps a single reference.
    const MergeCase cases[] = {
        {"equal stores share one copy, a piece ending otherwise stays",
         {{"$5", 3}, {"$9", 1}, {"$8", 1}},
         "|mov.w|#1|r0\n|mov.w|r0|@x\n|bra|$5|\n"           // 3
         "$9|mov.w|#2|r0\n|mov.w|r0|@x\n|bra|$5|\n"         // 6
         "$8|mov.w|#3|r0\n|mov.w|r0|@y\n|bra|$5|\n"         // 9
         "|rts||\n",
         {{9, 10}, {6, 7}, {3, 4}},
         "|mov.w|#1|r0\n|bra|$20|\n|nop||\n"
         "$9|mov.w|#2|r0\n$20|mov.w|r0|@x\n|bra|$5|\n"
         "$8|mov.w|#3|r0\n|mov.w|r0|@y\n|bra|$5|\n"
         "|rts||\n",
         {{"$20", 1}, {"$5", 2}}},
        {"three pieces keep their common two lines once; the first step's label goes",
         {{"$5", 3}},
         "|mov.w|#1|r0\n|add.w|r1|r0\n|mov.w|r0|@x\n|bra|$5|\n"     // 3
         "|mov.w|#2|r0\n|add.w|r1|r0\n|mov.w|r0|@x\n|bra|$5|\n"     // 7
         "|mov.w|#3|r0\n|add.w|r1|r0\n|mov.w|r0|@x\n|bra|$5|\n",    // 11
         {{11, 13}, {7, 9}, {3, 5}},
         "|mov.w|#1|r0\n|bra|$21|\n|nop||\n|nop||\n"
         "|mov.w|#2|r0\n|bra|$21|\n|nop||\n|nop||\n"
         "|mov.w|#3|r0\n$21|add.w|r1|r0\n|mov.w|r0|@x\n|bra|$5|\n",
         {{"$20", 0}, {"$21", 2}, {"$5", 1}}},
        {"whole arms after jumps: the dispatch jumps to the kept arm",
         {{"$2", 2}, {"$3", 1}, {"$4", 1}, {"$5", 1}},
         "|bra|$3|\n"
         "$4|mov.w|#1|r0\n|mov.w|r0|@x\n|bra|$2|\n"         // 4
         "$5|mov.w|#1|r0\n|mov.w|r0|@x\n|bra|$2|\n"         // 7
         "$3|cmp.w|#1|r0\n|beq|$4|\n|cmp.w|#2|r0\n|beq|$5|\n",
         {{7, 8}, {4, 5}},
         "|bra|$3|\n"
         "|nop||\n|nop||\n|nop||\n"
         "$5|mov.w|#1|r0\n|mov.w|r0|@x\n|bra|$2|\n"
         "$3|cmp.w|#1|r0\n|beq|$5|\n|cmp.w|#2|r0\n|beq|$5|\n",
         {{"$5", 2}, {"$4", 0}, {"$20", 0}, {"$2", 1}}},
        {"a piece reached by falling through keeps its label on a jump to the kept copy",
         {{"$2", 2}, {"$4", 1}, {"$5", 1}},
         "$4|mov.w|#1|r0\n|mov.w|r0|@x\n|bra|$2|\n"         // 3
         "$5|mov.w|#1|r0\n|mov.w|r0|@x\n|bra|$2|\n"         // 6
         "|beq|$4|\n",
         {{6, 7}, {3, 4}},
         "$4|bra|$5|\n|nop||\n|nop||\n"
         "$5|mov.w|#1|r0\n|mov.w|r0|@x\n|bra|$2|\n"
         "|beq|$4|\n",
         {{"$4", 1}, {"$5", 2}}},
        {"a label inside the replaced lines names the kept copy",
         {{"$5", 2}, {"$7", 1}},
         "|beq|$7|\n|mov.w|#1|r0\n$7|mov.w|r0|@x\n|bra|$5|\n"       // 3
         "|mov.w|#2|r0\n|mov.w|r0|@x\n|bra|$5|\n",                  // 7
         {{7, 8}, {3, 5}},
         "|beq|$20|\n|mov.w|#1|r0\n|bra|$20|\n|nop||\n"
         "|mov.w|#2|r0\n$20|mov.w|r0|@x\n|bra|$5|\n",
         {{"$20", 2}, {"$7", 0}}},
        {"a closing jump with its own label hands its jumps to the target",
         {{"$5", 2}, {"$7", 1}},
         "|beq|$7|\n|mov.w|#1|r0\n$7|bra|$5|\n"             // 3
         "|mov.w|#2|r0\n|mov.w|r0|@y\n|bra|$5|\n",          // 6
         {{6, 7}, {3, 4}},
         "|beq|$5|\n|mov.w|#1|r0\n|bra|$5|\n"
         "|mov.w|#2|r0\n|mov.w|r0|@y\n|bra|$5|\n",
         {{"$5", 3}}},
        {"a single piece", {}, "|mov.w|#1|r0\n|mov.w|r0|@x\n|bra|$5|\n", {{3, 4}}, nullptr, {}},
        {"no piece", {}, "|mov.w|#1|r0\n|mov.w|r0|@x\n|bra|$5|\n", {}, nullptr, {}},
    };
    for (const MergeCase& c : cases)
        Check(c);
}

// Data lines after a call merge only together with that call. Equal dw lines after the same bsr
// share one copy from the call on, while a differing call, or a dl against a dw, keeps both
// pieces. A db run merges whole, back to its bsr, only when every db line matches.
TEST_F(TailMergeTest, CallDataMergesOnlyAfterTheSameCallAtTheSameWidth)
{
    // Two pieces: lines 3..5 and 7..9.
    const MergeCase cases[] = {
        {"dw after the same call", {},
         "|mov.w|#1|r0\n|bsr|\\wri|\n|dw|3|\n|bra|$5|\n|mov.w|#2|r0\n|bsr|\\wri|\n|dw|3|\n|bra|$5|\n",
         {{7, 9}, {3, 5}},
         "|mov.w|#1|r0\n|bra|$21|\n|nop||\n|nop||\n|mov.w|#2|r0\n$21|bsr|\\wri|\n|dw|3|\n|bra|$5|\n", {}},
        {"dw after different calls", {},
         "|mov.w|#1|r0\n|bsr|\\wra|\n|dw|3|\n|bra|$5|\n|mov.w|#2|r0\n|bsr|\\wri|\n|dw|3|\n|bra|$5|\n",
         {{7, 9}, {3, 5}}, nullptr, {}},
        {"dl and dw of one value after the same call", {},
         "|mov.w|#1|r0\n|bsr|\\wri|\n|dl|3|\n|bra|$5|\n|mov.w|#2|r0\n|bsr|\\wri|\n|dw|3|\n|bra|$5|\n",
         {{7, 9}, {3, 5}}, nullptr, {}},
        {"db runs back to the same call", {},
         "|bsr|\\wrs|\n|db|2,'ab'|\n|db|0|\n|bra|$5|\n|bsr|\\wrs|\n|db|2,'ab'|\n|db|0|\n|bra|$5|\n",
         {{7, 9}, {3, 5}},
         "|bra|$22|\n|nop||\n|nop||\n|nop||\n$22|bsr|\\wrs|\n|db|2,'ab'|\n|db|0|\n|bra|$5|\n", {}},
        {"db runs that differ before the call", {},
         "|bsr|\\wrs|\n|db|2,'ab'|\n|db|0|\n|bra|$5|\n|bsr|\\wrs|\n|db|2,'cd'|\n|db|0|\n|bra|$5|\n",
         {{7, 9}, {3, 5}}, nullptr, {}},
    };
    for (const MergeCase& c : cases)
        Check(c);
}

}  // namespace
