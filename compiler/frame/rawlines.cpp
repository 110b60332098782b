#include "rawlines.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "buffer.h"

namespace {

// A list's first block holds a line or two; each further block twice the
// one before, up to a size where the head of a block no longer counts.
constexpr std::size_t FirstBlockBytes = 64;
constexpr std::size_t LargestBlockBytes = 64 * 1024;

TRawLine* NewBlock(std::size_t capacity)
{
    void* memory = ::operator new(sizeof(TRawLine) + capacity);
    auto* block = new (memory) TRawLine;
    block->Capacity = static_cast<std::uint32_t>(capacity);
    block->Last = block;
    return block;
}

void FreeBlock(TRawLine* block)
{
    block->~TRawLine();
    ::operator delete(block);
}

struct BlockFree {
    void operator()(TRawLine* block) const { FreeBlock(block); }
};

// Where a line starts: its block and its offset there.
struct LinePlace {
    TRawLine* Block = nullptr;
    std::uint32_t Offset = 0;
};

// The head and bytes of a text as the list stores it.
std::size_t StoredSize(std::string_view text)
{
    if (text.starts_with(rawline::ListingPrefix) && text.size() - rawline::ListingPrefix.size() < rawline::WholeLine)
        return 1 + text.size() - rawline::ListingPrefix.size();
    return 2 + text.size();
}

char* StoreText(char* out, std::string_view text)
{
    if (text.starts_with(rawline::ListingPrefix) && text.size() - rawline::ListingPrefix.size() < rawline::WholeLine) {
        text.remove_prefix(rawline::ListingPrefix.size());
        *out++ = static_cast<char>(text.size());
    } else {
        *out++ = static_cast<char>(rawline::WholeLine);
        *out++ = static_cast<char>(text.size());
    }
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The block at the end of the list that has room for `size` more bytes,
// a new one when the last block is full.
TRawLine* BlockWithRoom(TRawLine*& list, std::size_t size)
{
    if (list == nullptr) {
        list = NewBlock(std::max(size, FirstBlockBytes));
        return list;
    }
    TRawLine* last = list->Last;
    if (last->Capacity - last->Used >= size)
        return last;
    const std::size_t grown = std::min<std::size_t>(2 * std::size_t{last->Capacity}, LargestBlockBytes);
    TRawLine* block = NewBlock(std::max(size, grown));
    last->Next = block;
    list->Last = block;
    return block;
}

}  // namespace

void AttachRawLine(TRawLine*& list, std::string_view text)
{
    text = text.substr(0, rawline::LongestText);
    const std::size_t size = StoredSize(text);
    TRawLine* block = BlockWithRoom(list, size);
    StoreText(block->Bytes() + block->Used, text);
    block->Used += static_cast<std::uint32_t>(size);
}

void AppendRawLines(TRawLine*& list, TRawLine* tail)
{
    if (tail == nullptr)
        return;
    if (list == nullptr) {
        list = tail;
        return;
    }
    list->Last->Next = tail;
    list->Last = tail->Last;
}

void WriteRawLines(TRawLine*& list)
{
    // Each block leaves the list before its lines are written, so that a
    // failed write (which raises) leaves no block behind twice.
    while (list != nullptr) {
        std::unique_ptr<TRawLine, BlockFree> block(list);
        list = block->Next;
        if (list != nullptr)
            list->Last = block->Last;
        block->Next = nullptr;
        ForEachRawLine(block.get(), [](std::string_view text) { WriteOutputLine(text); });
    }
}

void FreeRawLines(TRawLine*& list)
{
    while (list != nullptr) {
        TRawLine* block = list;
        list = block->Next;
        FreeBlock(block);
    }
}

int CountRawLines(const TRawLine* list)
{
    int count = 0;
    ForEachRawLine(list, [&](std::string_view) { ++count; });
    return count;
}

bool RemoveLastRawLines(TRawLine*& list, int n)
{
    if (n <= 0)
        return true;
    // The places of the last n lines, in a ring of n entries.
    std::vector<LinePlace> places(static_cast<std::size_t>(n));
    std::size_t seen = 0;
    for (TRawLine* block = list; block != nullptr; block = block->Next) {
        const char* p = block->Bytes();
        const char* const end = p + block->Used;
        while (p < end) {
            places[seen % places.size()] = {block, static_cast<std::uint32_t>(p - block->Bytes())};
            ++seen;
            bool listing = false;
            rawline::Take(p, listing);
        }
    }
    if (seen < places.size())
        return false;
    const LinePlace first = places[seen % places.size()];
    if (first.Block == list && first.Offset == 0) {
        FreeRawLines(list);
        return true;
    }
    first.Block->Used = first.Offset;
    TRawLine* rest = first.Block->Next;
    first.Block->Next = nullptr;
    list->Last = first.Block;
    FreeRawLines(rest);
    return true;
}

std::string RawLinesText(const TRawLine* list)
{
    std::string text;
    bool first = true;
    ForEachRawLine(list, [&](std::string_view line) {
        if (!first)
            text += '\n';
        first = false;
        text += line;
    });
    return text;
}
