// Constant data lines (counted strings, quoting, numeric fallback, REAL
// bytes), the size suffixes and the push of a string's maximum length.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../frame/emit_fixture.h"
#include "constdata.h"
#include "data_items.h"
#include "exprtree.h"

namespace {

using Items = std::vector<std::string>;

// A string constant in pieces of eight, as the scanner makes it.
TConstValue StringConst(std::string_view text)
{
    // Pieces hold at most eight characters each and are linked through tail, which always points
    // at the slot for the next piece, so the order is kept. Empty text leaves Pieces null.
    TConstValue value;
    value.Kind = ckString;
    TStringPiece** tail = &value.Pieces;
    for (std::size_t i = 0; i < text.size(); i += 8) {
        *tail = NewStringPiece(text.substr(i, 8));
        tail = &(*tail)->Next;
    }
    return value;
}

class ConstData : public EmitFixture {};

// A count byte comes first, then the text. The even form pads with a space when count plus text is
// odd, and the odd form pads when it is even. "ABC" gives 1 + 3 = 4 bytes, so it is padded only in
// the odd form. maxLength 4 cuts "ABCDEFGHIJ" to "ABCD", and the 5 bytes are padded to 6.
TEST_F(ConstData, StringConstantsArePaddedToAnEvenOrOddByteCount)
{
    struct Case {
        const char* text;
        bool even;
        int maxLength;
        Items items;
    };
    const Case cases[] = {
        {"ABC", true, 255, {"db   3", "db 'ABC'"}},
        {"ABC", false, 255, {"db   3", "db 'ABC '"}},
        {"", true, 255, {"db   0", "db ' '"}},
        {"", false, 255, {"db   0"}},
        {"ABCDEFGHIJ", true, 4, {"db   4", "db 'ABCD '"}},
    };
    for (const Case& c : cases) {
        // Clearing the line count makes BufferedItems hold only this case's lines.
        Work.LineCount = 0;
        TConstValue value = StringConst(c.text);
        if (c.even)
            EmitStringConstEven(value, c.maxLength);
        else
            EmitStringConstOdd(value, c.maxLength);
        EXPECT_EQ(BufferedItems(), c.items) << c.text << (c.even ? " even" : " odd");
        EXPECT_EQ(value.Pieces, nullptr) << "the pieces are consumed";
    }
}

// A char is emitted as a string of length 1; 1 + 1 = 2 bytes, so the odd form pads it to 3.
TEST_F(ConstData, ACharConstantIsAOneCharacterString)
{
    TConstValue value;
    value.Kind = ckChar;
    value.Ord = 'X';
    EmitStringConstOdd(value, 255);
    EXPECT_EQ(BufferedItems(), (Items{"db   1", "db 'X '"}));
}

// Single quotes are used unless the text holds one, and text holding both quote kinds is split at
// each change. Empty text gives no line, and one call writes at most 32 characters, so "tail" is
// left out.
TEST_F(ConstData, QuotesAreChosenAndSplitByTheQuoteCharactersInside)
{
    struct Case {
        const char* text;
        Items items;
    };
    const Case cases[] = {
        {"plain", {"db 'plain'"}},
        {"it's", {"db \"it's\""}},
        {"say \"hi\"", {"db 'say \"hi\"'"}},
        {"a'b\"c", {"db \"a'b\"", "db '\"c'"}},
        {"x\"y'z\"", {"db 'x\"y'", "db \"'z\"", "db '\"'"}},
        {"", {}},
        {"0123456789ABCDEF0123456789ABCDEFtail", {"db '0123456789ABCDEF0123456789ABCDEF'"}},
    };
    for (const Case& c : cases) {
        Work.LineCount = 0;
        EmitQuotedData(c.text);
        EXPECT_EQ(BufferedItems(), c.items) << c.text;
    }
}

// Space through "~" and the half-width katakana bytes count as printable; 0x7F, 0xA0, 0xE0 and the
// lead byte 0x81 do not.
TEST_F(ConstData, ChunksWithUnprintableCharactersAreWrittenAsNumbers)
{
    const std::string katakana = "\xB1\xDF";      // half-width katakana: printable
    EXPECT_TRUE(IsPrintableText(" ~" + katakana));
    EXPECT_FALSE(IsPrintableText("\x7F"));
    EXPECT_FALSE(IsPrintableText("\xA0"));
    EXPECT_FALSE(IsPrintableText("\x81\x40"));      // a Shift-JIS lead byte
    EXPECT_FALSE(IsPrintableText("\xE0"));

    // A chunk holding a control character is written one decimal byte per line: 'A' is 65 and 'B'
    // is 66.
    EmitDataChunk("A\x01" "B");
    EXPECT_EQ(BufferedItems(), (Items{"db  65", "db   1", "db  66"}));

    // Only the chunk holding the control character goes numeric.
    Work.LineCount = 0;
    // The first 32-byte chunk, 31 'x' (120) and 0x07, goes numeric; the second chunk, "tail-end",
    // stays quoted. The count, 40, is written as given.
    const std::string first = std::string(31, 'x') + "\x07";
    EmitCountedData(40, first + "tail-end");
    Items expected{"db  40"};
    for (int i = 0; i < 31; ++i)
        expected.push_back("db 120");
    expected.push_back("db   7");
    expected.push_back("db 'tail-end'");
    EXPECT_EQ(BufferedItems(), expected);
}

// 40 characters split into 32 + 8.
TEST_F(ConstData, CountedTextIsWrittenInChunksOf32)
{
    const std::string text(40, 'q');
    EmitCountedData(40, text);
    EXPECT_EQ(BufferedItems(), (Items{"db  40", "db '" + std::string(32, 'q') + "'", "db 'qqqqqqqq'"}));
}

// One db line: internal[0] first, then internal[5] down to internal[1], each right-aligned in
// three columns. PI {0x82,0x21,0xA2,0xDA,0x0F,0x49} gives 130, 73, 15, 218, 162, 33.
TEST_F(ConstData, RealBytesGoExponentFirstThenMantissaFromTheTop)
{
    struct Case {
        TReal48 internal;
        const char* operand;
    };
    const Case cases[] = {
        {{129, 0, 0, 0, 0, 0}, "129,  0,  0,  0,  0,  0"},                   // 1.0
        {{129, 0, 0, 0, 0, 0x80}, "129,128,  0,  0,  0,  0"},                // -1.0
        {{0x82, 0x21, 0xA2, 0xDA, 0x0F, 0x49}, "130, 73, 15,218,162, 33"},   // PI
        {{0, 0, 0, 0, 0, 0}, "  0,  0,  0,  0,  0,  0"},
    };
    for (const Case& c : cases) {
        Work.LineCount = 0;
        EmitRealData(c.internal);
        ASSERT_EQ(Work.LineCount, 1);
        EXPECT_EQ(Line(0).Opcode, "db");
        EXPECT_EQ(Line(0).Operand1, c.operand);
    }
}

// The pushed value is one less than the argument, so 81 gives #80. r0 is taken for the push and
// freed, so RegPool[0] is no longer in use.
TEST_F(ConstData, PushOfAMaximumLengthUsesAWorkRegisterAndFreesIt)
{
    EmitPushMaxLength(81);
    EXPECT_EQ(BufferedItems(), (Items{"mov.w #80,r0", "mov.w r0,@-sp"}));
    EXPECT_EQ(Work.RegPool[0].InUse, 0);
}

// Size 1 gives .b and size 2 gives .w; 4, 0 and 6 give .l. WordLongSuffix raises a byte to .w.
// NodeSizeSuffix reads ExprType->Size, so a 6-byte REAL gives .l.
TEST(SizeSuffixes, FollowTheOperandSize)
{
    const struct {
        int size;
        const char* suffix;
        const char* wordLong;
    } cases[] = {{0, ".l", ".l"}, {1, ".b", ".w"}, {2, ".w", ".w"}, {4, ".l", ".l"}, {6, ".l", ".l"}};
    for (const auto& c : cases) {
        EXPECT_EQ(SizeSuffix(c.size), c.suffix) << c.size;
        EXPECT_EQ(WordLongSuffix(c.size), c.wordLong) << c.size;
    }
    TTypeDesc real;
    real.Size = 6;
    TExprNode node;
    node.ExprType = &real;
    EXPECT_EQ(NodeSizeSuffix(&node), ".l");
}

// Powers of two from 1 to 16384 pass; zero, 3, 6, 32768 and up, and every negative value fail.
TEST(SmallPowersOfTwo, RunFromOneTo16384)
{
    for (const std::int32_t v : {1, 2, 4, 1024, 16384})
        EXPECT_TRUE(IsSmallPowerOfTwo(v)) << v;
    for (const std::int32_t v : {0, 3, 6, 32768, 65536, -1, -16384, INT32_MIN})
        EXPECT_FALSE(IsSmallPowerOfTwo(v)) << v;
}

}  // namespace
