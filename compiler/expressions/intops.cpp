// Integer operators.

#include "intops.h"

#include "errors.h"

void CompileIntegerOp(TExprNode*&) { CompileError(990); }
void CompileCommutativeOp(std::string_view, TExprNode*&) { CompileError(990); }
void CompileSubtract(std::string_view, TExprNode*&) { CompileError(990); }
void CompileRegRegOp(std::string_view, TExprNode*&) { CompileError(990); }
void CompileRegImmOp(std::string_view, TExprNode*&) { CompileError(990); }
TTypeDesc* OperationType(const TExprNode*) { CompileError(990); return nullptr; }
