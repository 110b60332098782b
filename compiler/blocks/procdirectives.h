#pragma once
// What may follow a routine heading instead of a body: INTERRUPT, FORWARD
// and ABSOLUTE.

#include "typedef.h"

// Checks and marks an interrupt procedure; reads past INTERRUPT.
void MarkInterruptProc(TSymbol* routine);
// Reads ABSOLUTE and its address and writes the equ line that names the
// routine's call label; leaves the ";" that must follow.
void ParseAbsoluteProc(TSymbol* routine);
// Writes the line that defines the routine's plain name as a jump to its
// body's label (name, "." and the declaration number).
void EmitJumpToBody(const TSymbol* routine);
// Defines the plain name as a jump to the later body; reads past FORWARD.
void EmitForwardStub(TSymbol* routine);
