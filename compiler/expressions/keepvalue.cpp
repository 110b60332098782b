/*
 * Keeps a compiled operand's register alive while the other operand of a binary operator is
 * compiled, then gets it back. KeepValue records the register and whether it was already locked,
 * emits a save when asked, and locks or holds it by mode. TakeBackValue must follow the other
 * operand's code to undo exactly that and resolve the save. OperandOrder picks the first operand
 * from which subtrees contain calls, and CompileLeftAndRight swaps compilers and outputs so
 * callers always receive left and right.
 */
#include "keepvalue.h"

#include "labels.h"
#include "regload.h"
#include "regpool.h"
#include "workdef.h"

void KeepValue(TKeptValue& kept, std::string_view value, bool save, TKeepMode mode)
{
    // Resetting leaves Marker empty when no save is made, which TakeBackValue tests before
    // resolving.
    kept = TKeptValue{};
    kept.Reg = value;
    kept.Mode = mode;
    // Read before locking, so an earlier lock is never ended here.
    kept.WasLocked = IsRegisterLocked(PoolIndex(value));
    if (save)
        EmitRegisterSave(kept.Marker, RegisterOfOperand(value));
    if (mode == kmLock)
        LockRegister(kept.Reg);
    else if (mode == kmHoldUntilCall)
        HoldRegisterUntilCall(kept.Reg);
}

void TakeBackValue(TKeptValue& kept, TOperandText& value, bool isLong)
{
    if (kept.Mode == kmLock && !kept.WasLocked)
        UnlockRegister(kept.Reg);
    else if (kept.Mode == kmHoldUntilCall)
        EndHoldUntilCall(kept.Reg);
    if (!kept.Marker.empty())
        ResolvePlaceholder(kept.Marker, value, isLong);
}

TOperandOrder OperandOrder(const TExprNode* node, bool rightFirstWhenBothCall)
{
    const bool rightCalls = TreeHasCall(node->Right);
    if (rightCalls && TreeHasCall(node->Left))
        return TOperandOrder{rightFirstWhenBothCall, true};
    return TOperandOrder{rightCalls, false};
}

void CompileOperandsInOrder(const TOperandOrder& order, TKeepMode savedMode, bool isLong, TOperandCompiler compileFirst,
                            TOperandCompiler compileSecond, TOperandText& first, TOperandText& second)
{
    first = compileFirst();
    TKeptValue kept;
    // Without calls in the second operand nothing is saved and the value is simply locked,
    // whatever savedMode says.
    KeepValue(kept, first, order.SecondCalls, order.SecondCalls ? savedMode : kmLock);
    second = compileSecond();
    TakeBackValue(kept, first, isLong);
}

void CompileLeftAndRight(const TOperandOrder& order, TKeepMode savedMode, bool isLong, TOperandCompiler compileLeft,
                         TOperandCompiler compileRight, TOperandText& left, TOperandText& right)
{
    if (order.RightFirst)
        CompileOperandsInOrder(order, savedMode, isLong, compileRight, compileLeft, right, left);
    else
        CompileOperandsInOrder(order, savedMode, isLong, compileLeft, compileRight, left, right);
}
