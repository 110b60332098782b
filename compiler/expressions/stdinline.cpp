// The standard functions compiled as inline code or as calls of their
// run-time routine with a fixed convention.
#include "funccall.h"

#include <string>

#include "compileexpr.h"
#include "constdata.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "labels.h"
#include "operands.h"
#include "realops.h"
#include "regload.h"
#include "regpool.h"
#include "typerules.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

// ABS of an INTEGER or LONGINT: a branch over "neg" on the sign of the
// value.  The compare with zero is always written; the on-emit rules drop
// it when the line before already set the flags from the value, so a value
// found in a register, or left by a call, is tested as well.  The value is
// negated in place, so one that turns out constant only now is loaded.
void CompileSignedAbs(TExprNode*& slot, std::string_view suffix, TTypeDesc* type)
{
    TTypeDesc* resultType = slot->ExprType;
    const TOperandText t = CompileToRegister(slot->Args, type);
    EmitInstruction("cmp" + std::string(suffix), "#0", t);
    const std::string label = NewLocalLabel();
    EmitInstruction("bpl", label, "");
    EmitInstruction("neg" + std::string(suffix), t, "");
    DefineLabel(false, label);
    MakeRegisterLeaf(slot, t, resultType);
}

void CompileRealAbs(TExprNode*& slot)
{
    slot->Args->TargetType = slot->TargetType;
    CompileExpression(slot->Args, Work.RealType);
    ClearStackedRealSign();
    MakeStackedLeaf(slot, Work.RealType);
}

// The argument compiled into a register at the call's type: the register
// then holds the call's value.  A LENGTH that becomes known only when its
// concatenation is compiled comes back as a constant and is loaded.
TOperandText ArgumentAsResult(TExprNode*& slot)
{
    return CompileToRegister(slot->Args, slot->ExprType);
}

} // namespace

void CompileAbs(TExprNode*& slot)
{
    TTypeDesc* type = slot->ExprType;
    switch (type->Kind) {
    case tyInteger: CompileSignedAbs(slot, ".w", Work.IntegerType); break;
    case tyLongint: CompileSignedAbs(slot, ".l", Work.LongintType); break;
    case tyByte:
    case tySubrange:
        // ABS(-x) is ABS(x): a minus folded onto the argument is dropped.
        if (slot->Args->Pending == ufNegate)
            slot->Args->Pending = 0;
        if (type->Kind == tySubrange && ConstOrdinal(type->Low) < 0)
            CompileSignedAbs(slot, ".w", Work.IntegerType);
        else
            MakeRegisterLeaf(slot, ArgumentAsResult(slot), type);
        break;
    case tyReal: CompileRealAbs(slot); break;
    default: CompileError(ecTypeMismatch);
    }
}

void CompileChrOrd(TExprNode*& slot)
{
    TTypeDesc* type = slot->ExprType;
    MakeRegisterLeaf(slot, ArgumentAsResult(slot), type);
}

// The mask is applied in place: an argument that turns out constant only now
// (LENGTH of a concatenation of known length) is loaded into a register first.
// The flags leaf keeps the masked register, which then holds the value 0 or
// 1, and the mask's width: the "and" line itself may be rewritten at once
// (merged with a mask before it) and then no longer tells.
void CompileOdd(TExprNode*& slot)
{
    const std::string suffix(NodeSizeSuffix(slot->Args));
    const TOperandText t = CompileToRegister(slot->Args, Work.ByteType);
    EmitInstruction("and" + suffix, "#1", t);
    MakeFlagsLeaf(slot);
    slot->RegNumber = RegisterNumber(t);
    slot->RegSize = suffix == ".b" ? 1 : 2;
}

void CompileUpcase(TExprNode*& slot)
{
    const TOperandText r = CompileToRegister(slot->Args, Work.CharType);
    EmitInstruction("mov.w", r, "@-sp");
    EmitInstruction("bsr", "\\upcase", "");
    TakeResultFromR0(slot);
}

void CompileSuccPred(TExprNode*& slot)
{
    TTypeDesc* type = slot->ExprType;
    const std::string opcode = (slot->StdRoutine == stSucc ? "inc" : "dec") + std::string(NodeSizeSuffix(slot));
    const TOperandText t = ArgumentAsResult(slot);
    EmitInstruction(opcode, "#1", t);
    MakeRegisterLeaf(slot, t, type);
}

void CompileTrunc(TExprNode*& slot)
{
    slot->Args->TargetType = slot->TargetType;
    CompileExpression(slot->Args, Work.RealType);
    EmitInstruction("bsr", "\\r2int", "");
    TakeResultFromR0(slot);
}

void CompileReadKey(TExprNode*& slot)
{
    TOperandText r;
    AllocRegister(r);
    EmitInstruction("mov.l", "#\\con", r);
    EmitInstruction("mov.l", r, "@-sp");
    EmitInstruction("bsr", "\\ich", "");
    if (slot->IoCheck != 0)
        EmitTrap();
    TakeResultFromR0(slot);
}

void CompileRealFunction(TExprNode*& slot)
{
    slot->Args->TargetType = slot->TargetType;
    CompileExpression(slot->Args, Work.RealType);
    TOperandText label;
    OperandSymbolName(slot, label);
    EmitInstruction("bsr", label, "");
    MakeStackedLeaf(slot, Work.RealType);
}

void CompileSqrt(TExprNode*& slot)
{
    if (slot->ExprType == Work.RealType) {
        CompileRealFunction(slot);
        return;
    }
    slot->Args->TargetType = slot->TargetType;
    const TOperandText t = CompileExpression(slot->Args, Work.LongintType);
    EmitInstruction("mov.l", t, "@-sp");
    EmitInstruction("bsr", "\\sqrtl", "");
    MakeRegisterLeaf(slot, "r0", Work.LongintType);
}
