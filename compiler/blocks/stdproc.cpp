// STR, VAL, NEW, DISPOSE and ASSIGN: calls of run-time routines whose
// arguments or results need more than the generic call.
#include "stdproc.h"

#include <string>
#include <string_view>

#include "addrcache.h"
#include "addrmode.h"
#include "constdata.h"
#include "designator.h"
#include "emitter.h"
#include "errors.h"
#include "exprparser.h"
#include "exprtree.h"
#include "keepvalue.h"
#include "labels.h"
#include "iofile.h"
#include "operands.h"
#include "pushparams.h"
#include "regpool.h"
#include "scanner.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

constexpr int LargestBlock = 65535;

[[noreturn]] void Refuse(TErrorCode n, TExprNode*& tree)
{
    DisposeExpression(tree);
    CompileError(n);
}

// Stores a result register of a run-time routine into the variable.  A
// call in the variable's designator would destroy the register: it then
// waits on the stack (the placeholder becomes its push).
void StoreResult(TExprNode*& variable, std::string_view reg)
{
    variable->AddressWanted = 0;
    AddrCacheInvalidate(variable);
    const std::string move = "mov" + std::string(NodeSizeSuffix(variable));
    TOperandText value = reg;
    TKeptValue kept;
    KeepValue(kept, value, true, kmSaveOnly);
    TOperandText text;
    CompileDesignator(variable, text);
    TakeBackValue(kept, value, true);
    EmitInstruction(move, value, text);
    ReleaseRegister(value);
}

// The block size as a word on the stack (one less than a maximum length
// of size + 1).
void PushSizeWord(std::int32_t size)
{
    EmitPushMaxLength(size + 1);
}

bool IsTextValueType(const TTypeDesc* type)
{
    if (type == nullptr)
        return false;
    switch (type->Kind) {
    case tyInteger:
    case tyByte:
    case tyLongint:
    case tyAddress: return true;
    default: return false;
    }
}

// The one argument of NEW and DISPOSE, a pointer variable passed by its
// address.  It is read here rather than against the formal POINTER, which
// as a VAR formal would take only the untyped pointer, whose target has no
// size.
void ParsePointerArgument(TExprNode*& slot)
{
    if (Work.Token != tkLParen)
        CompileError(ecLeftParenNeeded);
    NextToken();
    if (Work.Token != tkIdentifier)
        CompileError(ecUndefinedIdentifier);
    ParseExpression(slot);
    slot->AddressWanted = 1;
    const TTypeDesc* type = slot->ExprType;
    if (!IsAddressArgument(slot) || slot->Mode == omTypeCast || type == nullptr || type->Kind != tyPointer)
        Refuse(ecTypeMismatch, slot);
    if (type->BaseSymbol == nullptr || type->BaseSymbol->SymType == nullptr)
        Refuse(ecInvalidPointer, slot);
    if (type->BaseSymbol->SymType->Size > LargestBlock)
        Refuse(ecConstantOutOfRange, slot);
    if (Work.Token == tkComma)
        Refuse(ecSemicolonNeeded, slot);
    if (Work.Token != tkRParen)
        Refuse(ecRightParenNeeded, slot);
    NextToken();
}

// The run-time routine leaves the error position in r1.  When r1 is a WITH
// base, the designators that follow read the base into it again, so the
// position moves to a register of its own first.
TOperandText TakeErrorPosition()
{
    if (!IsWithBaseRegister(1)) {
        MarkRegisterInUse(1);
        return "r1";
    }
    TOperandText position;
    AllocRegister(position);
    EmitInstruction("mov.l", "r1", position);
    return position;
}

}  // namespace

void CompileStr(TSymbol* routine)
{
    if (Work.Token != tkLParen)
        CompileError(ecLeftParenNeeded);
    NextToken();
    TExprNode* value = nullptr;
    ParseExpression(value);
    if (IsTextValueType(value->ExprType))
        PushIntegerText(value);
    else if (value->ExprType != nullptr && value->ExprType->Kind == tyReal)
        PushRealText(value);
    else
        Refuse(ecTypeMismatch, value);
    if (Work.Token != tkComma)
        CompileError(ecCommaNeeded);
    TExprNode* target = nullptr;
    ParseArgumentList(routine->Params->Next, target);
    EmitPushMaxLength(target->ExprType->Size);
    PushParameters(target);
    EmitInstruction("bsr", "\\saves", "");
}

void CompileVal(TSymbol* routine)
{
    TExprNode* text = nullptr;
    ParseOptionalArguments(routine->Params, text);
    TExprNode* value = text->Next;
    TExprNode* code = value->Next;
    text->Next = nullptr;
    value->Next = nullptr;
    if (value->ExprType->Kind == tyReal) {
        EmitStackReserve(6);
        PushParameters(text);
        EmitInstruction("bsr", "\\asc2r", "");
        // The real's place is worked out first, as its index may read the
        // error position's variable; "\storer" keeps no work register, so
        // the position is stored before the place is pushed for it.  Each
        // value waits in its register, saved across the other's calls.
        TOperandText position = TakeErrorPosition();
        TKeptValue keptPosition;
        KeepValue(keptPosition, position, true, kmSaveOnly);
        TOperandText place;
        AddressRegister(value, place);
        TakeBackValue(keptPosition, position, true);
        TKeptValue keptPlace;
        KeepValue(keptPlace, place, true, kmSaveOnly);
        StoreResult(code, position);
        TakeBackValue(keptPlace, place, true);
        EmitInstruction("mov.l", place, "@-sp");
        ReleaseHeldRegister(place);
        EmitInstruction("bsr", "\\storer", "");
    } else {
        PushParameters(text);
        EmitInstruction("bsr", "\\val", "");
        MarkRegisterInUse(0);
        // The error position waits too while the value's designator calls.
        TOperandText position = TakeErrorPosition();
        TKeptValue kept;
        KeepValue(kept, position, true, kmSaveOnly);
        StoreResult(value, "r0");
        TakeBackValue(kept, position, true);
        StoreResult(code, position);
    }
    DisposeExpression(value);
    DisposeExpression(code);
}

void CompileNewDispose(TSymbol* routine)
{
    TExprNode* pointer = nullptr;
    ParsePointerArgument(pointer);
    const std::int32_t size = pointer->ExprType->BaseSymbol->SymType->Size;
    if (routine->SubCode == stNew) {
        PushSizeWord(size);
        EmitInstruction("bsr", "\\new", "");
        MarkRegisterInUse(0);
        StoreResult(pointer, "r0");
    } else {
        PushAddress(pointer);
        PushSizeWord(size);
        EmitInstruction("bsr", "\\dispose", "");
    }
    DisposeExpression(pointer);
}

void CompileAssignProc(TSymbol* routine)
{
    TExprNode* args = nullptr;
    ParseOptionalArguments(routine->Params, args);
    const bool text = args->ExprType == Work.TextType;
    PushParameters(args);
    if (text)
        EmitInstruction("mov.w", "#1", "r0");
    else
        EmitInstruction("xor.w", "r0", "r0");
    EmitInstruction("mov.w", "r0", "@-sp");
    EmitInstruction("bsr", "\\assign", "");
}
