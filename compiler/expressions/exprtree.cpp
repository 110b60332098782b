/*
 * Allocates, builds and frees the nodes of expression trees and the pieces of string constants.
 * Every node and piece comes from a live list, so FreeAllExprNodes can reclaim what an error left
 * half-built. The leaf makers dispose the slot's old tree through NewLeaf before putting their
 * leaf there, while MakeOperatorNode takes over its operands without disposing anything. Disposal
 * recurses through operator nodes and into each leaf's payload, and stops at the expression depth
 * bound.
 */
#include "exprtree.h"

#include <vector>

#include "fold.h"
#include "livelist.h"
#include "nesting.h"
#include "operands.h"
#include "regpool.h"
#include "workdef.h"

namespace {

// Frees what a leaf owns besides its node, chosen by mode: a string constant's pieces, a memory
// leaf's Offset and Indirect trees, an argument chain for a call or reserved routine, and a cast's
// inner operand.
void DisposeLeafPayload(TExprNode* leaf)
{
    if (leaf->Mode == omConstant && leaf->Value.Kind == ckString) {
        DisposeStringPieces(leaf->Value.Pieces);
    } else if (LeafNamesMemory(leaf->Mode, mlDeviceVariables)) {
        DisposeExpression(leaf->Offset);
        DisposeExpression(leaf->Indirect);
    } else if (leaf->Mode == omCall || leaf->Mode == omReserved) {
        DisposeNodeChain(leaf->Args);
    } else if (leaf->Mode == omTypeCast) {
        DisposeNodeChain(leaf->Inner);
    }
}

// The old tree is disposed first, so a maker called on an occupied slot does not leak it; the
// fresh node is both left in the slot and returned.
TExprNode* NewLeaf(TExprNode*& slot, TOperandMode mode, TTypeDesc* type)
{
    DisposeExpression(slot);
    NewExprNode(slot);
    slot->IsLeaf = 1;
    slot->Mode = mode;
    slot->ExprType = type;
    return slot;
}

} // namespace

// The slot becomes (left op right) of the type; the node takes over both.
void MakeOperatorNode(TExprNode*& slot, TToken op, TExprNode* left, TExprNode* right, TTypeDesc* type)
{
    // The slot's content is not disposed here, so callers first save the old tree as an operand,
    // as MakeScaledNode and MakeSumNode do.
    NewExprNode(slot);
    slot->Op = op;
    slot->Left = left;
    slot->Right = right;
    slot->ExprType = type;
}

// Nodes and string pieces stay on a list while they live, so that those an
// error leaves in half-built trees and values are freed when the compilation
// ends.
namespace {

TLiveList<TExprNode> liveNodes;
TLiveList<TStringPiece> livePieces;

} // namespace

void NewExprNode(TExprNode*& slot) { slot = liveNodes.New(); }

void FreeExprNode(TExprNode* node) { liveNodes.Free(node); }

TStringPiece* NewStringPiece(std::string_view text)
{
    TStringPiece* piece = livePieces.New();
    piece->Text = text;
    return piece;
}

void FreeStringPiece(TStringPiece* piece) { livePieces.Free(piece); }

void FreeAllExprNodes()
{
    liveNodes.FreeAll();
    livePieces.FreeAll();
    // The last string token's pieces went with the rest.
    Work.TokenString = nullptr;
}

TExprNode* NewConstLeaf(TExprNode*& slot, TConstKind kind, TTypeDesc* type)
{
    NewLeaf(slot, omConstant, type)->Value.Kind = kind;
    return slot;
}

void MakeBooleanConst(TExprNode*& slot, int value)
{
    NewConstLeaf(slot, ckBoolean, Work.BooleanType)->Value.Ord = static_cast<TByte>(value);
}

void MakeIntegerConst(TExprNode*& slot, std::int32_t value)
{
    // The range spans both signed and unsigned 16-bit values, so 40000 stays INTEGER while 70000
    // or -40000 becomes LONGINT.
    TTypeDesc* type = value >= -32768 && value <= 65535 ? Work.IntegerType : Work.LongintType;
    NewConstLeaf(slot, ckInteger, type)->Value.IntValue = value;
}

void MakeRealConst(TExprNode*& slot, const TReal48& value)
{
    NewConstLeaf(slot, ckReal, Work.RealType)->Value.RealValue = value;
}

void MakeRegisterLeaf(TExprNode*& slot, std::string_view regText, TTypeDesc* type)
{
    // The old tree's Pending must be read before NewLeaf disposes it; it is then copied onto the
    // new leaf.
    const TByte pending = slot != nullptr ? slot->Pending : 0;
    TExprNode* leaf = NewLeaf(slot, omRegister, type);
    leaf->Pending = pending;
    leaf->RegNumber = RegisterNumber(regText);
    leaf->RegSize = type != nullptr ? type->Size : 0;
    // Only work registers are marked in the pool; any other register gets a leaf but no pool
    // entry.
    if (IsWorkRegister(regText))
        MarkRegisterInUse(leaf->RegNumber);
}

void MakeStackedLeaf(TExprNode*& slot, TTypeDesc* type)
{
    NewLeaf(slot, omStacked, type);
    ReleaseUnlockedRegisters();
}

void MakeFlagsLeaf(TExprNode*& slot)
{
    // A NOT written before ODD stays to be applied to the value.
    const TByte pending = slot != nullptr ? slot->Pending : 0;
    NewLeaf(slot, omFlags, nullptr)->Pending = pending;
    ReleaseUnlockedRegisters();
}

void MakeScaledNode(TExprNode*& slot, std::int32_t factor)
{
    // With a factor of 1 the tree keeps its own type and gains no node.
    if (factor == 1)
        return;
    TExprNode* tree = slot;
    TExprNode* scale = nullptr;
    MakeIntegerConst(scale, factor);
    // For factor 4 and tree t the slot becomes (4 * t), typed LONGINT, which the fold computes
    // when t is a constant.
    MakeOperatorNode(slot, tkStar, scale, tree, Work.LongintType);
    FoldExpression(slot);
}

void MakeSumNode(TExprNode*& sum, TExprNode* term)
{
    // An empty sum simply takes the term, so the first term adds no + node.
    if (sum == nullptr) {
        sum = term;
        return;
    }
    TExprNode* left = sum;
    MakeOperatorNode(sum, tkPlus, left, term, Work.IntegerType);
    FoldExpression(sum);
}

void CharConstToInteger(TExprNode* leaf)
{
    if (leaf == nullptr || leaf->ExprType == nullptr || leaf->ExprType->Kind != tyChar)
        return;
    leaf->Value.Kind = ckInteger;
    // Ord is copied into IntValue so that integer folding can read the character's code.
    leaf->Value.IntValue = leaf->Value.Ord;
}

bool LeafNamesMemory(TOperandMode mode, TMemoryLeafSet set)
{
    switch (mode) {
    case omVariable:
    case omParameter:
    case omLabel:
    case omSymbol: return true;
    // The sets follow the enum's order, so a test of mlDevices or above also holds for
    // mlDeviceVariables.
    case omRuntime: return set >= mlDevices;
    case omNamedOffset: return set >= mlDeviceVariables;
    default: return false;
    }
}

bool IsConstLeaf(const TExprNode* node) { return node != nullptr && node->IsLeaf != 0 && node->Mode == omConstant; }
bool IsIntegerConst(const TExprNode* node) { return IsConstLeaf(node) && node->Value.Kind == ckInteger; }
bool IsStringConst(const TExprNode* node) { return IsConstLeaf(node) && node->Value.Kind == ckString; }
bool IsBooleanConst(const TExprNode* node) { return IsConstLeaf(node) && node->Value.Kind == ckBoolean; }

void SetOperatorTypes(TExprNode* node, TTypeDesc* type)
{
    const ExpressionLevel level;
    // A BOOLEAN type leaves the whole tree untouched, so the operands of a comparison keep their
    // own types.
    if (type != nullptr && type->Kind == tyBoolean)
        return;
    if (node == nullptr || node->IsLeaf != 0)
        return;
    node->ExprType = type;
    SetOperatorTypes(node->Left, type);
    SetOperatorTypes(node->Right, type);
}

void FlattenStringConst(TStringPiece*& pieces, String255& result)
{
    result.clear();
    for (const TStringPiece* piece = pieces; piece != nullptr; piece = piece->Next)
        result += piece->Text.view();
    // The pieces are joined in list order and then freed, which leaves the caller's pointer empty.
    DisposeStringPieces(pieces);
}

void DisposeExpression(TExprNode*& slot)
{
    TExprNode* node = slot;
    if (node == nullptr)
        return;
    // Disposal also runs while an error unwinds and so must not fail: past
    // the depth bound the rest of the tree stays on the live list, which is
    // emptied when the compilation ends.
    slot = nullptr;
    // The slot was cleared before this check, so even when the rest of the tree is left for
    // FreeAllExprNodes, the caller holds no pointer to it.
    if (!ExpressionLevelFits())
        return;
    const ExpressionLevel level;
    if (node->IsLeaf == 0) {
        DisposeExpression(node->Left);
        DisposeExpression(node->Right);
    } else {
        DisposeLeafPayload(node);
    }
    FreeExprNode(node);
}

void DisposeNodeChain(TExprNode*& slot)
{
    // Every Next link is read before any node is freed, because each DisposeExpression frees a
    // node together with its subtree.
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
        FreeStringPiece(piece);
    }
}

void StripTypeCast(TExprNode*& slot)
{
    // Nested casts are all removed in turn. Inner is cleared before the disposal so that
    // DisposeLeafPayload does not free the operand being kept.
    while (slot->IsLeaf != 0 && slot->Mode == omTypeCast) {
        TExprNode* inner = slot->Inner;
        slot->Inner = nullptr;
        DisposeExpression(slot);
        slot = inner;
    }
}
