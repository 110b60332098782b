/*
 * Checks the clock formatting. Elapsed time shows as unpadded hours, then two-digit minutes and
 * seconds. Date and time come from SOURCE_DATE_EPOCH, read as UTC, when it is set.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "clock.h"

TEST(Clock, LongTimeFormat)
{
    using namespace std::chrono;
    // A negative span is shown as zero.
    struct { seconds elapsed; const char* text; } cases[] = {
        {seconds(0), "0:00:00"},
        {seconds(3), "0:00:03"},
        {seconds(61), "0:01:01"},
        {hours(13) + minutes(5) + seconds(9), "13:05:09"},
        {seconds(-5), "0:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatLongTime(c.elapsed), c.text);
}

TEST(Clock, SourceDateEpochFixesTheDateInUtc)
{
    setenv("SOURCE_DATE_EPOCH", "1409011200", 1);  // 2014-08-26 00:00:00 UTC
    std::tm moment = CurrentDateTime();
    EXPECT_EQ(FormatShortDate(moment), "2014/08/26");
    EXPECT_EQ(FormatTimeOfDay(moment), "0:00:00");
    setenv("SOURCE_DATE_EPOCH", "1409056509", 1);
    EXPECT_EQ(FormatTimeOfDay(CurrentDateTime()), "12:35:09");
    // Unset so later tests read the real clock.
    unsetenv("SOURCE_DATE_EPOCH");
}
