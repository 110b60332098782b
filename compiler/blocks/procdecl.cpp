// Not built yet: each ends the compilation with internal error 990.
#include "procdecl.h"

#include "errors.h"

void ParseProcDeclaration(TToken) { CompileError(990); }
TSymbol* NewProcSymbol(TToken) { CompileError(990); }
void ParseParameterList(TSymbol*&) { CompileError(990); }
void ParseResultType(TSymbol*) { CompileError(990); }
void ParseAbsoluteProc(TSymbol*) { CompileError(990); }
void MarkInterruptProc(TSymbol*) { CompileError(990); }
