#pragma once
// The source-file stack: entry 0 the main file, entries 1 to 7 nested
// include files; Work.FileDepth is the entry being read (-1: none open).
// Each entry keeps the current line twice: Line as shown in error reports,
// and Rest, the text to scan, which ends with a blank and the end marker
// #0; the bytes of Rest before Scanned are taken, and the marker alone left
// means the line is used up.

#include <string>
#include <string_view>

#include "typedef.h"
#include "workdef.h"

// The byte that ends Rest.
constexpr char EndMarker = '\0';

inline TSourceFile& CurrentSource() { return Work.SourceFiles[Work.FileDepth]; }

// Opens the named file as the next entry (the main file while none is open)
// and shows its progress pair: error 98 when the stack is full, error 100
// when it is no regular file or cannot be opened.
void PushSourceFile(const std::string& name);
// Closes every open source file, from the current one down to the main file.
void CloseSourceFiles();

// Reads the next line when the current one is used up; at the end of an
// include file goes on in the including file.
void ReadSourceLine();
// Takes the first character of the next line: TakeSourceChar once the
// current line is used up.
char TakeCharOfNextLine();
// Takes the next character of the source (ReadSourceLine first).  Inline: the
// scanner takes every character of the source through it.
inline char TakeSourceChar()
{
    TSourceFile& source = CurrentSource();
    const char c = source.Rest[source.Scanned];
    if (c == EndMarker)
        return TakeCharOfNextLine();
    if (source.Scanned + 1 < source.Rest.size())
        ++source.Scanned;
    return c;
}
// The character that TakeSourceChar would give next on this line.
char PeekSourceChar();
// Marks the current line used up: the next character comes from the next line.
void DropSourceLine();
// The rest of the current line not yet taken (with its blank and marker).
std::string_view UnscannedRest();
// Characters of the current line before the one last taken.
int SourceColumn();
// Puts CurChar back in front of the current line and leaves a blank in its
// place, so that it is scanned exactly once.
void PutBackCurChar();
