#pragma once
// Procedure and function declarations and headings.

#include "params.h"
#include "procdirectives.h"
#include "typedef.h"

// Called after PROCEDURE or FUNCTION with the routine name current; returns
// after the ";" that ends the declaration.
void ParseProcDeclaration(TToken keyword);
// Makes the routine symbol for the current identifier in level ScopeLevel-1
// and reads the next token.
TSymbol* NewProcSymbol(TToken keyword);
