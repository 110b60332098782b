#pragma once
// The one entry of a compilation.

#include <chrono>
#include <string>

// Compiles one source file into the ".asm" file beside it and shows how it
// went.  Returns true when the compilation finished without an error.
// A failure to read or write a file (EInOutError) passes out, files closed.
bool CompileFile(const std::string& fileName);

// Frees what a compilation still owns: the scope levels left open (the
// predefined level 0 included), the WITH scopes and the nodes of the
// expressions being built.  CompileFile calls it after an error; whoever
// drives the compiler's routines without CompileFile calls it at the end.
void ReleaseCompilation();

// Opens the main source file as entry 0 and creates the ".asm" file.
void OpenSourceFile(const std::string& fileName);

// The pause before a compilation starts (200 ms); tests shorten it.
void SetCompilePause(std::chrono::milliseconds pause);
