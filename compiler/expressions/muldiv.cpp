// Multiplication, division, MOD and shifts.

#include "muldiv.h"

#include "errors.h"

void CompileMultiply(TExprNode*&) { CompileError(990); }
void CompileDiv(TExprNode*&) { CompileError(990); }
void CompileMod(TExprNode*&) { CompileError(990); }
void CompileShift(std::string_view, TExprNode*&) { CompileError(990); }
void ShiftForPowerOfTwo(TExprNode*&, TTypeDesc*, std::string_view) { CompileError(990); }
void CompileMulx(std::string_view, TExprNode*&) { CompileError(990); }
void CallMulRoutine(TExprNode*&) { CompileError(990); }
void CallDivRoutine(TExprNode*&) { CompileError(990); }
void CallModRoutine(TExprNode*&) { CompileError(990); }
void ModPowerOfTwo(TExprNode*&) { CompileError(990); }
