#pragma once
// The window rules: run after every buffered line.
// Not built yet: both entries apply no rule and leave the buffer as it is.

// The rules that look at the newest lines of the buffer.
void RunPeepholeRules();
// Drops a clear of a register that line i repeats.
void RemoveRepeatedClear(int i);
