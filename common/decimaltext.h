#pragma once
// The decimal text of an integer, put together on the stack: the code
// generator writes numbers into nearly every operand, and a heap string for
// each would cost more than the digits.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The digits of the value, a "-" first when it is negative: the text that
// std::to_string writes.
class TDecimalText {
public:
    explicit TDecimalText(std::int64_t value)
        : length_(static_cast<std::size_t>(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr - digits_))
    {}
    std::string_view view() const { return std::string_view(digits_, length_); }
    operator std::string_view() const { return view(); }

private:
    char digits_[20];  // "-9223372036854775808" at most
    std::size_t length_;
};
