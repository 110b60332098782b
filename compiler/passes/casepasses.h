#pragma once
// The passes over a finished CASE dispatch, and the reload of the WITH
// base registers after a call that the dispatch made.

#include <string_view>

#include "casestmt.h"

void OptimizeCaseTable(TCaseArm* arms, std::string_view dispatch, std::string_view defaultLabel);
void OptimizeCaseChain(std::string_view dispatch, std::string_view defaultLabel);
void ReloadWithBases(std::string_view dispatch);
