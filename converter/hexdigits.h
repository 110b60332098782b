#pragma once
// Hexadecimal digits as the HEX and S-record texts carry them.

#include <cstdint>
#include <string>

// The value of one hexadecimal digit, upper or lower case; 0 for any other
// character (check IsHexDigit first where that matters).
int HexDigitValue(char c);

bool IsHexDigit(char c);

// The byte written by the two digits at text[0] and text[1].
inline std::uint8_t HexByteValue(const char* text)
{
    return static_cast<std::uint8_t>(HexDigitValue(text[0]) * 16 + HexDigitValue(text[1]));
}

// Appends the byte as two upper-case digits.
inline void AppendHexByte(std::string& out, std::uint8_t byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}
