#include "prologue.h"

#include "errors.h"

void ParseProgramHeading() { CompileError(990); }
void EmitBanner(bool) { CompileError(990); }
