#include "inifile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "asciitext.h"

namespace {

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The file's bytes; false when it cannot be read.
bool ReadBytes(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    bytes = text.str();
    return true;
}

// The lines of the bytes, without their line ends.
std::vector<std::string> LinesOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The section name of a "[name]" line.
std::optional<std::string> SectionOf(const std::string& line)
{
    std::string t = Trim(line);
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']')
        return Trim(t.substr(1, t.size() - 2));
    return std::nullopt;
}

// The key of a "key=value" line, and its value.
bool SplitKey(const std::string& line, std::string& key, std::string& value)
{
    size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = Trim(line.substr(0, eq));
    value = line.substr(eq + 1);
    return true;
}

void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0700);
}

// Puts the "key=value" entry in place of the key's line in its section, or
// after the section's last line that is not blank, or in a new section at the
// end of the file.
void PlaceEntry(std::vector<std::string>& lines, const std::string& section, const std::string& key,
                const std::string& entry)
{
    bool inSection = false;
    size_t sectionEnd = std::string::npos;  // index after the last line of the section
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto name = SectionOf(lines[i])) {
            inSection = SameAsciiText(*name, section);
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        std::string k, v;
        if (SplitKey(lines[i], k, v) && SameAsciiText(k, key)) {
            lines[i] = entry;
            return;
        }
        if (!Trim(lines[i]).empty())
            sectionEnd = i + 1;
    }
    if (sectionEnd == std::string::npos) {
        if (!lines.empty() && !Trim(lines.back()).empty())
            lines.push_back("");
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    } else {
        lines.insert(lines.begin() + static_cast<long>(sectionEnd), entry);
    }
}

std::vector<std::string> ReadLines(const std::string& path)
{
    std::string bytes;
    ReadBytes(path, bytes);
    return LinesOf(bytes);
}

// The lines, each with CR LF.
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes.append(line).append("\r\n");
    return bytes;
}

// Writes the bytes to a temporary file beside `path` and renames it over
// `path`, so that a failed write leaves the old file whole.
bool ReplaceFile(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << bytes;
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string IniReadString(const std::string& path, const std::string& section, const std::string& key)
{
    bool inSection = false;
    for (const std::string& line : ReadLines(path)) {
        if (auto name = SectionOf(line)) {
            inSection = SameAsciiText(*name, section);
            continue;
        }
        std::string k, v;
        if (inSection && SplitKey(line, k, v) && SameAsciiText(k, key))
            return v;
    }
    return "";
}

bool IniWriteString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value)
{
    std::string before;
    const bool existed = ReadBytes(path, before);
    std::vector<std::string> lines = LinesOf(before);
    PlaceEntry(lines, section, key, key + "=" + value);
    const std::string after = JoinLines(lines);
    // A file that already says so is left alone: the programs save their
    // folder on every file they are given, mostly the same one.
    if (existed && after == before)
        return true;
    MakeFolders(path);
    return ReplaceFile(path, after);
}

std::string ConfigFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (xdg != nullptr && *xdg != '\0') {
        folder = xdg;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home != nullptr ? home : "") + "/.config";
    }
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}
