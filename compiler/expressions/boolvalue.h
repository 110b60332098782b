#pragma once
// BOOLEAN values: 0 or 1 in a register, made by byte instructions on
// BOOLEAN operands or by running the jumping code over a word on the stack,
// and their store by the assignment statement.

#include "operands.h"
#include "typedef.h"

// The slot becomes a BOOLEAN register leaf holding 0 or 1 (or stays a
// constant leaf).
void CompileBooleanOp(TExprNode*& slot);
void BooleanLeafValue(TExprNode*& slot);
void CompileBooleanBytes(TExprNode*& slot);
void BooleanToValue(TExprNode*& slot);
// The operand text of a BOOLEAN leaf, a pending NOT applied.
TOperandText BooleanLeafText(TExprNode*& slot);
// The variable in target := expression for a BOOLEAN expression; consumes both.
void AssignBoolean(TExprNode*& target, TExprNode*& expression);
