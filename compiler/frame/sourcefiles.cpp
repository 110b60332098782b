#include "sourcefiles.h"

#include <algorithm>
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

// One line of the file without its line end; false at the end of the file.
// Only as much is kept as a line can hold (and one more byte for a CR), so a
// huge file without line ends costs no memory.
bool ReadTextLine(TSourceFile& source, std::string& line)
{
    line.clear();
    bool any = false;
    int c;
    while ((c = std::fgetc(source.SrcFile)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() <= String255::Capacity)
            line.push_back(static_cast<char>(c));
    }
    if (std::ferror(source.SrcFile))
        RaiseInOutError("cannot read", source.Path);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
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

void StoreLine(TSourceFile& source, const String255& line)
{
    StepFileProgress(Work.FileDepth, static_cast<int>(line.size()) + 2);
    ShowStatusLine(std::to_string(source.LineNumber) + ":  " + line);
    std::string_view text = line.view();
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (Work.SourceAsComments)
        EmitRawLine("; " + std::string(text));
    source.Line = text;
    source.Rest = text;
    source.Rest += BlankAndEnd;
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
    if (source.Rest[0] != EndMarker)
        return;
    if (Work.InStringLiteral)
        CompileError(55);
    source.Rest.clear();
    ++Work.SourceLineCount;
    ++source.LineNumber;
    std::string text;
    if (ReadTextLine(source, text)) {
        StoreLine(source, text);
        return;
    }
    if (Work.FileDepth == 0)
        CompileError(91);
    // The including file goes on after the directive, or with its next line.
    EndIncludeFile();
    ReadSourceLine();
}

char TakeSourceChar()
{
    ReadSourceLine();
    TSourceFile& source = CurrentSource();
    const char c = source.Rest[0];
    source.Rest.erase_front(1);
    // A line too long for the blank and the marker still ends with a blank.
    if (source.Rest.empty())
        source.Rest = BlankAndEnd;
    return c;
}

char PeekSourceChar()
{
    return CurrentSource().Rest[0];
}

void DropSourceLine()
{
    CurrentSource().Rest = std::string_view(&EndMarker, 1);
}

int SourceColumn()
{
    const TSourceFile& source = CurrentSource();
    return static_cast<int>(source.Line.size()) - static_cast<int>(source.Rest.size()) + 1;
}

void PutBackCurChar()
{
    TSourceFile& source = CurrentSource();
    String255 rest;
    rest += Work.CurChar;
    rest += source.Rest.view();
    source.Rest = rest;
    Work.CurChar = ' ';
}
