#pragma once
// The IF statement.

#include "typedef.h"

void CompileIfStatement(TSymbol* routine);
