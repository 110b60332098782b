#pragma once
// The program heading and the lines written before the code: equ lines,
// vector line, start-up code, banner and date.

void ParseProgramHeading();
void EmitBanner(bool withDateLabel);
