#pragma once
// Making symbols and type descriptors, and the symbol tables of the scope levels.

#include <cstdint>

#include "typedef.h"

// A set of symbol kinds: bit k stands for TSymbolKind k.
using TSymbolKinds = std::uint32_t;
constexpr TSymbolKinds KindBit(TSymbolKind kind) { return TSymbolKinds{1} << kind; }
constexpr TSymbolKinds AnyKind = 0xFFFFFFFFu;

void NewSymbol(TSymbol*& symbol);
void NewTypeDesc(TTypeDesc*& desc);
void InsertSymbol(TSymbol*& root, TSymbol* symbol);
TSymbol* LookupIdentifier(TSymbolKinds kinds);
