// Comparisons whose result is known at compile time: two constants, or a
// BYTE, INTEGER or WORD against a constant that no value of its type can
// reach.

#include <cstdint>
#include <string_view>

#include "errors.h"
#include "exprtree.h"
#include "fold.h"
#include "foldrules.h"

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
    } else if (IsIntegerConst(node->Right) && HasTypeKind(node->Left, tyByte)) {
        FoldByteRangeCompare(slot);
    } else if (IsIntegerConst(node->Left) && HasTypeKind(node->Right, tyByte)) {
        SwapOperands(node);
        FoldByteRangeCompare(slot);
    } else if (IsIntegerConst(node->Right) || IsIntegerConst(node->Left)) {
        FoldWordRangeCompare(slot);
    }
}

namespace {

struct TValueRange {
    std::int32_t low;
    std::int32_t high;
};

// The values a 2-byte operand of that type holds: subranges are stored as
// INTEGERs, and nothing keeps them within their bounds.
bool WordOperandRange(const TExprNode* node, TValueRange& range)
{
    if (HasTypeKind(node, tyInteger) || HasTypeKind(node, tySubrange)) {
        range = {-32768, 32767};
        return true;
    }
    if (HasTypeKind(node, tyWord)) {
        range = {0, 65535};
        return true;
    }
    return false;
}

} // namespace

void FoldWordRangeCompare(TExprNode*& slot)
{
    const TExprNode* node = slot;
    const bool constantRight = IsIntegerConst(node->Right);
    const TExprNode* constant = constantRight ? node->Right : node->Left;
    TValueRange range;
    if (!WordOperandRange(constantRight ? node->Left : node->Right, range))
        return;
    std::int32_t b = constant->Value.IntValue;
    if (HasTypeKind(constant, tyByte))
        b &= 0xff;
    if (b >= range.low && b <= range.high)
        return;
    // Read as "operand relation constant".
    const TToken op = constantRight ? node->Op : MirrorComparison(node->Op);
    const bool above = b > range.high;
    bool result = false;
    switch (op) {
    case tkEqual: result = false; break;
    case tkNotEqual: result = true; break;
    case tkLess:
    case tkLessEqual: result = above; break;
    case tkGreater:
    case tkGreaterEqual: result = !above; break;
    default:
        CompileError(ecByteRange);
    }
    MakeBooleanConst(slot, result ? 1 : 0);
}

void FoldByteRangeCompare(TExprNode*& slot)
{
    const TExprNode* node = slot;
    std::int32_t b = node->Right->Value.IntValue;
    // A BYTE constant stands for its low byte, as the compare instruction
    // sees it: NOT 5 is 250.
    if (HasTypeKind(node->Right, tyByte))
        b &= 0xff;
    bool folds = false;
    bool result = false;
    switch (node->Op) {
    case tkEqual:
    case tkNotEqual:
        folds = (static_cast<std::uint32_t>(b) & 0xff00u) != 0;
        result = node->Op == tkNotEqual;
        break;
    case tkLess:
        folds = b <= 0 || b > 255;
        result = b > 0;
        break;
    case tkLessEqual:
        folds = b < 0 || b >= 255;
        result = b >= 0;
        break;
    case tkGreater:
        folds = b < 0 || b >= 255;
        result = b < 0;
        break;
    case tkGreaterEqual:
        folds = b <= 0 || b > 255;
        result = b <= 0;
        break;
    default:
        CompileError(ecByteRange);
    }
    if (folds)
        MakeBooleanConst(slot, result ? 1 : 0);
}
