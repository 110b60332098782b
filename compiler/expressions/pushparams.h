#pragma once
// The actual parameters of a call pushed first to last: values (one-byte
// values as words), the addresses of VAR arguments, string temporaries of
// the formal's size, and structured values copied onto the stack.

#include "operands.h"
#include "typedef.h"

// Pushes every argument of the list, first to last.
void PushParameters(TExprNode*& args);
// One argument that is not for a string formal: its address or its value.
void PushArgument(TExprNode*& slot);
// One argument for a string formal: a temporary of the formal's size, or
// the address of a VAR argument.
void PushStringArgument(TExprNode*& slot);
// Is the argument passed by its address (a designator, or a type cast of a
// plain designator, with AddressWanted set)?
bool IsAddressArgument(const TExprNode* arg);
// Copies an array or record value onto the stack; the slot becomes a
// stacked leaf of its type.
void PushStructuredValue(TExprNode*& slot);
// A register holding the designator's address (the tree is consumed).
void AddressRegister(TExprNode*& slot, TOperandText& reg);
// Adds the constant n to the designator's address: to the offset of the
// last link of its chain (the leaf's own when it has no link).
void AddToOffset(TExprNode* leaf, int n);
