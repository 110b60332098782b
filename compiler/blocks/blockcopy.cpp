// Assignments of arrays and records: blocks of 1, 4, 6, 8 and 10 bytes are
// moved by unrolled lines, every other size by a copy loop through two
// address registers (words for even sizes; bytes for odd sizes, whose
// blocks may lie at odd addresses).  Afterwards the cached addresses that
// reach through the target are dropped: the target's contents changed.
#include <cstdint>
#include <string>

#include "addrcache.h"
#include "assignment.h"
#include "emitter.h"
#include "errors.h"
#include "exprtree.h"
#include "keepvalue.h"
#include "labels.h"
#include "nesting.h"
#include "operands.h"
#include "regload.h"
#include "regpool.h"
#include "varaccess.h"
#include "workdef.h"

namespace {

// Releases every work register that is neither locked nor named by the two
// operands, so that the copy has registers to work with.
void ReleaseOtherRegisters(std::string_view s, std::string_view t)
{
    const TOperandText sReg = RegisterOfOperand(s);
    const TOperandText tReg = RegisterOfOperand(t);
    for (int n = 0; n < WorkRegisters; ++n) {
        TOperandText reg;
        RegisterName(n, reg);
        if (!IsRegisterLocked(n) && reg != sReg && reg != tReg)
            ReleaseRegister(reg);
    }
}

// The moves of an unrolled copy: (size, offset) pairs.
void EmitUnrolledCopy(std::string_view s, std::string_view t, int size)
{
    TOperandText r;
    AllocRegister(r);
    int offset = 0;
    auto move = [&](std::string_view opcode) {
        TOperandText from = s;
        TOperandText to = t;
        if (offset != 0) {
            DisplaceOperand(s, offset, from);
            DisplaceOperand(t, offset, to);
        }
        EmitInstruction(opcode, from, r);
        EmitInstruction(opcode, r, to);
    };
    if (size == 1) {
        move("mov.b");
    } else {
        for (; size - offset >= 4; offset += 4)
            move("mov.l");
        if (size - offset == 2)
            move("mov.w");
    }
    ReleaseRegister(r);
}

// The address in a register the loop may step: a fresh one for an address
// that is an immediate, that is not a work register, that is locked or a
// WITH base, or that the other operand already uses.
void StepRegister(TOperandText& address, std::string_view other)
{
    const int n = PoolIndex(address);
    const bool shared = n >= 0 && RegisterOfOperand(other) == RegisterOfOperand(address);
    if (n >= 0 && address.size() == 2 && !IsRegisterLocked(n) && !IsWithBaseRegister(n) && !shared)
        return;
    TOperandText r;
    AllocRegister(r);
    // A register is copied by "lea": work registers carry no value across
    // the loop's label, so a register move before it counts as dead and
    // would be folded into its source, which the loop must not step.
    if (n >= 0 && address[0] == 'r')
        EmitInstruction("lea", "@" + address.str(), r);
    else
        EmitInstruction("mov.l", address, r);
    address = r;
}

// The target's address while the source's register is kept: locked
// across the target's code, or, when that code calls routines, which keep
// no work register, saved on the stack and taken back into a fresh one.
void CompileTargetKeepingSource(TExprNode* target, TOperandText& s, TOperandText& t)
{
    const TOperandText sReg = RegisterOfOperand(s);
    const bool targetCalls = !sReg.empty() && TreeHasCall(target);
    TKeptValue kept;
    KeepValue(kept, sReg, targetCalls, kmLock);
    CompileDesignator(target, t);
    TOperandText reg = sReg;
    TakeBackValue(kept, reg, true);
    if (reg == sReg)
        return;
    std::string moved(s.view());
    moved.replace(moved.rfind(sReg.view()), sReg.size(), reg.view());
    s = moved;
}

bool SameVariable(const TExprNode* a, const TExprNode* b)
{
    return a->IsLeaf != 0 && a->Mode == b->Mode && a->Level == b->Level && a->Name == b->Name &&
           a->DeclNumber == b->DeclNumber;
}

// Does the cached tree read memory of the target's variable on its way?  The
// root itself only when a pointer is fetched through it.
bool ReadsVariable(const TExprNode* node, const TExprNode* target, bool root)
{
    const ExpressionLevel level;
    if (node == nullptr)
        return false;
    if (node->IsLeaf == 0)
        return ReadsVariable(node->Left, target, false) || ReadsVariable(node->Right, target, false);
    if ((!root || node->Indirect != nullptr) && SameVariable(node, target))
        return true;
    return ReadsVariable(node->Offset, target, false) || ReadsVariable(node->Indirect, target, false);
}

}  // namespace

void DropCacheAfterBlockStore(const TExprNode* target)
{
    AddrCacheInvalidate(target);
    EvictCacheEntriesWhere([target](const TAddrCacheEntry& entry) { return ReadsVariable(entry.Tree, target, true); },
                           TEvictedRegister::ReleasedUnlocked);
}

void CompileBlockAssignment(TExprNode* target, TExprNode* source)
{
    // A cast to an array or record type only views its operand's bytes: the
    // copy reads the variable under the casts.
    StripTypeCast(source);
    if (source->IsLeaf == 0) {
        DisposeExpression(target);
        DisposeExpression(source);
        CompileError(ecTypeMismatch);
    }
    const std::int32_t size = target->ExprType->Size;
    TExprNode* changed = nullptr;
    CopyExpression(target, changed);
    if (size <= 0) {
        DisposeExpression(target);
        DisposeExpression(source);
    } else if (size == 1 || size == 4 || size == 6 || size == 8 || size == 10) {
        source->AddressWanted = 0;
        target->AddressWanted = 0;
        TOperandText s;
        TOperandText t;
        CompileDesignator(source, s);
        CompileTargetKeepingSource(target, s, t);
        ReleaseOtherRegisters(s, t);
        EmitUnrolledCopy(s, t, size);
    } else {
        EmitBlockCopyLoop(target, source);
    }
    DropCacheAfterBlockStore(changed);
    DisposeExpression(changed);
}

void EmitBlockCopyLoop(TExprNode* target, TExprNode* source)
{
    const std::int32_t size = target->ExprType->Size;
    const bool bytes = size % 2 != 0;
    const std::int32_t count = bytes ? size : size / 2;
    source->AddressWanted = 1;
    target->AddressWanted = 1;
    TOperandText s;
    TOperandText t;
    CompileDesignator(source, s);
    StepRegister(s, "");

    CompileTargetKeepingSource(target, s, t);
    LockRegister(s);
    StepRegister(t, s);
    LockRegister(t);
    ReleaseOtherRegisters(s, t);
    TOperandText c;
    AllocRegister(c);
    // The count register is long when the count does not fit a word.
    const bool longCount = count > 0xFFFF;
    EmitInstruction(longCount ? "mov.l" : "mov.w", "#" + std::to_string(count), c);
    TOperandText top;
    LabelHere(false, top);
    TOperandText d;
    AllocRegister(d);
    const char* move = bytes ? "mov.b" : "mov.w";
    EmitInstruction(move, "@" + s.str() + "+", d);
    EmitInstruction(move, d, "@" + t.str());
    EmitInstruction("inc.l", bytes ? "#1" : "#2", t);
    EmitInstruction(longCount ? "dec.l" : "dec.w", "#1", c);
    EmitInstruction("bne", top, "");
    // Both address registers were stepped.
    UnlockRegister(s);
    UnlockRegister(t);
    EvictRegisterFromCache(PoolIndex(s));
    EvictRegisterFromCache(PoolIndex(t));
    ReleaseRegister(d);
    ReleaseRegister(c);
    ReleaseRegister(s);
    ReleaseRegister(t);
}
