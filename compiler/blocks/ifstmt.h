#pragma once
// The IF statement, the jump-if-false entry that WHILE shares, and the
// markers through which the statements find their lines for their passes.

#include <string_view>

#include "typedef.h"

// A marker line that is no longer buffered when it is resolved.

// One node of an IF statement's marker list: the THEN marker, then the
// ELSE marker.  Line is the first non-"nop" line at or after the marker,
// filled when the marker is resolved.
struct TBranchMarker {
    TBranchMarker* Next = nullptr;
    String8 Marker;
    int Line = -1;
};

void CompileIfStatement(TSymbol* routine);
// Control reaches falseLabel when the condition is false and falls through
// when it is true; consumes the tree.
void CompileJumpIfFalse(TExprNode*& condition, std::string_view falseLabel);

void PlaceElseLabel(std::string_view label);
int ResolveBranchMarker(std::string_view marker);
// ResolveBranchMarker for the marker's line k, already found.
int ResolveMarkerLine(int k);
