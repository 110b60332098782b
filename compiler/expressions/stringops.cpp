#include "stringops.h"

#include "errors.h"

void CharToStringTemp(TExprNode*&, int) { CompileError(990); }
void StringConstToTemp(TExprNode*&, int) { CompileError(990); }
void StringVarToTemp(TExprNode*&, int) { CompileError(990); }
void StringCallToTemp(TExprNode*&, int) { CompileError(990); }
void ExpressionToTemp(TExprNode*&, int) { CompileError(990); }
void SaveToShorterTemp(int, std::string_view) { CompileError(990); }
void LoadStringOperand(TExprNode*&) { CompileError(990); }
