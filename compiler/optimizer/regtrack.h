#pragma once
// The register-level view of buffered lines: which register a line loads or
// writes, which work registers a range of lines uses, and the removal of a
// move between work registers by letting the lines after it use the source.

#include <string_view>

#include "typedef.h"

// Line i loads register reg: a "mov." or "lea" into it, or a clear of it.
bool LoadsRegister(int i, std::string_view reg);
// The nearest line from i down to 1 that loads reg; -1 when none.
int FindRegisterLoad(std::string_view reg, int i);

// Bit n stands for rn (n = 0 to 5); "fp" and "sp" have no bit.
unsigned RegisterMask(std::string_view operand);
unsigned RegistersUsed(int a, int b);
// The last of r0 ... r5, fp, sp (in that order) that the text names.
String8 BaseRegisterName(std::string_view operand);

// Renames register from to register to in the operands of line i that
// address through a register (rN, @rN, @(d,rN)).
void RenameRegisterInLine(int i, std::string_view from, std::string_view to);

bool IsTwoOperandWrite(int i);
bool IsOneOperandWrite(int i);
bool MoveDestRegister(int i, String8& reg);
// The register line i writes; empty when none.
String8 RegisterWrittenBy(int i);

// Is reg read on some path from line e, whose label control joins, before
// it is loaded?  The walk follows the jumps to buffered labels; a call, the
// routine's exit and the end of the buffer leave reg dead.
bool ReadFromLabel(int e, std::string_view reg);
// The same for the lines after line e when e carries a label or is a
// "bra"; false for any other line.
bool LiveAfterWindow(int e, std::string_view reg);

// Removes the move of one work register into another at line a when the
// lines after it can use the source in place of the destination.
void RemoveRegisterMove(int a);
