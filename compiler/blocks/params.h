#pragma once
// Formal parameter lists of routine headings: parsing, frame offsets, the
// result type of functions, comparing a repeated heading with the first, and
// entering the parameters into the routine's own level.

#include "typedef.h"

// An optional "(" ... ")" list appended to list; assigns the offsets.
void ParseParameterList(TSymbol*& list);
// The offsets from fp: the last parameter lowest, a one-byte value in the
// low byte of its pushed word.
void AssignParamOffsets(TSymbol* list);
// ":" and a type name, with errors 2 and 41; reads past the name.
TTypeDesc* ParseResultTypeName();
// The result type of a function; raises the parameter offsets by the size of
// the result slot below them.
void ParseResultType(TSymbol* routine);
// Same length and, pairwise, the same name, type descriptor and VAR flag.
bool SameParameterLists(const TSymbol* a, const TSymbol* b);
// Inserts the routine's parameters into the tree of the current level.
void EnterParameters(TSymbol* routine);
// Frees a parameter list that no routine owns.
void FreeParameters(TSymbol*& list);
