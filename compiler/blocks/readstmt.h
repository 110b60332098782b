#pragma once
// READ and READLN: items read from the console, a device or a file.
// Both are called with the token after the procedure's name; `routine` is
// the READ or READLN symbol, whose trap flag asks for "trapa #0" after
// every call of a reading routine.

#include "typedef.h"

void CompileRead(TSymbol* routine);
void CompileReadln(TSymbol* routine);
