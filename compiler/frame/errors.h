#pragma once
// Compile errors: the first error is reported and ends the compilation.

#include <cstdint>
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
// error is shown, and tokeninvalid is raised.
[[noreturn]] void RaiseCompileError(int n);

// The file that the next error is about: the main file named to the compiler
// (errors 100 and 101 before it is open) or the include file that was looked
// for (error 100).
void NameErrorFile(const std::string& name);

// A compile error as it is shown to a person.
struct TErrorReport {
    std::string Text;               // "Error:41  " and the message: CP932
    std::string FileName;           // where it stands, or the main file it is about
    std::int32_t LineNumber = 0;    // 0: no line of a source file was read
    int Column = 0;                 // from 1, in the line as the file has it
    std::string SourceLine;         // as the ".asm" report shows it: CP932
    int CaretColumn = 0;            // blanks before the caret under SourceLine
    std::string LookedFor;          // error 100 of an include file: the file looked for
};

using TErrorDisplay = void (*)(const TErrorReport& report);

// How errors are shown: by default the message box "Koldan" with the text.
void SetErrorDisplay(TErrorDisplay display);

// The console's form of a report, on standard error:
// "FILE:LINE:COL: Error:41  ..." (or "FILE: Error:..." without a line), then
// the source line and a caret under the column.  UTF-8.
std::string ConsoleErrorText(const TErrorReport& report);
void PrintErrorReport(const TErrorReport& report);

