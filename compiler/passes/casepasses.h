#pragma once
// The passes over a finished CASE dispatch, and the reload of the WITH
// base registers after a call that the dispatch made.

#include <string_view>

#include "casestmt.h"

// Moves the lines that all arms and the ELSE part begin with in front of
// the CASE's jump to its dispatch (a CASE with ELSE, after the dispatch).
void HoistCaseArms(TCaseStatement& cs, std::string_view defaultLabel);
void HoistCommonArmCode(TBranchMarker* markers, int k, int last, int c);

void OptimizeCaseTable(TCaseArm* arms, std::string_view dispatch, std::string_view defaultLabel);
void OptimizeCaseChain(std::string_view dispatch, std::string_view defaultLabel);
void ReloadWithBases(std::string_view dispatch);
