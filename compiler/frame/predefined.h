#pragma once
// Reserved words and the predefined identifiers of scope level 0.

#include <cstdint>
#include <string_view>

#include "typedef.h"

// Fills KeywordTable and KeywordFirst.
void InitKeywords();
// ScopeLevel := 0 and a new level 0: types, type names, constants, devices
// and standard routines.
void DeclarePredefined();
// Forgets every level's tree and type list (without freeing them).
void ClearScopeTables();
void CreateStandardTypes();
void DeclareStandardTypeNames();
void DeclareStandardConstants();
void DeclareDevices();
void DeclareStandardRoutines();
// Empties ProgramLabel and ProgramName.
void ClearModuleNames();
// The procedure symbol of the main program, in no tree.
void NewProgramSymbol(TSymbol*& symbol, std::string_view label);
// The LONGINT constant STACK, entered at the current level.
void DeclareStackConstant(std::int32_t value);
