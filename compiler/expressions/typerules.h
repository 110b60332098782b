#pragma once
// Type classes, the rule tables of operators, comparisons and assignments,
// the checks that read them, and the small operations on type descriptors
// and parameter lists that the parser and the declarations need.

#include <cstdint>

#include "typedef.h"

enum TTypeClass : TByte {
    tcBoolean = 0, tcChar, tcInteger, tcByte, tcString, tcReal, tcLongint, tcPointer, tcEnum,
    tcStructured = 9,
};

// The class of a type; a missing type (an operand without one) is
// tcStructured, a class that no rule admits.
TTypeClass TypeClassOf(const TTypeDesc* type);
// The type an operand has for the rules: none for a set constructor, which
// has a meaning only as the right operand of IN.
TTypeDesc* OperandType(const TExprNode* node);

// The result type of the binary operator; error 44 when the rules refuse it.
TTypeDesc* BinaryResultType(const TExprNode* left, const TExprNode* right, TToken op);
// Checks the comparison or IN node in the slot (error 44); an IN test
// against the empty set becomes the constant FALSE.
void CheckComparison(TExprNode*& slot);
// True when the value may be stored in the target (nil = any type); error 45
// for a constant outside a subrange target's bounds.
bool CheckAssignCompatible(const TTypeDesc* target, const TExprNode* value);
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
// The values a variable of the type holds, as its storage is read: a
// BYTE, CHAR or enumeration 0..255, a BOOLEAN 0..1, an INTEGER -32768..32767,
// a WORD 0..65535, a subrange those of the INTEGER it is stored as (nothing
// keeps it within its bounds), a LONGINT and every other type 32 bits.
void TypeValues(const TTypeDesc* type, std::int64_t& low, std::int64_t& high);
std::int32_t ElementSize(const TTypeDesc* type);
// 4 bytes per VAR parameter, each value parameter's size rounded to even.
std::int32_t ParamListSize(const TSymbol* first);
// The symbol of that kind named TokenName in one tree; found is left
// unchanged when there is none.
void FindSymbolInTree(TSymbol* root, TSymbol*& found, TSymbolKind kind);
