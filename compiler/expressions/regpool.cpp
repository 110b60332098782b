/*
 * Tracks each work register in a TRegSlot of Work.RegPool: whether it is in use, locked (fully or
 * only until the next call), idle, or shared by more than one reader. Allocation takes the first
 * register that is not in use, not locked and not a WITH base. Failing that, it evicts cached
 * entries oldest first, then reclaims idle registers, and only then reports an error. A released
 * register whose bit is set in CachedRegisterMask stays in use, and becomes idle unless it is
 * shared, so its cached value can be read again; any other register gets an empty slot. Reading a
 * cached value turns an idle register back to busy, or marks a second reader as shared.
 */
#include "regpool.h"

#include "errors.h"
#include "operands.h"
#include "workdef.h"

namespace {

// The name "rN" of pool register n (0..5), put together in place: every
// allocation asks for it.
TOperandText RegText(int n)
{
    const char name[2] = {'r', static_cast<char>('0' + n)};
    return TOperandText(std::string_view(name, 2));
}

// Frees the idle registers that no cached text names: the last resort
// before an allocation gives up.
void ReclaimIdleRegisters()
{
    const unsigned cached = CachedRegisterMask();
    for (int n = 0; n < WorkRegisters; ++n) {
        const TRegSlot& slot = Work.RegPool[n];
        if (slot.Idle != 0 && slot.Locked == 0 && (cached & (1u << n)) == 0 && !IsWithBaseRegister(n))
            Work.RegPool[n] = TRegSlot{};
    }
}

} // namespace

bool IsWithBaseRegister(int n)
{
    const TOperandText reg = RegText(n);
    // Only the first MaxWithBases entries are searched, even when WithBaseCount is larger.
    for (int k = 0; k < Work.WithBaseCount && k < MaxWithBases; ++k)
        if (Work.WithBases[k].BaseText == reg)
            return true;
    return false;
}

void TakeFreeRegister(TOperandText& text)
{
    for (int n = 0; n < WorkRegisters; ++n) {
        TRegSlot& slot = Work.RegPool[n];
        // A register holding a WITH base is never handed out, even when its slot is empty.
        if (slot.InUse == 0 && slot.Locked == 0 && !IsWithBaseRegister(n)) {
            slot.InUse = 1;
            text = RegText(n);
            return;
        }
    }
    text.clear();
}

void AllocRegister(TOperandText& text)
{
    TakeFreeRegister(text);
    // Each eviction may free a register; the loop stops as soon as one is taken, or when
    // OldestCacheEntry gives a negative index because no entry is left.
    for (int i = OldestCacheEntry(); text.empty() && i >= 0; i = OldestCacheEntry()) {
        EvictCacheEntry(i);
        TakeFreeRegister(text);
    }
    if (text.empty()) {
        ReclaimIdleRegisters();
        TakeFreeRegister(text);
    }
    if (text.empty())
        CompileError(ecNestingTooDeep);
}

namespace {

void ReleasePoolRegister(int n, unsigned cached)
{
    TRegSlot& slot = Work.RegPool[n];
    // Example: releasing r2 while bit 2 (mask 0x4) of the cache mask is set keeps InUse at 1. Idle
    // becomes 1 only if no second reader shared it, so ReclaimIdleRegisters or
    // NoteCachedRegisterRead can take it later.
    if (cached & (1u << n)) {
        slot.InUse = 1;  // a cached address still lives in it
        slot.Idle = slot.Shared == 0 ? 1 : 0;
        return;
    }
    slot = TRegSlot{};
}

} // namespace

void ReleaseRegister(std::string_view text)
{
    // The text is reduced to its register first; an operand with no pool register gives a negative
    // index, and nothing changes.
    const int n = PoolIndex(RegisterOfOperand(text));
    if (n >= 0)
        ReleasePoolRegister(n, CachedRegisterMask());
}

void LockRegister(std::string_view text)
{
    const int n = PoolIndex(text);
    if (n >= 0)
        Work.RegPool[n].Locked = 1;
}

void UnlockRegister(std::string_view text)
{
    const int n = PoolIndex(text);
    if (n >= 0)
        Work.RegPool[n].Locked = 0;
}

namespace {

// TRegSlot::Locked: 1 locked, HeldUntilCall locked until the next call.
constexpr TByte HeldUntilCall = 2;

} // namespace

void HoldRegisterUntilCall(std::string_view text)
{
    const int n = PoolIndex(text);
    // A register that is already locked keeps its full lock; a hold never weakens it.
    if (n >= 0 && Work.RegPool[n].Locked == 0)
        Work.RegPool[n].Locked = HeldUntilCall;
}

void EndHoldUntilCall(std::string_view text)
{
    const int n = PoolIndex(text);
    // Only a hold ends here; a full lock from LockRegister stays.
    if (n >= 0 && Work.RegPool[n].Locked == HeldUntilCall)
        Work.RegPool[n].Locked = 0;
}

void ReleaseUnlockedRegisters()
{
    const unsigned cached = CachedRegisterMask();
    for (int n = 0; n < WorkRegisters; ++n) {
        // Holds end at this point, so these registers are released below together with the
        // unlocked ones.
        if (Work.RegPool[n].Locked == HeldUntilCall)
            Work.RegPool[n].Locked = 0;
        if (Work.RegPool[n].Locked == 0) {
            Work.RegPool[n].Shared = 0;     // every reader is done here
            ReleasePoolRegister(n, cached);
        }
    }
}

void MarkRegisterIdle(std::string_view text)
{
    const int n = PoolIndex(RegisterOfOperand(text));
    if (n < 0 || IsWithBaseRegister(n))
        return;
    TRegSlot& slot = Work.RegPool[n];
    // A shared register stays busy, because another reader still needs its value.
    if (slot.InUse != 0 && slot.Locked == 0 && slot.Shared == 0)
        slot.Idle = 1;
}

void NoteCachedRegisterRead(int n)
{
    if (n < 0 || n >= WorkRegisters)
        return;
    TRegSlot& slot = Work.RegPool[n];
    // An idle register that is read again is taken back by this reader; a busy one gains a second
    // reader.
    if (slot.Idle != 0)
        slot.Idle = 0;
    else if (slot.InUse != 0)
        slot.Shared = 1;
}

void ClearRegisterPool()
{
    for (TRegSlot& slot : Work.RegPool)
        slot = TRegSlot{};
}

namespace {

bool IsPoolIndex(int n) { return n >= 0 && n < WorkRegisters; }

} // namespace

bool IsRegisterInUse(int n) { return IsPoolIndex(n) && Work.RegPool[n].InUse != 0; }

bool IsRegisterLocked(int n) { return IsPoolIndex(n) && Work.RegPool[n].Locked != 0; }

bool IsRegisterFree(int n)
{
    return IsPoolIndex(n) && Work.RegPool[n].InUse == 0 && Work.RegPool[n].Locked == 0 && !IsWithBaseRegister(n);
}

unsigned HeldRegisters()
{
    unsigned mask = 0;
    // WITH base registers and locked registers count as held even when they are not in use.
    for (int n = 0; n < WorkRegisters; ++n)
        if (!IsRegisterFree(n))
            mask |= 1u << n;
    return mask;
}

void MarkRegisterInUse(int n)
{
    if (!IsPoolIndex(n))
        return;
    TRegSlot& slot = Work.RegPool[n];
    if (slot.InUse != 0 && slot.Idle == 0)
        slot.Shared = 1;    // another reader still holds the value
    slot.InUse = 1;
    slot.Idle = 0;
}

void MarkRegisterInUse(std::string_view reg) { MarkRegisterInUse(PoolIndex(reg)); }

void ClaimRegister(int n)
{
    if (IsPoolIndex(n))
        Work.RegPool[n] = TRegSlot{1, 0, 0, 0};
}

void SetRegisterInUse(int n, bool inUse)
{
    if (IsPoolIndex(n)) {
        Work.RegPool[n].InUse = inUse ? 1 : 0;
        Work.RegPool[n].Idle = 0;
    }
}

void ClearRegisterSlot(int n)
{
    if (IsPoolIndex(n))
        Work.RegPool[n] = TRegSlot{};
}

// An index outside the pool reads as an empty slot, so a save and RestoreRegisterSlot pair does
// nothing for it.
TRegSlot RegisterSlot(int n) { return IsPoolIndex(n) ? Work.RegPool[n] : TRegSlot{}; }

void RestoreRegisterSlot(int n, TRegSlot slot)
{
    if (IsPoolIndex(n))
        Work.RegPool[n] = slot;
}
