// Leaf operands.

#include "leafops.h"

#include "errors.h"

void CompileLeaf(TExprNode*&) { CompileError(990); }
void LoadRealVariable(TExprNode*&) { CompileError(990); }
void CompileAddressLeaf(TExprNode*&) { CompileError(990); }
void LoadScalarVariable(TExprNode*&) { CompileError(990); }
void LoadByteAsLong(TExprNode*&) { CompileError(990); }
void LoadVariableValue(TExprNode*&) { CompileError(990); }
void LoadPointerVariable(TExprNode*&) { CompileError(990); }
void LoadStringLeaf(TExprNode*&) { CompileError(990); }
void CallStringFunction(TExprNode*&) { CompileError(990); }
