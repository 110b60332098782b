#include "block.h"

#include "errors.h"

void CompileBlock(TSymbol*) { CompileError(990); }
void ParseUnitHeading() { CompileError(990); }
void ParseInterfacePart() { CompileError(990); }
void ParseImplementationPart() { CompileError(990); }
