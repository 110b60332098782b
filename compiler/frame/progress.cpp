#include "progress.h"

#include <sys/stat.h>

#include <string>
#include <utility>

#include "workdef.h"

namespace {

TCompileDisplay* currentDisplay = nullptr;

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

TCompileDisplay* SetCompileDisplay(TCompileDisplay* display)
{
    return std::exchange(currentDisplay, display);
}

void StoreFileSize(int d, std::string_view name)
{
    struct stat info {};
    const std::string path(name);
    Work.SourceFiles[d].FileSize = stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

void ShowFileProgress(int d, std::string_view name)
{
    String28 caption = name;
    std::string upper(caption.view());
    for (char& c : upper)
        c = AsciiUpper(c);
    if (currentDisplay != nullptr)
        currentDisplay->ShowFileProgress(d, upper, Work.SourceFiles[d].FileSize);
}

void StepFileProgress(int d, int bytes)
{
    if (currentDisplay != nullptr)
        currentDisplay->StepFileProgress(d, bytes);
}

void HideFileProgress(int d)
{
    if (currentDisplay != nullptr && d >= 1)
        currentDisplay->HideFileProgress(d);
}

void ShowStatusLine(std::string_view text)
{
    if (currentDisplay != nullptr)
        currentDisplay->ShowStatusLine(text);
}
