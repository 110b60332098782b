// Not built yet: ends the compilation with internal error 990.
#include "vardecl.h"

#include "errors.h"

void ParseVarSection(std::int32_t&, bool) { CompileError(990); }
