/*
 * Read-only tests over buffered lines, each taking line indexes and reading them through ReadLine.
 * They cover whether a line clears, loads, writes or mentions an operand, and where calls or traps
 * fall in a range. Other tests find the register names an operand text holds, pick a work register
 * no later line names, and read single-bit masks.
 */
#include "predicates.h"

#include <algorithm>
#include <bit>

#include "buffer.h"
#include "operands.h"
#include "window.h"
#include "workdef.h"

namespace {

// Both "mov.w" and "mov.l" read as "mov.", and an opcode shorter than four characters is returned
// whole.
std::string_view Prefix(int i) { return ReadLine(i).Opcode.view().substr(0, 4); }

std::string_view Cut(std::string_view s, std::size_t n) { return s.substr(0, n); }

// The operand an instruction writes: operand 2, or operand 1 of a
// one-operand instruction (inc.w #1,r0 writes r0, neg.w r1 writes r1).
std::string_view Destination(const TAsmLine& line)
{
    return line.Operand2.empty() ? line.Operand1.view() : line.Operand2.view();
}

} // namespace

bool IsClearRegister(int i) { return Prefix(i) == "xor." && ReadLine(i).Operand1.view() == ReadLine(i).Operand2.view(); }

bool IsMoveInto(int i, std::string_view s) { return Prefix(i) == "mov." && ReadLine(i).Operand2 == Cut(s, 8); }

bool LoadsOperand(int i, std::string_view s)
{
    return IsMoveInto(i, s) || (IsClearRegister(i) && ReadLine(i).Operand1 == Cut(s, 8));
}

// Compares and bit tests only read; extu.l is left out as well.  A line
// without operands writes none, not even an empty text.
bool WritesOperand(int i, std::string_view s)
{
    const TAsmLine& line = ReadLine(i);
    if (line.Opcode == "nop" || line.Opcode == "btst" || line.Opcode == "extu.l" || Prefix(i) == "cmp.")
        return false;
    const std::string_view destination = Destination(line);
    return !destination.empty() && destination == Cut(s, TOperandText::Capacity);
}

bool MentionsOperand(int i, std::string_view s)
{
    const TAsmLine& line = ReadLine(i);
    const std::string_view part = Cut(s, 8);
    return (!line.Operand1.empty() && TextContains(line.Operand1, part)) ||
           (!line.Operand2.empty() && TextContains(line.Operand2, part));
}

TOperandText UnnamedWorkRegister(int first, unsigned held)
{
    // held bit n skips rN. For example, held 0b1 with r1 named at or after first gives "r2".
    for (char digit = '0'; digit < '0' + WorkRegisters; ++digit) {
        if (held & (1u << (digit - '0')))
            continue;
        const char name[2] = {'r', digit};
        const std::string_view reg(name, 2);
        bool named = false;
        // The mention test matches substrings, so "@r1+" or "@(2,r1)" also counts as naming r1.
        for (int k = first; k < Work.LineCount && !named; ++k)
            named = MentionsOperand(k, reg);
        if (!named)
            return TOperandText(reg);
    }
    return {};
}

int FindCallOrTrapIn(int first, int last)
{
    // A negative first is raised to 0, and the walk stops at the newest line even when last lies
    // past it.
    for (int k = std::max(first, 0); k <= last && k < Work.LineCount; ++k)
        if (IsCallOrTrapLine(k))
            return k;
    return -1;
}

bool LineClobbers(int i, std::string_view a, std::string_view b)
{
    const TAsmLine& line = ReadLine(i);
    // The call test reads the opcode alone, and a and b count only as the line's destination.
    return IsCallOrTrapOpcode(line.Opcode) || WritesOperand(i, a) || WritesOperand(i, b);
}

unsigned RegisterNamesIn(std::string_view text)
{
    unsigned names = 0;
    // Adjacent pairs are read, so "r6" adds nothing. For example, "@r2+" sets bit 2 (value 4), and
    // "@(-4,fp)" sets RegisterNameFp.
    for (std::size_t k = 1; k < text.size(); ++k) {
        const char first = text[k - 1];
        const char second = text[k];
        if (first == 'r' && second >= '0' && second <= '5')
            names |= 1u << (second - '0');
        else if (first == 'f' && second == 'p')
            names |= RegisterNameFp;
        else if (first == 's' && second == 'p')
            names |= RegisterNameSp;
    }
    return names;
}

// "fp" goes before the work registers, and of those the lowest.
void BaseRegister(std::string_view text, String8& reg)
{
    const unsigned names = RegisterNamesIn(Cut(text, TOperandText::Capacity));
    // Bits 0..5 are r0..r5, and sp alone leaves reg empty. For example, names 0b001010 has
    // countr_zero 1, so the two characters at offset 2 give "r1".
    const unsigned work = names & 0x3Fu;
    if ((names & RegisterNameFp) != 0)
        reg = "fp";
    else if (work != 0)
        reg = std::string_view("r0r1r2r3r4r5").substr(2 * static_cast<std::size_t>(std::countr_zero(work)), 2);
    else
        reg.clear();
}

int BitNumberOfMask(std::string_view text)
{
    std::int64_t value = 0;
    // For example, "#16" equals 1<<4 and gives 4, while "#3" or "#256" give -1.
    if (text.empty() || text[0] != '#' || !ReadDecimal(text.substr(1), value))
        return -1;
    for (int bit = 0; bit < 8; ++bit)
        if (value == (std::int64_t{1} << bit))
            return bit;
    return -1;
}
