#include "loadstore.h"

int FindTargetLine(int, std::string_view) { return -1; }
int FindCallIn(int, int) { return -1; }
int FindLoadIn(int, int, std::string_view) { return -1; }
int FindMentionIn(int, int, std::string_view) { return -1; }
void RemoveRepeatedLoadRun() {}
void RemoveLoadBeforeCall() {}
void ReorderStoreReload() {}
void RetargetStoreBranch() {}
void ReuseLoadedRegister() {}
void RemoveDeadEpilogueStore() {}
void MergeRepeatedExtendLong() {}
void MakeBitClear() {}
