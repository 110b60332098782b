/*
 * Checks CP932 conversion both ways, that malformed bytes become U+FFFD while decoding goes on,
 * and the lead-byte ranges.
 */
#include <gtest/gtest.h>

#include "cp932.h"

TEST(Cp932, DecodesAndEncodesJapaneseTexts)
{
    const std::string sjis = "\x83\x52\x83\x93\x83\x70\x83\x43\x83\x8B\x8F\x49\x97\xB9";  // コンパイル終了
    EXPECT_EQ(Cp932ToUtf8(sjis), "コンパイル終了");
    EXPECT_EQ(Utf8ToCp932("コンパイル終了"), sjis);
    EXPECT_EQ(Cp932ToUtf8("Error:"), "Error:");
}

// Each broken character becomes the three UTF-8 bytes of U+FFFD, and the 0x01 after the lone lead
// is kept, not swallowed.
TEST(Cp932, BrokenBytesDoNotStopDecoding)
{
    // A lone lead byte in the middle and a cut character at the end.
    EXPECT_EQ(Cp932ToUtf8("A\x81" "\x01" "B\x83"), "A\xEF\xBF\xBD\x01" "B\xEF\xBF\xBD");
}

TEST(Cp932, LeadBytes)
{
    // Tests both ends of the lead ranges 0x81 to 0x9F and 0xE0 to 0xFC, and the bytes just outside
    // them.
    EXPECT_TRUE(IsShiftJisLeadByte(0x81));
    EXPECT_TRUE(IsShiftJisLeadByte(0x9F));
    EXPECT_TRUE(IsShiftJisLeadByte(0xE0));
    EXPECT_TRUE(IsShiftJisLeadByte(0xFC));
    EXPECT_FALSE(IsShiftJisLeadByte(0x80));
    EXPECT_FALSE(IsShiftJisLeadByte(0xA0));
    EXPECT_FALSE(IsShiftJisLeadByte(0xDF));
    EXPECT_FALSE(IsShiftJisLeadByte('A'));
}
