#pragma once
// Passes over the buffered lines of one statement: loads that nothing in a
// loop disturbs move in front of it, and the pieces of code that end in a
// jump to a join label are threaded and handed to the tail merging.

#include <string_view>

// The loop occupies lines a .. b-1; line a carries its top label.
void HoistLoopLoads(int a, int b);
// Jumps to lines that only jump on to label go to label itself; the pieces
// that end in "bra" label are merged where their ends agree.
void OptimizeJumpsToLabel(std::string_view label);
