#include "buffer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "errors.h"
#include "flush.h"
#include "labelcounts.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "window.h"
#include "workdef.h"

namespace {

void WriteOutputBytes(std::string_view bytes)
{
    if (Work.OutputFile == nullptr) {
        errno = EBADF;
        RaiseInOutError("cannot write", Work.OutputPath);
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), Work.OutputFile) != bytes.size())
        RaiseInOutError("cannot write", Work.OutputPath);
}

// The bytes of one written line, gathered without a heap allocation: every
// line goes out this way.
template <std::size_t Capacity>
class TLineBytes {
public:
    void Append(std::string_view text)
    {
        std::memcpy(bytes_.data() + size_, text.data(), text.size());
        size_ += text.size();
    }
    std::string_view View() const { return std::string_view(bytes_.data(), size_); }

private:
    std::array<char, Capacity> bytes_;
    std::size_t size_ = 0;
};

// The longest instruction line: a label on a line of its own, the opcode,
// two operands and their separators, CR LF.
using TInstructionBytes =
    TLineBytes<TOperandText::Capacity + 4 + TOpcodeText::Capacity + 1 + 2 * TOperandText::Capacity + 1 + 2>;

// The label part of a line: labels of 7 characters put the opcode right
// after the colon, longer ones stand on a line of their own.
void AppendLabelPart(std::string_view label, TInstructionBytes& bytes)
{
    if (label.empty()) {
        bytes.Append("\t");
        return;
    }
    bytes.Append(label);
    bytes.Append(label.size() <= 6 ? ":\t" : label.size() == 7 ? ":" : ":\r\n\t");
}

bool IsGlobalLabel(std::string_view label)
{
    if (label.empty())
        return false;
    const char first = label[0];
    return (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '\\';
}

} // namespace

namespace {

TAsmLine& Slot(int i) { return Work.InstrBuffer[static_cast<std::size_t>(LineSlot(i))]; }

} // namespace

void ReportLineOutsideBuffer()
{
    CompileError(ecLineOutsideBuffer);
}

void WriteOutputLine(std::string_view text)
{
    // Raw lines are short: only a longer text takes a heap copy.
    constexpr std::size_t ShortLine = 256;
    if (text.size() <= ShortLine) {
        TLineBytes<ShortLine + 2> bytes;
        bytes.Append(text);
        bytes.Append("\r\n");
        WriteOutputBytes(bytes.View());
        return;
    }
    std::string bytes(text);
    bytes += "\r\n";
    WriteOutputBytes(bytes);
}

void WriteLine(int i)
{
    TAsmLine& line = Slot(i);   // a written line leaves the buffer: no rule looks at it again
    if (line.Opcode.empty())
        return;
    WriteLabelAliases(line.Label);
    TInstructionBytes bytes;
    AppendLabelPart(line.Label, bytes);
    bytes.Append(line.Opcode);
    if (!line.Operand1.empty()) {
        bytes.Append("\t");
        bytes.Append(line.Operand1);
        if (!line.Operand2.empty()) {
            bytes.Append(",");
            bytes.Append(line.Operand2);
        }
    }
    bytes.Append("\r\n");
    WriteOutputBytes(bytes.View());
    WriteRawLines(line.RawLines);
    line.Opcode.clear();
}

void RemoveLine(int i)
{
    const int oldCount = Work.LineCount;
    Work.LineCount = oldCount - 1;
    for (int k = i; k < oldCount; ++k)
        Line(k) = Line(k + 1);
    Line(Work.LineCount) = TAsmLine{};
    ++Work.RemovedLines;
}

void InsertEmptyLine(int i)
{
    if (Work.LineCount >= BufferCapacity)
        CompileError(ecBufferFullOnInsert);
    const bool linesFollow = i < Work.LineCount;
    for (int k = Work.LineCount; k > i; --k)
        Line(k) = Line(k - 1);
    TAsmLine& inserted = Line(i);
    inserted = TAsmLine{};
    inserted.Opcode = "neop";
    if (linesFollow) {
        // The new line takes the place, and so the label, of the line at i.
        TAsmLine& moved = Line(i + 1);
        inserted.Label = moved.Label;
        moved.Label.clear();
    }
    ++Work.LineCount;
}

void DeleteLine(int i)
{
    TAsmLine& line = Line(i);
    if (i > 0)
        AppendRawLines(Line(i - 1).RawLines, line.RawLines);
    else
        WriteRawLines(line.RawLines);   // line 0 is the oldest: its raw lines go out now
    line.Opcode.clear();
    line.RawLines = nullptr;
    RemoveLine(i);
}

void WriteAllLines()
{
    for (int i = 0; i <= BufferCapacity && !ReadLine(i).Opcode.empty(); ++i)
        WriteLine(i);
    Work.LineCount = 0;
    Work.BufferBase = 0;
    Work.ChangedFrom = 0;
    Work.NopsFrom = 0;
}

bool OnlyDataLines()
{
    for (int i = 0; i <= BufferCapacity && !ReadLine(i).Opcode.empty(); ++i)
        if (!TextContains("db|dw|dl", ReadLine(i).Opcode))
            return false;
    return true;
}

void WriteOldestLine()
{
    if (Work.LineCount == 0)
        return;
    if (OnlyDataLines()) {
        for (int i = 0; i < Work.LineCount; ++i)
            NoteSpilledLine(ReadLine(i));
        WriteAllLines();
        return;
    }
    // The routine goes on after the spilled line: what it names must stay
    // defined, and a placeholder or marker is internal to the statement
    // still being compiled (an undecided placeholder would become a nop or
    // a register save; the save can no longer be made, which its resolution
    // reports).
    TAsmLine& oldest = Slot(0);
    NoteSpilledLine(oldest);
    const std::string guarded = PushForSpilledPlaceholder(oldest);
    if (!guarded.empty()) {
        oldest.Opcode = "mov.l";
        oldest.Operand1 = guarded;
        oldest.Operand2 = "@-sp";
    } else if (IsUnresolvedPlaceholder(oldest)) {
        oldest.Opcode.clear();
        WriteRawLines(oldest.RawLines);
    }
    if (oldest.Label[0] == '@' || oldest.Label[0] == '#')
        oldest.Label.clear();
    // The ring moves on by one slot: the old line 0's emptied slot becomes
    // the free slot after the sentinel.  Lines keep their contents, only
    // their numbers drop by one; losing the oldest line lets no window rule
    // apply that did not apply before (they look back no further than line
    // 0), so nothing needs looking at again.
    WriteLine(0);
    Slot(0) = TAsmLine{};
    Work.BufferBase = Work.BufferBase == BufferCapacity ? 0 : Work.BufferBase + 1;
    --Work.LineCount;
    if (Work.ChangedFrom > 0 && Work.ChangedFrom != NoLineChanged)
        --Work.ChangedFrom;
    if (Work.NopsFrom > 0)
        --Work.NopsFrom;
}

void FlushLines()
{
    CheckLabelCounts("flush start");
    OptimizeOnFlush();
    CheckLabelCounts("flush end");
    WriteAllLines();
    ResetLabels();
}

void EmitRawLine(std::string_view text)
{
    const String48 cut = text;
    if (Work.LineCount == 0)
        WriteOutputLine(cut);
    else
        AttachRawLine(Slot(Work.LineCount - 1).RawLines, cut);
}

void EmitWholeRawLine(std::string_view text)
{
    if (text.size() > String255::Capacity)
        CompileError(ecTextWouldBeCut);
    if (Work.LineCount == 0)
        WriteOutputLine(text);
    else
        AttachRawLine(Slot(Work.LineCount - 1).RawLines, text);
}

void BufferInstruction(std::string_view label, std::string_view opcode, std::string_view operand1,
                       std::string_view operand2)
{
    if (label.size() > TOperandText::Capacity || operand2.size() > TOperandText::Capacity)
        CompileError(ecTextWouldBeCut);
    if (IsGlobalLabel(label))
        FlushLines();
    if (Work.LineCount == BufferCapacity)
        WriteOldestLine();
    TAsmLine& line = Line(Work.LineCount);
    line = TAsmLine{};
    line.Label = label;
    line.Opcode = opcode;
    line.Operand1 = operand1;
    line.Operand2 = operand2;
    ++Work.LineCount;
    RunPeepholeRules();
}

int NextRealLine(int i)
{
    i = std::max(i, 0);
    while (!IsPastLastLine(i) && IsNop(i))
        ++i;
    return i;
}

void InsertBufferLine(int i, std::string_view label, std::string_view opcode, std::string_view operand2,
                      std::string_view operand1)
{
    TAsmLine& line = Line(i);
    line.Label = label;
    line.Opcode = opcode;
    line.Operand1 = operand1;
    line.Operand2 = operand2;
    line.RawLines = nullptr;
}

void OpenBufferGap(int i, int n)
{
    if (n <= 0)
        return;
    if (Work.LineCount + n > BufferCapacity)
        CompileError(ecBufferFullOnInsert);
    for (int k = Work.LineCount - 1; k >= i; --k) {
        Line(k + n) = Line(k);
        Line(k).RawLines = nullptr;
    }
    Work.LineCount += n;
}

void DeleteBufferLine(int i)
{
    MakeNop(i);
    if (ReadLine(i).Label[0] != '$')
        Line(i).Label.clear();
}

// ------------------------------------------------------------ the statement
