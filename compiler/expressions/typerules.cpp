#include "typerules.h"

#include "operands.h"
#include "workdef.h"

namespace {

// Allowed (target class, value class) pairs of an assignment, classes 0..7.
constexpr bool AssignRules[8][8] = {
    //            BOOL   CHAR   INT    BYTE   STR    REAL   LONG   PTR
    /* BOOL  */ {true,  false, false, false, false, false, false, false},
    /* CHAR  */ {false, true,  false, false, false, false, false, false},
    /* INT   */ {false, false, true,  true,  false, false, true,  false},
    /* BYTE  */ {false, false, true,  true,  false, false, true,  false},
    /* STR   */ {false, true,  false, false, true,  false, false, false},
    /* REAL  */ {false, false, true,  true,  false, true,  true,  false},
    /* LONG  */ {false, false, true,  true,  false, false, true,  false},
    /* PTR   */ {false, false, false, false, false, false, false, true},
};

// The first symbol of that kind named TokenName in the tree's order; nil
// when there is none.
TSymbol* FindInOrder(TSymbol* node, TSymbolKind kind)
{
    if (!node)
        return nullptr;
    if (TSymbol* left = FindInOrder(node->Left, kind))
        return left;
    if (node->Kind == kind && node->Name == Work.TokenName)
        return node;
    return FindInOrder(node->Right, kind);
}

} // namespace

TTypeClass TypeClassOf(const TTypeDesc* type)
{
    switch (type->Kind) {
    case tyBoolean: return tcBoolean;
    case tyChar: return tcChar;
    case tyInteger:
    case tyWord:
    case tySubrange: return tcInteger;
    case tyByte: return tcByte;
    case tyString: return tcString;
    case tyReal: return tcReal;
    case tyLongint:
    case tyAddress: return tcLongint;
    case tyPointer: return tcPointer;
    case tyEnum: return tcEnum;
    default: return tcStructured;
    }
}

bool AssignRuleAllowed(const TTypeDesc* target, const TTypeDesc* value)
{
    const TTypeClass t = TypeClassOf(target);
    const TTypeClass v = TypeClassOf(value);
    if (t > tcPointer || v > tcPointer)
        return false;
    return AssignRules[t][v];
}

bool PointersCompatible(const TTypeDesc* target, const TTypeDesc* value)
{
    if (target->Kind != value->Kind)
        return false;
    if (value == Work.PointerType || !target->BaseSymbol)
        return true;
    return value->BaseSymbol && target->BaseSymbol->SymType == value->BaseSymbol->SymType;
}

bool ArraysCompatible(const TTypeDesc* a, const TTypeDesc* b)
{
    return a->Kind == b->Kind && a->BaseType == b->BaseType;
}

bool TypesCompatible(const TTypeDesc* target, const TTypeDesc* value)
{
    if (!target || target == value)
        return true;
    if (!value)
        return false;
    switch (target->Kind) {
    case tyLongint:
        return value->Kind == tyInteger || value->Kind == tyByte || value->Kind == tyWord ||
               value->Kind == tyLongint || value->Kind == tyPointer;
    case tyPointer: return PointersCompatible(target, value);
    case tyArray: return ArraysCompatible(target, value);
    case tyRecord: return false;
    default: return AssignRuleAllowed(target, value);
    }
}

std::int32_t ConstOrdinal(const TConstValue& value)
{
    if (value.Kind == ckChar || value.Kind == ckBoolean)
        return value.Ord;
    return value.IntValue;
}

void OrdinalBounds(const TTypeDesc* type, std::int32_t& low, std::int32_t& high)
{
    if (type->Kind == tyEnum) {
        low = 0;
        high = type->BaseSymbol ? type->BaseSymbol->Value.IntValue : 0;
    } else if (type->Kind == tySubrange) {
        low = ConstOrdinal(type->Low);
        high = ConstOrdinal(type->High);
    }
}

std::int32_t ElementSize(const TTypeDesc* type)
{
    switch (type->Kind) {
    case tyPointer: return 4;
    case tyArray: return type->BaseType ? type->BaseType->Size : 0;
    case tyString: return 1;
    default: return type->Size;
    }
}

std::int32_t ParamListSize(const TSymbol* first)
{
    std::int32_t size = 0;
    for (const TSymbol* param = first; param; param = param->Next) {
        if (param->SubCode == 1)
            size += 4;
        else if (param->SymType)
            size += AlignEven(param->SymType->Size);
    }
    return size;
}

void FindSymbolInTree(TSymbol* root, TSymbol*& found, TSymbolKind kind)
{
    if (TSymbol* symbol = FindInOrder(root, kind))
        found = symbol;
}
