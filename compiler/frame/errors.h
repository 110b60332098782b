#pragma once
// Compile errors: the first error is reported and ends the compilation.

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

// Unwinds from CompileError to CompileFile, the only place that catches it.
class tokeninvalid : public std::exception {
public:
    const char* what() const noexcept override { return "compile error"; }
};

// A source or output file that could not be read, written or closed.  It is
// not a compile error: it passes out of CompileFile to the caller.
class EInOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws EInOutError with the action, the file name and the system's reason
// (taken from errno).
[[noreturn]] void RaiseInOutError(std::string_view action, std::string_view fileName);

// Reports error n in the ".asm" file and a message box, then raises tokeninvalid.
[[noreturn]] void CompileError(int n);
// The same, with the text appended to the message (" ( name )").
[[noreturn]] void CompileErrorWithName(int n, std::string_view text);

// The message of error n as CP932 bytes; "Need more debug" for every number
// without a message of its own.
std::string_view ErrorMessage(int n);

// The empty line, the source line and the caret under its column.
void WriteErrorPosition(int column, std::string_view line);
// CompileError's last step: the error line closes the ".asm" file, the
// message box shows, and tokeninvalid is raised.
[[noreturn]] void RaiseCompileError(int n);

