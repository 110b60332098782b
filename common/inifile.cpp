#include "inifile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "asciitext.h"
#include "filenames.h"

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

// One line of the file and the line end it had: CR LF, LF, or none for a
// last line without one.  A write gives each line back its own end.
struct TIniLine {
    std::string text;
    std::string end;
};

constexpr const char* CrLf = "\r\n";

// The line end of lines the writer adds: the one of the file's first line,
// CR LF for a new file.
std::string NewLineEnd(const std::vector<TIniLine>& lines)
{
    return lines.empty() || lines.front().end.empty() ? CrLf : lines.front().end;
}

std::vector<TIniLine> LinesOf(const std::string& bytes)
{
    std::vector<TIniLine> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t lineFeed = bytes.find('\n', start);
        std::size_t stop = lineFeed == std::string::npos ? bytes.size() : lineFeed;
        const std::size_t next = lineFeed == std::string::npos ? bytes.size() : lineFeed + 1;
        if (lineFeed != std::string::npos && stop > start && bytes[stop - 1] == '\r')
            --stop;
        lines.push_back({bytes.substr(start, stop - start), bytes.substr(stop, next - stop)});
        start = next;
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
// end of the file.  A replaced line keeps its line end; added lines take the
// file's.
void PlaceEntry(std::vector<TIniLine>& lines, const std::string& section, const std::string& key,
                const std::string& entry)
{
    const std::string end = NewLineEnd(lines);
    bool inSection = false;
    size_t sectionEnd = std::string::npos;  // index after the last line of the section
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& text = lines[i].text;
        if (auto name = SectionOf(text)) {
            inSection = SameAsciiText(*name, section);
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        std::string k, v;
        if (SplitKey(text, k, v) && SameAsciiText(k, key)) {
            lines[i].text = entry;
            return;
        }
        if (!Trim(text).empty())
            sectionEnd = i + 1;
    }
    if (sectionEnd == std::string::npos) {
        if (!lines.empty() && !Trim(lines.back().text).empty())
            lines.push_back({"", end});
        lines.push_back({"[" + section + "]", end});
        lines.push_back({entry, end});
    } else {
        lines.insert(lines.begin() + static_cast<long>(sectionEnd), TIniLine{entry, end});
    }
}

std::vector<TIniLine> ReadLines(const std::string& path)
{
    std::string bytes;
    ReadBytes(path, bytes);
    return LinesOf(bytes);
}

// The lines with their line ends; a last line that had none gets the file's
// when lines were added after it.
std::string JoinLines(const std::vector<TIniLine>& lines)
{
    const std::string end = NewLineEnd(lines);
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i) {
        bytes.append(lines[i].text);
        bytes.append(lines[i].end.empty() && i + 1 < lines.size() ? end : lines[i].end);
    }
    return bytes;
}

// The file that the path leads to through its symbolic links, so that a link
// (one into a folder of dotfiles, say) stays a link and the file it names is
// the one replaced.  A relative link is read from the link's own folder.
// False for a loop of links.
bool FollowLinks(std::string& path)
{
    constexpr int MaxLinks = 40;  // the system's own bound on a path's links
    for (int hops = 0; hops < MaxLinks; ++hops) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;
        std::vector<char> target(PATH_MAX);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size())
            return false;
        const std::string linked(target.data(), static_cast<size_t>(length));
        path = linked.front() == '/' ? linked : FolderOf(path) + linked;
    }
    return false;
}

// A new file beside `path`, opened for writing; -1 when it cannot be made.
// Its name is never one that stands there already: a file of that name left
// by an earlier run of this process number is removed first.
int CreateTemporary(const std::string& path, std::string& temporary)
{
    temporary = path + ".tmp" + std::to_string(getpid());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST && unlink(temporary.c_str()) == 0)
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    return fd;
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the bytes to a temporary file beside `path` and renames it over
// `path`, so that a failed write leaves the old file whole.
bool ReplaceFile(const std::string& path, const std::string& bytes)
{
    std::string temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, bytes);
    if (close(fd) != 0 || !written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::string IniReadString(const std::string& path, const std::string& section, const std::string& key)
{
    bool inSection = false;
    for (const TIniLine& line : ReadLines(path)) {
        if (auto name = SectionOf(line.text)) {
            inSection = SameAsciiText(*name, section);
            continue;
        }
        std::string k, v;
        if (inSection && SplitKey(line.text, k, v) && SameAsciiText(k, key))
            return v;
    }
    return "";
}

bool IniWriteString(const std::string& name, const std::string& section, const std::string& key,
                    const std::string& value)
{
    std::string path = name;
    if (!FollowLinks(path))
        return false;
    std::string before;
    const bool existed = ReadBytes(path, before);
    std::vector<TIniLine> lines = LinesOf(before);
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
