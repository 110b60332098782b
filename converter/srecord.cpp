/*
 * Appends one S2 record to a string as hex text: the count byte, the 24-bit address, the data and
 * a checksum, ending with CR LF.
 */
#include "srecord.h"

#include "hexdigits.h"

void AppendS2Record(std::string& out, std::uint32_t address, const std::uint8_t* data, std::size_t count)
{
    // Counts the three address bytes, the data and the checksum: 16 data bytes give 20.
    const auto countByte = static_cast<std::uint8_t>(count + 4);
    const std::uint8_t addressBytes[3] = {
        static_cast<std::uint8_t>(address >> 16),
        static_cast<std::uint8_t>(address >> 8),
        static_cast<std::uint8_t>(address),
    };
    out += "S2";
    AppendHexByte(out, countByte);
    unsigned sum = countByte;
    for (std::uint8_t byte : addressBytes) {
        AppendHexByte(out, byte);
        sum += byte;
    }
    for (std::size_t i = 0; i < count; ++i) {
        AppendHexByte(out, data[i]);
        sum += data[i];
    }
    AppendHexByte(out, static_cast<std::uint8_t>(~sum));
    out += "\r\n";
}
