#pragma once
// The window rules: run after every buffered line.

// The rules that look at the newest lines of the buffer.
void RunPeepholeRules();
// Drops a clear of a register that line i repeats.
void RemoveRepeatedClear(int i);
