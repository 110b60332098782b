/*
 * Checks the ASCII-only text helpers. Upper-casing changes only a to z, and comparison ignores
 * only ASCII case. CutUpper keeps a count of UTF-8 characters, not bytes, and upper-cases what it
 * keeps.
 */
#include <gtest/gtest.h>

#include "asciitext.h"

TEST(AsciiText, UpperCaseByAsciiRulesOnly)
{
    EXPECT_EQ(AsciiUpper("abc.Pas\x82\xa0z"), "ABC.PAS\x82\xa0Z");
    EXPECT_EQ(AsciiUpper('q'), 'Q');
    // A byte above 0x7F passes through unchanged, including within a string.
    EXPECT_EQ(AsciiUpper('\xe0'), '\xe0');
}

TEST(AsciiText, SameTextIgnoresOnlyAsciiCase)
{
    struct { const char* a; const char* b; bool same; } cases[] = {
        {"Path", "PATH", true},
        {"", "", true},
        {"PATH", "PATHS", false},
        {"\xe0", "\xc0", false},          // Latin-1 case is not ASCII case
        {"a\x82\xa0", "A\x82\xa0", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameAsciiText(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST(AsciiText, CutCountsCharactersNotBytes)
{
    struct { const char* text; std::size_t characters; const char* cut; } cases[] = {
        {"prog.pas", 28, "PROG.PAS"},
        {"abcdef", 3, "ABC"},
        {"\xe3\x81\x82\xe3\x81\x84x", 1, "\xe3\x81\x82"},   // a three-byte character stays whole
        {"\xe3\x81\x82\xe3\x81\x84x", 3, "\xe3\x81\x82\xe3\x81\x84X"},
        {"abc", 0, ""},
    };
    // A cut to one character keeps all three bytes of the first character; with a count of three,
    // the trailing x becomes X.
    for (const auto& c : cases)
        EXPECT_EQ(CutUpper(c.text, c.characters), c.cut) << c.text;
}
