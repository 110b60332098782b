#pragma once
// Access to variables for the code generators: the operand text of a
// designator through the address-register cache, loads that reuse a
// register the buffered code already holds the value in, the operands of a
// register-immediate operation, pushed addresses, call results in r0 and
// the reload of a WITH base register a call destroyed.

#include <string_view>

#include "operands.h"
#include "typedef.h"

// The operand text of the designator in the slot (its address when
// AddressWanted is 1), with the code emitted; the tree is consumed.
void CompileDesignator(TExprNode*& slot, TOperandText& text);
// Does buffered line i write register reg (operand 2, except for the
// compares, bit tests and an extension of reg)?
bool LineWritesRegister(int i, std::string_view reg);

// Loads the designator's value with the move opcode into a register.
void LoadVariable(TExprNode*& slot, std::string_view moveOpcode, TOperandText& reg);
// The buffered line that already moved the value at text with op and is
// still valid; -1 for none.
int FindReusableLoad(std::string_view text, std::string_view op);
// The operands of a register-immediate operation on the operator node.
void CompileRegImmOperands(TExprNode*& node, TTypeDesc* type, TOperandText& right,
                           TOperandText& left);
// Pushes the designator's address.
void PushAddress(TExprNode*& slot);
// After a call's code: the slot becomes a register leaf r0 of its type.
void TakeResultFromR0(TExprNode*& slot);
// Reloads WITH base register text from its save slot when a call since its
// last write destroyed it.
void ReloadWithBase(std::string_view text);
