#pragma once
// Type classes, assignment compatibility and the small operations on type
// descriptors and parameter lists that declarations need.

#include <cstdint>

#include "typedef.h"

enum TTypeClass : TByte {
    tcBoolean = 0, tcChar, tcInteger, tcByte, tcString, tcReal, tcLongint, tcPointer, tcEnum,
    tcStructured = 9,
};

TTypeClass TypeClassOf(const TTypeDesc* type);
// Assignment compatibility of a value type with a target type.
bool TypesCompatible(const TTypeDesc* target, const TTypeDesc* value);
bool AssignRuleAllowed(const TTypeDesc* target, const TTypeDesc* value);
bool PointersCompatible(const TTypeDesc* target, const TTypeDesc* value);
bool ArraysCompatible(const TTypeDesc* a, const TTypeDesc* b);
// The ordinal value of an integer, CHAR or BOOLEAN constant.
std::int32_t ConstOrdinal(const TConstValue& value);
// Enumeration: 0 and its last ordinal; subrange: its bounds; other kinds
// leave low and high unchanged.
void OrdinalBounds(const TTypeDesc* type, std::int32_t& low, std::int32_t& high);
std::int32_t ElementSize(const TTypeDesc* type);
// 4 bytes per VAR parameter, each value parameter's size rounded to even.
std::int32_t ParamListSize(const TSymbol* first);
// The symbol of that kind named TokenName in one tree; found is left
// unchanged when there is none.
void FindSymbolInTree(TSymbol* root, TSymbol*& found, TSymbolKind kind);
