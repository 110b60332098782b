#include "sourcefiles.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "buffer.h"
#include "errors.h"
#include "filenames.h"
#include "progress.h"
#include "workdef.h"

namespace {

constexpr char EndMarker = '\0';
constexpr std::string_view BlankAndEnd(" \0", 2);
constexpr int ErrNestingTooDeep = 98;
constexpr int ErrFileNotFound = 100;

// Opens the named file as entry d with its size, folder and path; false
// when it is no regular file or cannot be opened.
bool OpenSourceEntry(int d, const std::string& name)
{
    TSourceFile& source = Work.SourceFiles[d];
    StoreFileSize(d, name);
    source.Folder = FolderOf(name);
    source.Path = name;
    source.SrcFile = IsRegularFile(name) ? std::fopen(name.c_str(), "rb") : nullptr;
    if (source.SrcFile == nullptr)
        return false;
    source.LineNumber = 0;
    return true;
}

// A line as read: at most one byte more than a line can hold, so that a CR
// cut off with the rest is still seen.
struct TReadLine {
    char Bytes[String255::Capacity + 1];
    std::size_t Length = 0;
    std::string_view View() const { return std::string_view(Bytes, Length); }
};

// One line of the file without its line end; false at the end of the file.
// Only as much is kept as a line can hold (and one more byte for a CR), so a
// huge file without line ends costs no memory.
bool ReadTextLine(TSourceFile& source, TReadLine& line)
{
    line.Length = 0;
    bool any = false;
    int c;
    while ((c = getc_unlocked(source.SrcFile)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (line.Length < sizeof line.Bytes)
            line.Bytes[line.Length++] = static_cast<char>(c);
    }
    if (std::ferror(source.SrcFile))
        RaiseInOutError("cannot read", source.Path);
    if (line.Length > 0 && line.Bytes[line.Length - 1] == '\r')
        --line.Length;
    return any;
}

void EndIncludeFile()
{
    TSourceFile& source = CurrentSource();
    std::fclose(source.SrcFile);
    source.SrcFile = nullptr;
    HideFileProgress(Work.FileDepth);
    --Work.FileDepth;
}

// "N:  text" for the status line, put together without a heap string.
void ShowLineOnStatus(std::int32_t number, std::string_view line)
{
    char text[16 + String255::Capacity];
    char* end = std::to_chars(text, text + 12, number).ptr;
    *end++ = ':';
    *end++ = ' ';
    *end++ = ' ';
    end = std::copy(line.begin(), line.end(), end);
    ShowStatusLine(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void EmitLineAsComment(std::string_view text)
{
    char comment[2 + String255::Capacity];
    comment[0] = ';';
    comment[1] = ' ';
    const char* end = std::copy(text.begin(), text.end(), comment + 2);
    EmitRawLine(std::string_view(comment, static_cast<std::size_t>(end - comment)));
}

void StoreLine(TSourceFile& source, std::string_view read)
{
    const std::string_view line = read.substr(0, String255::Capacity);
    StepFileProgress(Work.FileDepth, static_cast<int>(line.size()) + 2);
    ShowLineOnStatus(source.LineNumber, line);
    std::string_view text = line;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (Work.SourceAsComments)
        EmitLineAsComment(text);
    source.Line = text;
    source.Rest = text;
    source.Rest += BlankAndEnd;
    source.Scanned = 0;
}

}  // namespace

TSourceFile& CurrentSource()
{
    return Work.SourceFiles[Work.FileDepth];
}

void PushSourceFile(const std::string& name)
{
    if (Work.FileDepth + 1 >= MaxSourceFiles)
        CompileError(ErrNestingTooDeep);
    ++Work.FileDepth;
    DropSourceLine();
    CurrentSource().Line.clear();
    if (!OpenSourceEntry(Work.FileDepth, name)) {
        --Work.FileDepth;
        CompileError(ErrFileNotFound);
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
        CompileError(55);
    source.Rest.clear();
    source.Scanned = 0;
    ++Work.SourceLineCount;
    ++source.LineNumber;
    TReadLine text;
    if (ReadTextLine(source, text)) {
        StoreLine(source, text.View());
        return;
    }
    if (Work.FileDepth == 0)
        CompileError(91);
    // The including file goes on after the directive, or with its next line.
    EndIncludeFile();
    ReadSourceLine();
}

// Taking a byte moves Scanned on instead of moving the rest of the line.
char TakeSourceChar()
{
    if (CurrentSource().Rest[CurrentSource().Scanned] == EndMarker)
        ReadSourceLine();
    TSourceFile& source = CurrentSource();
    const char c = source.Rest[source.Scanned];
    if (source.Scanned < source.Rest.size())
        ++source.Scanned;
    // A line too long for the blank and the marker still ends with a blank.
    if (source.Scanned == source.Rest.size()) {
        source.Rest = BlankAndEnd;
        source.Scanned = 0;
    }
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
    source.Rest = std::string_view(&EndMarker, 1);
    source.Scanned = 0;
}

std::string_view UnscannedRest()
{
    const TSourceFile& source = CurrentSource();
    return source.Rest.view().substr(source.Scanned);
}

int SourceColumn()
{
    const TSourceFile& source = CurrentSource();
    return static_cast<int>(source.Line.size()) - static_cast<int>(UnscannedRest().size()) + 1;
}

void PutBackCurChar()
{
    TSourceFile& source = CurrentSource();
    String255 rest;
    rest += Work.CurChar;
    rest += UnscannedRest();
    source.Rest = rest;
    source.Scanned = 0;
    Work.CurChar = ' ';
}
