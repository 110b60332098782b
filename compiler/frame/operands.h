#pragma once
// Operand texts in the assembler's syntax: immediates, registers, operand
// classes, displaced operands, stack adjustments and the assembly names of
// symbols and call targets.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "typedef.h"

enum TOperandClass : TByte {
    ocOther = 0, ocImmediate, ocRegister, ocIndirect, ocFrameDisp, ocRegDisp, ocPostInc, ocMemory,
};

void HexWord(std::int64_t value, TOperandText& text);
void HexLong(std::int64_t value, TOperandText& text);
int AlignEven(int n);

void RegisterName(int n, TOperandText& text);
// The opcode is a call or a trap: "bsr", "jsr" (a call-table dispatch) or
// "trapa" (the I/O check after a run-time call).  Whatever is called may
// change every work register and the memory.
bool IsCallOrTrapOpcode(std::string_view opcode);
// The opcode calls a routine: "bsr" or "jsr", a trap left out.
bool IsRoutineCallOpcode(std::string_view opcode);
int RegisterNumber(std::string_view text);
// The pool index of a text that begins with a work register ("r" and 0..5:
// r3, r3l, r3h), or -1 for any other text (fp, sp, labels, immediates).
int PoolIndex(std::string_view text);
// The register that an operand text holds or addresses through, as "rN":
// r3 for r3l, @r3, @r3+ and @(4,r3); empty when it names no work register.
TOperandText RegisterOfOperand(std::string_view operand);

int PointerSize();
int ParamOffset();
void PointerMoveOpcode(TOperandText& text);

// Reads a whole text as a decimal integer with an optional sign; false when
// it is none (empty, other characters, more digits than 18).
bool ReadDecimal(std::string_view text, std::int64_t& value);
// The displacement d of a frame slot "@(d,fp)" with d in decimal; false for
// any other text, a displaced slot "@(-4+2,fp)" among them.
bool FrameDisplacement(std::string_view operand, std::int64_t& d);

// The size in bytes that an opcode's suffix names ("mov.w", or ".w" alone):
// 1 for ".b", 2 for ".w", 4 for ".l"; 0 when it has none ("bset", "lea").
int OpcodeSize(std::string_view opcode);
// The bytes an instruction may reach at its memory operand: its suffix's
// size, and a long word for an opcode without one, so that no overlap of
// two places is missed.
int AccessSize(std::string_view opcode);
// The size suffix of an opcode, ".w" of "inc.w"; empty when it has none.
std::string_view OpcodeSuffix(std::string_view opcode);

TOperandClass OperandKind(std::string_view text);
TOperandClass IndirectOperandKind(std::string_view text);
void DisplaceOperand(std::string_view operand, int n, TOperandText& result);

// True when the memory operand is known to lie at an even address, so that
// a word may be read or written there: a frame slot "@(d,fp)" with an even
// d, or a label (labels are kept even) with an even displacement.  An
// address in a register may be odd (an element of odd size, a field at an
// odd offset, a VAR parameter bound to either).
bool IsKnownEvenAddress(std::string_view operand);

void EmitTrap();
void EmitStackReserve(int n);
void EmitStackRelease(int n);

bool IsPowerOfTwo(bool lowByteOnly, std::int64_t value);
int Log2(std::uint32_t value);
void BitNumberOperand(std::int64_t mask, TOperandText& text);

// The name with its ASCII letters in lower case (device and run-time names).
std::string LowerCase(std::string_view text);

void SymbolAsmName(const TSymbol* symbol, TOperandText& name);
void OperandSymbolName(TExprNode* leaf, TOperandText& text);

// True when part occurs in text ("occurs in" of the lists "db|dw|dl" ...).
// The texts are a few bytes long: a loop that compares the rest only where
// the first byte of part occurs costs less than the library search's calls.
inline bool TextContains(std::string_view text, std::string_view part)
{
    if (part.empty())
        return true;
    if (part.size() > text.size())
        return false;
    const std::size_t last = text.size() - part.size();
    for (std::size_t at = 0; at <= last; ++at) {
        if (text[at] != part[0])
            continue;
        std::size_t k = 1;
        while (k < part.size() && text[at + k] == part[k])
            ++k;
        if (k == part.size())
            return true;
    }
    return false;
}

// True when text begins with prefix; inline, so that a literal prefix
// compiles to a length test and a few byte compares.
inline bool TextBegins(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// Whether the text lies within "r0|r1|r2|r3|r4|r5".  Two characters there
// without a '|' are a register name, and three or more hold a '|' among
// their first three; operands are tested so often (the window rules ask for
// nearly every line) that these are answered inline, without the search.
inline bool IsWorkRegister(std::string_view text)
{
    if (text.size() == 2 && text[0] == 'r')
        return text[1] >= '0' && text[1] <= '5';
    if (text.size() >= 2 && text[0] != '|' && text[1] != '|' && (text.size() == 2 || text[2] != '|'))
        return false;
    return !text.empty() && TextContains("r0|r1|r2|r3|r4|r5", text);
}
