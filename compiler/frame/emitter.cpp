#include "emitter.h"

#include "errors.h"

void EmitInstruction(std::string_view, std::string_view, std::string_view) { CompileError(990); }
