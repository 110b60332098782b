// Not built yet: ends the compilation with internal error 990.
#include "assignment.h"

#include "errors.h"

void CompileIdentifierStatement(TSymbol*) { CompileError(990); }
