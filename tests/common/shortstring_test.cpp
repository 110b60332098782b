/*
 * Tests a fixed-capacity string: every store is cut to its capacity, and erasing from the front or
 * truncating past the length simply leaves it empty.
 */
#include <gtest/gtest.h>

#include "shortstring.h"

TEST(ShortString, CutsEveryStoreToItsCapacity)
{
    ShortString<5> s = "ABCDEFG";
    EXPECT_EQ(s, "ABCDE");
    s = "XY";
    s += "1234567";
    EXPECT_EQ(s, "XY123");
    ShortString<3> narrow = s;
    EXPECT_EQ(narrow, "XY1");
}

TEST(ShortString, KeepsBytesAsTheyAre)
{
    const std::string sjis = "\x82\xA0\x00\xFF";  // includes a NUL
    ShortString<8> s = std::string_view(sjis.data(), 4);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s.view(), std::string_view(sjis.data(), 4));
    EXPECT_EQ(s[6], '\0');  // beyond the length
}

TEST(ShortString, EraseFrontAndTruncate)
{
    ShortString<10> s = "ABCDEF";
    s.erase_front(2);
    EXPECT_EQ(s, "CDEF");
    s.truncate(2);
    EXPECT_EQ(s, "CD");
    // Erasing 9 bytes from a 2-byte string leaves it empty and does not fail.
    s.erase_front(9);
    EXPECT_TRUE(s.empty());
}
