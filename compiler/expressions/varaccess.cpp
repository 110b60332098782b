#include "varaccess.h"

#include "errors.h"

void CompileDesignator(TExprNode*&, TOperandText&) { CompileError(990); }
void StoreCacheText(int, std::string_view, std::string_view) { CompileError(990); }
bool LineWritesRegister(int, std::string_view) { CompileError(990); return false; }
void LoadVariable(TExprNode*&, std::string_view, TOperandText&) { CompileError(990); }
int FindReusableLoad(std::string_view, std::string_view) { CompileError(990); return -1; }
void CompileRegImmOperands(TExprNode*&, TTypeDesc*, TOperandText&, TOperandText&) { CompileError(990); }
void PushAddress(TExprNode*&) { CompileError(990); }
void TakeResultFromR0(TExprNode*&) { CompileError(990); }
void ReloadWithBase(std::string_view) { CompileError(990); }
