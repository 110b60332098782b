// Calls named in expressions: SIZEOF at once, the standard functions folded
// when their argument is a constant, everything else a call leaf.
#include "stdfunc.h"

#include <cmath>
#include <cstdint>

#include "designator.h"
#include "errors.h"
#include "exprparser.h"
#include "exprtree.h"
#include "fold.h"
#include "real48.h"
#include "scanner.h"
#include "symbols.h"
#include "workdef.h"

namespace {


// The first argument taken out of the call, which is disposed.
TExprNode* TakeArgumentForCall(TExprNode*& slot)
{
    TExprNode* arg = slot->Args;
    slot->Args = arg->Next;
    arg->Next = nullptr;
    DisposeExpression(slot);
    return arg;
}

std::int32_t AbsWrap(std::int32_t value)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>(value < 0 ? 0u - bits : bits);
}

void FoldAbs(TExprNode*& slot, TExprNode* arg)
{
    switch (arg->Value.Kind) {
    case ckInteger: arg->Value.IntValue = AbsWrap(arg->Value.IntValue); break;
    case ckReal: arg->Value.RealValue[5] &= 0x7F; break;
    default: CompileError(ecTypeMismatch);
    }
    arg->Pending = 0;
    slot = TakeArgumentForCall(slot);
}

// A BYTE constant is its low byte (NOT 5 is 250).  SUCC and PRED that take
// it out of 0..255 (PRED(0), SUCC(255)) give the INTEGER of the value, as
// -1 and 256 written so are, not the byte that a compare would read.
void StepByteConst(TExprNode* arg, int step)
{
    const std::int32_t value = static_cast<std::int32_t>(arg->Value.IntValue & 0xff) + step;
    arg->Value.IntValue = value;
    if (value < 0 || value > 255)
        arg->ExprType = Work.IntegerType;
}

void FoldSuccPred(TExprNode*& slot, TExprNode* arg, int step)
{
    switch (arg->Value.Kind) {
    case ckInteger:
        if (arg->ExprType != nullptr && arg->ExprType->Kind == tyByte) {
            StepByteConst(arg, step);
            break;
        }
        arg->Value.IntValue = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(arg->Value.IntValue) + static_cast<std::uint32_t>(step));
        break;
    case ckChar:
    case ckBoolean: arg->Value.Ord = static_cast<TByte>(arg->Value.Ord + step); break;
    default: CompileError(ecTypeMismatch);
    }
    slot = TakeArgumentForCall(slot);
}

std::int32_t ConstLength(TExprNode* arg)
{
    if (arg->ExprType == Work.CharType || arg->Value.Kind == ckChar)
        return 1;
    String255 text;
    FlattenStringConst(arg->Value.Pieces, text);
    return static_cast<std::int32_t>(text.size());
}

std::int32_t ConstOrd(const TExprNode* arg)
{
    switch (arg->Value.Kind) {
    case ckInteger: return arg->Value.IntValue;
    case ckChar: return arg->Value.Ord;
    default: CompileError(ecTypeMismatch);
    }
}

std::int32_t ConstTrunc(const TExprNode* arg)
{
    switch (arg->Value.Kind) {
    case ckInteger: return arg->Value.IntValue;
    case ckReal: return TruncWrap(Real48ToFloat(arg->Value.RealValue));
    default: CompileError(ecTypeMismatch);
    }
}

TByte UpcaseCode(TByte code)
{
    return code >= 'a' && code <= 'z' ? static_cast<TByte>(code - ('a' - 'A')) : code;
}

// SIN, COS and SQRT: the argument as a REAL, the function taken in host
// precision and the result rounded to a REAL.
TReal48 FoldRealFunction(TStdRoutine routine, const TExprNode* arg)
{
    TReal48 real{};
    switch (arg->Value.Kind) {
    case ckInteger: real = IntegerToReal48(arg->Value.IntValue); break;
    case ckReal: real = arg->Value.RealValue; break;
    default: CompileError(ecTypeMismatch);
    }
    const long double x = Real48ToFloat(real);
    // Beyond 2^63 the host's sine and cosine instructions give no result.
    const bool tooLarge = std::fabs(x) >= 9223372036854775808.0L;
    long double y = 0;
    switch (routine) {
    case stSin: y = tooLarge ? 0 : std::sin(x); break;
    case stCos: y = tooLarge ? 0 : std::cos(x); break;
    default: y = std::sqrt(std::fabs(x)); break;
    }
    TReal48 result{};
    StoreFoldedReal(y, result);
    return result;
}

} // namespace

void ParseRoutineCall(TSymbol* routine, TExprNode*& slot)
{
    routine->IoCheck = routine->Flag != 0 && Work.SwitchI ? 1 : 0;
    switch (routine->SubCode) {
    case stNone:
    case stCopy:
    case stPos:
    case stReadKey:
    case stEof:
    case stMaxAvail:
    case stMemAvail:
    case stFileSize: MakeCallNode(routine, slot); break;
    case stSizeOf: ParseSizeOf(slot); break;
    default: FoldStandardFunction(routine, slot); break;
    }
}

void ParseSizeOf(TExprNode*& slot)
{
    NextToken();        // "(": not examined
    if (Work.Token != tkIdentifier)
        CompileError(ecVariableOrTypeNameNeeded);
    const TSymbol* symbol = LookupIdentifier(KindsSizeOfArgument);
    if (symbol == nullptr)
        CompileError(ecVariableOrTypeNameNeeded);
    // An untyped VAR parameter has no size to give.
    if (symbol->SymType == nullptr)
        CompileError(ecTypeMismatch);
    NewConstLeaf(slot, ckInteger, Work.IntegerType)->Value.IntValue = symbol->SymType->Size;
    NextToken();
    if (Work.Token != tkRParen)
        CompileError(ecRightParenNeeded);
    NextToken();
}

void FoldStandardFunction(TSymbol* routine, TExprNode*& slot)
{
    MakeCallNode(routine, slot);
    TExprNode* arg = slot->Args;
    if (slot->ExprType == nullptr && arg != nullptr)
        slot->ExprType = arg->ExprType;
    if (!IsConstLeaf(arg))
        return;
    switch (slot->StdRoutine) {
    case stAbs: FoldAbs(slot, arg); break;
    case stSucc: FoldSuccPred(slot, arg, 1); break;
    case stPred: FoldSuccPred(slot, arg, -1); break;
    case stChr: MakeCharConst(slot, static_cast<TByte>(arg->Value.IntValue)); break;
    case stLength: MakeIntegerConst(slot, ConstLength(arg)); break;
    case stOdd: MakeBooleanConst(slot, arg->Value.IntValue & 1); break;
    case stUpcase: MakeCharConst(slot, UpcaseCode(arg->Value.Ord)); break;
    case stOrd: MakeIntegerConst(slot, ConstOrd(arg)); break;
    case stTrunc: MakeIntegerConst(slot, ConstTrunc(arg)); break;
    case stSin:
    case stCos:
    case stSqrt: MakeRealConst(slot, FoldRealFunction(slot->StdRoutine, arg)); break;
    default: CompileError(ecNoFold);
    }
}
