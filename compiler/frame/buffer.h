#pragma once
// The instruction buffer and the ".asm" line output.

#include <string_view>

void EmitRawLine(std::string_view text);
void FlushLines();
void WriteAllLines();
