#include "lastfolder.h"

#include <climits>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "filenames.h"
#include "inifile.h"

namespace {

std::string programName;

std::string ExecutableName()
{
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return "h8tool";
    std::string full(path, static_cast<size_t>(n));
    return full.substr(full.find_last_of('/') + 1);
}

// The name as an absolute path ("." and ".." taken out), so that the folder
// still holds from another current folder; the name as given when the
// current folder cannot be had.
std::string AbsoluteName(const std::string& fileName)
{
    if (fileName.empty())
        return fileName;
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(fileName, failed);
    return failed ? fileName : absolute.lexically_normal().string();
}

}  // namespace

void SetProgramName(const std::string& name)
{
    programName = name;
}

std::string ProgramName()
{
    return programName.empty() ? ExecutableName() : programName;
}

std::string IniFileName()
{
    std::string name = ProgramName();
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return ConfigFolder() + name + ".ini";
}

void SaveLastFolder(const std::string& fileName)
{
    IniWriteString(IniFileName(), "PATH", "PATH", FolderOf(AbsoluteName(fileName)));
}

std::string ReadLastFolder()
{
    return IniReadString(IniFileName(), "PATH", "PATH");
}
