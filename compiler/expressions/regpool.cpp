#include "regpool.h"

void ClearAddressCache() {}
void FlushAddressCache() {}
void ReleaseUnlockedRegisters() {}
