#include "errors.h"

void CompileError(int) { throw tokeninvalid(); }
void CompileErrorWithName(int n, std::string_view) { CompileError(n); }
