// The operator levels of the expression parser: relations, adding and
// multiplying operators, NOT and the sign.
#include "exprparser.h"

#include <initializer_list>

#include "errors.h"
#include "exprtree.h"
#include "fold.h"
#include "nesting.h"
#include "regpool.h"
#include "scanner.h"
#include "typerules.h"
#include "workdef.h"

namespace {


// The pending-flag codes of CombineUnaryFlags: four times the parent's
// flags (minus, NOT) plus the operand's own.
constexpr int MinusOverOperand = 4 * ufNegate;
constexpr int NotOverOperand = 4 * ufNot;

bool IsRelationalOperator(TToken token)
{
    return (token >= tkEqual && token <= tkGreaterEqual) || token == tkIn;
}

bool IsAddingOperator(TToken token)
{
    return token == tkPlus || token == tkMinus || token == tkOr || token == tkXor;
}

bool IsMultiplyingOperator(TToken token)
{
    switch (token) {
    case tkStar: case tkSlash: case tkAnd: case tkDiv: case tkMod: case tkShl: case tkShr:
        return true;
    default:
        return false;
    }
}

// A product shifted left or right keeps all 32 bits of the product.
void WidenShiftedProduct(TExprNode* node)
{
    if (node->IsLeaf || (node->Op != tkShl && node->Op != tkShr))
        return;
    TExprNode* product = node->Left;
    if (product->IsLeaf || product->Op != tkStar)
        return;
    node->ExprType = Work.LongintType;
    product->ExprType = Work.LongintType;
}

// Reads the operator at the token and the operand after it; the slot
// becomes (slot op operand), whose type the caller gives.
TExprNode* JoinNextOperand(TExprNode*& slot, void (*parseOperand)(TExprNode*&))
{
    const TToken op = Work.Token;
    NextToken();
    TExprNode* right = nullptr;
    parseOperand(right);
    TExprNode* left = slot;
    slot = nullptr;
    MakeOperatorNode(slot, op, left, right, nullptr);
    return slot;
}

// Parses operands with the level below and joins them left to right while
// the token is one of the level's operators.
void ParseLeftAssociative(TExprNode*& slot, bool (*isOperator)(TToken), void (*parseOperand)(TExprNode*&))
{
    parseOperand(slot);
    while (isOperator(Work.Token)) {
        TExprNode* node = JoinNextOperand(slot, parseOperand);
        node->ExprType = BinaryResultType(node->Left, node->Right, node->Op);
        SimplifyBooleanOp(slot);
        WidenShiftedProduct(slot);
    }
}

bool KindIsOneOf(const TExprNode* node, std::initializer_list<TTypeKind> kinds)
{
    const TTypeDesc* type = OperandType(node);
    if (!type)
        return false;
    for (TTypeKind kind : kinds)
        if (type->Kind == kind)
            return true;
    return false;
}

// The sign or NOT read before the operand (if present) joins the operand's
// own pending flags; the operand's type must be one the prefix takes.
void ApplyUnaryPrefix(TExprNode*& slot, bool present, int parentCode, std::initializer_list<TTypeKind> allowed)
{
    if (!present) {
        CombineUnaryFlags(slot, slot->Pending);
        return;
    }
    if (!KindIsOneOf(slot, allowed))
        CompileError(ecTypeMismatch);
    CombineUnaryFlags(slot, parentCode + slot->Pending);
}

} // namespace

namespace {

// The folding of a parsed simple expression and the relation that may
// follow it.
void FinishExpression(TExprNode*& slot)
{
    FoldExpression(slot);
    if (!IsRelationalOperator(Work.Token))
        return;
    JoinNextOperand(slot, ParseSimpleExpression)->ExprType = Work.BooleanType;
    CheckComparison(slot);
    if (slot->IsLeaf)
        return;
    SimplifyBooleanOp(slot);
    FoldExpression(slot);
}

} // namespace

void ParseExpression(TExprNode*& slot)
{
    const ExpressionLevel level;
    ParseSimpleExpression(slot);
    FinishExpression(slot);
}

bool ParseExpressionWrittenAsOperand(TExprNode*& slot)
{
    const ExpressionLevel level;
    ParseSimpleExpression(slot);
    const bool operand = slot->IsLeaf != 0 && !IsRelationalOperator(Work.Token);
    FinishExpression(slot);
    return operand;
}

void ParseSimpleExpression(TExprNode*& slot)
{
    ParseLeftAssociative(slot, IsAddingOperator, ParseTerm);
}

void ParseTerm(TExprNode*& slot)
{
    ParseLeftAssociative(slot, IsMultiplyingOperator, ParseNotFactor);
}

// One NOT, over a signed factor (NOT -x is accepted, - NOT x is not).
void ParseNotFactor(TExprNode*& slot)
{
    const bool negated = Work.Token == tkNot;
    if (negated)
        NextToken();
    ParseSignedFactor(slot);
    ApplyUnaryPrefix(slot, negated, NotOverOperand, {tyInteger, tyByte, tyBoolean, tyLongint, tyAddress});
}

void ParseSignedFactor(TExprNode*& slot)
{
    const bool minus = Work.Token == tkMinus;
    if (minus || Work.Token == tkPlus)
        NextToken();
    ParseFactor(slot);
    ApplyUnaryPrefix(slot, minus, MinusOverOperand, {tyInteger, tyByte, tyWord, tyLongint, tyReal});
}

void ForgetRegisterContents()
{
    FlushAddressCache();
    ReleaseUnlockedRegisters();
}
