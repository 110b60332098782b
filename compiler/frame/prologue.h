#pragma once
// The program heading and the lines written before the code: equ lines,
// vector line, start-up code, banner and date.

#include "typedef.h"

// Reads PROGRAM name [ ( identifiers ) ] ; and writes the start-up lines.
void ParseProgramHeading();
void SkipProgramParameters();
// The equ lines, the vector line and the start-up code.
void EmitStartup();
// The "\stack" line and the constant STACK, when a stack value was given.
void EmitStackEqu();
// The banner and the date string; withDateLabel for a program, not a unit.
void EmitBanner(bool withDateLabel);
// The compilation moment: short date, a blank, the time of day.
void DateTimeText(String64& text);
