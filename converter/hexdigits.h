#pragma once
// Hexadecimal digits as the HEX and S-record texts carry them, through
// tables: one look-up per digit read, one two-byte copy per byte written.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The value of every byte as a digit: 0 to 15, or NotHexDigit.
inline constexpr std::uint8_t NotHexDigit = 0xFF;
inline constexpr std::array<std::uint8_t, 256> HexDigitTable = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(NotHexDigit);
    for (int i = 0; i < 10; ++i)
        table['0' + i] = static_cast<std::uint8_t>(i);
    for (int i = 0; i < 6; ++i) {
        table['A' + i] = static_cast<std::uint8_t>(10 + i);
        table['a' + i] = static_cast<std::uint8_t>(10 + i);
    }
    return table;
}();

// The two upper-case digits of every byte.
inline constexpr std::array<char, 512> HexPairTable = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<char, 512> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[2 * byte] = digits[byte >> 4];
        table[2 * byte + 1] = digits[byte & 0x0F];
    }
    return table;
}();

// The value of one hexadecimal digit, upper or lower case; 0 for any other
// character (check IsHexDigit first where that matters).
inline int HexDigitValue(char c)
{
    const std::uint8_t value = HexDigitTable[static_cast<unsigned char>(c)];
    return value == NotHexDigit ? 0 : value;
}

inline bool IsHexDigit(char c)
{
    return HexDigitTable[static_cast<unsigned char>(c)] != NotHexDigit;
}

// The byte written by the two digits at text[0] and text[1].
inline std::uint8_t HexByteValue(const char* text)
{
    return static_cast<std::uint8_t>(HexDigitValue(text[0]) * 16 + HexDigitValue(text[1]));
}

// Writes the byte as two upper-case digits at out and returns the end.
inline char* PutHexByte(char* out, std::uint8_t byte)
{
    std::memcpy(out, &HexPairTable[2 * byte], 2);
    return out + 2;
}

// Appends the byte as two upper-case digits.
inline void AppendHexByte(std::string& out, std::uint8_t byte)
{
    out.append(&HexPairTable[2 * byte], 2);
}

// Reads `pairs` pairs of digits (upper or lower case) at text into out[] and
// adds every byte to sum.  False when any of the characters is no digit; out
// and sum then hold nothing useful.  Sixteen digits at a time where the
// processor has the vector instructions: this is the converter's inner loop.
inline bool DecodeHexPairs(const unsigned char* text, std::size_t pairs, std::uint8_t* out, unsigned& sum)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i allValid = _mm_cmpeq_epi8(zero, zero);
    __m128i sums = zero;
    // The eight bytes of the 16 digits at chars, packed in the low half;
    // allValid keeps whether every one of them was a digit.
    const auto decodeEight = [&](const unsigned char* chars16) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars16));
        // Signed compares: a byte from 0x80 up is below every digit.
        const __m128i isDigit =
            _mm_and_si128(_mm_cmpgt_epi8(chars, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(chars, _mm_set1_epi8('9' + 1)));
        const __m128i lower = _mm_or_si128(chars, _mm_set1_epi8(0x20));
        const __m128i isLetter =
            _mm_and_si128(_mm_cmpgt_epi8(lower, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(lower, _mm_set1_epi8('f' + 1)));
        allValid = _mm_and_si128(allValid, _mm_or_si128(isDigit, isLetter));
        const __m128i values =
            _mm_or_si128(_mm_and_si128(isDigit, _mm_sub_epi8(chars, _mm_set1_epi8('0'))),
                         _mm_andnot_si128(isDigit, _mm_sub_epi8(lower, _mm_set1_epi8('a' - 10))));
        // Each 16-bit lane holds a pair: the first digit in its low byte.
        const __m128i bytes = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(values, _mm_set1_epi16(0x00FF)), 4),
                                           _mm_srli_epi16(values, 8));
        return _mm_packus_epi16(bytes, zero);
    };
    for (; i + 8 <= pairs; i += 8) {
        const __m128i bytes = decodeEight(text + 2 * i);
        sums = _mm_add_epi64(sums, _mm_sad_epu8(bytes, zero));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), bytes);
    }
    // The last pairs of a text of at least eight: the last eight pairs once
    // more, the bytes already counted shifted out of the sum.
    if (i < pairs && pairs >= 8) {
        const std::size_t counted = 8 - (pairs - i);
        const __m128i bytes = decodeEight(text + 2 * (pairs - 8));
        const __m128i fresh = _mm_srl_epi64(bytes, _mm_cvtsi32_si128(static_cast<int>(8 * counted)));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(fresh, zero));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + pairs - 8), bytes);
        i = pairs;
    }
    if (_mm_movemask_epi8(allValid) != 0xFFFF)
        return false;
    sum += static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
#endif
    unsigned bad = 0;
    for (; i < pairs; ++i) {
        const unsigned high = HexDigitTable[text[2 * i]];
        const unsigned low = HexDigitTable[text[2 * i + 1]];
        bad |= high | low;
        out[i] = static_cast<std::uint8_t>(high << 4 | (low & 0x0F));
        sum += out[i];
    }
    return (bad & 0xF0) == 0;
}

// Writes the `count` bytes as upper-case digits at out, adds every byte to
// sum and returns the end of the digits.
inline char* PutHexBytes(char* out, const std::uint8_t* data, std::size_t count, unsigned& sum)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i sums = zero;
    for (; i + 8 <= count; i += 8) {
        const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data + i));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(bytes, zero));
        const __m128i nibbleMask = _mm_set1_epi8(0x0F);
        const __m128i high = _mm_and_si128(_mm_srli_epi16(bytes, 4), nibbleMask);
        const __m128i low = _mm_and_si128(bytes, nibbleMask);
        const __m128i nibbles = _mm_unpacklo_epi8(high, low);
        // "0" to "9", and 7 more for "A" to "F".
        const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(nibbles, _mm_set1_epi8(9)), _mm_set1_epi8(7));
        const __m128i digits = _mm_add_epi8(_mm_add_epi8(nibbles, _mm_set1_epi8('0')), letters);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), digits);
        out += 16;
    }
    sum += static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
#endif
    for (; i < count; ++i) {
        out = PutHexByte(out, data[i]);
        sum += data[i];
    }
    return out;
}
