#pragma once
// The IF statement, the jump-if-false entry that WHILE shares, the passes
// that run over an IF's buffered lines (hoisting of the lines both branches
// begin with, the ELSE branch's repeated loads, the reload after an IF
// without ELSE) and the buffer editing that the CASE passes reuse.

#include <string_view>

#include "typedef.h"

// A marker line that is no longer buffered when it is resolved.
constexpr int ErrMarkerGone = 934;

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

// Buffer editing.  InsertBufferLine writes a whole line (raw lines emptied,
// flag cleared); OpenBufferGap moves lines i .. LineCount-1 up by n places;
// DeleteBufferLine makes line i "nop" and clears its label unless it is a
// "$" label.
void InsertBufferLine(int i, std::string_view label, std::string_view opcode, std::string_view operand2,
                      std::string_view operand1);
void OpenBufferGap(int i, int n);
void DeleteBufferLine(int i);
// The first index at or after i whose opcode is not "nop".
int NextRealLine(int i);

// The passes after an IF with ELSE; list holds the THEN and ELSE markers,
// condMarker the marker before the condition code.
void OptimizeIfBranches(TBranchMarker* list, std::string_view condMarker);
// Lines from x that equal the lines from y (nop lines counted); 0 when the
// common part would reach the end of the run that begins at x.
int CommonPrefixLength(int x, int y);
bool HoistBlocked(int a, int b, int h1, int h2);
void HoistCommonBranchCode(TBranchMarker* list, int a, int b, int c);
void MoveCommonPrefix(TBranchMarker* list, int c, int n);
void DropEqualLeadOfElse(int a, int b, int eStart);
// After an IF without ELSE: frame reloads in the THEN code from line a.
void ReplaceThenReloads(int a);
