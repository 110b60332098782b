#pragma once
// Labels of the outside run-time library and of the start-up code that the
// generated code relies on.  Every call passes its arguments on the stack
// ("@-sp", first to last, bytes as words, VAR arguments as addresses); the
// routine removes them; results come back in r0 or on the stack; r0 to r5
// hold nothing across a call.

#include <string_view>

// Start-up code and memory layout.
constexpr std::string_view StartupLabel = "program";    // the reset vector points here
constexpr std::string_view RamLabel = "\\ram";          // RAM start; keeps the caller's sp
constexpr std::string_view StackLabel = "\\stack";      // initial stack pointer
constexpr std::string_view RomLabel = "\\rom";          // start of the code
constexpr std::string_view EndOfCodeLabel = "\\eoc";
constexpr std::string_view DateLabel = "\\date";        // the compilation date string (DATE)
constexpr std::string_view LinkFreeLabel = "\\lnkfre";  // run-time initialisation, called first
constexpr std::string_view HaltLabel = "\\halt";        // where the program ends

// Cells of the run-time library.
constexpr std::string_view MainFrameCell = "\\ram+12";  // frame pointer of the main program
constexpr std::string_view IoResultCell = "\\ram+16";
constexpr std::string_view DosErrorCell = "\\ram+18";
