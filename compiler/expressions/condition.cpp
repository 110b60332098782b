#include "condition.h"

#include "errors.h"

void CompileCondition(TExprNode*&, std::string_view, std::string_view) { CompileError(990); }
void CompileJumpingCode(TExprNode*&, std::string_view, std::string_view, TBranchInfo&) { CompileError(990); }
void CompileAndJump(TExprNode*&, std::string_view, std::string_view, TBranchInfo&) { CompileError(990); }
void CompileOrJump(TExprNode*&, std::string_view, std::string_view, TBranchInfo&) { CompileError(990); }
void ConditionToFlags(TExprNode*&, std::string_view, std::string_view, TBranchInfo&) { CompileError(990); }
String8 BranchMnemonic(TToken, bool) { CompileError(990); }
String8 InverseBranchMnemonic(TToken, bool) { CompileError(990); }
