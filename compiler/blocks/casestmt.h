#pragma once
// The CASE statement.

#include "typedef.h"

void CompileCaseStatement(TSymbol* routine);
