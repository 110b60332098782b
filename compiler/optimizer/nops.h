#pragma once
// Lines taken out of the code become "nop" and keep their place, label and
// raw lines until the nops are removed.

#include <string_view>

// Line i becomes "nop" with empty operands; label counts are not changed.
void MakeNop(int i);

// Deletes every "nop" line.  A labelled nop hands its label to the next
// line, or merges it with the next line's label; a labelled nop that is the
// last line, or that stands before a placeholder or an IF marker, stays.
void RemoveNops();
// Line i may be deleted now; moves or merges its label first when it has one.
bool IsRemovableNop(int i);
// The text s occurs in operand 1 of one of the lines i, i-1, ..., 0.
bool LabelNamedAbove(int i, std::string_view s);
