// The actual parameters of a call, pushed first to last.  Every push lowers
// the stack pointer; the called routine removes its parameters itself.

#include "pushparams.h"

#include <string>

#include "addrcache.h"
#include "addrmode.h"
#include "compileexpr.h"
#include "constdata.h"
#include "designator.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "labels.h"
#include "nesting.h"
#include "regload.h"
#include "regpool.h"
#include "stringops.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

constexpr int LargestUnrolledCopy = 16;

// The text of a copied piece at offset d from the address register.
std::string PieceSource(std::string_view a, int d)
{
    if (d == 0)
        return "@" + std::string(a);
    return "@(" + std::to_string(d) + "," + std::string(a) + ")";
}

// Words and long words from the highest offset down: the long words lie at
// 0, 4, 8 and 12, a last word at the top of a size that is no multiple of 4.
void PushUnrolledCopy(std::string_view a, int n)
{
    TOperandText r;
    AllocRegister(r);
    for (int d = (n - 1) / 4 * 4; d >= 0; d -= 4) {
        const char* op = n - d == 2 ? "mov.w" : "mov.l";
        EmitInstruction(op, PieceSource(a, d), r);
        EmitInstruction(op, r, "@-sp");
    }
    ReleaseRegister(r);
}

// A one-byte value goes into the low byte of its pushed word, where the
// routine reads a one-byte parameter; the byte may lie at an odd address,
// so it is read as a byte.
void PushOneByte(std::string_view a)
{
    TOperandText r;
    AllocRegister(r);
    EmitInstruction("mov.b", PieceSource(a, 0), r);
    EmitInstruction("mov.w", r, "@-sp");
    ReleaseRegister(r);
}

// The copy loop steps its address register: a WITH base, or a register
// that is not a work register, is copied first; a register the address
// cache names is taken out of the cache (kept in use), as it will no
// longer hold the address cached for it.
void TakeStepRegister(TOperandText& a)
{
    const int i = PoolIndex(a);
    if (i < 0 || IsWithBaseRegister(i)) {
        TOperandText r;
        AllocRegister(r);
        EmitInstruction("mov.l", a, r);
        ReleaseHeldRegister(a);
        a = r;
        return;
    }
    LockRegister(a);
    EvictRegisterFromCache(i);
    UnlockRegister(a);
}

// One word per pass from the end of the value down; a points behind it.
void PushCopyLoop(TOperandText& a, int n)
{
    TakeStepRegister(a);
    TOperandText c;
    TOperandText v;
    AllocRegister(c);
    AllocRegister(v);
    // The count register is long when the count of words does not fit a word.
    const bool longCount = n / 2 > 0xFFFF;
    EmitInstruction(longCount ? "mov.l" : "mov.w", "#" + std::to_string(n / 2), c);
    TOperandText loop;
    LabelHere(false, loop);
    EmitInstruction("dec.l", "#2", a);
    EmitInstruction("mov.w", "@" + a.str(), v);
    EmitInstruction("mov.w", v, "@-sp");
    EmitInstruction(longCount ? "dec.l" : "dec.w", "#1", c);
    EmitInstruction("bne", loop, "");
    ReleaseRegister(v);
    ReleaseRegister(c);
}

} // namespace

void PushParameters(TExprNode*& args)
{
    const ExpressionLevel level;
    // The slot always holds the arguments not yet pushed, so that an error
    // leaves a list its owner can still free.
    while (args != nullptr) {
        TExprNode* arg = args;
        args = arg->Next;
        arg->Next = nullptr;
        if (arg->TargetType != nullptr && arg->TargetType->Kind == tyString)
            PushStringArgument(arg);
        else
            PushArgument(arg);
        DisposeExpression(arg);
    }
}

bool IsAddressArgument(const TExprNode* arg)
{
    if (arg->IsLeaf == 0 || arg->AddressWanted == 0)
        return false;
    if (arg->Mode != omTypeCast)
        return LeafNamesMemory(arg->Mode, mlDeviceVariables);
    // A cast of a cast passes the address of the variable under both.
    const TExprNode* inner = arg->Inner;
    while (inner != nullptr && inner->IsLeaf != 0 && inner->Mode == omTypeCast)
        inner = inner->Inner;
    return inner != nullptr && inner->IsLeaf != 0 && LeafNamesMemory(inner->Mode, mlDevices);
}

void PushArgument(TExprNode*& slot)
{
    if (IsAddressArgument(slot)) {
        StripTypeCast(slot);
        PushAddress(slot);
        return;
    }
    TTypeDesc* type = slot->TargetType != nullptr ? slot->TargetType : slot->ExprType;
    const std::string_view suffix = WordLongSuffix(type->Size);
    // A one-byte array is pushed by its own copy, not as a scalar.
    if (type->Size == 1 && type->Kind != tyArray)
        type = Work.WordParamType;
    const TOperandText reg = CompileToRegister(slot, type);
    if (reg.empty())
        return;
    EmitInstruction("mov" + std::string(suffix), reg, "@-sp");
    ReleaseRegister(reg);
}

void PushStringArgument(TExprNode*& slot)
{
    TTypeDesc* formal = slot->TargetType;
    if (slot->AddressWanted == 0) {
        if (slot->ExprType != nullptr && slot->ExprType->Kind == tyChar)
            CharToStringTemp(slot, formal->Size);
        else
            LoadStringOperand(slot);
        return;
    }
    if (slot->SizeCheck != 0 && Work.SwitchV && slot->ExprType != nullptr &&
        formal->Size != slot->ExprType->Size)
        CompileError(ecTypeMismatch);
    PushArgument(slot);
}

void PushStructuredValue(TExprNode*& slot)
{
    // A cast views its variable's bytes as the cast's type: that many are
    // copied from the variable.
    TTypeDesc* type = slot->ExprType;
    StripTypeCast(slot);
    const int n = AlignEven(type->Size);
    if (n == 0) {
        // Nothing to copy: the value takes no room among the parameters.
        MakeStackedLeaf(slot, type);
        return;
    }
    if (n > LargestUnrolledCopy)
        AddToOffset(slot, n);
    TOperandText a;
    AddressRegister(slot, a);
    if (type->Size == 1)
        PushOneByte(a);
    else if (n <= LargestUnrolledCopy)
        PushUnrolledCopy(a, n);
    else
        PushCopyLoop(a, n);
    ReleaseHeldRegister(a);
    MakeStackedLeaf(slot, type);
}

void AddressRegister(TExprNode*& slot, TOperandText& reg)
{
    slot->AddressWanted = 1;
    CompileDesignator(slot, reg);
    if (reg.empty() || reg[0] != '#')
        return;
    TOperandText r;
    AllocRegister(r);
    EmitInstruction("mov.l", reg, r);
    reg = r;
}

void AddToOffset(TExprNode* leaf, int n)
{
    // The last link of the chain is where the value itself is addressed,
    // whether or not the root has an offset of its own.
    TExprNode* term = nullptr;
    MakeIntegerConst(term, n);
    MakeSumNode(LastLink(leaf)->Offset, term);
}
