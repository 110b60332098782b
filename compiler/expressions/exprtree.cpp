#include "exprtree.h"

#include <vector>

#include "workdef.h"

namespace {

bool IsDesignatorMode(TOperandMode mode)
{
    switch (mode) {
    case omVariable:
    case omParameter:
    case omLabel:
    case omSymbol:
    case omRuntime:
    case omNamedOffset:
        return true;
    default:
        return false;
    }
}

void DisposeLeafPayload(TExprNode* leaf)
{
    if (leaf->Mode == omConstant && leaf->Value.Kind == ckString) {
        DisposeStringPieces(leaf->Value.Pieces);
    } else if (IsDesignatorMode(leaf->Mode)) {
        DisposeExpression(leaf->Offset);
        DisposeExpression(leaf->Indirect);
    } else if (leaf->Mode == omCall || leaf->Mode == omReserved) {
        DisposeNodeChain(leaf->Args);
    } else if (leaf->Mode == omTypeCast) {
        DisposeNodeChain(leaf->Inner);
    }
}

} // namespace

void NewExprNode(TExprNode*& slot) { slot = new TExprNode{}; }

TExprNode* NewConstLeaf(TExprNode*& slot, TConstKind kind, TTypeDesc* type)
{
    DisposeExpression(slot);
    NewExprNode(slot);
    slot->IsLeaf = 1;
    slot->Mode = omConstant;
    slot->ExprType = type;
    slot->Value.Kind = kind;
    return slot;
}

void MakeBooleanConst(TExprNode*& slot, int value)
{
    NewConstLeaf(slot, ckBoolean, Work.BooleanType)->Value.Ord = static_cast<TByte>(value);
}

void MakeIntegerConst(TExprNode*& slot, std::int32_t value)
{
    TTypeDesc* type = value >= -32768 && value <= 65535 ? Work.IntegerType : Work.LongintType;
    NewConstLeaf(slot, ckInteger, type)->Value.IntValue = value;
}

void MakeRealConst(TExprNode*& slot, const TReal48& value)
{
    NewConstLeaf(slot, ckReal, Work.RealType)->Value.RealValue = value;
}

bool IsConstLeaf(const TExprNode* node) { return node != nullptr && node->IsLeaf != 0 && node->Mode == omConstant; }
bool IsIntegerConst(const TExprNode* node) { return IsConstLeaf(node) && node->Value.Kind == ckInteger; }
bool IsStringConst(const TExprNode* node) { return IsConstLeaf(node) && node->Value.Kind == ckString; }
bool IsBooleanConst(const TExprNode* node) { return IsConstLeaf(node) && node->Value.Kind == ckBoolean; }

void FlattenStringConst(TStringPiece*& pieces, String255& result)
{
    result.clear();
    for (const TStringPiece* piece = pieces; piece != nullptr; piece = piece->Next)
        result += piece->Text.view();
    DisposeStringPieces(pieces);
}

void DisposeExpression(TExprNode*& slot)
{
    TExprNode* node = slot;
    if (node == nullptr)
        return;
    if (node->IsLeaf == 0) {
        DisposeExpression(node->Left);
        DisposeExpression(node->Right);
    } else {
        DisposeLeafPayload(node);
    }
    delete node;
    slot = nullptr;
}

void DisposeNodeChain(TExprNode*& slot)
{
    std::vector<TExprNode*> nodes;
    for (TExprNode* node = slot; node != nullptr; node = node->Next)
        nodes.push_back(node);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        DisposeExpression(*it);
    slot = nullptr;
}

void DisposeStringPieces(TStringPiece*& slot)
{
    while (slot != nullptr) {
        TStringPiece* piece = slot;
        slot = piece->Next;
        delete piece;
    }
}
