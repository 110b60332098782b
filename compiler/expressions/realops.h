#pragma once
// REAL arithmetic: both operands as 6-byte reals on the stack, combined by
// the run-time routines "\add40", "\sub40", "\mul40" and "\div40".

#include "typedef.h"

// An operator without a REAL routine.
constexpr int ErrNoRealOperator = 928;

// Compiles a REAL operator node; the slot becomes a stacked REAL leaf.
void CompileRealOp(TExprNode*& slot);
