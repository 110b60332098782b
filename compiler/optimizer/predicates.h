#pragma once
// Tests of buffered lines that the peephole rules and the statement passes
// ask over and over.  Arguments are line indexes into Work.InstrBuffer;
// texts compare exactly.  Nothing here changes the buffer.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "buffer.h"
#include "operands.h"
#include "typedef.h"
#include "window.h"

// The n bytes (4 or 8) of a text from position at, as one word.
template <typename Word>
inline Word TextWord(std::string_view text, std::size_t at)
{
    Word word;
    std::memcpy(&word, text.data() + at, sizeof word);
    return word;
}

// Equal texts.  The rules compare short operands all the time, a few bytes
// long: a few word compares cost less there than a call of memcmp or a byte
// loop.  The last word of a text of 4 bytes or more is read ending at its
// last byte, so it may overlap the one before; no byte past the text is read.
inline bool SameText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    if (n >= 8) {
        for (std::size_t k = 0; k + 8 < n; k += 8)
            if (TextWord<std::uint64_t>(a, k) != TextWord<std::uint64_t>(b, k))
                return false;
        return TextWord<std::uint64_t>(a, n - 8) == TextWord<std::uint64_t>(b, n - 8);
    }
    if (n >= 4)
        return TextWord<std::uint32_t>(a, 0) == TextWord<std::uint32_t>(b, 0) &&
               TextWord<std::uint32_t>(a, n - 4) == TextWord<std::uint32_t>(b, n - 4);
    for (std::size_t k = 0; k < n; ++k)
        if (a[k] != b[k])
            return false;
    return true;
}

// A line taken out of the code, waiting for RemoveNops.
inline bool IsNop(int i) { return ReadLine(i).Opcode == "nop"; }
inline bool LineUnlabelled(int i) { return ReadLine(i).Label.empty(); }
inline bool Op1EqualsOp2(int a, int b) { return SameText(ReadLine(a).Operand1, ReadLine(b).Operand2); }
inline bool Op1EqualsOp1(int a, int b) { return SameText(ReadLine(a).Operand1, ReadLine(b).Operand1); }
inline bool Op2EqualsOp2(int a, int b) { return SameText(ReadLine(a).Operand2, ReadLine(b).Operand2); }
// Line b branches to line a.
inline bool LabelEqualsOp1(int a, int b) { return SameText(ReadLine(a).Label, ReadLine(b).Operand1); }
// A bsr, jsr or trapa: it may change every register and every variable.
inline bool IsCallOrTrapLine(int i) { return IsCallOrTrapLine(ReadLine(i)); }
inline bool SameOpcode(int a, int b) { return SameText(ReadLine(a).Opcode, ReadLine(b).Opcode); }
// Opcode and both operands equal; labels are not compared.
inline bool SameInstruction(const TAsmLine& x, const TAsmLine& y)
{
    return SameText(x.Opcode, y.Opcode) && SameText(x.Operand1, y.Operand1) && SameText(x.Operand2, y.Operand2);
}
inline bool SameInstruction(int a, int b) { return SameInstruction(ReadLine(a), ReadLine(b)); }

// xor of a register with itself.
bool IsClearRegister(int i);
bool IsMoveInto(int i, std::string_view s);
bool LoadsOperand(int i, std::string_view s);
// A move into or out of a work register; asked of nearly every line by
// several rules, so inline.
inline bool IsMoveToWorkRegister(int i)
{
    const TAsmLine& line = ReadLine(i);
    return (OpcodeFacts(line.Opcode) & ofMove) != 0 && IsWorkRegister(line.Operand2);
}
inline bool IsMoveFromWorkRegister(int i)
{
    const TAsmLine& line = ReadLine(i);
    return (OpcodeFacts(line.Opcode) & ofMove) != 0 && IsWorkRegister(line.Operand1);
}
// The line's destination (operand 2, or operand 1 when it stands alone) is s.
bool WritesOperand(int i, std::string_view s);
bool MentionsOperand(int i, std::string_view s);
// The lowest work register r0..r5 outside the mask `held` (bit n for rn)
// that no line from first to the newest names, as "rN"; empty when there
// is none.  The buffer alone cannot tell which registers the code being
// compiled still holds (a WITH base loaded further up): the caller says.
TOperandText UnnamedWorkRegister(int first, unsigned held);
// The first line from first to last (both included, kept within the buffer)
// that is a call or a trap; -1 when there is none.
int FindCallOrTrapIn(int first, int last);
inline bool CallOrTrapBetween(int first, int last) { return FindCallOrTrapIn(first, last) >= 0; }
// A call, or a write of a or of b.
bool LineClobbers(int i, std::string_view a, std::string_view b);

// The register names a text contains anywhere, found in one walk: bit n
// for "rn" (r0 to r5), RegisterNameFp for "fp", RegisterNameSp for "sp".
constexpr unsigned RegisterNameFp = 1u << 6;
constexpr unsigned RegisterNameSp = 1u << 7;
unsigned RegisterNamesIn(std::string_view text);

// The register through which an operand addresses memory ("fp" for
// @(-4,fp), "r2" for @r2+); empty when it names none.
void BaseRegister(std::string_view text, String8& reg);

// The bit number 0..7 of an immediate "#1", "#2", "#4" ... "#128"; -1 for
// any other text.
int BitNumberOfMask(std::string_view text);
