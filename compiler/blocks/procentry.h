#pragma once
// Entry and exit code of the main program, procedures, functions and
// interrupt procedures, with the shared exit stubs.

#include <cstdint>

#include "typedef.h"

// Label, frame set-up and frame reservation of a block; rounds the block's
// frame counter down to even and lays out the WITH base save slots.
void EmitProcEntry(TSymbol* routine, std::int32_t& frameCounter);
// Exit code after the statement part.
void EmitProcExit(TSymbol* routine);
// The label of a routine's body.
void ProcLabel(TSymbol* routine, TOperandText& label);
// The exit with parameters: jumps to a shared stub or writes one (letter
// p, w, b, l, r or s by result kind).
void EmitExitStub(char letter, TSymbol* routine);
