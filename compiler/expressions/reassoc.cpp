// FoldExpression: folds a tree bottom-up; before a node is folded its
// operands are re-associated so that constants meet, a constant operand
// moving across a neighbouring operator of the same family.

#include <cstdint>

#include "arith32.h"
#include "errors.h"
#include "exprtree.h"
#include "fold.h"
#include "foldrules.h"
#include "nesting.h"

namespace {

bool IsPowerOfTwoUpTo16384(std::int32_t value)
{
    return value >= 1 && value <= 16384 && (value & (value - 1)) == 0;
}

// Does the divisor divide the value exactly?  Never for a divisor 0.
bool Divides(std::int32_t divisor, std::int32_t value)
{
    return divisor != 0 && ModWrap(value, divisor) == 0;
}

// Will the node that is to hold (k op c) fold to a constant?  Integers and
// BOOLEANs always; a REAL constant only in a REAL node, so that no real
// value lands in an integer operation.
bool ConstantsMeet(const TExprNode* combined, const TExprNode* k, const TExprNode* c)
{
    if (IsIntegerConst(k) && IsIntegerConst(c))
        return true;
    if (IsBooleanConst(k) && IsBooleanConst(c))
        return true;
    return HasTypeKind(combined, tyReal) && IsNumericConst(k) && IsNumericConst(c);
}

// ----------------------------------------------- a leaf, then an operator

void Swap(TExprNode*& slot)
{
    SwapPointers(slot->Left, slot->Right);
    FoldExpression(slot);
}

// a op (x op2 y) becomes (a inv(op2) y) op x.  The new inner node holds a
// and takes the type of the whole, so that a wider or REAL operand is not
// computed in a narrower type.
void Rotate(TExprNode*& slot)
{
    TExprNode* node = slot;
    TExprNode* inner = node->Right;
    SwapPointers(node->Left, inner->Left);
    inner->ExprType = node->ExprType;
    InvertOperator(inner);
    Swap(slot);
}

// a DIV (x * y) may become (a DIV y) DIV x: a is an integer constant that x
// (when it is a constant) or else y divides.
bool DividesIntoProduct(const TExprNode* node)
{
    const TExprNode* a = node->Left;
    const TExprNode* x = node->Right->Left;
    const TExprNode* y = node->Right->Right;
    if (!IsIntegerConst(a))
        return false;
    if (IsIntegerConst(x))
        return Divides(x->Value.IntValue, a->Value.IntValue);
    return IsIntegerConst(y) && Divides(y->Value.IntValue, a->Value.IntValue);
}

void LeafOperatorRules(TExprNode*& slot)
{
    TExprNode* node = slot;
    TExprNode* right = node->Right;
    if (right->Pending != 0)
        return;
    if (HasTypeKind(node, tyString)) {
        // a + (x + y) becomes (a + x) + y
        if (node->Op == tkPlus && right->Op == tkPlus) {
            TExprNode* a = node->Left;
            node->Left = right;
            node->Right = right->Right;
            right->Right = right->Left;
            right->Left = a;
            FoldExpression(slot);
        }
        return;
    }
    const bool real = HasTypeKind(node, tyReal);
    switch (OperatorFamily(node->Op) * 10 + OperatorFamily(right->Op)) {
    case 0: case 1: case 22: case 23: case 55: case 66:
        Swap(slot);
        break;
    case 10: case 11:
        Rotate(slot);
        break;
    case 32:
        if (real || DividesIntoProduct(node))
            Rotate(slot);
        break;
    case 33:
        // a / (x / y) is (a * y) / x; a / (x DIV y) is not, for the DIV
        // truncates: only a REAL quotient rotates.
        if (real && right->Op == tkSlash)
            Rotate(slot);
        break;
    default:
        if ((node->Op == tkEqual || node->Op == tkNotEqual) && right->Op == tkOr)
            Swap(slot);
        break;
    }
}

// ----------------------------------------------- an operator, then a leaf

// Shapes below: the node N = L op c with L = p op1 q; k is L's constant
// operand and x its other operand.

// (p + q) + c on strings.
void StringTailRule(TExprNode*& slot)
{
    TExprNode* left = slot->Left;
    TExprNode* q = left->Right;
    const TExprNode* c = slot->Right;
    // p alone only when it is a STRING: (c + x) + '' stays a string.
    if (IsEmptyStringConst(q) && IsEmptyStringConst(c) && HasTypeKind(left->Left, tyString)) {
        ReplaceByLeft(slot);
        ReplaceByLeft(slot);
    } else if (IsEmptyStringConst(c)) {
        ReplaceByLeft(slot);
    } else if (IsEmptyStringConst(q)) {
        ReplaceByLeft(slot->Left);
    } else if (IsTextConst(q)) {
        JoinStringConsts(left->Right, slot->Right);
        ReplaceByLeft(slot);
        FoldExpression(slot);
    }
}

// (k op1 x) DIV c and (x op1 k) DIV c on integers, op1 being *.
void ProductDivisionRule(TExprNode*& slot, TExprNode*& k, TExprNode*& x)
{
    TExprNode* node = slot;
    const TExprNode* c = node->Right;
    if (!IsIntegerConst(k) || !IsIntegerConst(c))
        return;
    const std::int32_t kv = k->Value.IntValue;
    const std::int32_t cv = c->Value.IntValue;
    if (cv == 0)
        CompileError(ecDivisionByZero);
    std::int32_t factor = 0;
    if (Divides(cv, kv)) {
        factor = DivWrap(kv, cv);
        node->Op = tkStar;                  // x * (k DIV c)
    } else if (Divides(kv, cv)) {
        factor = DivWrap(cv, kv);           // x DIV (c DIV k)
    } else {
        return;
    }
    TExprNode* kept = x;
    x = nullptr;
    DisposeExpression(node->Left);
    node->Left = kept;
    MakeIntegerConst(node->Right, factor);
}

// (x DIV k) DIV c becomes x DIV (c * k) and (x / k) / c becomes x / (c * k);
// on integers only while c * k fits in 32 bits.  Here k is L's right operand.
void QuotientDivisionRule(TExprNode*& slot)
{
    TExprNode* node = slot;
    TExprNode* left = node->Left;
    const TExprNode* k = left->Right;
    const TExprNode* c = node->Right;
    if (HasTypeKind(node, tyReal)) {
        if (!ConstantsMeet(left, k, c))
            return;
    } else if (!IsIntegerConst(k) || !IsIntegerConst(c) ||
               !ProductFits32(c->Value.IntValue, k->Value.IntValue)) {
        return;
    }
    TExprNode* x = left->Left;
    left->Left = node->Right;
    left->Op = tkStar;
    node->Left = x;
    node->Right = left;
    FoldOperatorNode(node->Right);
}

// N becomes (k inner c) outer x, and the new inner node is folded.
void GatherConstants(TExprNode*& slot, bool constantLeft, TToken inner, TToken outer)
{
    TExprNode* node = slot;
    TExprNode* left = node->Left;
    TExprNode*& x = constantLeft ? left->Right : left->Left;
    TExprNode* moved = x;
    x = node->Right;
    if (!constantLeft)
        SwapPointers(left->Left, left->Right);
    node->Right = moved;
    left->Op = inner;
    node->Op = outer;
    FoldOperatorNode(node->Left);
}

// N becomes (c op1 k) op x: c takes x's place.
void ConstantForOperand(TExprNode*& slot, TExprNode*& x)
{
    SwapPointers(x, slot->Right);
    FoldOperatorNode(slot->Left);
}

void ConstantLeafRules(TExprNode*& slot, bool constantLeft)
{
    TExprNode* node = slot;
    TExprNode* left = node->Left;
    TExprNode*& k = constantLeft ? left->Left : left->Right;
    TExprNode*& x = constantLeft ? left->Right : left->Left;
    const bool real = HasTypeKind(node, tyReal);
    const int code = OperatorFamily(left->Op) * 10 + OperatorFamily(node->Op);
    if (code == 0 && HasTypeKind(node, tyString)) {
        StringTailRule(slot);
        return;
    }
    switch (code) {
    case 0: case 22: case 55: case 66:
        // (k op x) op c and (x op k) op c become (k op c) op x
        if (ConstantsMeet(left, k, node->Right)) {
            SwapPointers(x, node->Right);
            FoldExpression(slot);
        }
        break;
    case 1:
        // (k + x) - c becomes (k - c) + x
        if (ConstantsMeet(left, k, node->Right))
            GatherConstants(slot, constantLeft, tkMinus, tkPlus);
        break;
    case 10:
        // (x - k) + c becomes (c - k) + x; (k - x) + c becomes (k + c) - x
        if (!ConstantsMeet(left, k, node->Right))
            break;
        if (constantLeft)
            GatherConstants(slot, true, tkPlus, tkMinus);
        else
            ConstantForOperand(slot, x);
        break;
    case 11:
        if (!ConstantsMeet(left, k, node->Right))
            break;
        if (constantLeft) {
            // (k - x) - c becomes (k - c) - x
            GatherConstants(slot, true, tkMinus, tkMinus);
        } else {
            // (x - k) - c becomes x - (c + k)
            TExprNode* moved = x;
            x = node->Right;
            left->Op = tkPlus;
            node->Right = left;
            node->Left = moved;
            FoldOperatorNode(node->Right);
        }
        break;
    case 23:
        if (!real) {
            ProductDivisionRule(slot, k, x);
            break;
        }
        // (k * x) / c and (x * k) / c become (k / c) * x, a REAL quotient
        if (ConstantsMeet(node, k, node->Right)) {
            left->ExprType = node->ExprType;
            GatherConstants(slot, constantLeft, tkSlash, tkStar);
        }
        break;
    case 32:
        // (x / k) * c becomes (c / k) * x; (k / x) * c becomes (k * c) / x
        if (left->Op != tkSlash || !ConstantsMeet(left, k, node->Right))
            break;
        if (constantLeft)
            GatherConstants(slot, true, tkStar, tkSlash);
        else
            ConstantForOperand(slot, x);
        break;
    case 33:
        // Only the same operator twice: (x DIV k) / c is not x / (c * k).
        if (left->Op != node->Op)
            break;
        if (!constantLeft) {
            QuotientDivisionRule(slot);
            break;
        }
        // (k DIV x) DIV c becomes (k DIV c) DIV x, (k / x) / c (k / c) / x
        if (!real) {
            if (!IsIntegerConst(k) || !IsIntegerConst(node->Right))
                break;
            if (node->Right->Value.IntValue == 0)
                CompileError(ecDivisionByZero);
            if (!Divides(node->Right->Value.IntValue, k->Value.IntValue))
                break;
        } else if (!ConstantsMeet(left, k, node->Right)) {
            break;
        }
        GatherConstants(slot, true, left->Op, node->Op);
        break;
    case 56:
        // (x AND k) OR c is x OR c when k OR c has all 32 bits set
        if (IsIntegerConst(k) && IsIntegerConst(node->Right) &&
            (k->Value.IntValue | node->Right->Value.IntValue) == -1) {
            TExprNode* kept = x;
            x = nullptr;
            DisposeExpression(node->Left);
            node->Left = kept;
        }
        break;
    default:
        if (node->Op != tkEqual && node->Op != tkNotEqual)
            break;
        if (left->Op != tkOr && left->Op != tkAnd)
            break;
        if (constantLeft)
            SwapPointers(left->Left, left->Right);
        if (!IsIntegerConst(node->Right) || !IsIntegerConst(left->Right))
            break;
        {
            const std::int32_t kv = left->Right->Value.IntValue;
            const std::int32_t cv = node->Right->Value.IntValue;
            if (left->Op == tkOr && cv == 0 && kv != 0) {
                // (x OR k) = 0 is FALSE, (x OR k) <> 0 TRUE
                ReplaceByRight(node->Left);
            } else if (left->Op == tkAnd && kv == cv && IsPowerOfTwoUpTo16384(cv)) {
                // (x AND c) = c tests the one bit against zero
                node->Right->Value.IntValue = 0;
                node->Op = node->Op == tkEqual ? tkNotEqual : tkEqual;
            }
        }
        break;
    }
    FoldOperatorNode(slot);
}

// (k op x) op c becomes (c op x) op k, and (x op k) op c (x op c) op k, for
// + * AND OR on INTEGER and BYTE: the constant moves up to meet others.
void MoveConstantOut(TExprNode*& slot, bool constantLeft)
{
    TExprNode* node = slot;
    TExprNode* left = node->Left;
    const int family = OperatorFamily(node->Op);
    if (OperatorFamily(left->Op) != family || (family != 0 && family != 2 && family != 5 && family != 6))
        return;
    if (!HasTypeKind(node, tyInteger) && !HasTypeKind(node, tyByte))
        return;
    SwapPointers(constantLeft ? left->Left : left->Right, node->Right);
    // c now shares the inner operation: it is computed in the type of the
    // whole, not in a narrower one (b + i must not be a BYTE sum).
    left->ExprType = node->ExprType;
    FoldOperatorNode(slot);
}

void OperatorLeafRules(TExprNode*& slot)
{
    TExprNode* node = slot;
    const TExprNode* left = node->Left;
    const bool constantRight = IsConstLeaf(left->Right);
    const bool constantLeft = !constantRight && IsConstLeaf(left->Left);
    if (!constantLeft && !constantRight)
        return;
    if (left->Pending != 0) {
        FoldOperatorNode(slot);
        return;
    }
    if (IsConstLeaf(node->Right))
        ConstantLeafRules(slot, constantLeft);
    else
        MoveConstantOut(slot, constantLeft);
}

} // namespace

int OperatorFamily(TToken op)
{
    switch (op) {
    case tkPlus: return 0;
    case tkMinus: return 1;
    case tkStar: return 2;
    case tkSlash:
    case tkDiv: return 3;
    case tkMod: return 4;
    case tkAnd: return 5;
    case tkOr: return 6;
    default: return 9;
    }
}

void InvertOperator(TExprNode* node)
{
    switch (node->Op) {
    case tkPlus: node->Op = tkMinus; break;
    case tkMinus: node->Op = tkPlus; break;
    case tkStar: node->Op = HasTypeKind(node, tyReal) ? tkSlash : tkDiv; break;
    case tkSlash:
    case tkDiv: node->Op = tkStar; break;
    default:
        CompileError(ecInvertOperator);
    }
}

void FoldExpression(TExprNode*& slot)
{
    const ExpressionLevel level;
    TExprNode* node = slot;
    if (node == nullptr)
        return;
    if (node->IsLeaf != 0) {
        ApplyPendingUnary(node);
        return;
    }
    FoldExpression(node->Left);
    FoldExpression(node->Right);
    const bool leftLeaf = node->Left->IsLeaf != 0;
    const bool rightLeaf = node->Right->IsLeaf != 0;
    if (leftLeaf && rightLeaf) {
        FoldOperatorNode(slot);
    } else if (leftLeaf) {
        LeafOperatorRules(slot);
        FoldOperatorNode(slot);
    } else if (rightLeaf) {
        OperatorLeafRules(slot);
    }
}
