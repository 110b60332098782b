// Not built yet: ends the compilation with internal error 990.
#include "ifstmt.h"

#include "errors.h"

void CompileIfStatement(TSymbol*) { CompileError(990); }
