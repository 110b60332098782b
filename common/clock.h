#pragma once
// Times and dates as the programs show them.

#include <chrono>
#include <ctime>
#include <string>

// Measures elapsed time with a monotonic clock, so that a run across midnight
// or a change of the system clock does not spoil it.
class ElapsedTimer {
public:
    ElapsedTimer() : start_(std::chrono::steady_clock::now()) {}
    void restart() { start_ = std::chrono::steady_clock::now(); }
    std::chrono::steady_clock::duration elapsed() const { return std::chrono::steady_clock::now() - start_; }

private:
    std::chrono::steady_clock::time_point start_;
};

// "H:mm:ss", the long time format: hours without padding, whole seconds.
std::string FormatLongTime(std::chrono::steady_clock::duration elapsed);

// The moment the programs stamp into their output: SOURCE_DATE_EPOCH (taken
// as UTC) when it is set to a number, otherwise now in local time.
std::tm CurrentDateTime();

// "yyyy/MM/dd", the short date format.
std::string FormatShortDate(const std::tm& moment);
// "H:mm:ss" of a time of day.
std::string FormatTimeOfDay(const std::tm& moment);
