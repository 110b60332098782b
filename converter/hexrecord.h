#pragma once
// One record line of an Intel HEX file, read and checked.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "hexdigits.h"

enum THexRecordType : std::uint8_t {
    rtData = 0x00,
    rtEndOfFile = 0x01,
    rtSegmentAddress = 0x02,
    rtStartSegment = 0x03,
    rtLinearAddress = 0x04,
    rtStartLinear = 0x05,
};

struct THexRecord {
    std::uint8_t count = 0;
    std::uint16_t address = 0;
    std::uint8_t type = 0;
    // Every byte of the line as read: count, address, type, the data and the
    // checksum (the digits are read straight into place, never copied).
    std::array<std::uint8_t, 4 + 255 + 1> bytes{};
    const std::uint8_t* data() const { return bytes.data() + 4; }
};

// What is wrong with a record, as the warning names it.
namespace HexFault {
inline constexpr const char* WrongLength = "レコードの長さが正しくありません";
inline constexpr const char* NotHexDigit = "16進数でない文字があります";
inline constexpr const char* WrongChecksum = "チェックサムが正しくありません";
inline constexpr const char* UnknownType = "未知のレコードタイプです";
inline constexpr const char* AddressBeyond24Bits = "アドレスが24ビットを超えています";
}  // namespace HexFault

// Reads a line that begins with ":" into the record.  Returns nullptr for a
// sound record, otherwise the fault: the line's length must match its count,
// every character after the colon must be a digit, the checksum must hold and
// the type must be one of 00 to 05 (02 and 04 with two data bytes).  Blanks
// and TABs may follow the checksum; any other character after it is a fault.
// Inline: the converter calls it for every line.
inline const char* ParseHexRecord(std::string_view line, THexRecord& record)
{
    // ":", count, address, type and checksum: the line of a record without data.
    constexpr std::size_t EmptyRecordLength = 11;
    constexpr std::size_t LongestRecordLength = EmptyRecordLength + 2 * 255;

    std::size_t size = line.size();
    while (size > 0 && (line[size - 1] == ' ' || line[size - 1] == '\t'))
        --size;
    if (size < EmptyRecordLength)
        return HexFault::WrongLength;

    // Every digit is read once: the values of each pair go to bytes[].
    const auto* text = reinterpret_cast<const unsigned char*>(line.data()) + 1;
    const std::size_t digits = size - 1;
    unsigned bad = 0;
    if (digits > 2 * (LongestRecordLength / 2)) {
        for (std::size_t i = 0; i < digits; ++i)
            bad |= HexDigitTable[text[i]];
        return (bad & 0xF0) != 0 ? HexFault::NotHexDigit : HexFault::WrongLength;
    }
    static_assert(LongestRecordLength / 2 <= std::tuple_size_v<decltype(record.bytes)>);
    std::uint8_t* const bytes = record.bytes.data();
    const std::size_t pairs = digits / 2;
    unsigned sum = 0;
    if (!DecodeHexPairs(text, pairs, bytes, sum))
        return HexFault::NotHexDigit;
    if (digits % 2 != 0 && HexDigitTable[text[digits - 1]] == NotHexDigit)
        return HexFault::NotHexDigit;

    record.count = bytes[0];
    if (size != EmptyRecordLength + 2u * record.count)
        return HexFault::WrongLength;
    record.address = static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]);
    record.type = bytes[3];
    if ((sum & 0xFF) != 0)
        return HexFault::WrongChecksum;
    if (record.type > rtStartLinear)
        return HexFault::UnknownType;
    const bool addressRecord = record.type == rtSegmentAddress || record.type == rtLinearAddress;
    if (addressRecord && record.count != 2)
        return HexFault::WrongLength;
    return nullptr;
}
