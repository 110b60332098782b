// Not built yet: each ends the compilation with internal error 990.
#include "designator.h"

#include "errors.h"

void ParseDesignator(TExprNode*&, TSymbol*, TByte) { CompileError(990); }
void CompileDesignator(TExprNode*&, String28&) { CompileError(990); }
