// Not built yet: ends the compilation with internal error 990.
#include "vardecl.h"

#include "errors.h"

void ParseVarSection(std::int32_t&, bool) { CompileError(990); }
void AllocateStackVars(TSymbol*, TTypeDesc*, std::int32_t&) { CompileError(990); }
void AllocateWorkVars(TSymbol*, TTypeDesc*, std::int32_t&) { CompileError(990); }
void ParseAbsoluteVar(TSymbol*, TTypeDesc*) { CompileError(990); }
void ParseExternalVars(TSymbol*, std::int32_t&, bool) { CompileError(990); }
