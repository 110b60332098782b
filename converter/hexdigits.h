#pragma once
// Hexadecimal digits as the HEX and S-record texts carry them, through
// tables: one look-up per digit read, one two-byte copy per byte written.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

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
