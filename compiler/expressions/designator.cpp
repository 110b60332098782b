#include "designator.h"

#include "errors.h"

void ParseDesignator(TExprNode*&, TSymbol*, TByte) { CompileError(990); }
void ParseFieldSelector(TExprNode*&) { CompileError(990); }
void ParseDerefSelector(TExprNode*&) { CompileError(990); }
void ParseIndexSelector(TExprNode*&) { CompileError(990); }
void AppendIndirectLink(TExprNode*&) { CompileError(990); }
TExprNode* LastLink(TExprNode* root) { return root; }
void SplitConstantAddend(TExprNode*&, std::int32_t& c) { c = 0; CompileError(990); }
void ParseOptionalArguments(TSymbol*, TExprNode*&) { CompileError(990); }
void ParseArgumentList(TSymbol*, TExprNode*&) { CompileError(990); }
void MakeCallNode(TSymbol*, TExprNode*&) { CompileError(990); }
