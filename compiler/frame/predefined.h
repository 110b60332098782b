#pragma once
// Reserved words and the predefined identifiers of scope level 0.

#include <cstdint>
#include <string_view>

#include "typedef.h"

void InitKeywords();
void DeclarePredefined();
void ClearModuleNames();
void NewProgramSymbol(TSymbol*& symbol, std::string_view label);
void DeclareStackConstant(std::int32_t value);
