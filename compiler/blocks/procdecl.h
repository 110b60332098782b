#pragma once
// Procedure and function declarations and headings.

#include "typedef.h"

void ParseProcDeclaration(TToken keyword);
// Makes the routine symbol for the current identifier in level ScopeLevel-1
// and reads the next token.
TSymbol* NewProcSymbol(TToken keyword);
void ParseParameterList(TSymbol*& list);
void ParseResultType(TSymbol* routine);
void ParseAbsoluteProc(TSymbol* routine);
void MarkInterruptProc(TSymbol* routine);
