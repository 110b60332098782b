#pragma once
// WHILE, REPEAT and FOR.

#include "typedef.h"

void CompileWhileStatement(TSymbol* routine);
void CompileRepeatStatement(TSymbol* routine);
void CompileForStatement(TSymbol* routine);
