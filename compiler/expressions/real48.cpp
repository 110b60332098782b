/*
 * Converts the compiler's 48-bit REAL to and from long double, turns decimal text into a REAL, and
 * reorders the bytes for the target. Every conversion ends in PackRounded. It carries a mantissa
 * that rounding pushed up to 2^40 into the exponent, rejects a biased exponent above 255, and
 * turns one below 1 into zero. Decimal text is converted exactly: ParseDecimal gathers the digits
 * into a big natural number with a power of ten. DecimalToReal48 turns that into a quotient num /
 * den, and RoundQuotient divides it in binary to 40 bits and rounds half to even using the
 * remainder.
 */
#include "real48.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "errors.h"

namespace {

// With bias 129, 1.0 (mantissa 2^39) has byte 0 equal to 129.
constexpr int ExponentBias = 129;
constexpr int MantissaBits = 39;
constexpr std::uint64_t HiddenBit = std::uint64_t{1} << MantissaBits;

// The REAL of sign, biased exponent and the 40-bit mantissa with its
// leading 1 in bit 39.
TReal48 Pack(bool negative, int biased, std::uint64_t mantissa)
{
    // Bytes 1..5 take mantissa bits 0..39, low byte first. The hidden 1 in bit 39 lands in the top
    // bit of byte 5 and is masked off there, making room for the sign.
    TReal48 real{};
    real[0] = static_cast<TByte>(biased);
    for (int i = 1; i <= 5; ++i)
        real[i] = static_cast<TByte>(mantissa >> (8 * (i - 1)));
    real[5] &= 0x7f;
    if (negative)
        real[5] |= 0x80;
    return real;
}

// Packs a rounded mantissa in [2^39, 2^40] of the value mantissa * 2^(exponent - 39).
bool PackRounded(bool negative, int exponent, std::uint64_t mantissa, TReal48& real)
{
    real = {};
    // Rounding up 2^40 - 1 gives 2^40. That is the same value as 2^39 with the exponent one
    // higher.
    if (mantissa == 2 * HiddenBit) {
        mantissa = HiddenBit;
        ++exponent;
    }
    const int biased = exponent + ExponentBias;
    if (biased > 255)
        return false;
    // A biased exponent below 1 leaves real zero and still succeeds: there are no values below
    // SmallestReal48 except zero.
    if (biased >= 1)
        real = Pack(negative, biased, mantissa);
    return true;
}

// ------------------------------------------ exact decimal conversion

// A natural number of any size, 32-bit limbs, least significant first.
using BigNat = std::vector<std::uint32_t>;

void Trim(BigNat& n)
{
    while (!n.empty() && n.back() == 0)
        n.pop_back();
}

// Computes n = n * factor + addend, growing n by a limb when the carry is left over. On an empty n
// it yields the addend alone, or stays empty for 0.
void MulAdd(BigNat& n, std::uint32_t factor, std::uint32_t addend)
{
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : n) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        n.push_back(static_cast<std::uint32_t>(carry));
}

// Multiplies by 2^bits, for bits >= 0. Whole limbs become low zero limbs, and the remaining bits
// carry from each limb into the next.
BigNat Shifted(const BigNat& n, int bits)
{
    BigNat result(static_cast<std::size_t>(bits / 32), 0);
    const int rest = bits % 32;
    std::uint32_t carry = 0;
    for (std::uint32_t limb : n) {
        result.push_back(rest == 0 ? limb : (limb << rest) | carry);
        carry = rest == 0 ? 0 : limb >> (32 - rest);
    }
    if (carry != 0)
        result.push_back(carry);
    Trim(result);
    return result;
}

// Floor division by 2: each limb takes the low bit of the next limb into its top bit.
void Halve(BigNat& n)
{
    for (std::size_t i = 0; i < n.size(); ++i)
        n[i] = (n[i] >> 1) | (i + 1 < n.size() ? n[i + 1] << 31 : 0);
    Trim(n);
}

// Ordering by limb count is correct only because every number here is kept free of zero top limbs.
int Compare(const BigNat& a, const BigNat& b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

// a -= b, for a >= b.
void Subtract(BigNat& a, const BigNat& b)
{
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t digit = std::int64_t{a[i]} - borrow - (i < b.size() ? std::int64_t{b[i]} : 0);
        borrow = digit < 0 ? 1 : 0;
        // A negative digit is taken modulo 2^32 and borrows 1 from the next limb.
        a[i] = static_cast<std::uint32_t>(digit + (borrow << 32));
    }
    Trim(a);
}

int BitLength(const BigNat& n)
{
    if (n.empty())
        return 0;
    int bits = 32 * static_cast<int>(n.size() - 1);
    for (std::uint32_t top = n.back(); top != 0; top >>= 1)
        ++bits;
    return bits;
}

// The REAL nearest to num / den (both non-zero).
bool RoundQuotient(BigNat num, BigNat den, TReal48& real)
{
    // Scale so that 2^39 <= num / den < 2^40; the value is then
    // (num / den) * 2^(exponent - 39).
    int exponent = BitLength(num) - BitLength(den);
    // For 0.1 (num 1, den 10): the exponent starts at 1 - 4 = -3, and num becomes 2^42. That is
    // below part = 10 * 2^39, so num is doubled and the exponent becomes -4, as 0.1 = 1.6 * 2^-4.
    const int shift = MantissaBits - exponent;
    if (shift > 0)
        num = Shifted(num, shift);
    else
        den = Shifted(den, -shift);
    // part is den * 2^bit; it starts at bit 39 and is halved in place from
    // bit to bit, exactly, as its low 39 bits are zero.
    BigNat part = Shifted(den, MantissaBits);
    if (Compare(num, part) < 0) {
        num = Shifted(num, 1);
        --exponent;
    }
    std::uint64_t mantissa = 0;
    // Restoring long division yields the 40 quotient bits from bit 39 down, leaving the remainder
    // in num.
    for (int bit = MantissaBits; bit >= 0; --bit) {
        if (Compare(num, part) >= 0) {
            Subtract(num, part);
            mantissa |= std::uint64_t{1} << bit;
        }
        if (bit > 0)
            Halve(part);
    }
    // Twice the remainder against den decides: above half rounds up, and exactly half rounds up
    // only an odd mantissa.
    const int half = Compare(Shifted(num, 1), den);
    if (half > 0 || (half == 0 && (mantissa & 1) != 0))
        ++mantissa;
    // The decimal text carries no sign, so the quotient is positive.
    return PackRounded(false, exponent, mantissa, real);
}

struct DecimalParts {
    BigNat digits;          // all digits as one number, leading zeros dropped
    int significant = 0;    // how many digits that number has
    long exponent = 0;      // the value is digits * 10^exponent
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Leading zeros are not stored, but zeros after "." still lower the exponent. "0.050" gives digits
// 50, significant 2 and exponent -3.
bool ParseDecimal(std::string_view text, DecimalParts& parts)
{
    std::size_t i = 0;
    bool anyDigit = false;
    auto takeDigit = [&](bool fraction) {
        anyDigit = true;
        const auto digit = static_cast<std::uint32_t>(text[i++] - '0');
        if (fraction)
            --parts.exponent;
        if (parts.significant == 0 && digit == 0)
            return;
        MulAdd(parts.digits, 10, digit);
        ++parts.significant;
    };
    while (i < text.size() && IsDigit(text[i]))
        takeDigit(false);
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            takeDigit(true);
    }
    if (!anyDigit)
        return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (i == text.size())
            return false;
        long power = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            power = std::min(power * 10 + (text[i] - '0'), 100000L);    // far beyond any REAL
        parts.exponent += negative ? -power : power;
    }
    // Any character left over makes the text no number.
    return i == text.size();
}

} // namespace

const TReal48 LargestReal48{0xff, 0xff, 0xff, 0xff, 0xff, 0x7f};
const TReal48 SmallestReal48{0x01, 0, 0, 0, 0, 0};

long double Real48ToFloat(const TReal48& real)
{
    // An exponent byte of zero means zero, whatever the other bytes hold.
    if (real[0] == 0)
        return 0.0L;
    std::uint64_t mantissa = real[5] & 0x7fu;
    for (int i = 4; i >= 1; --i)
        mantissa = mantissa << 8 | real[i];
    const long double value = std::ldexp(static_cast<long double>(mantissa | HiddenBit),
                                         real[0] - ExponentBias - MantissaBits);
    return (real[5] & 0x80u) != 0 ? -value : value;
}

bool RoundToReal48(long double value, TReal48& real)
{
    real = {};
    if (!std::isfinite(value))
        return false;
    if (value == 0.0L)
        return true;
    int exponent = 0;
    // Here value = fraction * 2^exponent. Scaling the fraction by 2^40 puts it in [2^39, 2^40],
    // which is why PackRounded gets exponent - 1.
    const long double fraction = std::frexp(std::fabs(value), &exponent);     // [0.5, 1)
    // fraction * 2^40 is exact in long double; nearbyint rounds half to even.
    const auto mantissa = static_cast<std::uint64_t>(std::nearbyint(std::ldexp(fraction, MantissaBits + 1)));
    return PackRounded(value < 0, exponent - 1, mantissa, real);
}

void StoreFoldedReal(long double value, TReal48& real)
{
    if (!RoundToReal48(value, real))
        CompileError(ecConstantOutOfRange);
}

TReal48 IntegerToReal48(std::int32_t value)
{
    TReal48 real{};
    RoundToReal48(static_cast<long double>(value), real);     // 32 bits fit the mantissa
    return real;
}

bool DecimalToReal48(std::string_view text, TReal48& real)
{
    real = {};
    DecimalParts parts;
    if (!ParseDecimal(text, parts))
        return false;
    if (parts.significant == 0)
        return true;
    // The value lies in [10^(magnitude-1), 10^magnitude).
    const long magnitude = parts.significant + parts.exponent;
    if (magnitude > 40)
        return false;       // at least 10^39, beyond the largest REAL
    if (magnitude < -40)
        return true;        // below 10^-40, far under the smallest REAL
    // The magnitude checks bound |parts.exponent| by 40 plus the digit count, which limits how far
    // num or den is multiplied by 10.
    BigNat num = parts.digits;
    BigNat den{1};
    for (long k = 0; k < parts.exponent; ++k)
        MulAdd(num, 10, 0);
    for (long k = 0; k < -parts.exponent; ++k)
        MulAdd(den, 10, 0);
    return RoundQuotient(num, den, real);
}

TReal48Target Real48ToTargetOrder(const TReal48& real)
{
    // The exponent comes first, then bytes 5 down to 1. The permutation is its own inverse, so
    // Real48FromTargetOrder uses the same one.
    return {real[0], real[5], real[4], real[3], real[2], real[1]};
}

TReal48 Real48FromTargetOrder(const TReal48Target& bytes)
{
    return {bytes[0], bytes[5], bytes[4], bytes[3], bytes[2], bytes[1]};
}
