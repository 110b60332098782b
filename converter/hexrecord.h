#pragma once
// One record line of an Intel HEX file, read and checked.

#include <array>
#include <cstdint>
#include <string_view>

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
    std::array<std::uint8_t, 255> data{};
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
const char* ParseHexRecord(std::string_view line, THexRecord& record);
