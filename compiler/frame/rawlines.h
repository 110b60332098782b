#pragma once
// The raw lines that hang on a buffered line (equ, data, comment and
// directive lines), kept packed in blocks: a line costs its own length and a
// byte or two, so that a long run of comment or empty source lines, which
// all wait on the same buffered line until the next flush, takes no more
// memory than the source text it came from.

#include <string>
#include <string_view>

#include "typedef.h"

// Appends a text (cut to 255 bytes) as the list's last line.
void AttachRawLine(TRawLine*& list, std::string_view text);
// Moves every line of tail to the end of list; tail is then owned by list.
void AppendRawLines(TRawLine*& list, TRawLine* tail);
// Writes every line of the list to the output file and frees it.
void WriteRawLines(TRawLine*& list);
// Frees the list without writing it.
void FreeRawLines(TRawLine*& list);
// The number of lines the list holds.
int CountRawLines(const TRawLine* list);
// Takes the last n lines off the list; false, with the list unchanged, when
// it holds fewer.
bool RemoveLastRawLines(TRawLine*& list, int n);
// Calls visit(text) for every line of the list, first to last.
template <class Visit>
void ForEachRawLine(const TRawLine* list, Visit visit);

// ------------------------------------------------------------ the encoding
// Each line is a head byte and its bytes.  A head below 0x80 is a line that
// starts with "; " (the source listing), stored without those two bytes; a
// head of 0x80 is followed by the length of a line stored as it is.

namespace rawline {
inline constexpr unsigned char WholeLine = 0x80;
inline constexpr std::size_t LongestText = 255;
inline constexpr std::string_view ListingPrefix = "; ";

// The line at p (the bytes of a listing line without their prefix) and
// whether it is a listing line; p moves past it.
inline std::string_view Take(const char*& p, bool& listing)
{
    const auto head = static_cast<unsigned char>(*p++);
    listing = head < WholeLine;
    const std::size_t length = listing ? head : static_cast<unsigned char>(*p++);
    const std::string_view text(p, length);
    p += length;
    return text;
}
}  // namespace rawline

template <class Visit>
void ForEachRawLine(const TRawLine* list, Visit visit)
{
    char line[rawline::ListingPrefix.size() + rawline::WholeLine];
    for (const TRawLine* block = list; block != nullptr; block = block->Next) {
        const char* p = block->Bytes();
        const char* const end = p + block->Used;
        while (p < end) {
            bool listing = false;
            const std::string_view text = rawline::Take(p, listing);
            if (!listing) {
                visit(text);
                continue;
            }
            rawline::ListingPrefix.copy(line, rawline::ListingPrefix.size());
            text.copy(line + rawline::ListingPrefix.size(), text.size());
            visit(std::string_view(line, rawline::ListingPrefix.size() + text.size()));
        }
    }
}

// The lines of the list with "\n" between them, for checks and reports.
std::string RawLinesText(const TRawLine* list);
