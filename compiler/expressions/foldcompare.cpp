// Comparisons whose result is known at compile time: two constants, a BYTE
// against a constant at or beyond the edge of its values, or an INTEGER,
// subrange or WORD against a constant beyond its values.

#include <cstdint>
#include <string_view>

#include "errors.h"
#include "exprtree.h"
#include "fold.h"
#include "foldrules.h"
#include "typerules.h"

namespace {

template <typename T>
bool Compare(TToken op, const T& a, const T& b, TErrorCode error)
{
    switch (op) {
    case tkEqual: return a == b;
    case tkNotEqual: return a != b;
    case tkLess: return a < b;
    case tkLessEqual: return a <= b;
    case tkGreater: return a > b;
    case tkGreaterEqual: return a >= b;
    default:
        CompileError(error);
    }
}

void FoldRealComparison(TExprNode*& slot)
{
    const TExprNode* node = slot;
    if (IsNumericConst(node->Left) && IsNumericConst(node->Right))
        MakeBooleanConst(slot, Compare(node->Op, NumericValue(node->Left),
                                       NumericValue(node->Right), ecCompareReal));
}

// Character by character by code; a prefix is the smaller string.
void FoldStringComparison(TExprNode*& slot)
{
    TExprNode* node = slot;
    if (!IsTextConst(node->Left) || !IsTextConst(node->Right))
        return;
    CharConstToString(node->Left);
    CharConstToString(node->Right);
    String255 a, b;
    FlattenStringConst(node->Left->Value.Pieces, a);
    FlattenStringConst(node->Right->Value.Pieces, b);
    // char_traits<char> compares bytes as unsigned values.
    MakeBooleanConst(slot, Compare(node->Op, a.view(), b.view(), ecCompareString));
}

} // namespace

void FoldComparison(TExprNode*& slot)
{
    TExprNode* node = slot;
    if (node->Op == tkIn)
        return;
    // A REAL on either side compares as reals: an integer constant on the
    // left must not send a real constant on the right to the integer rules.
    if (HasTypeKind(node->Left, tyReal) || HasTypeKind(node->Right, tyReal)) {
        FoldRealComparison(slot);
        return;
    }
    if (HasTypeKind(node->Left, tyString)) {
        FoldStringComparison(slot);
        return;
    }
    if (IsIntegerConst(node->Left) && IsIntegerConst(node->Right)) {
        MakeBooleanConst(slot, Compare(node->Op, node->Left->Value.IntValue,
                                       node->Right->Value.IntValue, ecCompareInteger));
    } else if (IsIntegerConst(node->Left) && HasTypeKind(node->Right, tyByte)) {
        // 300 > b is read as b < 300.
        SwapOperands(node);
        FoldRangeCompare(slot);
    } else if (IsIntegerConst(node->Right) || IsIntegerConst(node->Left)) {
        FoldRangeCompare(slot);
    }
}

// Is the operand of a kind whose values the range rule knows?
bool HasRangeKind(const TExprNode* node)
{
    return HasTypeKind(node, tyByte) || HasTypeKind(node, tyInteger) || HasTypeKind(node, tySubrange) ||
           HasTypeKind(node, tyWord);
}

void FoldRangeCompare(TExprNode*& slot)
{
    const TExprNode* node = slot;
    const bool constantRight = IsIntegerConst(node->Right);
    const TExprNode* operand = constantRight ? node->Left : node->Right;
    const TExprNode* constant = constantRight ? node->Right : node->Left;
    if (!HasRangeKind(operand))
        return;
    std::int64_t low = 0;
    std::int64_t high = 0;
    TypeValues(operand->ExprType, low, high);
    std::int64_t c = constant->Value.IntValue;
    // A BYTE constant stands for its low byte, as the compare instruction
    // sees it: NOT 5 is 250.
    if (HasTypeKind(constant, tyByte))
        c &= 0xff;
    // Only a BYTE folds at its edges (b <= 255, b >= 0); an INTEGER,
    // subrange or WORD is compared at run time against a constant it can
    // hold (i <= 32767, w >= 0).
    if (!HasTypeKind(operand, tyByte) && c >= low && c <= high)
        return;
    // Read as "operand relation constant".
    const TToken op = constantRight ? node->Op : MirrorComparison(node->Op);
    bool folds = false;
    bool result = false;
    switch (op) {
    case tkEqual:
    case tkNotEqual:
        folds = c < low || c > high;
        result = op == tkNotEqual;
        break;
    case tkLess:
        folds = c <= low || c > high;
        result = c > high;
        break;
    case tkLessEqual:
        folds = c < low || c >= high;
        result = c >= high;
        break;
    case tkGreater:
        folds = c < low || c >= high;
        result = c < low;
        break;
    case tkGreaterEqual:
        folds = c <= low || c > high;
        result = c <= low;
        break;
    default:
        CompileError(ecByteRange);
    }
    if (folds)
        MakeBooleanConst(slot, result ? 1 : 0);
}
