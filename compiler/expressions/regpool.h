#pragma once
// The work registers r0..r5 and the address-register cache.

void ClearAddressCache();
void FlushAddressCache();
void ReleaseUnlockedRegisters();
