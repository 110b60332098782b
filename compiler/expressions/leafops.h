#pragma once
// Leaf operands: a leaf of an expression tree brought to where the
// operators use it.  Scalars go into a work register, reals and strings
// onto the stack, structured values are pushed, constants stay.

#include "typedef.h"

// Compiles the leaf in the slot in place.
void CompileLeaf(TExprNode*& slot);
// A REAL variable onto the stack through "\loadr", a pending minus applied.
void LoadRealVariable(TExprNode*& slot);
// The designator's address: a label leaf for an immediate address, else a
// register leaf.
void CompileAddressLeaf(TExprNode*& slot);
// A scalar variable into a register; its pending flags stay on the leaf.
void LoadScalarVariable(TExprNode*& slot);
// A one-byte variable loaded and widened at once to a long.
void LoadByteAsLong(TExprNode*& slot);
// A variable loaded at its own size.
void LoadVariableValue(TExprNode*& slot);
// A pointer variable into a register as a long.
void LoadPointerVariable(TExprNode*& slot);
// A string operand copied into a 256-byte stack temporary.
void LoadStringLeaf(TExprNode*& slot);
// A string function called with its result area reserved on the stack.
void CallStringFunction(TExprNode*& slot);
