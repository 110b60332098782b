// Pending unary operators and the operator rewrites they lead to: operand
// exchange, comparison complements and the NOT pushed through a BOOLEAN tree.

#include "arith32.h"
#include "errors.h"
#include "exprtree.h"
#include "nesting.h"
#include "workdef.h"

namespace {

void ApplyToInteger(TExprNode* leaf)
{
    std::int32_t& value = leaf->Value.IntValue;
    if ((leaf->Pending & ufNegate) != 0)
        value = NegWrap(value);
    if ((leaf->Pending & ufNot) != 0)
        value = Wrap32(~static_cast<std::uint32_t>(value));
    // A BYTE constant negated (-(12), 12 * -1, -SUCC(11)) has left the
    // bytes: it is the INTEGER of its value, as -12 written so is, and not
    // the byte 244 that a compare at byte width would read.  NOT keeps
    // the byte: NOT 5 is 250.
    if (leaf->Pending == ufNegate && leaf->ExprType != nullptr && leaf->ExprType->Kind == tyByte)
        leaf->ExprType = Work.IntegerType;
    if (leaf->ExprType == nullptr || leaf->ExprType->Kind != tyInteger)
        return;
    // An INTEGER constant taken out of -32768..65535 (-40000, NOT 65535) is
    // a LONGINT, as MakeIntegerConst would type that value; one of 0..255
    // narrows to BYTE, but for the constant an identity left (0 * b).
    if (value < -32768 || value > 65535)
        leaf->ExprType = Work.LongintType;
    else if ((static_cast<std::uint32_t>(value) & 0xFF00u) == 0 && leaf->KeepsType == 0)
        leaf->ExprType = Work.ByteType;
}

// A zero keeps no sign, so that every zero has the same six bytes.
void ApplyToReal(TExprNode* leaf)
{
    TReal48& real = leaf->Value.RealValue;
    if ((leaf->Pending & ufNegate) != 0 && real[0] != 0)
        real[5] ^= 0x80;
}

// Wraps the slot's tree as (tree op 1), typed as the tree.
void WrapWithUnit(TExprNode*& slot, TToken op)
{
    TExprNode* operand = slot;
    operand->Pending = 0;
    NewExprNode(slot);
    slot->Op = op;
    slot->ExprType = operand->ExprType;
    slot->Left = operand;
    MakeIntegerConst(slot->Right, 1);
}

} // namespace

void SwapPointers(TExprNode*& a, TExprNode*& b)
{
    TExprNode* const held = a;
    a = b;
    b = held;
}

void SwapOperands(TExprNode* node)
{
    SwapPointers(node->Left, node->Right);
    switch (node->Op) {
    case tkLess: node->Op = tkGreater; break;
    case tkGreater: node->Op = tkLess; break;
    case tkLessEqual: node->Op = tkGreaterEqual; break;
    case tkGreaterEqual: node->Op = tkLessEqual; break;
    default: break;
    }
}

TToken NegateComparison(int op)
{
    switch (op % 128) {
    case tkEqual: return tkNotEqual;
    case tkNotEqual: return tkEqual;
    case tkXor: return tkEqual;
    case tkLess: return tkGreaterEqual;
    case tkLessEqual: return tkGreater;
    case tkGreater: return tkLessEqual;
    case tkGreaterEqual: return tkLess;
    case tkOr: return tkAnd;
    case tkAnd: return tkOr;
    default: CompileError(ecNoComplement);
    }
}

void ApplyPendingUnary(TExprNode* node)
{
    if (!IsConstLeaf(node))
        return;
    switch (node->Value.Kind) {
    case ckInteger: ApplyToInteger(node); break;
    case ckReal: ApplyToReal(node); break;
    case ckBoolean:
        if ((node->Pending & ufNot) != 0)
            node->Value.Ord ^= 1;
        break;
    default:
        return;     // CHAR, set and string constants keep their flags
    }
    node->Pending = 0;
}

void CombineUnaryFlags(TExprNode*& slot, int code)
{
    switch (code) {
    case 0: case 5: case 10: slot->Pending = 0; break;
    case 1: case 4: slot->Pending = ufNegate; break;
    case 2: case 8: slot->Pending = ufNot; break;
    case 6: WrapWithUnit(slot, tkPlus); break;     // -(NOT x) = x + 1
    case 9: WrapWithUnit(slot, tkMinus); break;    // NOT (-x) = x - 1
    default: CompileError(ecUnaryCombination);
    }
    if (slot->IsLeaf != 0)
        ApplyPendingUnary(slot);
    else
        PushNotInward(slot);
}

void PushNotInward(TExprNode* node)
{
    const ExpressionLevel level;
    if (node == nullptr || (node->Pending & ufNot) == 0 || node->ExprType != Work.BooleanType)
        return;
    if (node->IsLeaf != 0) {
        ApplyPendingUnary(node);
        return;
    }
    if (node->Op == tkIn)
        return;
    node->Pending = 0;
    node->Op = NegateComparison(node->Op);
    if (node->Op == tkOr || node->Op == tkAnd) {
        node->Left->Pending ^= ufNot;
        node->Right->Pending ^= ufNot;
        PushNotInward(node->Left);
        PushNotInward(node->Right);
    }
}
