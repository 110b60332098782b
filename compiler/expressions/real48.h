#pragma once
// The compiler's 48-bit REAL.  Inside the compiler: byte 0 the exponent
// with bias 129 (0 for the value zero), bytes 1..5 the 39-bit mantissa
// after its hidden leading 1, least significant byte first, the top bit of
// byte 5 the sign.  On the target the exponent byte comes first, then the
// sign-and-mantissa bytes from the most significant one.  Arithmetic on
// REAL constants is done in long double and rounded back to nearest.

#include <array>
#include <cstdint>
#include <string_view>

#include "typedef.h"

// The six bytes in the order the target holds them.
using TReal48Target = std::array<TByte, 6>;

// The largest REAL, (2 - 2^-39) * 2^126, and the smallest above zero, 2^-128.
extern const TReal48 LargestReal48;
extern const TReal48 SmallestReal48;

// The exact value of a REAL.
long double Real48ToFloat(const TReal48& real);
// Rounds a value to the nearest REAL; values too small become 0.  False
// (and real zero) when the value is beyond the format's range or not finite.
bool RoundToReal48(long double value, TReal48& real);
// RoundToReal48 for the result of a compile-time REAL operation: a value
// beyond the range is error 45.
void StoreFoldedReal(long double value, TReal48& real);
// Every 32-bit integer is a REAL exactly.
TReal48 IntegerToReal48(std::int32_t value);
// A decimal number as the scanner reads it (digits, an optional fraction
// after ".", an optional exponent after "E" or "e" with its sign), rounded
// once to the nearest REAL.  False when the text is no such number or its
// value is beyond the format's range.
bool DecimalToReal48(std::string_view text, TReal48& real);

TReal48Target Real48ToTargetOrder(const TReal48& real);
TReal48 Real48FromTargetOrder(const TReal48Target& bytes);
