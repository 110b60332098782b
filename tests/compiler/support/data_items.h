#pragma once
// The buffered lines as a list of items, one per data item: "db   3",
// "db 'ABC'", "dw h'0005'", a label as "NAME:" before the line it is on,
// and any other line as "opcode operand1,operand2".  Data lines merged by
// the buffer's rules give the same list as the lines they were made of.

#include <string>
#include <vector>

std::vector<std::string> BufferedItems();
