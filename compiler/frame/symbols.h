#pragma once
// Making symbols and type descriptors, and the symbol tables of the scope levels.

#include <cstdint>
#include <string_view>

#include "typedef.h"

// A set of symbol kinds: bit k stands for TSymbolKind k.
using TSymbolKinds = std::uint32_t;
constexpr TSymbolKinds KindBit(TSymbolKind kind) { return TSymbolKinds{1} << kind; }
constexpr TSymbolKinds AnyKind = 0xFFFFFFFFu;

// The kind sets the compiler looks names up with.
constexpr TSymbolKinds KindsTypeName = 0x0001;          // type denoters, parameter and result types
constexpr TSymbolKinds KindsTypeOrConstant = 0x0003;    // index types, denoters that may be subranges
constexpr TSymbolKinds KindsCondSymbol = 0x0004;        // {$IFDEF} symbols ("0" + name)
constexpr TSymbolKinds KindsExternalConst = 0x0010;     // a typed constant declared EXTERNAL twice
constexpr TSymbolKinds KindsProcOrFunc = 0x0300;        // routine headings of a unit interface
constexpr TSymbolKinds KindsAnyRoutine = 0x0700;        // a declaration completing a FORWARD or interface heading
constexpr TSymbolKinds KindsVariableTarget = 0x0824;    // ABSOLUTE targets, FOR control variables
constexpr TSymbolKinds KindsSizeOfArgument = 0x082D;
constexpr TSymbolKinds KindsWithRecord = 0x08AC;
constexpr TSymbolKinds KindsFactor = 0x1AFF;            // an identifier in an expression
constexpr TSymbolKinds KindsAddressOf = 0x1FBF;         // the operand of "@"
constexpr TSymbolKinds KindsStatementStart = 0x1FE4;    // the identifier that starts a statement

// A fresh zero-filled symbol (kind skType, no name, no type).
void NewSymbol(TSymbol*& symbol);
// A fresh zero-filled descriptor, linked at the head of TypeLists[ScopeLevel].
void NewTypeDesc(TTypeDesc*& desc);

// Names compare byte by byte as unsigned values over at most 28 bytes; a
// prefix is smaller.  <0, 0 or >0 like memcmp.
int CompareNames(std::string_view a, std::string_view b);

// Inserts the symbol into the tree held by root; error 43 for a name the
// tree already holds.
void InsertSymbol(TSymbol*& root, TSymbol* symbol);
// The same for a symbol just made that nothing else holds yet: when the name
// is taken, the symbol is freed before error 43 is raised.
void InsertNewSymbol(TSymbol*& root, TSymbol* symbol);

// The symbol named TokenName: the WITH scopes first, then the scope levels.
TSymbol* LookupIdentifier(TSymbolKinds kinds);
// The newest WITH scope holding the name decides; a match of another kind
// gives nil.  Does not mark the symbol as used.
TSymbol* LookupWithScopes(TSymbolKinds kinds, std::string_view name);
// The nearest scope level holding the name decides; a match of another kind
// gives nil.  A match is marked as used.
TSymbol* LookupScopeLevels(TSymbolKinds kinds, std::string_view name);

// The root of the current level's tree, for InsertSymbol; error 96 when
// ScopeLevel lies outside the tables.
TSymbol*& CurrentScopeTree();

// Raises ScopeLevel for a routine's parameters and locals; error 96 when the
// tables of MaxScopeLevels levels have no room for another.
void EnterScopeLevel();
