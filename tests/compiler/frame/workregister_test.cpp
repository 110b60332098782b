// A work register is any text that lies within "r0|r1|r2|r3|r4|r5"; the
// quick answers for the short operands must agree with that search.

#include <gtest/gtest.h>

#include <utility>

#include "operands.h"

namespace {

TEST(WorkRegisterTest, TextWithinTheRegisterNames)
{
    const std::pair<const char*, bool> cases[] = {
        {"r0", true},     {"r5", true},  {"r6", false},     {"fp", false}, {"sp", false}, {"er0", false},
        {"r0l", false},   {"#4", false}, {"@(-10,fp)", false}, {"", false}, {"r", true},   {"3", true},
        {"0|", true},     {"|r", true},  {"r0|r1", true},   {"|r2|", true}, {"r1|r3", false},
        {"r0|r1|r2|r3|r4|r5", true},     {"r0|r1|r2|r3|r4|r5|", false},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(IsWorkRegister(text), expected) << text;
}

} // namespace
