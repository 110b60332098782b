#pragma once
// String operands: string and CHAR operands brought into temporaries on the
// stack, either a full one of 256 bytes (length byte and up to 255
// characters) or one of exactly a string type's size n (length byte and up
// to n - 1 characters), through the run-time load routines.

#include <string_view>

#include "typedef.h"

// The size of the full string temporary.
constexpr int FullStringTemp = 256;

// A CHAR operand as a one-character string temporary of n bytes.
void CharToStringTemp(TExprNode*& slot, int n);
// The string operand in the slot into a temporary of n bytes; each disposes
// of the operand.
void StringConstToTemp(TExprNode*& slot, int n);
void StringVarToTemp(TExprNode*& slot, int n);
void StringCallToTemp(TExprNode*& slot, int n);
void ExpressionToTemp(TExprNode*& slot, int n);
// The 256-byte temporary on top of the stack copied, cut to n - 1
// characters, into the n-byte area just above it; reg is a free register
// that addresses the area.  Only the area stays on the stack.
void SaveToShorterTemp(int n, std::string_view reg);
// The string operand into a temporary of the size of its TargetType.
void LoadStringOperand(TExprNode*& slot);
