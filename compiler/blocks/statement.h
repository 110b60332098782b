#pragma once
// Statement dispatch and the compound statement.  Every statement routine
// gets the symbol of the routine whose statement part is compiled (the
// program symbol for the main block).

#include "typedef.h"

void CompileStatement(TSymbol* routine);
void CompileCompoundStatement(TSymbol* routine);
