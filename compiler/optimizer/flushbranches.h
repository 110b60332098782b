#pragma once
// The flush-time branch rules: with a whole routine in the buffer they drop
// unreferenced local labels and the dead code behind them, thread jumps,
// drop tests that branch where the code goes anyway, move a block behind
// the last jump into it, fall into duplicated code and move the final
// "jmp" of a routine over its jump table.

#include <string_view>

void RemoveDeadLabels();
// Eight passes, each over the lines as they stand when it starts.
void ApplyBranchRules();
void MoveFinalJump();

// The first line from i to the last whose label is label; -1 when none.
int FindLabelFrom(std::string_view label, int i);

void ThreadJumpLabel(int a);
void DropBranchBeforeJump(int a);
void DropComparesBeforeJump(int a);
void LoadConstantDirect(int a);
void PushLoadedValue(int a);
void PlaceBlockAfterJump(int a);
// PlaceBlockAfterJump at every line from 3 up, one pass.
void PlaceBlocksAfterJumps();
void FallIntoDuplicate(int a);
void CrossJumpOneLine(int a);
