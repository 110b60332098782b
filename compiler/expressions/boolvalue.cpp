#include "boolvalue.h"

#include "errors.h"

void CompileBooleanOp(TExprNode*&) { CompileError(990); }
void BooleanLeafValue(TExprNode*&) { CompileError(990); }
void CompileBooleanBytes(TExprNode*&) { CompileError(990); }
void BooleanToValue(TExprNode*&) { CompileError(990); }
TOperandText KeepBooleanInRegister(int, int) { CompileError(990); }
TOperandText BooleanLeafText(TExprNode*&) { CompileError(990); }
void AssignBoolean(TExprNode*&, TExprNode*&) { CompileError(990); }
