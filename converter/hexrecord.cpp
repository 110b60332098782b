/*
 * Checks one Intel HEX record line one character at a time. ParseHexRecord trims trailing blanks,
 * then tests the length, the digits, the count-derived length, the checksum, the type and the
 * length of address records, in that order. It returns the first fault found, or nullptr.
 */
#include "hexrecord.h"

#include "hexdigits.h"

namespace {

// ":", count, address, type and checksum: the line of a record without data.
constexpr std::size_t EmptyRecordLength = 11;

bool AllHexDigits(std::string_view digits)
{
    for (char c : digits)
        if (!IsHexDigit(c))
            return false;
    return true;
}

// Blanks and TABs after the checksum are no part of the record.
std::string_view WithoutTrailingBlanks(std::string_view line)
{
    const std::size_t end = line.find_last_not_of(" \t");
    // A line of only blanks and TABs gives npos and so an empty view, which then fails the length
    // test.
    return line.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

bool HasFixedLength(const THexRecord& record)
{
    const bool addressRecord = record.type == rtSegmentAddress || record.type == rtLinearAddress;
    // Types 02 and 04 must carry exactly two data bytes; every other type accepts any count.
    return !addressRecord || record.count == 2;
}

}  // namespace

const char* ParseHexRecord(std::string_view line, THexRecord& record)
{
    line = WithoutTrailingBlanks(line);
    if (line.size() < EmptyRecordLength)
        return HexFault::WrongLength;
    if (!AllHexDigits(line.substr(1)))
        return HexFault::NotHexDigit;
    const char* text = line.data();
    record.count = HexByteValue(text + 1);
    // The count fixes the length: count 0x10 needs 11 + 2 * 16 = 43 characters.
    if (line.size() != EmptyRecordLength + 2u * record.count)
        return HexFault::WrongLength;

    const std::uint8_t addressHigh = HexByteValue(text + 3);
    const std::uint8_t addressLow = HexByteValue(text + 5);
    record.address = static_cast<std::uint16_t>(addressHigh << 8 | addressLow);
    record.type = HexByteValue(text + 7);
    // Count, both address bytes, type, data and the checksum byte must add to a multiple of 256.
    unsigned sum = record.count + addressHigh + addressLow + record.type;
    for (unsigned i = 0; i < record.count; ++i) {
        record.data[i] = HexByteValue(text + 9 + 2 * i);
        sum += record.data[i];
    }
    sum += HexByteValue(text + 9 + 2 * record.count);

    if ((sum & 0xFF) != 0)
        return HexFault::WrongChecksum;
    if (record.type > rtStartLinear)
        return HexFault::UnknownType;
    if (!HasFixedLength(record))
        return HexFault::WrongLength;
    return nullptr;
}
