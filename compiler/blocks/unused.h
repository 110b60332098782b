#pragma once
// The ";#UNUSED" listing of {$U+}.

#include "typedef.h"

// Lists the never-used symbols of a tree in post-order.
void ListUnusedSymbols(TSymbol* tree);
void ListUnusedSymbol(TSymbol* symbol);
