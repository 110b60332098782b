#pragma once
// The compiler's 48-bit real: byte 0 the exponent biased by 128 (0 means the
// value 0), bytes 1..5 the 39-bit mantissa after the hidden leading 1, low
// byte first, with the sign in the top bit of byte 5.

#include "typedef.h"

// Rounds a value to the compiler's 48-bit real; values too small become 0.
// False when the value is beyond the format's range.
bool RoundToReal48(double value, TReal48& real);
