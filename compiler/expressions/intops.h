#pragma once
// Integer operators: + - AND OR XOR in a register-register or a
// register-immediate form; * DIV MOD SHL SHR go to the multiply and divide
// code.  The operation width and the evaluation order of the two operands
// are chosen here.

#include <string_view>

#include "typedef.h"

// Compiles the integer operator node in place; the slot becomes a register leaf.
void CompileIntegerOp(TExprNode*& slot);
// "add", "and", "or", "xor": a constant left operand is swapped to the right.
void CompileCommutativeOp(std::string_view stem, TExprNode*& slot);
void CompileSubtract(std::string_view stem, TExprNode*& slot);
// The two instruction forms; the stem gets the operation type's size suffix.
void CompileRegRegOp(std::string_view stem, TExprNode*& slot);
void CompileRegImmOp(std::string_view stem, TExprNode*& slot);
// The type an integer operation on the node is done in.
TTypeDesc* OperationType(const TExprNode* node);
