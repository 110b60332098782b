#pragma once
// Statements that begin with an identifier: assignments and calls.
// Assignments are compiled by the kind of the target's type.

#include <string_view>

#include "typedef.h"

void CompileIdentifierStatement(TSymbol* routine);
// Error 66 unless a function's name is assigned inside its own block or
// a block it encloses.
void CheckResultAssignment(TSymbol* symbol, TSymbol* routine);
// Called with the token after the target's first identifier.
void CompileAssignment(TSymbol* symbol);

// Per target kind; each takes over both trees.
void CompileScalarAssignment(TExprNode* target, TExprNode* source);
void CompileOrdinalAssignment(TExprNode* target, TExprNode* source);
void CompileBooleanAssignment(TExprNode* target, TExprNode* source);
void CompileEnumAssignment(TExprNode* target, TExprNode* source);
void CompileRealAssignment(TExprNode* target, TExprNode* source);
void CompilePointerAssignment(TExprNode* target, TExprNode* source);
void CompileStringAssignment(TExprNode* target, TExprNode* source);
void CompileStringAppend(TExprNode* target, TExprNode* source);
void CompileCharToString(TExprNode* target, TExprNode* source);
void CompileBlockAssignment(TExprNode* target, TExprNode* source);
void EmitBlockCopyLoop(TExprNode* target, TExprNode* source);
// After a store of a whole block or string: drops every cached address whose
// tree uses the target, or reads a pointer or index out of its variable.
void DropCacheAfterBlockStore(const TExprNode* target);

// x := x OR bit, x := x XOR bit, x := x AND NOT bit: true when the source
// changes one bit of the target (the operands may be swapped and an AND
// constant replaced by its complement on the way).
bool IsSingleBitUpdate(TExprNode* target, TExprNode* source);
void EmitBitAssignment(TExprNode* target, TExprNode* source);
void EmitBitInstruction(std::string_view opcode, std::string_view bit, std::string_view target);
