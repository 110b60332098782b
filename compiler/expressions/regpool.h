#pragma once
// The work registers r0..r5 and the address-register cache.  "rx" stands
// for the lack of a free register.

#include <string_view>

#include "typedef.h"

bool IsWithBaseRegister(int n);
void TakeFreeRegister(String28& text);
void AllocRegister(String28& text);
void ReleaseRegister(std::string_view text);
void LockRegister(std::string_view text);
void UnlockRegister(std::string_view text);
void ReleaseUnlockedRegisters();
void ClearRegisterPool();

void EvictCacheEntry(int i);
void EvictRegisterFromCache(int n);
void AddrCacheRemove(int i);
void FlushAddressCache();
void ClearAddressCache();
