#include "sourcefiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <sys/stat.h>

#include "buffer.h"
#include "cp932.h"
#include "errors.h"
#include "filenames.h"
#include "progress.h"
#include "sourceencoding.h"
#include "workdef.h"

namespace {

constexpr char DosEndOfFile = '\x1A';
constexpr std::string_view BlankAndEnd(" \0", 2);

// Why the named file, which is no regular file, cannot be read as a source:
// the system's reason, empty when the file is not there at all.
std::string WhyNoSource(const std::string& name)
{
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::string() : std::strerror(errno);
    return S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file";
}

// Opens the named file as entry d with its size, folder, path and encoding;
// false when it is no regular file or cannot be opened, with the system's
// reason in `reason` when the file is there.
bool OpenSourceEntry(int d, const std::string& name, std::string& reason)
{
    TSourceFile& source = Work.SourceFiles[d];
    StoreFileSize(d, name);
    source.Folder = FolderOf(name);
    source.Path = name;
    source.SrcFile = nullptr;
    if (!IsRegularFile(name)) {
        reason = WhyNoSource(name);
        return false;
    }
    source.SrcFile = std::fopen(name.c_str(), "rb");
    if (source.SrcFile == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    source.Utf8 = HoldsOnlyUtf8(source.SrcFile);
    source.LineNumber = 0;
    return true;
}

// The bytes of the line last read, kept from line to line so that reading
// a line allocates nothing; a buffer grown by a very long line is given back
// once that line is taken.
struct TLineBytes {
    char* Bytes = nullptr;
    std::size_t Capacity = 0;
    ~TLineBytes() { std::free(Bytes); }
};

constexpr std::size_t KeptLineCapacity = 64 * 1024;

// One line of the file, whole, without its line end, into line (whose
// capacity is kept from line to line); false at the end of the file.
// At the end of the file the line keeps the last line read, which an error
// report there shows.
bool ReadTextLine(TSourceFile& source, std::string& line)
{
    static TLineBytes read;
    const ssize_t got = getline(&read.Bytes, &read.Capacity, source.SrcFile);
    if (std::ferror(source.SrcFile))
        RaiseInOutError("cannot read", source.Path);
    if (got < 0)
        return false;
    std::string_view text(read.Bytes, static_cast<std::size_t>(got));
    if (text.ends_with('\n'))
        text.remove_suffix(1);
    else  // CTRL-Z at the very end is the end-of-file mark of DOS editors, not text.
        while (text.ends_with(DosEndOfFile))
            text.remove_suffix(1);
    if (text.ends_with('\r'))
        text.remove_suffix(1);
    line.assign(text);
    if (read.Capacity > KeptLineCapacity) {
        std::free(read.Bytes);
        read = TLineBytes{};
    }
    return true;
}

void EndIncludeFile()
{
    TSourceFile& source = CurrentSource();
    std::fclose(source.SrcFile);
    source.SrcFile = nullptr;
    HideFileProgress(Work.FileDepth);
    --Work.FileDepth;
}

// "N:  text" for the status line, in UTF-8 whatever the source's encoding.
void ShowLineOnStatus(const TSourceFile& source, std::string_view line)
{
    if (!HasCompileDisplay())
        return;
    static std::string text;
    text = std::to_string(source.LineNumber);
    text += ":  ";
    if (source.Utf8)
        text += line;
    else
        text += Cp932ToUtf8(line);
    ShowStatusLine(text);
}

// Comment lines hold 48 characters, "; " included.
void EmitLineAsComment(std::string_view text)
{
    constexpr std::size_t CommentCapacity = 48;
    char comment[CommentCapacity];
    comment[0] = ';';
    comment[1] = ' ';
    const std::string_view kept = text.substr(0, CommentCapacity - 2);
    const char* end = std::copy(kept.begin(), kept.end(), comment + 2);
    EmitRawLine(std::string_view(comment, static_cast<std::size_t>(end - comment)));
}

// Bytes that would change what the rest of a line means without a word: NUL
// is the scanner's own end of line, a CR a line end for other readers of
// the text (the assembler reading the listed line among them), and CTRL-Z
// the end of a text file for the DOS-era tools.  Refused wherever they stand,
// comments and strings included; only the CTRL-Z that ends the file is
// taken off beforehand, as the mark it is.
constexpr std::string_view LineBreakingBytes("\0\r\x1A", 3);

// Error 102 at the first such byte of the line (without its indent).  A
// byte loop: the library's search would look each byte up in the set.
void RefuseLineBreakingBytes(std::string_view line)
{
    for (std::size_t at = 0; at < line.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(line[at]);
        if (c < ' ' && LineBreakingBytes.find(static_cast<char>(c)) != std::string_view::npos) {
            Work.TokenColumn = static_cast<int>(std::min<std::size_t>(at, INT_MAX));
            CompileError(ecInvalidDoubleByteCharacter);
        }
    }
}

// The progress counts the line's bytes and its line end.
int ProgressBytes(std::size_t length)
{
    constexpr std::size_t Largest = INT_MAX - 2;
    return static_cast<int>(std::min(length, Largest)) + 2;
}

// Takes the line just read into source.Line: shown, listed, and made the
// text to scan without its leading blanks.
void StoreLine(TSourceFile& source)
{
    std::string& line = source.Line;
    StepFileProgress(Work.FileDepth, ProgressBytes(line.size()));
    ShowLineOnStatus(source, line);
    const std::size_t indent = std::min(line.find_first_not_of(" \t"), line.size());
    source.Indent = static_cast<std::int32_t>(std::min<std::size_t>(indent, INT32_MAX));
    line.erase(0, indent);
    RefuseLineBreakingBytes(line);
    if (Work.SourceAsComments)
        EmitLineAsComment(line);
    source.Rest.assign(line);
    source.Rest += BlankAndEnd;
    source.Scanned = 0;
}

}  // namespace

void PushSourceFile(const std::string& name)
{
    if (Work.FileDepth + 1 >= MaxSourceFiles)
        CompileError(ecNestingTooDeep);
    ++Work.FileDepth;
    DropSourceLine();
    CurrentSource().Line.clear();
    CurrentSource().Indent = 0;
    std::string reason;
    if (!OpenSourceEntry(Work.FileDepth, name, reason)) {
        --Work.FileDepth;
        NameErrorFile(name, reason);
        CompileError(ecFileNotFound);
    }
    ShowFileProgress(Work.FileDepth, WithoutFolder(name));
}

void CloseSourceFiles()
{
    for (int d = std::min(Work.FileDepth, MaxSourceFiles - 1); d >= 0; --d) {
        TSourceFile& source = Work.SourceFiles[d];
        if (source.SrcFile != nullptr)
            std::fclose(source.SrcFile);
        source.SrcFile = nullptr;
    }
}

void ReadSourceLine()
{
    TSourceFile& source = CurrentSource();
    if (source.Rest[source.Scanned] != EndMarker)
        return;
    if (Work.InStringLiteral)
        CompileError(ecStringExceedsLine);
    source.Rest.clear();
    source.Scanned = 0;
    ++Work.SourceLineCount;
    // LineNumber counts the lines read: at the end of the file it stays the
    // number of the last line, which an error report there shows.
    if (ReadTextLine(source, source.Line)) {
        ++source.LineNumber;
        StoreLine(source);
        return;
    }
    if (Work.FileDepth == 0)
        CompileError(ecEndPeriodNotAtFileEnd);
    // The including file goes on after the directive, or with its next line.
    EndIncludeFile();
    ReadSourceLine();
}

// Taking a byte moves Scanned on instead of moving the rest of the line.
char TakeCharOfNextLine()
{
    ReadSourceLine();
    TSourceFile& source = CurrentSource();
    const char c = source.Rest[source.Scanned];
    if (source.Scanned + 1 < source.Rest.size())
        ++source.Scanned;
    return c;
}

char PeekSourceChar()
{
    const TSourceFile& source = CurrentSource();
    return source.Rest[source.Scanned];
}

void DropSourceLine()
{
    TSourceFile& source = CurrentSource();
    source.Rest.assign(1, EndMarker);
    source.Scanned = 0;
}

std::string_view UnscannedRest()
{
    const TSourceFile& source = CurrentSource();
    return std::string_view(source.Rest).substr(source.Scanned);
}

int SourceColumn()
{
    const TSourceFile& source = CurrentSource();
    const std::int64_t column = static_cast<std::int64_t>(source.Line.size()) -
                                static_cast<std::int64_t>(source.Rest.size() - source.Scanned) + 1;
    return static_cast<int>(std::clamp<std::int64_t>(column, INT_MIN, INT_MAX));
}

void PutBackCurChar()
{
    TSourceFile& source = CurrentSource();
    source.Rest.erase(0, source.Scanned);
    source.Rest.insert(source.Rest.begin(), Work.CurChar);
    source.Scanned = 0;
    Work.CurChar = ' ';
}
