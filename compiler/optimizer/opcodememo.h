#pragma once
// What the rule drivers work out from an opcode text, kept by the text: a
// program uses a few dozen opcodes, so the answers for each are worked out
// once and found again by the text packed into a word.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shortstring.h"

// An opcode text of up to 8 bytes packed into a word, the bytes past it
// cleared, with its length.  A longer text keeps its first 8 bytes and its
// length, and is never kept in a table.
struct TPackedOpcode {
    std::uint64_t Bytes = 0;
    std::size_t Length = 0xFF;  // no packed text is that long: no text
    bool operator==(const TPackedOpcode&) const = default;
};

constexpr std::size_t PackedOpcodeLength = sizeof(std::uint64_t);

// The word is read at once, as the text's storage holds at least a word.
template <std::size_t N>
TPackedOpcode PackOpcode(const ShortString<N>& opcode)
{
    static_assert(N >= PackedOpcodeLength, "a word of the text is read at once");
    TPackedOpcode key;
    key.Length = opcode.size();
    std::memcpy(&key.Bytes, opcode.view().data(), PackedOpcodeLength);
    if (key.Length < PackedOpcodeLength) {
        const unsigned bits = 8 * static_cast<unsigned>(key.Length);
        const std::uint64_t first =
            std::endian::native == std::endian::little ? (std::uint64_t{1} << bits) - 1 : ~(~std::uint64_t{0} >> bits);
        key.Bytes &= first;
    }
    return key;
}

// The values worked out for opcodes met before, by a hash of the packed
// text; an entry another opcode takes over is worked out again when asked.
template <typename Value>
class TOpcodeMemo {
public:
    // The value for a packed text of at most 8 bytes: kept, or worked out
    // by workOut() and kept.
    template <typename WorkOut>
    Value Find(const TPackedOpcode& key, WorkOut workOut)
    {
        const std::uint64_t hash = (key.Bytes + key.Length) * 0x9E3779B97F4A7C15u;
        TEntry& entry = entries_[static_cast<std::size_t>(hash >> 56)];
        if (!(entry.Key == key)) {
            entry.Key = key;
            entry.Kept = workOut();
        }
        return entry.Kept;
    }
    void Clear() { entries_.fill(TEntry{}); }

private:
    struct TEntry {
        TPackedOpcode Key;
        Value Kept{};
    };
    std::array<TEntry, 256> entries_{};
};
