/*
 * Passes file-progress and status-line events from the compiler to one optionally installed
 * TCompileDisplay. The display is held in one pointer inside this file. Every forwarding call does
 * nothing while that pointer is null, so the compiler can report progress without checking first.
 */
#include "progress.h"

#include <sys/stat.h>

#include <string>
#include <utility>

#include "asciitext.h"
#include "workdef.h"

namespace {

TCompileDisplay* currentDisplay = nullptr;

// File names are UTF-8: a caption counts characters, not bytes, so a cut
// never splits a character of a Japanese name.
constexpr int CaptionCharacters = 28;

}  // namespace

TCompileDisplay* SetCompileDisplay(TCompileDisplay* display)
{
    // std::exchange returns the old display, so a caller can restore it later.
    return std::exchange(currentDisplay, display);
}

bool HasCompileDisplay() { return currentDisplay != nullptr; }

void StoreFileSize(int d, std::string_view name)
{
    struct stat info {};
    // stat needs a NUL-terminated path, so the view is copied into a std::string first.
    const std::string path(name);
    Work.SourceFiles[d].FileSize = stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

void ShowFileProgress(int d, std::string_view name)
{
    if (currentDisplay != nullptr)
        currentDisplay->ShowFileProgress(d, CutUpper(name, CaptionCharacters), Work.SourceFiles[d].FileSize);
}

void StepFileProgress(int d, int bytes)
{
    if (currentDisplay != nullptr)
        currentDisplay->StepFileProgress(d, bytes);
}

void HideFileProgress(int d)
{
    // Depth 0 is never hidden, so the main file's pair stays on screen.
    if (currentDisplay != nullptr && d >= 1)
        currentDisplay->HideFileProgress(d);
}

void ShowStatusLine(std::string_view text)
{
    if (currentDisplay != nullptr)
        currentDisplay->ShowStatusLine(text);
}
