// The address operator "@": the operand's leaf with its address wanted and
// a pointer type of its own.
#include "exprparser.h"

#include "errors.h"
#include "exprtree.h"
#include "scanner.h"
#include "symbols.h"
#include "workdef.h"

namespace {


bool IsRoutine(const TSymbol* symbol)
{
    return symbol->Kind == skProcedure || symbol->Kind == skFunction || symbol->Kind == skInterruptProc;
}

// Holds a routine's parameter list aside while its name is parsed as an
// operand, so that no arguments are looked for.
class DetachedParams {
public:
    explicit DetachedParams(TSymbol* routine) : routine_(routine), params_(routine->Params)
    {
        routine->Params = nullptr;
    }
    ~DetachedParams() { routine_->Params = params_; }
    DetachedParams(const DetachedParams&) = delete;
    DetachedParams& operator=(const DetachedParams&) = delete;

private:
    TSymbol* routine_;
    TSymbol* params_;
};

void CheckAddressableRoutine(const TSymbol* routine)
{
    if (routine->Level != 1 && routine->Level != 2)
        CompileError(ecAddressOfLevelOneRoutineOnly);
    if (Work.Token == tkLParen)
        CompileError(ecAddressOfRoutineWithoutParametersOnly);
}

void ParseAddressOperand(TExprNode*& slot, TSymbol* symbol)
{
    if (!IsRoutine(symbol)) {
        ParseIdentifierFactor(slot, symbol);
        return;
    }
    CheckAddressableRoutine(symbol);
    const DetachedParams detached(symbol);
    ParseIdentifierFactor(slot, symbol);
}

// "@" on a cast of a variable is the variable's address, typed as a pointer
// to the cast's type; only a variable of that type's size can be viewed so.
// A cast of anything else has no address.
void StripCastToVariable(TExprNode*& slot)
{
    if (slot->IsLeaf == 0 || slot->Mode != omTypeCast)
        return;
    TTypeDesc* view = slot->ExprType;
    while (slot->IsLeaf != 0 && slot->Mode == omTypeCast) {
        TExprNode* inner = slot->Inner;
        slot->Inner = nullptr;
        DisposeExpression(slot);
        slot = inner;
    }
    const bool variable = slot->IsLeaf != 0 && slot->Pending == 0 && LeafNamesMemory(slot->Mode, mlVariables);
    if (!variable || slot->ExprType == nullptr || slot->ExprType->Size != view->Size)
        CompileError(ecTypeMismatch);
    slot->ExprType = view;
}

// Which leaves have an address, and what a routine's address leaf keeps.
void MakeAddressLeaf(TExprNode* leaf, const TSymbol* symbol)
{
    switch (leaf->Mode) {
    case omVariable:
    case omParameter:
    case omLabel:
        break;
    case omCall:
        DisposeNodeChain(leaf->Args);
        leaf->IoCheck = 0;
        leaf->GlobalCall = 0;
        leaf->Offset = nullptr;
        if (symbol->State == rsForward || symbol->State == rsExternal)
            leaf->DeclNumber = 0;
        break;
    case omSymbol:
        leaf->Mode = omLabel;
        leaf->DeclNumber = 0;
        break;
    default:
        CompileError(ecTypeMismatch);
    }
}

// The leaf's new type: a pointer to a fresh symbol named as the leaf, of the
// leaf's old type; a data target carries the leaf's constant offset.
void GivePointerType(TExprNode* leaf)
{
    TSymbol* target = nullptr;
    NewSymbol(target);
    target->Name = leaf->Name;
    target->SymType = leaf->ExprType;
    TTypeDesc* pointer = nullptr;
    NewTypeDesc(pointer);
    pointer->Kind = tyPointer;
    pointer->Size = 4;
    pointer->BaseSymbol = target;
    leaf->ExprType = pointer;
    if (leaf->Mode == omCall) {
        leaf->Mode = omLabel;
        return;
    }
    target->Kind = skConstant;
    if (IsConstLeaf(leaf->Offset))
        target->Value = leaf->Offset->Value;
    else
        target->Value = TConstValue{};
    target->Value.Pieces = nullptr;
}

} // namespace

void ParseAddressOf(TExprNode*& slot)
{
    NextToken();
    TSymbol* symbol = LookupIdentifier(KindsAddressOf);
    if (!symbol)
        CompileError(ecUndefinedIdentifier);
    NextToken();
    ParseAddressOperand(slot, symbol);
    StripCastToVariable(slot);
    TExprNode* leaf = slot;
    leaf->AddressWanted = 1;
    MakeAddressLeaf(leaf, symbol);
    GivePointerType(leaf);
}
