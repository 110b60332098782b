#pragma once
// The flush-time optimizer: runs over the whole buffer before it is written.
// Not built yet: OptimizeOnFlush applies no rule and the buffer is written
// as the emitter and the on-emit rules left it.

void OptimizeOnFlush();
