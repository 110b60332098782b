#pragma once
// Multiplication, division, MOD and shifts.  The target multiplies 16 by 16
// bits in hardware; everything wider goes through the run-time routines
// "\mul", "\div" and "\mod".  Constant powers of two become shifts or masks.
// Every form leaves the result in a register and the slot a register leaf.

#include <string_view>

#include "typedef.h"

void CompileMultiply(TExprNode*& slot);
void CompileDiv(TExprNode*& slot);
void CompileMod(TExprNode*& slot);
// stem "shll" (SHL) or "shlr" (SHR).
void CompileShift(std::string_view stem, TExprNode*& slot);

// Multiply (stem "shal") or DIV (stem "shar") by the constant power of two
// on the right, in the type t.
void ShiftForPowerOfTwo(TExprNode*& slot, TTypeDesc* t, std::string_view stem);
// opcode "mulxu.w" or "mulxs.w": the 32-bit product of two word operands.
void CompileMulx(std::string_view opcode, TExprNode*& slot);
void CallMulRoutine(TExprNode*& slot);
void CallDivRoutine(TExprNode*& slot);
void CallModRoutine(TExprNode*& slot);
void ModPowerOfTwo(TExprNode*& slot);

// Does the product call "\mul" in some context: a 4-byte operand, or a
// word above 32767 times a value that may be negative (a 32-bit use of
// that product needs the routine)?
bool MultiplyCallsRoutine(const TExprNode* node);
