#pragma once
// WHILE, REPEAT and FOR.

#include "typedef.h"

void CompileWhileStatement(TSymbol* routine);
void CompileRepeatStatement(TSymbol* routine);
void CompileForStatement(TSymbol* routine);
// Adds the hint line when the control variable is not a local variable of
// the routine being compiled.
void WarnNonLocalForVariable(TSymbol* variable);
