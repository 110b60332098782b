#pragma once
// Compile errors: the first error is reported and ends the compilation.

#include <exception>
#include <string_view>

// Unwinds from CompileError to CompileFile, the only place that catches it.
class tokeninvalid : public std::exception {
public:
    const char* what() const noexcept override { return "compile error"; }
};

// Reports error n in the ".asm" file and a message box, then raises tokeninvalid.
[[noreturn]] void CompileError(int n);
// The same, with the text appended to the message (" ( name )").
[[noreturn]] void CompileErrorWithName(int n, std::string_view text);
