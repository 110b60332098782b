#include "real48.h"

#include <cmath>
#include <cstdint>

bool RoundToReal48(double value, TReal48& real)
{
    real = {};
    if (value == 0.0)
        return true;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);   // [0.5, 1)
    constexpr double MantissaScale = 549755813888.0;                    // 2^39
    auto mantissa = static_cast<std::uint64_t>(std::nearbyint((2.0 * fraction - 1.0) * MantissaScale));
    if (mantissa == static_cast<std::uint64_t>(MantissaScale)) {
        mantissa = 0;
        ++exponent;
    }
    const int biased = exponent + 128;
    if (biased < 1)
        return true;
    if (biased > 255)
        return false;
    real[0] = static_cast<TByte>(biased);
    for (int i = 1; i <= 5; ++i)
        real[i] = static_cast<TByte>(mantissa >> (8 * (i - 1)));
    if (value < 0)
        real[5] |= 0x80;
    return true;
}
