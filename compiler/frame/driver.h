#pragma once
// The one entry of a compilation.

#include <chrono>
#include <string>

// Compiles one source file into the ".asm" file beside it and shows how it
// went.  Returns true when the compilation finished without an error.
// A failure to read or write a file (EInOutError) passes out, files closed.
bool CompileFile(const std::string& fileName);

// Opens the main source file as entry 0 and creates the ".asm" file.
void OpenSourceFile(const std::string& fileName);

// The pause before a compilation starts (200 ms); tests shorten it.
void SetCompilePause(std::chrono::milliseconds pause);
