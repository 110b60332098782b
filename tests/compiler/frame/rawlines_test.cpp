// The raw lines of a buffered line, packed in blocks: every text comes back
// as it was attached, in order, across block boundaries; lists join; the
// last lines can be taken back; and a long run of listing lines costs about
// its own length.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rawlines.h"

namespace {

std::vector<std::string> Texts(const TRawLine* list)
{
    std::vector<std::string> texts;
    ForEachRawLine(list, [&](std::string_view text) { texts.emplace_back(text); });
    return texts;
}

std::size_t StoredBytes(const TRawLine* list)
{
    std::size_t bytes = 0;
    for (; list != nullptr; list = list->Next)
        bytes += sizeof(TRawLine) + list->Capacity;
    return bytes;
}

// Texts of every form: listing lines (short, empty, at the longest that
// drops its prefix, one beyond), lines kept whole, the longest, one cut.
std::vector<std::string> MixedTexts()
{
    return {"; x",        ";",  "; ",          "; " + std::string(127, 'a'), "; " + std::string(128, 'b'),
            "\tdb\t1,2", "",   ";no blank",   std::string(255, 'c'),        "x; y"};
}

TEST(RawLines, TextsComeBackAsAttachedAcrossBlocks)
{
    TRawLine* list = nullptr;
    std::vector<std::string> expected;
    for (int round = 0; round < 300; ++round)
        for (const std::string& text : MixedTexts()) {
            AttachRawLine(list, text);
            expected.push_back(text);
        }
    AttachRawLine(list, std::string(300, 'd'));
    expected.push_back(std::string(255, 'd'));   // a longer text keeps its first 255 bytes
    ASSERT_NE(list->Next, nullptr);
    EXPECT_EQ(Texts(list), expected);
    EXPECT_EQ(CountRawLines(list), static_cast<int>(expected.size()));
    FreeRawLines(list);
    EXPECT_EQ(list, nullptr);
}

TEST(RawLines, ListsJoinAndTheLastLinesComeOffAcrossBlocks)
{
    TRawLine* list = nullptr;
    TRawLine* tail = nullptr;
    std::vector<std::string> expected;
    for (int k = 0; k < 40; ++k) {
        AttachRawLine(list, "; first " + std::to_string(k));
        expected.push_back("; first " + std::to_string(k));
    }
    for (int k = 0; k < 40; ++k)
        AttachRawLine(tail, "second " + std::to_string(k));
    AppendRawLines(list, tail);
    AttachRawLine(list, "; last");
    for (int k = 0; k < 40; ++k)
        expected.push_back("second " + std::to_string(k));
    expected.push_back("; last");
    EXPECT_EQ(Texts(list), expected);

    EXPECT_FALSE(RemoveLastRawLines(list, 82));
    EXPECT_EQ(Texts(list), expected);
    // The 51 lines taken off reach back across the join of the two lists.
    EXPECT_TRUE(RemoveLastRawLines(list, 51));
    expected.resize(expected.size() - 51);
    EXPECT_EQ(Texts(list), expected);
    AttachRawLine(list, "; again");
    expected.push_back("; again");
    EXPECT_EQ(Texts(list), expected);
    EXPECT_TRUE(RemoveLastRawLines(list, 0));
    EXPECT_TRUE(RemoveLastRawLines(list, static_cast<int>(expected.size())));
    EXPECT_EQ(list, nullptr);
}

TEST(RawLines, ARunOfListingLinesCostsAboutItsOwnLength)
{
    // An empty source line is listed as "; ": one byte of the store.
    TRawLine* list = nullptr;
    constexpr int Lines = 1 << 20;
    for (int k = 0; k < Lines; ++k)
        AttachRawLine(list, "; ");
    EXPECT_LT(StoredBytes(list), Lines + Lines / 8);
    EXPECT_EQ(CountRawLines(list), Lines);
    FreeRawLines(list);

    // A one-line list takes one small block.
    AttachRawLine(list, "; I := 1;");
    EXPECT_LE(StoredBytes(list), 96u);
    EXPECT_EQ(RawLinesText(list), "; I := 1;");
    FreeRawLines(list);
}

}  // namespace
