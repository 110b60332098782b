// Not built yet: ends the compilation with internal error 990.
#include "assignment.h"

#include "errors.h"

void CompileIdentifierStatement(TSymbol*) { CompileError(990); }
void CheckResultAssignment(TSymbol*, TSymbol*) { CompileError(990); }
void CompileAssignment(TSymbol*) { CompileError(990); }
void CompileScalarAssignment(TExprNode*, TExprNode*) { CompileError(990); }
void CompileOrdinalAssignment(TExprNode*, TExprNode*) { CompileError(990); }
void CompileBooleanAssignment(TExprNode*, TExprNode*) { CompileError(990); }
void CompileEnumAssignment(TExprNode*, TExprNode*) { CompileError(990); }
void CompileRealAssignment(TExprNode*, TExprNode*) { CompileError(990); }
void CompilePointerAssignment(TExprNode*, TExprNode*) { CompileError(990); }
void CompileStringAssignment(TExprNode*, TExprNode*) { CompileError(990); }
void CompileStringAppend(TExprNode*, TExprNode*) { CompileError(990); }
void CompileCharToString(TExprNode*, TExprNode*) { CompileError(990); }
void CompileBlockAssignment(TExprNode*, TExprNode*) { CompileError(990); }
void EmitBlockCopyLoop(TExprNode*, TExprNode*) { CompileError(990); }
bool IsSingleBitUpdate(TExprNode*, TExprNode*) { CompileError(990); }
void EmitBitAssignment(TExprNode*, TExprNode*) { CompileError(990); }
void EmitBitInstruction(std::string_view, std::string_view, std::string_view) { CompileError(990); }
