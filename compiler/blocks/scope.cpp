#include "scope.h"

#include "errors.h"

void CloseScope() {}
void FreeSymbolTree(TSymbol*& root) { root = nullptr; }
