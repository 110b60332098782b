// Not built yet: each ends the compilation with internal error 990.
#include "loopstmt.h"

#include "errors.h"

void CompileWhileStatement(TSymbol*) { CompileError(990); }
void CompileRepeatStatement(TSymbol*) { CompileError(990); }
void CompileForStatement(TSymbol*) { CompileError(990); }
void WarnNonLocalForVariable(TSymbol*) { CompileError(990); }
