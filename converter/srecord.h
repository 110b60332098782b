#pragma once
// Motorola S-record lines as the converter writes them: S2 data records with
// 24-bit addresses and one S8 end record, each ending with CR LF.

#include <cstddef>
#include <cstdint>
#include <string>

#include "hexdigits.h"

// The most data bytes one S2 record holds: its count byte (address, data and
// checksum) cannot exceed 255.
inline constexpr std::size_t MaxS2DataBytes = 251;

// The longest S2 line: "S2", count, three address bytes, the data, the
// checksum and CR LF.
inline constexpr std::size_t MaxS2LineLength = 2 + 2 * (1 + 3 + MaxS2DataBytes + 1) + 2;

inline constexpr const char* SRecordEndLine = "S804000000FB\r\n";

// Writes one S2 record of up to MaxS2DataBytes bytes at the address (its low
// 24 bits), digits in upper case, at out; returns the end of the line.
// Inline: the converter calls it for every record.
inline char* PutS2Record(char* out, std::uint32_t address, const std::uint8_t* data, std::size_t count)
{
    const auto countByte = static_cast<std::uint8_t>(count + 4);
    const auto high = static_cast<std::uint8_t>(address >> 16);
    const auto middle = static_cast<std::uint8_t>(address >> 8);
    const auto low = static_cast<std::uint8_t>(address);
    *out++ = 'S';
    *out++ = '2';
    out = PutHexByte(out, countByte);
    out = PutHexByte(out, high);
    out = PutHexByte(out, middle);
    out = PutHexByte(out, low);
    unsigned sum = countByte + high + middle + low;
    out = PutHexBytes(out, data, count, sum);
    out = PutHexByte(out, static_cast<std::uint8_t>(~sum));
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

// Appends one S2 record as PutS2Record writes it.
inline void AppendS2Record(std::string& out, std::uint32_t address, const std::uint8_t* data, std::size_t count)
{
    char line[MaxS2LineLength];
    out.append(line, static_cast<std::size_t>(PutS2Record(line, address, data, count) - line));
}
