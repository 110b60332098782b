#pragma once
// The work registers r0..r5: which hold a value, which are locked while
// another operand is evaluated.  fp and sp are never handed out.  The pool
// and the address cache work together: a register that a cached text names
// stays in use, and an allocation evicts cached addresses when it must.

#include <string_view>

#include "addrcache.h"
#include "operands.h"
#include "typedef.h"

bool IsWithBaseRegister(int n);
// The first register neither in use, locked nor a WITH base, marked in use;
// empty when there is none.
void TakeFreeRegister(TOperandText& text);
// A free register; evicts cached addresses, oldest first, until one is
// free, then takes back the idle registers (MarkRegisterIdle, and the ones
// a cache entry kept after their readers were done); error 98 when none
// can be had.
void AllocRegister(TOperandText& text);
// Frees the register the operand text names, unless a cached text still
// names it (then it stays in use).
void ReleaseRegister(std::string_view text);
void LockRegister(std::string_view text);
void UnlockRegister(std::string_view text);
// A value kept by a register save (EmitRegisterSave) while other code is
// compiled: until a call releases the registers, nothing may take its
// register, not even a load found to hold the same value, since the other
// code works in place in the register it gets.  The first call releases it
// as if unlocked: the save then keeps the value on the stack.
void HoldRegisterUntilCall(std::string_view text);
// Ends HoldRegisterUntilCall; a register a call released meanwhile, and may
// have handed to other code, is left as it is.
void EndHoldUntilCall(std::string_view text);
void ReleaseUnlockedRegisters();
// The register the text names was read for the last time by its holder
// (a pointer link loaded through it), but stays in use until the statement
// ends: only an allocation that would fail takes it back.  Giving it back
// now would move every later register of the statement.
void MarkRegisterIdle(std::string_view text);
// A cache hit hands register n to a reader.
void NoteCachedRegisterRead(int n);
void ClearRegisterPool();

// Single registers by pool index (0..5); other indexes read as free and
// are not changed.
bool IsRegisterInUse(int n);
bool IsRegisterLocked(int n);
// Neither in use, locked nor a WITH base: TakeFreeRegister could hand it out.
bool IsRegisterFree(int n);
// Bit n for every register in use, locked or a WITH base: the ones that
// TakeFreeRegister would pass over.
unsigned HeldRegisters();
// A value now lives in the register, put there by code the pool did not
// hand out (a routine's result, a load found in the buffer).
void MarkRegisterInUse(int n);
void MarkRegisterInUse(std::string_view reg);
// In use and no longer locked: the register is taken over for a new value.
void ClaimRegister(int n);
void SetRegisterInUse(int n, bool inUse);
// Neither in use nor locked, whatever the address cache still names.
void ClearRegisterSlot(int n);
// Both flags, to be put back after a stretch that claims the register.
TRegSlot RegisterSlot(int n);
void RestoreRegisterSlot(int n, TRegSlot slot);
