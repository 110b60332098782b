// Arithmetic on constants at compile time: integers on 32 bits with
// wrap-around, reals in long double, BOOLEAN operators and the joining of
// string constants.

#include <cmath>
#include <cstdint>

#include "arith32.h"
#include "errors.h"
#include "exprtree.h"
#include "fold.h"
#include "foldrules.h"
#include "real48.h"
#include "workdef.h"

namespace {

// DIV and MOD by a zero constant stop with a compile error before the wrapping routines run; the
// other operators wrap to 32 bits.
std::int32_t IntegerResult(TToken op, std::int32_t a, std::int32_t b)
{
    switch (op) {
    case tkPlus: return AddWrap(a, b);
    case tkMinus: return SubWrap(a, b);
    case tkStar: return MulWrap(a, b);
    case tkOr: return a | b;
    case tkAnd: return a & b;
    case tkXor: return a ^ b;
    case tkDiv:
    case tkMod:
        if (b == 0)
            CompileError(ecDivisionByZero);
        return op == tkDiv ? DivWrap(a, b) : ModWrap(a, b);
    default:
        CompileError(ecFoldInteger);
    }
}

// BOOLEAN ordinals are compared as integers, which gives FALSE < TRUE; each comparison yields 0 or
// 1.
int BooleanResult(TToken op, int b, int c)
{
    switch (op) {
    case tkEqual: return b == c;
    case tkNotEqual: return b != c;
    case tkLess: return b < c;
    case tkLessEqual: return b <= c;
    case tkGreater: return b > c;
    case tkGreaterEqual: return b >= c;
    case tkOr: return b | c;
    case tkAnd: return b & c;
    case tkXor: return b ^ c;
    default:
        CompileError(ecFoldBoolean);
    }
}

// The list must not be empty; the caller checks for nil before calling.
TStringPiece* LastPiece(TStringPiece* piece)
{
    while (piece->Next != nullptr)
        piece = piece->Next;
    return piece;
}

} // namespace

// Non-finite values give 0. Otherwise the value is truncated toward zero and reduced into
// 0..2^32-1: -1.5 truncates to -1, fmod keeps -1, and adding 2^32 gives 4294967295, which is
// handed to Wrap32.
std::int32_t TruncWrap(long double value)
{
    if (!std::isfinite(value))
        return 0;
    constexpr long double Modulus = 4294967296.0L;     // 2^32
    long double low = std::fmod(std::trunc(value), Modulus);
    if (low < 0)
        low += Modulus;
    return Wrap32(static_cast<std::uint32_t>(low));
}

// ------------------------------------------------------------ node tests

bool HasTypeKind(const TExprNode* node, TTypeKind kind)
{
    // A nil node or a nil type yields false rather than a fault.
    return node != nullptr && node->ExprType != nullptr && node->ExprType->Kind == kind;
}

bool IsNumericConst(const TExprNode* node)
{
    return IsConstLeaf(node) && (node->Value.Kind == ckInteger || node->Value.Kind == ckReal);
}

bool IsIntegerValue(const TExprNode* node, std::int32_t value)
{
    return IsIntegerConst(node) && node->Value.IntValue == value;
}

long double NumericValue(const TExprNode* node)
{
    // Real constants are held in the 48-bit format and widened to long double.
    if (node->Value.Kind == ckReal)
        return Real48ToFloat(node->Value.RealValue);
    return static_cast<long double>(node->Value.IntValue);
}

bool IsEmptyStringConst(const TExprNode* node)
{
    return IsStringConst(node) && node->Value.Pieces == nullptr;
}

bool IsTextConst(const TExprNode* node)
{
    return IsConstLeaf(node) && (node->Value.Kind == ckString || node->Value.Kind == ckChar);
}

// ------------------------------------------------------ constant values

void MakeRealConstOf(TExprNode*& slot, long double value)
{
    TReal48 real{};
    StoreFoldedReal(value, real);
    MakeRealConst(slot, real);
}

void FoldIntegerConsts(TExprNode*& slot)
{
    TExprNode* node = slot;
    // IN nodes are not folded.
    if (node->Op == tkIn)
        return;
    if (IsIntegerConst(node->Left) && IsIntegerConst(node->Right)) {
        MakeIntegerConst(slot, IntegerResult(node->Op, node->Left->Value.IntValue,
                                             node->Right->Value.IntValue));
        return;
    }
    // Operand pairs that are not both integer constants are only reordered.
    NormaliseCommutative(slot);
}

void FoldRealConsts(TExprNode*& slot)
{
    TExprNode* node = slot;
    // An integer constant on either side is widened, so 1 + 2.5 gives the REAL 3.5.
    if (!IsNumericConst(node->Left) || !IsNumericConst(node->Right))
        return;
    const long double a = NumericValue(node->Left);
    const long double b = NumericValue(node->Right);
    switch (node->Op) {
    case tkPlus: MakeRealConstOf(slot, a + b); break;
    case tkMinus: MakeRealConstOf(slot, a - b); break;
    case tkStar: MakeRealConstOf(slot, a * b); break;
    case tkSlash:
        // A zero divisor is rejected rather than folded into an infinity.
        if (b == 0)
            CompileError(ecDivisionByZero);
        MakeRealConstOf(slot, a / b);
        break;
    default:
        CompileError(ecFoldReal);
    }
}

void FoldBooleanConsts(TExprNode*& slot)
{
    const TExprNode* node = slot;
    // The caller must ensure that both operands are BOOLEAN constants; Ord is read without a
    // check.
    MakeBooleanConst(slot, BooleanResult(node->Op, node->Left->Value.Ord, node->Right->Value.Ord));
}

void CharConstToString(TExprNode*& slot)
{
    TExprNode* leaf = slot;
    if (!IsConstLeaf(leaf) || leaf->Value.Kind != ckChar)
        return;
    // The one character is the first byte of the Ord field's storage.
    TStringPiece* piece = NewStringPiece(std::string_view(reinterpret_cast<const char*>(&leaf->Value.Ord), 1));
    leaf->Value.Kind = ckString;
    leaf->Value.Pieces = piece;
    leaf->ExprType = Work.StringType;
}

void JoinStringConsts(TExprNode*& left, TExprNode*& right)
{
    CharConstToString(left);
    CharConstToString(right);
    // This is a reference to the left's head pointer when it has no pieces, else to its last
    // piece's Next, so the right list is linked there without copying.
    TStringPiece*& tail = left->Value.Pieces == nullptr ? left->Value.Pieces
                                                         : LastPiece(left->Value.Pieces)->Next;
    tail = right->Value.Pieces;
    // This is cleared so that disposing the right constant does not free pieces now owned by the
    // left.
    right->Value.Pieces = nullptr;
}

void ConcatStringConsts(TExprNode*& slot)
{
    TExprNode* node = slot;
    if (!IsTextConst(node->Left) || !IsTextConst(node->Right))
        return;
    JoinStringConsts(node->Left, node->Right);
    TStringPiece* joined = node->Left->Value.Pieces;
    // The joined list is detached before the left leaf is disposed, so it survives; the node
    // itself is reused as the constant leaf, and the slot keeps pointing at it.
    node->Left->Value.Pieces = nullptr;
    DisposeExpression(node->Left);
    DisposeExpression(node->Right);
    node->Pending = 0;
    node->IsLeaf = 1;
    node->Op = tkNone;
    node->Mode = omConstant;
    // The value is reset first so that no field of the old operator node carries over.
    node->Value = TConstValue{};
    node->Value.Kind = ckString;
    node->Value.Pieces = joined;
}
