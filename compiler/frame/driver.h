#pragma once
// The one entry of a compilation.

#include <string>

// Compiles one source file into the ".asm" file beside it and shows how it
// went.  Returns true when the compilation finished without an error.
bool CompileFile(const std::string& fileName);
