#pragma once
// What the compiler shows while it reads source files: one label and
// progress bar per open source file, and the status line.  The core draws
// nothing itself; the window installs a display, the console face none, and
// tests a recorder.

#include <cstdint>
#include <string_view>

class TCompileDisplay {
public:
    virtual ~TCompileDisplay() = default;
    // Shows the pair of depth d with its caption; the bar runs from 0 to size.
    virtual void ShowFileProgress(int depth, std::string_view caption, std::int64_t size) = 0;
    virtual void StepFileProgress(int depth, int bytes) = 0;
    // Hides the pair of depth d (1 to 7; the main file's pair stays).
    virtual void HideFileProgress(int depth) = 0;
    // The status line: line number, ":  " and the line as read, in UTF-8.
    virtual void ShowStatusLine(std::string_view text) = 0;
};

// Installs the display and returns the one it replaces (nullptr = none).
TCompileDisplay* SetCompileDisplay(TCompileDisplay* display);

// Whether a display is installed: texts made only to be shown need not be
// made without one.
bool HasCompileDisplay();

// Stores the size in bytes of the named file in SourceFiles[d] (0 when the
// file cannot be looked at).
void StoreFileSize(int d, std::string_view name);
// Shows the pair of depth d: the name cut to 28 characters (UTF-8) and
// upper-cased.
void ShowFileProgress(int d, std::string_view name);
void StepFileProgress(int d, int bytes);
void HideFileProgress(int d);
void ShowStatusLine(std::string_view text);
