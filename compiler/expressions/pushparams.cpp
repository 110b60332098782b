#include "pushparams.h"

#include "errors.h"

void PushParameters(TExprNode*&) { CompileError(990); }
void PushArgument(TExprNode*&) { CompileError(990); }
void PushStringArgument(TExprNode*&) { CompileError(990); }
bool IsAddressArgument(const TExprNode*) { return false; }
void PushStructuredValue(TExprNode*&) { CompileError(990); }
void AddressRegister(TExprNode*&, TOperandText&) { CompileError(990); }
void AddToOffset(TExprNode*, int) { CompileError(990); }
