#include "addrmode.h"

#include "errors.h"

void CompileVariableAccess(TExprNode*&, TOperandText&) { CompileError(990); }
void BaseAddressText(TExprNode*, TOperandText&) { CompileError(990); }
void SelectorOffset(TExprNode*&, TOperandText&, TOperandText&) { CompileError(990); }
void CombineBaseOffset(const TExprNode*, const TOperandText&, const TOperandText&, TOperandText&) { CompileError(990); }
void AddressOf(TOperandText&) { CompileError(990); }
bool ExtractConstantTerm(TExprNode*, std::int32_t&) { CompileError(990); return false; }
void FindLoadedRegister(std::string_view, TOperandText&) { CompileError(990); }
