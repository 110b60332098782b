#pragma once
// Closing scope levels and freeing their symbols and types.

#include "typedef.h"

void CloseScope();
void FreeSymbolTree(TSymbol*& root);
