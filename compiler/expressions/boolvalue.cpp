#include "boolvalue.h"

#include <string>

#include "addrcache.h"
#include "boolpass.h"
#include "buffer.h"
#include "compileexpr.h"
#include "condition.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "funccall.h"
#include "keepvalue.h"
#include "labels.h"
#include "nops.h"
#include "predicates.h"
#include "regload.h"
#include "regpool.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

bool NotPending(const TExprNode* leaf) { return (leaf->Pending & ufNot) != 0; }

void Invert(std::string_view reg) { EmitInstruction("bnot", "#0", reg); }

// A flags leaf in the slot (ODD) becomes the register leaf of the value it
// tested: bit 0 of the register it masked, at that mask's width.
void FlagsToRegister(TExprNode*& slot)
{
    const int size = slot->RegSize;
    TOperandText reg;
    RegisterName(slot->RegNumber, reg);
    MakeRegisterLeaf(slot, reg, Work.BooleanType);
    slot->RegSize = size;
}

// Both operands of a BOOLEAN byte operator: the value the result is built
// in (b) and the other one (a).
void CompileByteOperands(TExprNode* node, TOperandText& a, TOperandText& b)
{
    const TOperandOrder order = OperandOrder(node, false);
    // The left operand is wanted in a register; the right too when it is
    // saved across the other's calls, else it may stay where it lies.
    const auto left = [&] { return CompileToRegister(node->Left, Work.BooleanType); };
    const auto right = [&] {
        return order.SecondCalls ? CompileToRegister(node->Right, Work.BooleanType)
                                 : CompileExpression(node->Right, Work.BooleanType);
    };
    TOperandText first;
    TOperandText second;
    if (order.RightFirst)
        CompileOperandsInOrder(order, kmLock, false, right, left, first, second);
    else
        CompileOperandsInOrder(order, kmLock, false, left, right, first, second);
    // The result is built in the left operand's register, but in the second
    // one's when the first was saved (it may come back from the stack).
    const bool firstIsA = order.RightFirst || order.SecondCalls;
    a = firstIsA ? first : second;
    b = firstIsA ? second : first;
}

bool IsSingleBitMask(const TExprNode* node)
{
    if (!IsIntegerConst(node))
        return false;
    const std::int64_t m = node->Value.IntValue;
    return m == 1 || m == 2 || m == 4 || m == 8 || m == 16;
}

// (x AND m) = 0 or (x AND m) <> 0 with m a single low bit.
bool MatchSingleBitTest(const TExprNode* e)
{
    if (e->IsLeaf != 0 || e->Pending != 0 || (e->Op != tkEqual && e->Op != tkNotEqual))
        return false;
    const TExprNode* mask = e->Left;
    if (mask->IsLeaf != 0 || mask->Op != tkAnd || mask->Pending != 0 || mask->Left->ExprType == Work.BooleanType)
        return false;
    return IsSingleBitMask(mask->Right) && IsIntegerConst(e->Right) && e->Right->Value.IntValue == 0;
}

TOperandText SingleBitValue(TExprNode*& expression)
{
    const bool isZero = expression->Op == tkEqual;
    TExprNode* mask = expression->Left;
    expression->Left = nullptr;
    DisposeExpression(expression);
    const std::int64_t m = mask->Right->Value.IntValue;
    const TOperandText r = CompileToRegister(mask, Work.IntegerType);
    EmitShiftByConstant("shlr.w", r, Log2(static_cast<std::uint32_t>(m)));
    if (isZero)
        EmitInstruction("xor.b", "#1", r);
    return r;
}

// The value of a BOOLEAN expression as a register or an immediate.
TOperandText ExpressionValue(TExprNode*& expression, std::string_view sfx)
{
    CompileBooleanOp(expression);
    TOperandText text = BooleanLeafText(expression);
    if (text[0] == '#') {
        TOperandText reg;
        if (text == "#0")
            FindZeroedRegister("#0", 2, reg);
        if (reg.empty()) {
            AllocRegister(reg);
            EmitInstruction("mov" + std::string(sfx), text, reg);
        }
        text = reg;
    } else if (expression->Mode == omRegister && expression->RegSize == 1 && sfx == ".w") {
        EmitInstruction("extu.w", text, "");
    }
    DisposeExpression(expression);
    return text;
}

// The operators that one byte instruction (or two, for =) computes on two
// BOOLEAN bytes. The orderings < <= > >= have none: they go through the
// jumping code, which compares the bytes unsigned (FALSE < TRUE).
bool IsByteOperator(TToken op)
{
    return op == tkEqual || op == tkNotEqual || op == tkAnd || op == tkOr || op == tkXor;
}

} // namespace

void CompileBooleanOp(TExprNode*& slot)
{
    TExprNode* node = slot;
    if (node->IsLeaf != 0)
        BooleanLeafValue(slot);
    else if (node->Left->ExprType == Work.BooleanType && IsByteOperator(node->Op) &&
             (node->Left->IsLeaf != 0 || node->Right->IsLeaf != 0))
        CompileBooleanBytes(slot);
    else
        BooleanToValue(slot);
}

void BooleanLeafValue(TExprNode*& slot)
{
    const bool n = NotPending(slot);
    switch (slot->Mode) {
    case omConstant:
        slot->Pending = 0;
        if (n)
            slot->Value.Ord ^= 1;
        return;
    case omRegister:
    case omStacked:
    case omFlags:
        return;     // already compiled: BooleanLeafText applies its NOT
    case omCall:
        slot->Pending = 0;
        CompileFunctionCall(slot);
        if (slot->Mode == omFlags)
            FlagsToRegister(slot);
        else if (slot->Mode == omRegister)
            slot->RegSize = 2;
        if (n) {
            TOperandText r;
            RegisterName(slot->Mode == omRegister ? slot->RegNumber : 0, r);
            Invert(r);
        }
        return;
    case omTypeCast: CompileError(ecBooleanTypeCast);
    default: {
        slot->Pending = 0;
        TOperandText r;
        LoadVariable(slot, "mov.b", r);
        if (n)
            Invert(r);
        MakeRegisterLeaf(slot, r, Work.BooleanType);
        return;
    }
    }
}

void CompileBooleanBytes(TExprNode*& slot)
{
    TExprNode* node = slot;
    TOperandText a;
    TOperandText b;
    CompileByteOperands(node, a, b);
    switch (node->Op) {
    case tkNotEqual:
    case tkXor: EmitInstruction("xor.b", a, b); break;
    case tkOr: EmitInstruction("or.b", a, b); break;
    case tkAnd: EmitInstruction("and.b", a, b); break;
    case tkEqual:
        EmitInstruction("xor.b", a, b);
        Invert(b);
        break;
    default: CompileError(ecBooleanByteOp);
    }
    ReleaseRegister(a);
    MakeRegisterLeaf(slot, b, Work.BooleanType);
}

void BooleanToValue(TExprNode*& slot)
{
    ReleaseUnlockedRegisters();
    TOperandText r;
    AllocRegister(r);
    EmitInstruction("xor.w", r, r);
    const int i = Work.LineCount - 1;
    EmitInstruction("mov.w", r, "@-sp");
    ReleaseRegister(r);

    const std::string trueLabel = NewLocalLabel();
    const std::string falseLabel = NewLocalLabel();
    CompileCondition(slot, trueLabel, falseLabel);
    DefineLabelIfUsed(false, trueLabel);

    AllocRegister(r);
    EmitInstruction("mov.w", "#1", r);
    EmitInstruction("mov.w", r, "@sp");
    ReleaseRegister(r);
    const int j = Work.LineCount - 1;

    const TOperandText kept = KeepBooleanInRegister(i, j);
    DefineLabelIfUsed(false, falseLabel);
    if (!kept.empty()) {
        MakeRegisterLeaf(slot, kept, Work.BooleanType);
    } else {
        AllocRegister(r);
        EmitInstruction("mov.w", "@sp+", r);
        MakeRegisterLeaf(slot, r, Work.BooleanType);
    }
    slot->RegSize = 2;
}

TOperandText BooleanLeafText(TExprNode*& slot)
{
    const bool n = NotPending(slot);
    slot->Pending = 0;
    switch (slot->Mode) {
    case omConstant: return TOperandText(((slot->Value.Ord != 0) != n) ? "#1" : "#0");
    case omStacked: {
        TOperandText r;
        AllocRegister(r);
        EmitInstruction("mov.w", "@sp+", r);
        MakeRegisterLeaf(slot, r, Work.BooleanType);
        slot->RegSize = 2;
        break;
    }
    case omFlags: FlagsToRegister(slot); break;
    case omRegister: break;
    default: CompileError(ecBooleanLeafMode);
    }
    TOperandText r;
    RegisterName(slot->RegNumber, r);
    if (n)
        Invert(r);
    return r;
}

void AssignBoolean(TExprNode*& target, TExprNode*& expression)
{
    const std::string sfx = target->WordResult != 0 ? ".w" : ".b";
    TOperandText value =
        MatchSingleBitTest(expression) ? SingleBitValue(expression) : ExpressionValue(expression, sfx);
    const TOperandText computed = value;
    // The target's calls would destroy the value: it waits on the stack.
    TKeptValue kept;
    KeepValue(kept, computed, TreeHasCall(target), kmLock);
    AddrCacheInvalidate(target);
    TOperandText d;
    CompileDesignator(target, d);
    TakeBackValue(kept, value, false);
    EmitInstruction("mov" + sfx, value, d);
    if (value != computed)
        ReleaseRegister(computed);
    ReleaseRegister(value);
}
