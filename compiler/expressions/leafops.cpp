// Leaf operands: scalars into a work register, reals and strings onto the
// stack, constants left as they are.

#include "leafops.h"

#include "addrmode.h"
#include "constdata.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "funccall.h"
#include "pushparams.h"
#include "realops.h"
#include "regload.h"
#include "regpool.h"
#include "stringops.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

// Leaves that already say where their value is: nothing to compile.
bool IsCompiledLeaf(const TExprNode* leaf)
{
    switch (leaf->Mode) {
    case omRegister:
    case omStacked:
    case omFlags:
        return true;
    case omLabel:
        return leaf->ExprType == nullptr;   // an address made by CompileAddressLeaf
    default:
        return false;
    }
}

bool TargetIsLong()
{
    const TTypeDesc* target = Work.CurrentTarget;
    // A LONGINT or ADDRESS target makes LoadScalarVariable widen a one-byte variable to a long at
    // load time.
    return target != nullptr && (target->Kind == tyLongint || target->Kind == tyAddress);
}

} // namespace

void CompileLeaf(TExprNode*& slot)
{
    TExprNode* leaf = slot;
    if (IsCompiledLeaf(leaf))
        return;
    if (leaf->ExprType == nullptr)
        CompileError(ecLeafWithoutType);      // a function call without a type comes with the calls
    const TTypeKind kind = leaf->ExprType->Kind;
    // This test relies on the kind enumeration placing tyReal and the scalar kinds at or below
    // tySubrange; pointers are added explicitly.
    if (kind <= tySubrange || kind == tyPointer) {
        switch (leaf->Mode) {
        // Constants, calls and type casts go to their own compilers before any variable load is
        // tried.
        case omConstant: return;
        case omCall: CompileFunctionCall(slot); return;
        case omTypeCast: CompileTypeCast(slot); return;
        default: break;
        }
        // REAL is tested before AddressWanted, so a real leaf is always pushed by value through
        // "\loadr".
        if (kind == tyReal)
            LoadRealVariable(slot);
        else if (leaf->AddressWanted != 0)
            CompileAddressLeaf(slot);
        else if (kind == tyPointer)
            LoadPointerVariable(slot);
        else
            LoadScalarVariable(slot);
        return;
    }
    switch (kind) {
    case tyArray:
    case tyRecord: PushStructuredValue(slot); return;
    case tyString: LoadStringLeaf(slot); return;
    default: CompileError(ecNoLeafLoader);
    }
}

void LoadRealVariable(TExprNode*& slot)
{
    const bool negate = (slot->Pending & ufNegate) != 0;
    // The minus is cleared from the leaf so it is applied only once, to the stacked value.
    slot->Pending = 0;
    PushAddress(slot);
    EmitInstruction("bsr", "\\loadr", "");
    if (negate)
        FlipStackedRealSign();
    MakeStackedLeaf(slot, Work.RealType);
}

void CompileAddressLeaf(TExprNode*& slot)
{
    // Mode, flags and type are read first because CompileDesignator rewrites the slot.
    const bool wasLabel = slot->Mode == omLabel;
    const TByte pending = slot->Pending;
    TTypeDesc* type = slot->ExprType;
    TOperandText text;
    CompileDesignator(slot, text);
    // An immediate address (text starting with '#') becomes a label leaf with no ExprType, which
    // IsCompiledLeaf then treats as already compiled.
    if (wasLabel || (!text.empty() && text[0] == '#')) {
        DisposeExpression(slot);
        NewExprNode(slot);
        slot->IsLeaf = 1;
        slot->Mode = omLabel;
        slot->Name = text;
    } else {
        MakeRegisterLeaf(slot, text, type);
    }
    slot->Pending = pending;
}

void LoadScalarVariable(TExprNode*& slot)
{
    const TByte pending = slot->Pending;
    // Pending flags are cleared during the load and put back afterwards, so the operator applies
    // them to the loaded value.
    slot->Pending = 0;
    if (slot->ExprType->Size == 1 && TargetIsLong())
        LoadByteAsLong(slot);
    else
        LoadVariableValue(slot);
    slot->Pending = pending;
}

void LoadByteAsLong(TExprNode*& slot)
{
    TOperandText text;
    CompileDesignator(slot, text);
    TOperandText r;
    AllocRegister(r);
    EmitInstruction("mov.b", text, r);
    // The designator's address register is no longer needed once the byte is read.
    ReleaseHeldRegister(text);
    // mov.b sets only the low byte; masking clears the other 24 bits, e.g. a byte 0x80 gives the
    // long 128.
    EmitInstruction("and.l", "#255", r);
    MakeRegisterLeaf(slot, r, Work.LongintType);
}

void LoadVariableValue(TExprNode*& slot)
{
    TTypeDesc* type = slot->ExprType;
    if (type->Size == 1 && slot->WordResult != 0)
        CompileError(ecByteWordResult);
    String8 opcode = "mov";
    opcode += NodeSizeSuffix(slot);
    TOperandText reg;
    LoadVariable(slot, opcode, reg);
    MakeRegisterLeaf(slot, reg, type);
}

void LoadPointerVariable(TExprNode*& slot)
{
    slot->Pending = 0;
    TOperandText reg;
    LoadVariable(slot, "mov.l", reg);
    // The pointer's value is typed as LONGINT, matching its four-byte load.
    MakeRegisterLeaf(slot, reg, Work.LongintType);
}

void LoadStringLeaf(TExprNode*& slot)
{
    TTypeDesc* type = slot->ExprType;
    switch (slot->Mode) {
    case omConstant: StringConstToTemp(slot, FullStringTemp); break;
    case omCall: CallStringFunction(slot); return;
    case omTypeCast: CompileError(ecStringTypeCast);
    default: StringVarToTemp(slot, FullStringTemp); break;
    }
    MakeStackedLeaf(slot, type);
}

void CallStringFunction(TExprNode*& slot)
{
    TTypeDesc* type = slot->ExprType;
    // The routine writes its 256-byte result into the area reserved here, which becomes the
    // stacked leaf.
    EmitStackReserve(FullStringTemp);
    EmitRoutineCall(slot);
    MakeStackedLeaf(slot, type);
}
