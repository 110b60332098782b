#pragma once
// The WITH statement, its base registers and save slots.

#include <string_view>

#include "typedef.h"

void CompileWithStatement(TSymbol* routine);
void PushWithBase(std::string_view baseText);
TOperandText PopWithBase();
// Buffers the WITH marker line and returns its label number.
int NewWithMarker();
void ResolveWithMarker(int labelNumber);
