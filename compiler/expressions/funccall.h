#pragma once
// Function calls inside expressions: the call leaf is compiled and replaced
// by a leaf that says where the result is (r0, a work register, the stack,
// the flags or a constant).  Most standard functions are inline code; the
// functions of the program and the rest call their routine.

#include "typedef.h"

// The slot holds an omCall leaf; afterwards the leaf of its result.
void CompileFunctionCall(TExprNode*& slot);
// The slot holds an omTypeCast leaf; afterwards a register leaf.
void CompileTypeCast(TExprNode*& slot);
// LENGTH: the slot becomes an integer constant or a one-byte register leaf.
void CompileLength(TExprNode*& slot);
// The length byte of a string function's result in a register; the call
// leaf becomes a register leaf of type CHAR.
void StringCallLength(TExprNode*& slot);

// Pushes the call's parameters and emits "bsr" to its routine.
void EmitRoutineCall(TExprNode* call);

// One routine per standard function; the slot holds the call leaf.
void CompilePlainFunctionCall(TExprNode*& slot);
void CompileAbs(TExprNode*& slot);
void CompileChrOrd(TExprNode*& slot);
void CompileOdd(TExprNode*& slot);
void CompileUpcase(TExprNode*& slot);
void CompileSuccPred(TExprNode*& slot);
void CompileTrunc(TExprNode*& slot);
void CompileReadKey(TExprNode*& slot);
void CompileRealFunction(TExprNode*& slot);
void CompileSqrt(TExprNode*& slot);
