#pragma once
// REAL arithmetic: both operands as 6-byte reals on the stack, combined by
// the run-time routines "\add40", "\sub40", "\mul40" and "\div40".

#include "typedef.h"

// Compiles a REAL operator node; the slot becomes a stacked REAL leaf.
void CompileRealOp(TExprNode*& slot);
// Negates the real on top of the stack: bit 7 of its second byte is the sign.
void FlipStackedRealSign();
// Makes the real on top of the stack non-negative.
void ClearStackedRealSign();
// An operator that has no REAL form (DIV, MOD, AND, OR, XOR, SHL, SHR)
// but was given the REAL type, as an assignment to a REAL widens every
// operator node of its source: the subtree's operator nodes get back the
// types the operator rules give for their operands, and the root's type is
// returned.
TTypeDesc* RestoreIntegerTypes(TExprNode* node);
bool HasRealForm(TToken op);
