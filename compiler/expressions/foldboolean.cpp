// BOOLEAN operators and comparisons of BOOLEAN operands: two constants are
// computed (FALSE < TRUE); one constant operand, or the same operand twice,
// reduces the node to an operand, its NOT or a constant.

#include "errors.h"
#include "exprtree.h"
#include "fold.h"
#include "foldrules.h"
#include "nesting.h"

namespace {

// A node that is not a BOOLEAN constant is neither true nor false here, so the tests below fire
// only on constant operands.
bool IsTrue(const TExprNode* node) { return IsBooleanConst(node) && node->Value.Ord != 0; }
bool IsFalse(const TExprNode* node) { return IsBooleanConst(node) && node->Value.Ord == 0; }

// AND and OR: x op x and x op NOT x, and the neutral and absorbing constant.
void SimplifyAndOr(TExprNode*& slot)
{
    const TExprNode* node = slot;
    const TExprNode* left = node->Left;
    const TExprNode* right = node->Right;
    const bool isAnd = node->Op == tkAnd;
    // For AND the neutral constant is TRUE and the absorbing one FALSE; for OR the two swap.
    const bool neutralLeft = isAnd ? IsTrue(left) : IsFalse(left);
    const bool absorbingRight = isAnd ? IsFalse(right) : IsTrue(right);
    const bool absorbingLeft = isAnd ? IsFalse(left) : IsTrue(left);
    const bool neutralRight = isAnd ? IsTrue(right) : IsFalse(right);
    // Keeping the right operand covers three cases: x AND x gives x, TRUE AND y gives y, and y AND
    // FALSE gives FALSE.
    if (TreesEqual(left, right, true) || neutralLeft || absorbingRight) {
        ReplaceByRight(slot);
    } else if (TreesEqual(left, right, false)) {
        // The result is a constant, so there is nothing left to simplify.
        MakeBooleanConst(slot, isAnd ? 0 : 1);
        return;
    } else if (absorbingLeft || neutralRight) {
        ReplaceByLeft(slot);
    } else {
        return;
    }
    // The kept operand can itself be a BOOLEAN node, as in TRUE AND (a OR a), so the slot is
    // simplified again.
    SimplifyBooleanOp(slot);
}

// The node becomes one operand, or its NOT.
void KeepOrNot(TExprNode*& slot, bool keepLeft, bool negate)
{
    KeepOperand(slot, keepLeft, negate ? ufNot : 0);
}

} // namespace

void SimplifyBooleanWithConst(TExprNode*& slot)
{
    const TExprNode* node = slot;
    const TExprNode* left = node->Left;
    const TExprNode* right = node->Right;
    switch (node->Op) {
    // With FALSE < TRUE, TRUE = x is x and FALSE = x is NOT x; a node with no constant side is
    // left unchanged.
    case tkEqual:
        if (IsTrue(left) || IsFalse(left))
            KeepOrNot(slot, false, IsFalse(left));
        else if (IsTrue(right) || IsFalse(right))
            KeepOrNot(slot, true, IsFalse(right));
        break;
    case tkNotEqual:
    // On BOOLEANs, <> and XOR agree: TRUE XOR x is NOT x, and FALSE <> x is x.
    case tkXor:
        if (IsTrue(left) || IsFalse(left))
            KeepOrNot(slot, false, IsTrue(left));
        else if (IsTrue(right) || IsFalse(right))
            KeepOrNot(slot, true, IsTrue(right));
        break;
    // TRUE < x and x < FALSE never hold; FALSE < x is x; x < TRUE is NOT x.
    case tkLess:
        if (IsTrue(left) || IsFalse(right))
            MakeBooleanConst(slot, 0);
        else if (IsFalse(left))
            KeepOrNot(slot, false, false);
        else if (IsTrue(right))
            KeepOrNot(slot, true, true);
        break;
    // FALSE <= x and x <= TRUE always hold; TRUE <= x is x; x <= FALSE is NOT x.
    case tkLessEqual:
        if (IsFalse(left) || IsTrue(right))
            MakeBooleanConst(slot, 1);
        else if (IsTrue(left))
            KeepOrNot(slot, false, false);
        else if (IsFalse(right))
            KeepOrNot(slot, true, true);
        break;
    // x > FALSE is x, and TRUE > x is NOT x.
    case tkGreater:
        if (IsFalse(left) || IsTrue(right))
            MakeBooleanConst(slot, 0);
        else if (IsFalse(right))
            KeepOrNot(slot, true, false);
        else if (IsTrue(left))
            KeepOrNot(slot, false, true);
        break;
    case tkGreaterEqual:
        if (IsTrue(left) || IsFalse(right))
            MakeBooleanConst(slot, 1);
        else if (IsTrue(right))
            KeepOrNot(slot, true, false);
        else if (IsFalse(left))
            KeepOrNot(slot, false, true);
        break;
    case tkAnd:
    case tkOr:
        SimplifyAndOr(slot);
        break;
    default:
        // Any other operator on BOOLEAN operands is a compile error.
        CompileError(ecBooleanWithConst);
    }
}

void SimplifyBooleanOp(TExprNode*& slot)
{
    const ExpressionLevel level;
    const TExprNode* node = slot;
    // IN is skipped even with a BOOLEAN left operand, since its right operand is a set.
    if (node == nullptr || node->IsLeaf != 0 || node->Op == tkIn || !HasTypeKind(node->Left, tyBoolean))
        return;
    if (IsBooleanConst(node->Left) && IsBooleanConst(node->Right))
        FoldBooleanConsts(slot);
    else
        SimplifyBooleanWithConst(slot);
}
