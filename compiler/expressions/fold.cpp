// FoldOperatorNode: the node is computed when its operands are constants,
// otherwise the identities of an operand 0 or 1 (or -1), an empty string
// and the same operand twice are applied.

#include "fold.h"

#include <cmath>
#include <cstdint>

#include "arith32.h"
#include "errors.h"
#include "exprtree.h"
#include "foldrules.h"
#include "real48.h"

namespace {

bool IsUnit(const TExprNode* node)
{
    return IsIntegerValue(node, 1) || IsIntegerValue(node, -1);
}

// The operand becomes a cast of itself to the type.
void CastOperand(TExprNode*& operand, TTypeDesc* type)
{
    TExprNode* inner = operand;
    operand = nullptr;
    NewExprNode(operand);
    operand->IsLeaf = 1;
    operand->Mode = omTypeCast;
    operand->ExprType = type;
    operand->Name = "dummy";
    operand->Inner = inner;
}

// An identity (x * 1, x DIV 1, x OR 0, x AND x, 0 * x) replaces its node
// by an operand, which then stands for the node: the parser types a parent
// from an operand it has already folded ((w * 1) >= i, (0 * l) - b), and
// NOT, ABS and the compares read the type too.  So the kept operand takes
// the node's type: a subrange, BYTE, WORD or INTEGER operand of a wider or
// signed node is cast to it.  A node narrower than the operand (a LONGINT
// subrange in an INTEGER node) keeps the operand, which a cast would cut.
bool NeedsNodeType(const TExprNode* keep, const TTypeDesc* nodeType)
{
    if (IsConstLeaf(keep) || keep->ExprType == nullptr || nodeType == nullptr || keep->ExprType == nodeType)
        return false;
    if (nodeType->Size < keep->ExprType->Size)
        return false;
    if (nodeType->Kind != tyInteger && nodeType->Kind != tyLongint)
        return false;
    switch (keep->ExprType->Kind) {
    case tySubrange:
    case tyByte:
    case tyWord:
    case tyInteger:
        return true;
    default:
        return false;
    }
}

// The node, whose value the kept constant is, becomes that constant in the
// node's type, which it keeps when its flags are applied: an INTEGER of
// 0..255 would be read as a BYTE there, as every constant is, and so would
// narrow its parent ((0 * b) - d a BYTE difference).  Two constants fold as
// constants do, in the type of the value.
void KeepConstantInNodeType(TExprNode*& slot, bool keepLeft)
{
    TTypeDesc* nodeType = slot->ExprType;
    const bool variableDropped = !IsConstLeaf(keepLeft ? slot->Right : slot->Left);
    KeepOperand(slot, keepLeft, 0);
    if (!variableDropped || nodeType == nullptr || !IsIntegerConst(slot) || slot->Pending != 0)
        return;
    slot->ExprType = nodeType;
    slot->KeepsType = 1;
}

// The node is replaced by one operand in the node's type (a constant one
// by that constant), negated when the dropped operand is the unit -1.  The
// negation is the operand's own, below the node's pending flags; the cast
// comes first, so that a BYTE or WORD negated into a signed node (w DIV -1
// is INTEGER, b * -1 INTEGER) has its negative values, and an INTEGER
// negated into a LONGINT node (i * -1) the value 32768 of -(-32768).
void KeepScaled(TExprNode*& slot, bool keepLeft, bool negate)
{
    TExprNode*& keep = keepLeft ? slot->Left : slot->Right;
    if (IsConstLeaf(keep) && !negate) {
        KeepConstantInNodeType(slot, keepLeft);
        return;
    }
    if (NeedsNodeType(keep, slot->ExprType))
        CastOperand(keep, slot->ExprType);
    if (negate)
        CombineUnaryFlags(keep, ufNegate * 4 + keep->Pending);
    KeepOperand(slot, keepLeft, 0);
}

void KeepInNodeType(TExprNode*& slot, bool keepLeft)
{
    KeepScaled(slot, keepLeft, false);
}

// The node becomes the constant it always equals (x * 0, x AND NOT x).
void BecomeConstant(TExprNode*& slot, std::int32_t value)
{
    DisposeExpression(slot->Right);
    MakeIntegerConst(slot->Right, value);
    KeepConstantInNodeType(slot, false);
}

void FoldIntegerProduct(TExprNode*& slot)
{
    const TExprNode* node = slot;
    if (IsUnit(node->Left))
        KeepScaled(slot, false, IsIntegerValue(node->Left, -1));
    else if (IsIntegerValue(node->Left, 0))
        KeepInNodeType(slot, true);
    else if (IsUnit(node->Right))
        KeepScaled(slot, true, IsIntegerValue(node->Right, -1));
    else if (IsIntegerValue(node->Right, 0))
        KeepInNodeType(slot, false);
    else
        FoldIntegerConsts(slot);
}

void FoldIntegerDivision(TExprNode*& slot)
{
    const TExprNode* node = slot;
    const TExprNode* right = node->Right;
    if (IsIntegerValue(right, 0))
        CompileError(ecDivisionByZero);
    if (node->Op == tkMod) {
        FoldIntegerConsts(slot);
    } else if (IsUnit(right)) {
        KeepScaled(slot, true, IsIntegerValue(right, -1));
    } else if (IsIntegerConst(right) && std::abs(static_cast<std::int64_t>(right->Value.IntValue)) >= 256 &&
               HasTypeKind(node->Left, tyByte)) {
        // A byte divided by 256 or more is 0.
        BecomeConstant(slot, 0);
    } else {
        FoldIntegerConsts(slot);
    }
}

// Same operands: the node is one of them; complementary operands (x and
// NOT x): all bits clear for AND, all set for OR.
void FoldIntegerLogic(TExprNode*& slot)
{
    const TExprNode* node = slot;
    const TExprNode* left = node->Left;
    const TExprNode* right = node->Right;
    const bool isAnd = node->Op == tkAnd;
    const bool call = left->IsLeaf != 0 && left->Mode == omCall;
    const bool same = !call && TreesEqual(left, right, true);
    const bool complementary = !call && ((left->Pending | right->Pending) & ufNegate) == 0 &&
                               (left->Pending ^ right->Pending) == ufNot && TreesEqual(left, right, false);
    const std::int32_t absorbing = isAnd ? 0 : -1;     // x AND 0, x OR -1
    const std::int32_t neutral = isAnd ? -1 : 0;       // x AND -1, x OR 0
    // All bits set in a BYTE node is the byte 255.
    const std::int32_t allBits = HasTypeKind(node, tyByte) ? 255 : -1;
    if (same)
        KeepInNodeType(slot, false);
    else if (complementary)
        BecomeConstant(slot, isAnd ? 0 : allBits);
    else if (IsIntegerValue(left, absorbing) || IsIntegerValue(right, neutral))
        KeepInNodeType(slot, true);
    else if (IsIntegerValue(left, neutral) || IsIntegerValue(right, absorbing))
        KeepInNodeType(slot, false);
    else
        FoldIntegerConsts(slot);
}

void FoldShift(TExprNode*& slot)
{
    const TExprNode* node = slot;
    if (!IsIntegerConst(node->Left) || !IsIntegerConst(node->Right))
        return;
    const std::int32_t a = node->Left->Value.IntValue;
    const std::int32_t count = node->Right->Value.IntValue;
    MakeIntegerConst(slot, node->Op == tkShl ? ShlWrap(a, count) : ShrWrap(a, count));
}

// ------------------------------------------------------------------ REAL

bool IsRealZero(const TExprNode* node)
{
    return IsNumericConst(node) && NumericValue(node) == 0;
}

bool IsRealUnit(const TExprNode* node)
{
    return IsNumericConst(node) && std::fabs(NumericValue(node)) == 1;
}

// The REAL node becomes one of its operands (negated when asked).  The
// result must stay REAL: an operand of another type is kept only when it is
// a constant, which becomes the REAL constant of its value; otherwise the
// node stays as it is and false is returned.
bool KeepRealOperand(TExprNode*& slot, bool keepLeft, bool negate)
{
    const TExprNode* kept = keepLeft ? slot->Left : slot->Right;
    if (!HasTypeKind(kept, tyReal) && !IsNumericConst(kept))
        return false;
    KeepOperand(slot, keepLeft, negate ? ufNegate : 0);
    if (IsIntegerConst(slot))
        MakeRealConst(slot, IntegerToReal48(slot->Value.IntValue));
    return true;
}

bool IsNegativeUnit(const TExprNode* node)
{
    return NumericValue(node) < 0;
}

void FoldRealNode(TExprNode*& slot)
{
    const TExprNode* node = slot;
    const TExprNode* left = node->Left;
    const TExprNode* right = node->Right;
    bool done = false;
    switch (node->Op) {
    case tkPlus:
        done = (IsRealZero(left) && KeepRealOperand(slot, false, false)) ||
               (IsRealZero(right) && KeepRealOperand(slot, true, false));
        break;
    case tkMinus:
        done = (IsRealZero(right) && KeepRealOperand(slot, true, false)) ||
               (IsRealZero(left) && KeepRealOperand(slot, false, true));
        break;
    case tkStar:
        done = (IsRealUnit(left) && KeepRealOperand(slot, false, IsNegativeUnit(left))) ||
               (IsRealZero(left) && KeepRealOperand(slot, true, false)) ||
               (IsRealUnit(right) && KeepRealOperand(slot, true, IsNegativeUnit(right))) ||
               (IsRealZero(right) && KeepRealOperand(slot, false, false));
        break;
    default:
        if (IsRealZero(right))
            CompileError(ecDivisionByZero);
        done = IsRealUnit(right) && KeepRealOperand(slot, true, IsNegativeUnit(right));
        break;
    }
    if (!done)
        FoldRealConsts(slot);
}

// An empty string is dropped only beside a STRING: '' + 'm' and c + '' are
// strings, which a CHAR left alone is not (a CHAR is not ordered against a
// STRING).  Two constants join into one string constant.
void FoldStringSum(TExprNode*& slot)
{
    if (IsEmptyStringConst(slot->Left) && HasTypeKind(slot->Right, tyString))
        ReplaceByRight(slot);
    else if (IsEmptyStringConst(slot->Right) && HasTypeKind(slot->Left, tyString))
        ReplaceByLeft(slot);
    else
        ConcatStringConsts(slot);
}

} // namespace

// ------------------------------------------------------ replacing a node

void ReplaceByChild(TExprNode*& slot, TExprNode*& drop, TExprNode*& keep)
{
    TExprNode* node = slot;
    TExprNode* kept = keep;
    keep = nullptr;
    DisposeExpression(drop);
    const int code = node->Pending * 4 + kept->Pending;
    FreeExprNode(node);
    slot = kept;
    CombineUnaryFlags(slot, code);
}

void ReplaceByLeft(TExprNode*& slot) { ReplaceByChild(slot, slot->Right, slot->Left); }
void ReplaceByRight(TExprNode*& slot) { ReplaceByChild(slot, slot->Left, slot->Right); }

void KeepOperand(TExprNode*& slot, bool keepLeft, TByte flag)
{
    if (keepLeft)
        ReplaceByLeft(slot);
    else
        ReplaceByRight(slot);
    if (flag != 0)
        CombineUnaryFlags(slot, flag * 4 + slot->Pending);
}

void NormaliseCommutative(TExprNode*& slot)
{
    TExprNode* node = slot;
    const TToken op = node->Op;
    if (op != tkPlus && op != tkStar && op != tkOr && op != tkAnd && op != tkXor)
        return;
    if (node->Left->Pending == 0 && node->Right->Pending != 0) {
        SwapPointers(node->Left, node->Right);
    } else if ((op == tkOr || op == tkAnd) && node->Left->Pending == ufNot && node->Right->Pending == ufNot &&
               (node->Pending & ufNegate) == 0) {
        // (NOT a) op (NOT b) = NOT (a op' b); not below a pending minus,
        // which would leave both flags on the node with no order between them
        node->Op = op == tkOr ? tkAnd : tkOr;
        node->Pending ^= ufNot;
        node->Left->Pending = 0;
        node->Right->Pending = 0;
    }
}

// ------------------------------------------------------------ dispatch

void FoldOperatorNode(TExprNode*& slot)
{
    TExprNode* node = slot;
    if (node == nullptr || node->IsLeaf != 0)
        return;
    const bool real = HasTypeKind(node, tyReal);
    const bool booleanLeft = HasTypeKind(node->Left, tyBoolean);
    switch (node->Op) {
    case tkPlus:
        if (real)
            FoldRealNode(slot);
        else if (HasTypeKind(node, tyString))
            FoldStringSum(slot);
        else
            FoldIntegerConsts(slot);
        break;
    case tkMinus:
        if (real)
            FoldRealNode(slot);
        else
            FoldIntegerConsts(slot);
        break;
    case tkStar:
        if (real)
            FoldRealNode(slot);
        else
            FoldIntegerProduct(slot);
        break;
    case tkSlash:
    case tkDiv:
    case tkMod:
        if (real)
            FoldRealNode(slot);
        else
            FoldIntegerDivision(slot);
        break;
    case tkAnd:
    case tkOr:
        if (booleanLeft)
            SimplifyBooleanOp(slot);
        else
            FoldIntegerLogic(slot);
        break;
    case tkShl:
    case tkShr:
        FoldShift(slot);
        break;
    case tkXor:
        // A BOOLEAN XOR is simplified like the other BOOLEAN operators; an
        // integer XOR is left to the code, between constants too.
        if (booleanLeft)
            SimplifyBooleanOp(slot);
        break;
    default:
        if (booleanLeft)
            SimplifyBooleanOp(slot);
        else
            FoldComparison(slot);
        break;
    }
}
