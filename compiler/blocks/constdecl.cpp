// Not built yet: ends the compilation with internal error 990.
#include "constdecl.h"

#include "errors.h"

void ParseConstSection() { CompileError(990); }
