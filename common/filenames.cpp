/*
 * Splits "/"-separated file names into folder, last part and extension, and checks names against
 * the disk with stat and a folder scan. WithExtensionInAnyCase builds on FolderOf and
 * WithoutFolder: it tries the exact name first, then reads the folder for an entry whose stem
 * matches byte for byte and whose extension matches ignoring ASCII case.
 */
#include "filenames.h"

#include <dirent.h>
#include <sys/stat.h>

std::string::size_type ExtensionStart(std::string_view name, char separator)
{
    const auto slash = name.find_last_of(separator);
    const auto dot = name.find_last_of('.');
    // A dot inside a folder part is no extension: in "my.dir/prog" the dot at 2 lies before the
    // slash at 6, so the result is npos.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::string::npos;
    return dot;
}

std::string FileExtension(const std::string& name)
{
    const auto dot = ExtensionStart(name);
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string WithoutFolder(const std::string& name)
{
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string FolderOf(const std::string& fileName)
{
    const auto slash = fileName.find_last_of('/');
    // Keeps the trailing "/", so FolderOf plus WithoutFolder gives the name back: "dir/prog.pas"
    // gives "dir/" and "prog.pas".
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

bool IsRegularFile(const std::string& name)
{
    struct stat info {};
    return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string WithExtensionInAnyCase(const std::string& name, std::string_view extension)
{
    const std::string exact = name + std::string(extension);
    struct stat info {};
    // Any existing entry of the exact name wins, whatever its kind, without reading the folder.
    if (stat(exact.c_str(), &info) == 0)
        return exact;
    const std::string folder = FolderOf(name);
    const std::string stem = WithoutFolder(name);
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return exact;
    const std::string wanted = AsciiUpper(std::string(extension));
    std::string found;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view entryName = entry->d_name;
        // The length check comes first so that the prefix compare and the extension slice line up:
        // for stem "prog" and ".HEX" only 8-byte names starting with "prog" go on.
        if (entryName.size() != stem.size() + extension.size() || entryName.substr(0, stem.size()) != stem)
            continue;
        if (AsciiUpper(std::string(entryName.substr(stem.size()))) != wanted)
            continue;
        // Of several case variants such as "prog.hex" and "prog.Hex", the smallest in byte order
        // is kept, so the result does not depend on readdir's order.
        if (found.empty() || entryName < found)
            found = entryName;
    }
    closedir(dir);
    return found.empty() ? exact : folder + found;
}
