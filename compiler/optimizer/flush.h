#pragma once
// The flush-time optimizer: runs over the whole buffer, which normally holds
// one routine from its global label to its exit, before it is written.

// What FlushLines calls before it writes the buffer: the flush cycles.
void OptimizeOnFlush();

// After one trim of the frame reservation, cycles of the flush-time rules,
// each followed by the removal of the nops they left, until a cycle leaves
// the line count as it was.
void RunFlushCycles();
