#pragma once
// Operand conversion: the compiled root leaf of an expression finished for
// the target type.  Pending minus or NOT applied, registers widened,
// narrowed or sign-extended, integers turned into reals and reals on the
// stack into integers, and the operand text the caller puts into its own
// instruction.

#include "operands.h"
#include "typedef.h"

// The conversion classes of the type kinds, the rows and columns of the
// register conversion table.
enum TSizeClass : int {
    scByte = 0, scInteger, scWord, scLongint, scAddress, scPointer, scReal, scOther,
};

// Finishes the compiled leaf in the slot for the target type and disposes
// of it (the slot is nil afterwards).  Empty text: the value is on the stack.
TOperandText ConvertOperand(TExprNode*& slot, TTypeDesc* target);
// The immediate text of a constant leaf whose ExprType is already the
// target type; a real constant is loaded onto the stack (empty text).
TOperandText ConstantOperandText(TExprNode* leaf);
// Emits the conversion of a register leaf for the target type; the register
// text, or the empty text when the target is REAL (the value is pushed).
TOperandText ConvertRegister(TExprNode* leaf, TTypeDesc* target);
TSizeClass SizeClass(TTypeKind kind);
// The class of a type as its register holds it: a 2-byte subrange is an
// INTEGER, a 1-byte one (a string's length index) a byte; every other type
// the class of its kind.
TSizeClass TypeSizeClass(const TTypeDesc* type);
