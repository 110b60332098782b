#pragma once
// Blocks of programs and routines.

#include <cstdint>

#include "typedef.h"

// Declarations, entry code, statement part, exit code and unused listing of
// the block of routine; returns with the token after the block's END.
void CompileBlock(TSymbol* routine);
// Declaration sections until BEGIN; VAR sections move the frame counter.
void ParseDeclarationPart(std::int32_t& frameCounter);
