// Tail merging on buffered lines: pieces of code that end in "bra $5"
// share their equal last lines; the reference counts follow the jumps.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "buffer_lines.h"
#include "labels.h"
#include "tailmerge.h"

namespace {

struct Piece {
    int first;
    int last;
};

// The head lines that no piece starts in.
constexpr const char* Head =
    "|sub.l|#2|sp\n"
    "|mov.w|@a|r0\n"
    "|bne|$9|\n";

class TailMergeTest : public BufferLinesFixture {
protected:
    // Fills the buffer, lists the pieces (in the order given) and merges them.
    void Merge(const std::string& body, std::initializer_list<Piece> pieces)
    {
        Fill(std::string(Head) + body);
        Work.LabelCounter = 20;
        TTailSegment* list = nullptr;
        TTailSegment** end = &list;
        for (const Piece& p : pieces)
            end = AppendTailSegment(end, p.first, p.last);
        MergeTails(list);
        EXPECT_EQ(list, nullptr);
    }

    std::string After(const std::string& body) const { return std::string(Head) + body; }

    static void Counts(std::initializer_list<std::pair<const char*, int>> counts)
    {
        for (const auto& [label, count] : counts)
            SetLabelCount(label, count);
    }
};

TEST_F(TailMergeTest, EqualStoresShareOneCopyAndADifferentPieceStays)
{
    Counts({{"$5", 3}, {"$9", 1}, {"$8", 1}});
    Merge("|mov.w|#1|r0\n"          // 3
          "|mov.w|r0|@x\n"
          "|bra|$5|\n"
          "$9|mov.w|#2|r0\n"        // 6
          "|mov.w|r0|@x\n"
          "|bra|$5|\n"
          "$8|mov.w|#3|r0\n"        // 9
          "|mov.w|r0|@y\n"
          "|bra|$5|\n"
          "|rts||\n",
          {{9, 10}, {6, 7}, {3, 4}});
    EXPECT_EQ(Buffered(), After("|mov.w|#1|r0\n"
                                "|bra|$20|\n"
                                "|nop||\n"
                                "$9|mov.w|#2|r0\n"
                                "$20|mov.w|r0|@x\n"
                                "|bra|$5|\n"
                                "$8|mov.w|#3|r0\n"
                                "|mov.w|r0|@y\n"
                                "|bra|$5|\n"
                                "|rts||\n"));
    EXPECT_EQ(LabelRefCount("$20"), 1);
    EXPECT_EQ(LabelRefCount("$5"), 2);
}

TEST_F(TailMergeTest, ThreePiecesKeepTheirCommonLinesOnceAndTheFirstStepsLabelGoes)
{
    Counts({{"$5", 3}});
    Merge("|mov.w|#1|r0\n"          // 3
          "|add.w|r1|r0\n"
          "|mov.w|r0|@x\n"
          "|bra|$5|\n"
          "|mov.w|#2|r0\n"          // 7
          "|add.w|r1|r0\n"
          "|mov.w|r0|@x\n"
          "|bra|$5|\n"
          "|mov.w|#3|r0\n"          // 11
          "|add.w|r1|r0\n"
          "|mov.w|r0|@x\n"
          "|bra|$5|\n",
          {{11, 13}, {7, 9}, {3, 5}});
    EXPECT_EQ(Buffered(), After("|mov.w|#1|r0\n"
                                "|bra|$21|\n"
                                "|nop||\n"
                                "|nop||\n"
                                "|mov.w|#2|r0\n"
                                "|bra|$21|\n"
                                "|nop||\n"
                                "|nop||\n"
                                "|mov.w|#3|r0\n"
                                "$21|add.w|r1|r0\n"
                                "|mov.w|r0|@x\n"
                                "|bra|$5|\n"));
    EXPECT_EQ(LabelRefCount("$20"), 0);
    EXPECT_EQ(LabelRefCount("$21"), 2);
    EXPECT_EQ(LabelRefCount("$5"), 1);
}

TEST_F(TailMergeTest, WholeArmsMergeIntoOneAndTheDispatchJumpsToTheKeptArm)
{
    Counts({{"$2", 2}, {"$3", 1}, {"$4", 1}, {"$5", 1}});
    Merge("|bra|$3|\n"              // 3: to the dispatch
          "$4|mov.w|#1|r0\n"        // 4
          "|mov.w|r0|@x\n"
          "|bra|$2|\n"
          "$5|mov.w|#1|r0\n"        // 7
          "|mov.w|r0|@x\n"
          "|bra|$2|\n"
          "$3|cmp.w|#1|r0\n"
          "|beq|$4|\n"
          "|cmp.w|#2|r0\n"
          "|beq|$5|\n",
          {{7, 8}, {4, 5}});
    EXPECT_EQ(Buffered(), After("|bra|$3|\n"
                                "|nop||\n"
                                "|nop||\n"
                                "|nop||\n"
                                "$5|mov.w|#1|r0\n"
                                "|mov.w|r0|@x\n"
                                "|bra|$2|\n"
                                "$3|cmp.w|#1|r0\n"
                                "|beq|$5|\n"
                                "|cmp.w|#2|r0\n"
                                "|beq|$5|\n"));
    EXPECT_EQ(LabelRefCount("$5"), 2);
    EXPECT_EQ(LabelRefCount("$4"), 0);
    EXPECT_EQ(LabelRefCount("$20"), 0);
    EXPECT_EQ(LabelRefCount("$2"), 1);
}

TEST_F(TailMergeTest, APieceReachedByFallingThroughJumpsToTheKeptCopy)
{
    // Line 2 falls through into the first piece: its labelled first line
    // becomes a jump, still named by its label.
    Counts({{"$2", 2}, {"$4", 1}, {"$5", 1}});
    Merge("$4|mov.w|#1|r0\n"        // 3
          "|mov.w|r0|@x\n"
          "|bra|$2|\n"
          "$5|mov.w|#1|r0\n"        // 6
          "|mov.w|r0|@x\n"
          "|bra|$2|\n"
          "|beq|$4|\n",
          {{6, 7}, {3, 4}});
    EXPECT_EQ(Buffered(), After("$4|bra|$5|\n"
                                "|nop||\n"
                                "|nop||\n"
                                "$5|mov.w|#1|r0\n"
                                "|mov.w|r0|@x\n"
                                "|bra|$2|\n"
                                "|beq|$4|\n"));
    EXPECT_EQ(LabelRefCount("$4"), 1);
    EXPECT_EQ(LabelRefCount("$5"), 2);
}

TEST_F(TailMergeTest, ALabelInsideTheReplacedLinesNamesTheKeptCopy)
{
    // $7 inside the second piece is reached by fall-through as well: the
    // line becomes a jump, and the jump to $7 goes to the kept copy.
    Counts({{"$5", 2}, {"$7", 1}});
    Merge("|beq|$7|\n"              // 3
          "|mov.w|#1|r0\n"
          "$7|mov.w|r0|@x\n"
          "|bra|$5|\n"
          "|mov.w|#2|r0\n"          // 7
          "|mov.w|r0|@x\n"
          "|bra|$5|\n",
          {{7, 8}, {3, 5}});
    EXPECT_EQ(Buffered(), After("|beq|$20|\n"
                                "|mov.w|#1|r0\n"
                                "|bra|$20|\n"
                                "|nop||\n"
                                "|mov.w|#2|r0\n"
                                "$20|mov.w|r0|@x\n"
                                "|bra|$5|\n"));
    EXPECT_EQ(LabelRefCount("$20"), 2);
    EXPECT_EQ(LabelRefCount("$7"), 0);
}

TEST_F(TailMergeTest, CallDataMergesOnlyAfterTheSameCallAtTheSameWidth)
{
    struct Row {
        const char* name;
        const char* body;   // two pieces: lines 3..5 and 7..9
        const char* after;  // nullptr: unchanged
    } rows[] = {
        {"dw after the same call",
         "|mov.w|#1|r0\n|bsr|\\wri|\n|dw|3|\n|bra|$5|\n|mov.w|#2|r0\n|bsr|\\wri|\n|dw|3|\n|bra|$5|\n",
         "|mov.w|#1|r0\n|bra|$21|\n|nop||\n|nop||\n|mov.w|#2|r0\n$21|bsr|\\wri|\n|dw|3|\n|bra|$5|\n"},
        {"dw after different calls",
         "|mov.w|#1|r0\n|bsr|\\wra|\n|dw|3|\n|bra|$5|\n|mov.w|#2|r0\n|bsr|\\wri|\n|dw|3|\n|bra|$5|\n", nullptr},
        {"dl and dw of one value after the same call",
         "|mov.w|#1|r0\n|bsr|\\wri|\n|dl|3|\n|bra|$5|\n|mov.w|#2|r0\n|bsr|\\wri|\n|dw|3|\n|bra|$5|\n", nullptr},
        {"db runs back to the same call",
         "|bsr|\\wrs|\n|db|2,'ab'|\n|db|0|\n|bra|$5|\n|bsr|\\wrs|\n|db|2,'ab'|\n|db|0|\n|bra|$5|\n",
         "|bra|$22|\n|nop||\n|nop||\n|nop||\n$22|bsr|\\wrs|\n|db|2,'ab'|\n|db|0|\n|bra|$5|\n"},
        {"db runs that differ before the call",
         "|bsr|\\wrs|\n|db|2,'ab'|\n|db|0|\n|bra|$5|\n|bsr|\\wrs|\n|db|2,'cd'|\n|db|0|\n|bra|$5|\n", nullptr},
    };
    for (const Row& row : rows) {
        Merge(row.body, {{7, 9}, {3, 5}});
        EXPECT_EQ(Buffered(), After(row.after != nullptr ? row.after : row.body)) << row.name;
    }
}

TEST_F(TailMergeTest, AClosingJumpWithItsOwnLabelHandsItsJumpsToTheTarget)
{
    Counts({{"$5", 2}, {"$7", 1}});
    Merge("|beq|$7|\n"              // 3
          "|mov.w|#1|r0\n"
          "$7|bra|$5|\n"
          "|mov.w|#2|r0\n"          // 6
          "|mov.w|r0|@y\n"
          "|bra|$5|\n",
          {{6, 7}, {3, 4}});
    EXPECT_EQ(Buffered(), After("|beq|$5|\n"
                                "|mov.w|#1|r0\n"
                                "|bra|$5|\n"
                                "|mov.w|#2|r0\n"
                                "|mov.w|r0|@y\n"
                                "|bra|$5|\n"));
    EXPECT_EQ(LabelRefCount("$5"), 3);
}

TEST_F(TailMergeTest, ASinglePieceOrNoneChangesNothing)
{
    const std::string body = "|mov.w|#1|r0\n|mov.w|r0|@x\n|bra|$5|\n";
    Merge(body, {{3, 4}});
    EXPECT_EQ(Buffered(), After(body));
    Merge(body, {});
    EXPECT_EQ(Buffered(), After(body));
}

}  // namespace
