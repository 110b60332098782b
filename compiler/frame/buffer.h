#pragma once
// The instruction buffer and the ".asm" line output.  Instructions wait in
// Work.InstrBuffer until a flush, a spill or an error report writes them;
// raw lines (equ, data, comment and directive lines) hang on the buffered
// line they follow and are written right after it.

#include <limits>
#include <string_view>

#include "rawlines.h"
#include "typedef.h"
#include "workdef.h"

// Line i of the buffer (0 to BufferCapacity; index LineCount is the empty
// slot after the last line).  The buffer is a ring of slots that starts at
// Work.BufferBase, so that a spill moves no line.  Line() may change the
// line: it marks it for the window rules (Work.ChangedFrom); ReadLine()
// only reads it.  Both note how far up and down the lines are read
// (Work.ReadUpTo, Work.ReadDownTo).
// They run in every rule's scan, so they are inline.

// A line index outside the buffer, a fault of the code that asked for it:
// internal error 953 (the slots of the work area would not show it).
[[noreturn]] void ReportLineOutsideBuffer();

// The slot of Work.InstrBuffer that holds line i, worked out unsigned so
// that it indexes the buffer without a sign extension.
inline unsigned LineSlotIndex(int i)
{
    constexpr unsigned Capacity = BufferCapacity;
    const unsigned line = static_cast<unsigned>(i);
    if (line > Capacity) [[unlikely]]
        ReportLineOutsideBuffer();
    const unsigned slot = static_cast<unsigned>(Work.BufferBase) + line;
    return slot > Capacity ? slot - (Capacity + 1) : slot;
}

inline int LineSlot(int i) { return static_cast<int>(LineSlotIndex(i)); }

inline const TAsmLine& ReadLine(int i)
{
    if (i > Work.ReadUpTo)
        Work.ReadUpTo = i;
    if (i < Work.ReadDownTo)
        Work.ReadDownTo = i;
    return Work.InstrBuffer[LineSlotIndex(i)];
}

inline TAsmLine& Line(int i)
{
    // While the window rules try a line, Work.ReadDownTo is never above
    // Work.ChangedFrom: only a line below both can lower it.
    if (i < Work.ChangedFrom) {
        Work.ChangedFrom = i;
        if (i < Work.ReadDownTo)
            Work.ReadDownTo = i;
    }
    if (i > Work.ReadUpTo)
        Work.ReadUpTo = i;
    // Only a line handed out for change can become a nop.
    if (i < Work.NopsFrom)
        Work.NopsFrom = i;
    return Work.InstrBuffer[LineSlotIndex(i)];
}
// Line i lies past the last line.  A window rule's answer that hangs on the
// end of the buffer reads it here: line i counts as read (Work.ReadUpTo), so
// that a line stored there, or the removal of line i, makes it try again.
inline bool IsPastLastLine(int i)
{
    if (i > Work.ReadUpTo)
        Work.ReadUpTo = i;
    return i >= Work.LineCount;
}
// Work.ChangedFrom when no line has changed since the window rules ran.
constexpr int NoLineChanged = std::numeric_limits<int>::max();

// Writes the bytes of a text and CR LF to the output file; a failed write
// raises EInOutError.
void WriteOutputLine(std::string_view text);

void WriteLine(int i);

void RemoveLine(int i);
void InsertEmptyLine(int i);
void DeleteLine(int i);

void WriteAllLines();
bool OnlyDataLines();
void WriteOldestLine();
void FlushLines();

void EmitRawLine(std::string_view text);
// The same for a line that must not be cut (an equ line whose names are
// long); internal error 950 for a text no raw line can hold.
void EmitWholeRawLine(std::string_view text);

// Stores one instruction at the end of the buffer (EmitInstruction's last
// step): a global label flushes first, a full buffer spills its oldest line.
void BufferInstruction(std::string_view label, std::string_view opcode, std::string_view operand1,
                       std::string_view operand2);

// Editing of buffered lines by the statement passes.  InsertBufferLine
// writes a whole line (raw lines emptied, flag cleared); OpenBufferGap moves
// lines i .. LineCount-1 up by n places; DeleteBufferLine makes line i "nop"
// and clears its label unless it is a "$" label.
void InsertBufferLine(int i, std::string_view label, std::string_view opcode, std::string_view operand2,
                      std::string_view operand1);
void OpenBufferGap(int i, int n);
void DeleteBufferLine(int i);
// The first line at or after i whose opcode is not "nop"; Work.LineCount
// when there is none.
int NextRealLine(int i);
