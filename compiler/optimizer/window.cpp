#include "window.h"

// The window rules apply no rule yet.
void RunPeepholeRules() {}
void RemoveRepeatedClear(int) {}
