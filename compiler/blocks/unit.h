#pragma once
// Unit heading, interface part and implementation part.

#include "typedef.h"

void ParseUnitHeading();
void ParseInterfacePart();
void ParseInterfaceProcHeading(TToken keyword);
// Marks an interface routine and writes the jump line of its plain name.
void EmitInterfaceStub(TSymbol* routine);
void ParseImplementationPart();
