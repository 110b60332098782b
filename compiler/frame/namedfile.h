#pragma once
// The one way a named file is compiled, whether the window or the console
// face was given it.

#include <string>

// The compiler's name: the application's title, and the caption of a failure
// that CompileFile passes on.
inline constexpr const char* CompilerTitle = "Tarvel";

// Compiles the file and shows a failure that the compilation passes on (a
// file that cannot be read or written) as a message; no exception leaves
// here.  True when the file compiled without an error.  (The window
// remembers the file's folder before; the console leaves the INI alone.)
bool CompileNamedFile(const std::string& fileName);
