#pragma once
// One compilation of a source given as bytes, for the fuzzing target and the
// replay of its regression inputs: the bytes are written as "fuzz.pas" into a
// scratch folder and compiled with CompileFile, messages silenced and the
// pause before a compilation removed.

#include <string>
#include <string_view>

// Silences the message boxes, fixes the time stamp and removes the pause.
// Call once before the first CompileOnce.
void PrepareFuzzCompile();

struct CompileOnceResult {
    bool finished = false;      // CompileFile returned true
    bool fileError = false;     // a source or output file failed (EInOutError)
};

// Compiles the bytes in the folder (it must exist; its "fuzz.pas" and
// "fuzz.asm" are overwritten).
CompileOnceResult CompileOnce(std::string_view source, const std::string& folder);

// A scratch folder of its own under the system's temporary folder.
std::string MakeScratchFolder(const std::string& prefix);
