#pragma once
// The buffered lines as a list of items, one per data item: "db   3",
// "db 'ABC'", "dw h'0005'", a label as "NAME:" before the line it is on,
// and any other line as "opcode operand1,operand2".  Data lines merged by
// the buffer's rules give the same list as the lines they were made of.

#include <string>
#include <vector>

std::vector<std::string> BufferedItems();
// The same for the instruction lines of a ".asm" text (comment and raw
// equ lines left out), from the item after `from` up to, not including,
// the item `to`; the whole rest when `to` does not follow.
std::vector<std::string> AsmItemsBetween(const std::string& asmText, const std::string& from,
                                         const std::string& to);
