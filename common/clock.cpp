/*
 * Formats elapsed durations and calendar moments as text, and picks the moment to stamp:
 * SOURCE_DATE_EPOCH read as UTC, or else the local time now.
 */
#include "clock.h"

#include <cstdio>
#include <cstdlib>

std::string FormatLongTime(std::chrono::steady_clock::duration elapsed)
{
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    // A negative duration shows as 0:00:00; 3725 seconds gives 1:02:05.
    if (seconds < 0)
        seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::tm CurrentDateTime()
{
    std::tm moment{};
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (epoch != nullptr && *epoch != '\0') {
        char* end = nullptr;
        long long value = std::strtoll(epoch, &end, 10);
        // The whole variable must parse as a decimal number; anything after the digits, such as
        // "12x", falls back to the local time now.
        if (end != epoch && *end == '\0') {
            std::time_t t = static_cast<std::time_t>(value);
            gmtime_r(&t, &moment);
            return moment;
        }
    }
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &moment);
    return moment;
}

std::string FormatShortDate(const std::tm& moment)
{
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", moment.tm_year + 1900, moment.tm_mon + 1, moment.tm_mday);
    return text;
}

std::string FormatTimeOfDay(const std::tm& moment)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", moment.tm_hour, moment.tm_min, moment.tm_sec);
    return text;
}
