#pragma once
// The one entry through which the compiler turns a folded expression tree
// into code: the tree is compiled, its root leaf finished for the type the
// caller wants, and the operand text that says where the value is comes
// back.  While CompileExpression runs for a type T, Work.CurrentTarget is
// T for everything compiled directly beneath it; a nested call sets its
// own and the outer one applies again when it returns.

#include "operands.h"
#include "typedef.h"

// Compiles the tree in the slot for the target type and consumes it (the
// slot is nil afterwards).  The empty text means the value is on the
// stack; a nil slot emits nothing and gives the empty text.
TOperandText CompileExpression(TExprNode*& slot, TTypeDesc* target);
// Generates the code of the tree; the slot then holds one leaf (constant,
// register, stacked, flags or label) for ConvertOperand to finish.
void CompileTree(TExprNode*& slot);
