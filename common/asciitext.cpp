/*
 * Upper-cases the ASCII letters of a string, compares texts while ignoring ASCII case, and cuts
 * UTF-8 text to whole characters before upper-casing it.
 */
#include "asciitext.h"

namespace {

bool IsUtf8Continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string AsciiUpper(std::string text)
{
    for (char& c : text)
        c = AsciiUpper(c);
    return text;
}

bool SameAsciiText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

std::string CutUpper(std::string_view text, std::size_t characters)
{
    std::size_t end = 0;
    // Each step takes one byte and then its continuation bytes, so cutting "äb" to 1 character
    // keeps both bytes of ä, and 0 characters gives an empty text.
    for (std::size_t taken = 0; end < text.size() && taken < characters; ++taken) {
        ++end;
        while (end < text.size() && IsUtf8Continuation(text[end]))
            ++end;
    }
    return AsciiUpper(std::string(text.substr(0, end)));
}
