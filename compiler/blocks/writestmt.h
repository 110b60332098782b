#pragma once
// WRITE and WRITELN: items written to the console, a device or a file.
// Both are called with the token after the procedure's name; `routine` is
// the WRITE or WRITELN symbol, whose trap flag asks for "trapa #0" after
// every call of a writing routine.

#include "typedef.h"

void CompileWriteStatement(TSymbol* routine);
void CompileWritelnStatement(TSymbol* routine);
