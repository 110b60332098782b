#pragma once
// 32-bit two's-complement arithmetic as the target does it, for every value
// the compiler computes at compile time.  Each operation works on unsigned
// values and wraps at 32 bits, so no fold depends on C++ signed overflow;
// division and remainder follow the target's rules for the two cases that
// trap on a host (INT_MIN DIV -1 and x MOD -1), and shift counts are taken
// modulo 32.

#include <cstdint>

inline std::int32_t Wrap32(std::uint32_t bits)
{
    return static_cast<std::int32_t>(bits);     // modular since C++20
}

inline std::int32_t Wrap32(std::int64_t value)
{
    return Wrap32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

inline std::int32_t AddWrap(std::int32_t a, std::int32_t b)
{
    return Wrap32(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t SubWrap(std::int32_t a, std::int32_t b)
{
    return Wrap32(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

inline std::int32_t NegWrap(std::int32_t a)
{
    return Wrap32(0u - static_cast<std::uint32_t>(a));
}

inline std::int32_t MulWrap(std::int32_t a, std::int32_t b)
{
    return Wrap32(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Truncating division; the caller has refused a zero divisor.
inline std::int32_t DivWrap(std::int32_t a, std::int32_t b)
{
    if (b == -1)
        return NegWrap(a);
    return a / b;
}

// The remainder takes the dividend's sign; the caller has refused a zero divisor.
inline std::int32_t ModWrap(std::int32_t a, std::int32_t b)
{
    if (b == -1)
        return 0;
    return a % b;
}

inline std::int32_t ShlWrap(std::int32_t a, std::int32_t count)
{
    return Wrap32(static_cast<std::uint32_t>(a) << (static_cast<std::uint32_t>(count) & 31u));
}

// Logical shift right, as SHR is on the target.
inline std::int32_t ShrWrap(std::int32_t a, std::int32_t count)
{
    return Wrap32(static_cast<std::uint32_t>(a) >> (static_cast<std::uint32_t>(count) & 31u));
}

// Does the exact product of a and b fit in 32 signed bits?
inline bool ProductFits32(std::int32_t a, std::int32_t b)
{
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    return product >= INT32_MIN && product <= INT32_MAX;
}
