// Function calls in expressions: the dispatch by standard number, the plain
// call of a routine with its parameters, and type casts used as values.
#include "funccall.h"

#include "emitter.h"
#include "exprtree.h"
#include "operands.h"
#include "regload.h"
#include "regpool.h"
#include "pushparams.h"
#include "varaccess.h"
#include "workdef.h"

void CompileFunctionCall(TExprNode*& slot)
{
    switch (slot->StdRoutine) {
    case stAbs: CompileAbs(slot); break;
    case stChr:
    case stOrd: CompileChrOrd(slot); break;
    case stLength: CompileLength(slot); break;
    case stOdd: CompileOdd(slot); break;
    case stUpcase: CompileUpcase(slot); break;
    case stSucc:
    case stPred: CompileSuccPred(slot); break;
    case stTrunc: CompileTrunc(slot); break;
    case stReadKey: CompileReadKey(slot); break;
    case stSin:
    case stCos: CompileRealFunction(slot); break;
    case stSqrt: CompileSqrt(slot); break;
    default: CompilePlainFunctionCall(slot); break;
    }
}

void EmitRoutineCall(TExprNode* call)
{
    if (call->Args != nullptr)
        PushParameters(call->Args);
    TOperandText label;
    OperandSymbolName(call, label);
    EmitInstruction("bsr", label, "");
}

void CompilePlainFunctionCall(TExprNode*& slot)
{
    TTypeDesc* type = slot->ExprType;
    if (type->Kind == tyReal)
        EmitStackReserve(6);
    EmitRoutineCall(slot);
    if (slot->IoCheck != 0)
        EmitTrap();
    ReleaseUnlockedRegisters();
    switch (type->Kind) {
    case tyByte:
    case tyEnum:
        TakeResultFromR0(slot);
        slot->RegSize = 2;
        break;
    case tyReal:
    case tyString: MakeStackedLeaf(slot, type); break;
    default: TakeResultFromR0(slot); break;
    }
}

namespace {

// An integer operand of an enumeration is compiled in its own type: a
// product, quotient or remainder leaves a long in its register, which no
// conversion turns into an enumeration, while in the operand's own type it
// is the byte or word the enumeration reads.
bool CompiledInOwnType(const TTypeDesc* cast, const TExprNode* operand)
{
    const TTypeDesc* own = operand->ExprType;
    return cast->Kind == tyEnum && own != nullptr && (own->Kind == tyInteger || own->Kind == tyByte);
}

// A WORD operand is never the program's cast (a WORD cannot be cast): it
// is the operand of an identity (w * 1, w OR 0) that stands for its
// INTEGER node, whose operands a wider target (a LONGINT, an address, a
// REAL) widens from their own types.  So does the WORD, with its values
// above 32767: the type it is then compiled in, else nil.
TTypeDesc* WidenedWordType(const TTypeDesc* cast, const TExprNode* operand)
{
    TTypeDesc* target = Work.CurrentTarget;
    if (operand->ExprType == nullptr || operand->ExprType->Kind != tyWord || target == nullptr)
        return nullptr;
    switch (target->Kind) {
    case tyReal: return Work.LongintType;
    case tyLongint:
    case tyAddress: return target->Size > cast->Size ? target : nullptr;
    default: return nullptr;
    }
}

} // namespace

void CompileTypeCast(TExprNode*& slot)
{
    TTypeDesc* type = slot->ExprType;
    TTypeDesc* widened = WidenedWordType(type, slot->Inner);
    TTypeDesc* operandType = widened != nullptr ? widened
                             : CompiledInOwnType(type, slot->Inner) ? slot->Inner->ExprType
                                                                    : type;
    const TOperandText reg = CompileToRegister(slot->Inner, operandType);
    // A structured value cast to another structured type stays on the stack.
    if (reg.empty())
        MakeStackedLeaf(slot, type);
    else
        MakeRegisterLeaf(slot, reg, widened != nullptr ? widened : type);
}
