#pragma once
// CONST sections: untyped constants and typed constants, whose data lines
// are written into the code stream where they are declared; and the equ
// lines shared with the variable declarations.

#include <cstdint>
#include <string_view>

#include "typedef.h"

// Called with the token after CONST.
void ParseConstSection();
// One declaration each, called with "=" or ":" current.
void ParseUntypedConst(std::string_view name, std::int32_t declNumber);
void ParseTypedConst(std::string_view name, std::int32_t declNumber);
// Parses a typed constant's value at the current token and writes its
// data; returns the number of bytes written, pads included.
std::int32_t EmitTypedConstData(TTypeDesc* type);
// "\NAME" at level 1 (negative declaration number), else NAME.number.
void TypedConstLabel(const TSymbol* symbol, TOperandText& label);
// The operand of a "dl" item holding the address in an address leaf: the
// object's label or assembly name, and "+" its offset when it has one.
void AddressDataOperand(TExprNode* leaf, String48& operand);

// Writes the zero byte that brings the data back to an even address;
// true when one was needed.
bool FlushOddByte();

// The text and TABs before "equ": two TABs after 1..7 characters, else one.
void PadToOperandColumn(std::string_view text, String64& out);
void FormatEquLine(std::string_view name, std::int32_t value, String64& out);
void EmitEquLine(std::string_view name, std::int32_t value);
