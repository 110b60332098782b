// Ordinal bounds, element sizes, parameter-list sizes and the search of one
// symbol tree: the operations on descriptors that declarations share.
#include "typerules.h"

#include <cstdint>

#include "operands.h"
#include "workdef.h"

namespace {

// The first symbol of that kind named TokenName in the tree's order; nil
// when there is none.
TSymbol* FindInOrder(TSymbol* node, TSymbolKind kind)
{
    if (!node)
        return nullptr;
    // The left subtree is searched before the node itself, so when several symbols share the name
    // and kind, the leftmost one in the tree's order wins.
    if (TSymbol* left = FindInOrder(node->Left, kind))
        return left;
    if (node->Kind == kind && node->Name == Work.TokenName)
        return node;
    return FindInOrder(node->Right, kind);
}

} // namespace

// CHAR and BOOLEAN constants carry their ordinal in Ord, and every other kind is read from
// IntValue.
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
        // The value of the enumeration's BaseSymbol is taken as its last ordinal. Without a
        // BaseSymbol the range is 0..0.
        high = type->BaseSymbol ? type->BaseSymbol->Value.IntValue : 0;
    } else if (type->Kind == tySubrange) {
        low = ConstOrdinal(type->Low);
        high = ConstOrdinal(type->High);
    }
}

void TypeValues(const TTypeDesc* type, std::int64_t& low, std::int64_t& high)
{
    switch (type->Kind) {
    case tyChar: case tyByte: case tyEnum: low = 0; high = 255; break;
    case tyBoolean: low = 0; high = 1; break;
    case tyInteger: case tySubrange: low = INT16_MIN; high = INT16_MAX; break;
    case tyWord: low = 0; high = UINT16_MAX; break;
    default: low = INT32_MIN; high = INT32_MAX; break;
    }
}

std::int32_t ElementSize(const TTypeDesc* type)
{
    switch (type->Kind) {
    // A pointer counts 4 bytes, an array counts its element type's size (0 with no element type),
    // and a string counts 1 byte per character.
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
        // A VAR parameter (SubCode 1) is passed as a 4-byte address. Example: a VAR parameter
        // followed by a value parameter of size 3 gives 4 + AlignEven(3) = 8.
        if (param->SubCode == 1)
            size += 4;
        else if (param->SymType)
            size += AlignEven(param->SymType->Size);
    }
    return size;
}

void FindSymbolInTree(TSymbol* root, TSymbol*& found, TSymbolKind kind)
{
    // Since found changes only on a hit, calling this over several trees in turn keeps an earlier
    // hit when a later tree has none.
    if (TSymbol* symbol = FindInOrder(root, kind))
        found = symbol;
}
