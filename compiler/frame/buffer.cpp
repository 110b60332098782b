#include "buffer.h"

#include "errors.h"

void EmitRawLine(std::string_view) { CompileError(990); }
void FlushLines() {}
void WriteAllLines() {}
