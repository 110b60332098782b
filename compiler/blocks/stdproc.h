#pragma once
// The standard procedures with code of their own: STR, VAL, NEW, DISPOSE
// and ASSIGN.  Each is called with the token after the procedure's name;
// `routine` is the standard procedure's symbol.

#include "typedef.h"

// STR(value [:width [:decimals]], s).
void CompileStr(TSymbol* routine);
// VAL(s, v, code).
void CompileVal(TSymbol* routine);
// NEW(p) or DISPOSE(p), by the routine's standard number.
void CompileNewDispose(TSymbol* routine);
// ASSIGN(f, name).
void CompileAssignProc(TSymbol* routine);
