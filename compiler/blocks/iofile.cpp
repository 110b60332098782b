// The file of an I/O statement and the number and string texts that WRITE
// and STR leave on the stack for the run-time writing routines.

#include "iofile.h"

#include "addrmode.h"
#include "compileexpr.h"
#include "emitter.h"
#include "errors.h"
#include "exprparser.h"
#include "exprtree.h"
#include "operands.h"
#include "pushparams.h"
#include "regpool.h"
#include "scanner.h"
#include "workdef.h"

namespace {

bool IsIntegerKind(const TTypeDesc* type)
{
    switch (type->Kind) {
    case tyInteger:
    case tyByte:
    case tyWord:
    case tyLongint:
    case tySubrange: return true;
    default: return false;
    }
}

// A width or a number of decimals after ":".  The routines take it as a
// word, so it is pushed as an INTEGER whatever integer type it has; any
// other type would leave the stack unbalanced.
void ParseWidth(TExprNode*& slot)
{
    NextToken();
    ParseExpression(slot);
    if (slot->ExprType == nullptr || !IsIntegerKind(slot->ExprType)) {
        DisposeExpression(slot);
        CompileError(ecTypeMismatch);
    }
    slot->TargetType = Work.IntegerType;
}

} // namespace

void AdjustToWidth()
{
    if (Work.Token != tkColon)
        return;
    TExprNode* width = nullptr;
    ParseWidth(width);
    PushParameters(width);
    EmitInstruction("bsr", "\\adjlng", "");
}

TExprNode* MakeConsoleFileNode()
{
    TExprNode* leaf = nullptr;
    NewExprNode(leaf);
    leaf->IsLeaf = 1;
    leaf->Mode = omRuntime;
    leaf->Name = "con";
    leaf->ExprType = Work.ChdevpType;
    MakeIntegerConst(leaf->Offset, 0);
    return leaf;
}

bool IsFileArgument(const TExprNode* argument)
{
    if (argument->IsLeaf != 0 && (argument->Mode == omRuntime || argument->Mode == omNamedOffset))
        return true;
    const TTypeDesc* type = argument->ExprType;
    return type != nullptr && (type->Kind == tyText || type->Kind == tyFileOf);
}

void PushFileAddress(TExprNode* file)
{
    file->AddressWanted = 1;
    TExprNode* copy = nullptr;
    CopyExpression(file, copy);
    PushParameters(copy);
}

void PushIntegerText(TExprNode* value)
{
    value->TargetType = Work.LongintType;
    PushParameters(value);
    EmitInstruction("bsr", "\\str", "");
    AdjustToWidth();
}

void PushRealText(TExprNode* value)
{
    // The value, the width and the decimals, pushed in that order; the list
    // is freed also when a width is refused.
    struct TArguments {
        TExprNode* List;
        ~TArguments() { DisposeNodeChain(List); }
    } args{value};
    TExprNode*& width = value->Next;
    if (Work.Token == tkColon) {
        ParseWidth(width);
        if (Work.Token == tkColon)
            ParseWidth(width->Next);
    }
    if (width == nullptr)
        MakeIntegerConst(width, 3);
    if (width->Next == nullptr)
        MakeIntegerConst(width->Next, 1);
    EmitStackReserve(256);
    PushParameters(args.List);
    EmitInstruction("bsr", "\\r2asc", "");
}

void PushStringWithWidth(TExprNode* value)
{
    CompileExpression(value, value->ExprType);
    AdjustToWidth();
}

TIoStatement::~TIoStatement() { DisposeExpression(File); }

void EmitFileCall(const TIoStatement& io, std::string_view routine)
{
    PushFileAddress(io.File);
    EmitInstruction("bsr", routine, "");
    if (io.Trap)
        EmitTrap();
}

void RecordLoopAddress(TExprNode*& item, TOperandText& reg)
{
    AddressRegister(item, reg);
    // The loop's label flushes the address cache, so a cached register may
    // be stepped; a WITH base must keep its record's address.
    const int i = PoolIndex(reg);
    if (i >= 0 && !IsWithBaseRegister(i))
        return;
    // A work register is copied by "lea": registers carry no value across
    // the loop's label, so a register move before it would count as dead
    // and be folded into the base it copies.
    TOperandText r;
    AllocRegister(r);
    if (i >= 0)
        EmitInstruction("lea", "@" + reg.str(), r);
    else
        EmitInstruction("mov.l", reg, r);
    ReleaseHeldRegister(reg);
    reg = r;
}
