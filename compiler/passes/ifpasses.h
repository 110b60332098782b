#pragma once
// The passes over an IF statement's buffered lines (hoisting of the lines
// both branches begin with, the ELSE branch's repeated loads, the reload
// after an IF without ELSE); the CASE hoisting shares the prefix test.

#include <string_view>

#include "labels.h"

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
