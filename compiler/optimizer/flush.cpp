#include "flush.h"

// The flush-time rules apply no rule yet.
void OptimizeOnFlush() {}
