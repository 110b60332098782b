#pragma once
// Closing scope levels and freeing their symbols and types.

#include "typedef.h"

// Frees the type list and the symbol tree of the current ScopeLevel, clears
// both table slots and lowers ScopeLevel by one.  A routine still waiting for
// its FORWARD or interface body is error 59 (not at level 0).
void CloseScope();
// Frees a symbol tree in post-order by the ownership rules of each kind and
// clears the root.
void FreeSymbolTree(TSymbol*& root);
// Frees every level a failed compilation left open, from the current one
// down to level 0, without the routine-body check, and the scopes of the
// WITH statements it left open.
void ReleaseOpenScopes();
