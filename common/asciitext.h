#pragma once
// ASCII case for names the programs compare or show: only the letters a to z
// change; every other byte (Shift-JIS and UTF-8 bytes too) stays as it is.

#include <cstddef>
#include <string>
#include <string_view>

// Inline: the scanner asks it for every character of every identifier.
inline char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string AsciiUpper(std::string text);
// True when the texts differ at most in the case of ASCII letters.
bool SameAsciiText(std::string_view a, std::string_view b);
// The first characters of a UTF-8 text (never a part of a character),
// upper-cased: the caption of a file's name.
std::string CutUpper(std::string_view text, std::size_t characters);
