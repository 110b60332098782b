// Not built yet: ends the compilation with internal error 990.
#include "casestmt.h"

#include "errors.h"

void CompileCaseStatement(TSymbol*) { CompileError(990); }
