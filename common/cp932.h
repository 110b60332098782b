#pragma once
// Shift-JIS (code page 932) texts.  The programs keep their texts as CP932
// bytes and decode them only where a person reads them.

#include <string>
#include <string_view>

// CP932 bytes to UTF-8; a byte sequence that does not decode becomes U+FFFD
// and decoding goes on after it.
std::string Cp932ToUtf8(std::string_view bytes);

// UTF-8 to CP932 bytes; a character without a CP932 form becomes "?".
std::string Utf8ToCp932(std::string_view text);

// True for a byte that begins a two-byte Shift-JIS character.
inline bool IsShiftJisLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
