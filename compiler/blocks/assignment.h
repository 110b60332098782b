#pragma once
// Statements that begin with an identifier: assignments and calls.

#include "typedef.h"

void CompileIdentifierStatement(TSymbol* routine);
