#include "symbols.h"

#include "errors.h"

void NewSymbol(TSymbol*& symbol) { symbol = new TSymbol(); }
void NewTypeDesc(TTypeDesc*& desc) { desc = new TTypeDesc(); }
void InsertSymbol(TSymbol*&, TSymbol*) { CompileError(990); }
TSymbol* LookupIdentifier(TSymbolKinds) { CompileError(990); }
