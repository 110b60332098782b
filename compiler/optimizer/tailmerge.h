#pragma once
// Tail merging: pieces of code that end in a jump to the same label and
// whose last instructions agree keep one copy of those instructions; the
// other pieces jump into it.

#include <string_view>

// One piece of code: lines FirstLine .. LastLine, closed by the line
// LastLine + 1, a "bra" to the join label.  Merging lowers LastLine as it
// takes lines away; the piece is used up when LastLine < FirstLine.
struct TTailSegment {
    TTailSegment* Next = nullptr;
    int LastLine = 0;
    int FirstLine = 0;
    bool Split = false;     // cut off a longer piece at a jump to the same target
};

// Appends a piece at *end, the link at the end of a list; returns the new
// end link.
TTailSegment** AppendTailSegment(TTailSegment** end, int firstLine, int lastLine);

// Rewrites the buffer so that equal tails share one copy; frees every
// record and leaves the list empty.
void MergeTails(TTailSegment*& list);

// Lines a and b may be merged: equal instructions, or equal call data
// ("dl", "dw" after the same call, "db" runs back to the same call).
bool SameTail(int a, int b);
bool SameCallData(int a, int b);
bool SameDataRun(int a, int b);
// Line i becomes "bra" to k (k gains a reference); its label stays.
void ReplaceByBranch(int i, std::string_view k);
// The uses of line i's label go to k; line i becomes an unlabelled "nop".
void ReplaceByRetargetedNop(int i, std::string_view k);
