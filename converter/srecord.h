#pragma once
// Motorola S-record lines as the converter writes them: S2 data records with
// 24-bit addresses and one S8 end record, each ending with CR LF.

#include <cstddef>
#include <cstdint>
#include <string>

// The most data bytes one S2 record holds: its count byte (address, data and
// checksum) cannot exceed 255.
inline constexpr std::size_t MaxS2DataBytes = 251;

inline constexpr const char* SRecordEndLine = "S804000000FB\r\n";

// Appends one S2 record of up to MaxS2DataBytes bytes at the address (its low
// 24 bits), digits in upper case.
void AppendS2Record(std::string& out, std::uint32_t address, const std::uint8_t* data, std::size_t count);
