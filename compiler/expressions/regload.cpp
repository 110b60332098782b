// Register loads, immediates and shifts.

#include "regload.h"

#include "errors.h"

TOperandText CompileToRegister(TExprNode*&, TTypeDesc*) { CompileError(990); return {}; }
void LoadImmediateToRegister(int, std::string_view, TOperandText&) { CompileError(990); }
void FindZeroedRegister(std::string_view, int, TOperandText&) { CompileError(990); }
void EmitShiftByConstant(std::string_view, std::string_view, std::int64_t) { CompileError(990); }
bool TreeHasCall(const TExprNode*) { CompileError(990); return false; }
