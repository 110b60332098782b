#pragma once
// Operand texts in the assembler's syntax: immediates, registers, operand
// classes, displaced operands, stack adjustments and the assembly names of
// symbols and call targets.

#include <cstdint>
#include <string>
#include <string_view>

#include "typedef.h"

using TOperandText = String28;

enum TOperandClass : TByte {
    ocOther = 0, ocImmediate, ocRegister, ocIndirect, ocFrameDisp, ocRegDisp, ocPostInc, ocMemory,
};

// An operand that cannot be displaced (a register, an immediate).
constexpr int ErrCannotDisplace = 933;

void HexWord(std::int64_t value, String28& text);
void HexLong(std::int64_t value, String28& text);
int AlignEven(int n);

void RegisterName(int n, String28& text);
int RegisterNumber(std::string_view text);
bool IsWorkRegister(std::string_view text);

int PointerSize();
int ParamOffset();
void PointerMoveOpcode(String28& text);

TOperandClass OperandKind(std::string_view text);
TOperandClass IndirectOperandKind(std::string_view text);
void DisplaceOperand(std::string_view operand, int n, String28& result);

void EmitTrap();
void EmitStackReserve(int n);
void EmitStackRelease(int n);

bool IsPowerOfTwo(bool lowByteOnly, std::int64_t value);
int Log2(std::uint32_t value);
void BitNumberOperand(std::int64_t mask, String28& text);

// The name with its ASCII letters in lower case (device and run-time names).
std::string LowerCase(std::string_view text);

void SymbolAsmName(const TSymbol* symbol, String28& name);
void OperandSymbolName(TExprNode* leaf, String28& text);

// True when part occurs in text ("occurs in" of the lists "db|dw|dl" ...).
inline bool TextContains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}
