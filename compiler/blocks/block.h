#pragma once
// Blocks of programs and routines, and units.

#include "typedef.h"

void CompileBlock(TSymbol* routine);
void ParseUnitHeading();
void ParseInterfacePart();
void ParseImplementationPart();
