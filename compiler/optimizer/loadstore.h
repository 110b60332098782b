#pragma once
// Flush-time rules that remove loads, reloads and stores a whole routine
// makes unnecessary, and simplify a few instruction pairs.  Each is a pass
// over the buffer; lines taken out become "nop".

#include <string_view>

// Forward searches from line i (to line j): the first matching line, or -1.
// The first line from i on whose label is target (both cut to 8).
int FindTargetLine(int i, std::string_view target);
// A move into reg, or a clear of it.
int FindLoadIn(int i, int j, std::string_view reg);
int FindMentionIn(int i, int j, std::string_view reg);

// The rules, in the order the flush cycle runs them.
void RemoveRepeatedLoadRun();
void RemoveLoadBeforeCall();
void ReorderStoreReload();
void RetargetStoreBranch();
void ReuseLoadedRegister();
void RemoveDeadEpilogueStore();
void MergeRepeatedExtendLong();
void MakeBitClear();
