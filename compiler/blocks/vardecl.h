#pragma once
// VAR sections: variables in the stack frame or in a unit's work area,
// variables placed by ABSOLUTE and variables another assembly unit defines
// (EXTERNAL); the equ lines that name them for the assembler.

#include <cstdint>

#include "typedef.h"

// Called with the token after VAR; stackFrame chooses frame allocation
// (blocks) or work-area allocation (units).  Returns at the first token
// after the section that is not an identifier.
void ParseVarSection(std::int32_t& offset, bool stackFrame);

// A declaration's names, linked through Next in declaration order, all of
// one type: each gets its storage and equ line; then the token past ";"
// is read.
void AllocateStackVars(TSymbol* list, TTypeDesc* type, std::int32_t& counter);
void AllocateWorkVars(TSymbol* list, TTypeDesc* type, std::int32_t& counter);

// The ABSOLUTE clause, called with ABSOLUTE current.
void ParseAbsoluteVar(TSymbol* list, TTypeDesc* type);
// The EXTERNAL clause, called with EXTERNAL current after the list was
// allocated: gives the storage back and makes the names plain labels.
void ParseExternalVars(TSymbol* list);
