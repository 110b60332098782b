#pragma once
// Register loads shared by the code generators: a compiled value brought
// into a work register (an immediate loaded with the cheapest instruction,
// or none when a buffered line already holds it), shifts of a register by a
// constant count, and whether evaluating a tree calls a subroutine.

#include <cstdint>
#include <string_view>

#include "operands.h"
#include "typedef.h"

// The text of CompileExpression(slot, type); an immediate is replaced by a
// register holding it.  Any other text comes back unchanged.
TOperandText CompileToRegister(TExprNode*& slot, TTypeDesc* type);
// A register (marked in use) that holds the immediate at the size 1, 2 or 4.
void LoadImmediateToRegister(int size, std::string_view immediate, TOperandText& reg);
// A register that a buffered "xor" already cleared and nothing changed
// since, for an immediate 0; the empty text otherwise.
void FindZeroedRegister(std::string_view immediate, int size, TOperandText& reg);
// The shift opcode with its size ("shlr.w", "shal.l", ...) applied count times.
void EmitShiftByConstant(std::string_view opcode, std::string_view reg, std::int64_t count);
// Does evaluating the tree call a subroutine (destroying the work registers)?
bool TreeHasCall(const TExprNode* tree);
