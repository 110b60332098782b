#pragma once
// String operands and actual parameters: string and CHAR operands brought
// into temporaries on the stack (a full one of 256 bytes, or one of exactly
// a string type's size), the arguments of a call pushed, structured values
// copied onto the stack.  Not built yet: every entry ends with internal
// error 990.

#include "typedef.h"

// A CHAR operand as a one-character string temporary of n bytes.
void CharToStringTemp(TExprNode*& slot, int n);
// The string operand in the slot into a temporary of n bytes; each disposes
// of the operand.
void StringConstToTemp(TExprNode*& slot, int n);
void StringVarToTemp(TExprNode*& slot, int n);
void StringCallToTemp(TExprNode*& slot, int n);
void ExpressionToTemp(TExprNode*& slot, int n);
// The string operand into a temporary of the size of its TargetType.
void LoadStringOperand(TExprNode*& slot);
// Pushes every argument of the list, first to last.
void PushParameters(TExprNode*& args);
// Copies an array or record value onto the stack; the slot becomes a
// stacked leaf of its type.
void PushStructuredValue(TExprNode*& slot);
