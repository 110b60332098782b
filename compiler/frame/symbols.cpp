#include "symbols.h"

#include <algorithm>
#include <memory>

#include "errors.h"
#include "workdef.h"

namespace {

constexpr std::size_t SignificantNameBytes = 28;

// The tables hold MaxScopeLevels levels; a level outside them is reported
// instead of being used as an index.
void CheckScopeLevel(int level)
{
    if (level < 0 || level >= MaxScopeLevels)
        CompileError(ecTooManyProcedureLevels);
}

// Walks one tree for the name; nil when it does not hold it.
TSymbol* FindInTree(TSymbol* node, std::string_view name)
{
    while (node != nullptr) {
        const int order = CompareNames(name, node->Name);
        if (order == 0)
            return node;
        node = order < 0 ? node->Left : node->Right;
    }
    return nullptr;
}

bool KindAccepted(TSymbolKinds kinds, const TSymbol* symbol)
{
    return (kinds & KindBit(symbol->Kind)) != 0;
}

// The trees are kept height-balanced (AVL), so that a level with many
// declarations, whatever their order, is searched and freed in logarithmic
// depth.  The in-order walk is the same as in an unbalanced tree.
int TreeHeight(const TSymbol* node)
{
    return node != nullptr ? node->TreeHeight : 0;
}

void UpdateHeight(TSymbol* node)
{
    node->TreeHeight = static_cast<TByte>(1 + std::max(TreeHeight(node->Left), TreeHeight(node->Right)));
}

void RotateRight(TSymbol*& link)
{
    TSymbol* top = link->Left;
    link->Left = top->Right;
    top->Right = link;
    UpdateHeight(link);
    UpdateHeight(top);
    link = top;
}

void RotateLeft(TSymbol*& link)
{
    TSymbol* top = link->Right;
    link->Right = top->Left;
    top->Left = link;
    UpdateHeight(link);
    UpdateHeight(top);
    link = top;
}

void Rebalance(TSymbol*& link)
{
    UpdateHeight(link);
    const int balance = TreeHeight(link->Left) - TreeHeight(link->Right);
    if (balance > 1) {
        if (TreeHeight(link->Left->Left) < TreeHeight(link->Left->Right))
            RotateLeft(link->Left);
        RotateRight(link);
    } else if (balance < -1) {
        if (TreeHeight(link->Right->Right) < TreeHeight(link->Right->Left))
            RotateRight(link->Right);
        RotateLeft(link);
    }
}

// A duplicate is reported before any link changes, so the tree stays whole
// when the error unwinds.
void InsertBalanced(TSymbol*& link, TSymbol* symbol)
{
    if (link == nullptr) {
        link = symbol;
        return;
    }
    const int order = CompareNames(symbol->Name, link->Name);
    if (order == 0)
        CompileError(ecDuplicateIdentifier);
    InsertBalanced(order < 0 ? link->Left : link->Right, symbol);
    Rebalance(link);
}

} // namespace

void NewSymbol(TSymbol*& symbol)
{
    symbol = new TSymbol();
}

void NewTypeDesc(TTypeDesc*& desc)
{
    CheckScopeLevel(Work.ScopeLevel);
    desc = new TTypeDesc();
    TTypeDesc*& head = Work.TypeLists[Work.ScopeLevel];
    desc->Next = head;
    head = desc;
}

int CompareNames(std::string_view a, std::string_view b)
{
    a = a.substr(0, std::min(a.size(), SignificantNameBytes));
    b = b.substr(0, std::min(b.size(), SignificantNameBytes));
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

void InsertSymbol(TSymbol*& root, TSymbol* symbol)
{
    symbol->Left = nullptr;
    symbol->Right = nullptr;
    symbol->TreeHeight = 1;
    InsertBalanced(root, symbol);
    symbol->InTree = 1;
}

void InsertNewSymbol(TSymbol*& root, TSymbol* symbol)
{
    std::unique_ptr<TSymbol> owner(symbol);
    InsertSymbol(root, symbol);
    owner.release();
}

TSymbol* LookupIdentifier(TSymbolKinds kinds)
{
    const String28 name = Work.TokenName;
    TSymbol* symbol = LookupWithScopes(kinds, name);
    if (symbol == nullptr)
        symbol = LookupScopeLevels(kinds, name);
    return symbol;
}

TSymbol* LookupWithScopes(TSymbolKinds kinds, std::string_view name)
{
    const int count = std::clamp(Work.WithCount, 0, MaxWithScopes);
    for (int i = count - 1; i >= 0; --i) {
        if (TSymbol* symbol = FindInTree(Work.WithScopes[i], name))
            return KindAccepted(kinds, symbol) ? symbol : nullptr;
    }
    return nullptr;
}

TSymbol* LookupScopeLevels(TSymbolKinds kinds, std::string_view name)
{
    // Below level 0 (after the last scope closed) nothing is found.
    if (Work.ScopeLevel >= MaxScopeLevels)
        CompileError(ecTooManyProcedureLevels);
    for (int level = Work.ScopeLevel; level >= 0; --level) {
        TSymbol* symbol = FindInTree(Work.SymbolTrees[level], name);
        if (symbol == nullptr)
            continue;
        // The nearest declaration decides, even when its kind is not wanted.
        if (!KindAccepted(kinds, symbol))
            return nullptr;
        symbol->Used = 1;
        return symbol;
    }
    return nullptr;
}

TSymbol*& CurrentScopeTree()
{
    CheckScopeLevel(Work.ScopeLevel);
    return Work.SymbolTrees[Work.ScopeLevel];
}

void EnterScopeLevel()
{
    CheckScopeLevel(Work.ScopeLevel + 1);
    ++Work.ScopeLevel;
}
