#pragma once
// The flush-time optimizer: runs over the whole buffer before it is written.

void OptimizeOnFlush();
