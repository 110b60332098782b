#include "epilogue.h"

#include <cstdint>

#include "buffer.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "workdef.h"

namespace {

// An operand 1 beginning with "#" together with operand 2 "sp".
bool IsStackReservation(int i) { return Line(i).Operand1[0] == '#' && Line(i).Operand2 == "sp"; }

// The operand reaches the frame through fp: the register itself or an
// address based on it.
bool NamesFramePointer(std::string_view op)
{
    return op == "fp" || op == "@fp" || op == "@fp+" || op == "@-fp" || op.find(",fp)") != std::string_view::npos;
}

bool AddressesFrame(int i)
{
    const TAsmLine& line = Line(i);
    return TextBegins(line.Operand1, "@(") || TextBegins(line.Operand2, "@(") ||
           NamesFramePointer(line.Operand1) || NamesFramePointer(line.Operand2);
}

bool MentionsText(int i, std::string_view s)
{
    return TextContains(Line(i).Operand1, s) || TextContains(Line(i).Operand2, s);
}

// The routine's own frame is used only by the lines that build and release
// it: no call of a program routine, no operand through fp.  Lines skipA and
// skipB (the release and the restore of fp) are not looked at.
bool FrameUnused(int skipA, int skipB)
{
    for (int i = 0; i < Work.LineCount; ++i) {
        const TAsmLine& line = Line(i);
        if (IsRoutineCallOpcode(line.Opcode) && line.Operand1[0] != '\\')
            return false;
        if (TextBegins(line.Operand1, "@(") || TextBegins(line.Operand2, "@("))
            return false;
        if (i >= 2 && i != skipA && i != skipB && AddressesFrame(i))
            return false;
    }
    return true;
}

// The nested-level entry: mov.b #level,r0 / bsr \slset, and a line 2 that
// is neither a reservation nor labelled.
bool NestedEntryWithoutReserve()
{
    return Work.LineCount >= 4 && Line(0).Opcode == "mov.b" && Line(1).Operand1 == "\\slset" &&
           !IsStackReservation(2) && LineUnlabelled(2);
}

struct TResultStore {
    int Store = -1;     // the line that stores the result into its slot
    int Release = -1;   // the first frame release after it
};

// Lines from `from` up to the first frame release: no call, exactly one store
// into a result slot operand, no other frame access.  Lines before
// `bodyStart` belong to the entry and may name fp.
TResultStore FindResultStore(int from, int bodyStart, bool byteSlotToo)
{
    TResultStore found;
    int s = -1;
    for (int i = from; i < Work.LineCount; ++i) {
        if (IsFrameRelease(i)) {
            if (s < 0)
                return found;
            found.Store = s;
            found.Release = i;
            return found;
        }
        if (IsCallOrTrapLine(i))
            return found;
        const TAsmLine& line = Line(i);
        if (line.Operand2 == "@(4,fp)" || (byteSlotToo && line.Operand2 == "@(5,fp)")) {
            if (s >= 0)
                return found;
            s = i;
            continue;
        }
        if (TextBegins(line.Operand1, "@(") || TextBegins(line.Operand2, "@("))
            return found;
        if (i >= bodyStart && AddressesFrame(i))
            return found;
    }
    return found;
}

// The stored value X may stand in a register until the exit when no line
// after the store names it; a register other than r0 is moved into r0, so
// r0 must stay untouched as well.
bool ResultSurvives(const TResultStore& r, String8& x)
{
    x = Line(r.Store).Operand1;
    for (int i = r.Store + 1; i < r.Release; ++i)
        if (MentionsText(i, x) || (x != "r0" && MentionsText(i, "r0")))
            return false;
    return true;
}

bool InlineResultEntry() { return LineIs(3, "mov.l", "\\ram+12", "r0"); }

} // namespace

bool LineIs(int i, std::string_view opcode, std::string_view op1, std::string_view op2)
{
    if (i < 0 || i >= Work.LineCount)
        return false;
    const TAsmLine& line = Line(i);
    return line.Opcode == opcode && line.Operand1 == op1 && line.Operand2 == op2;
}

bool IsFrameRelease(int i) { return LineIs(i, "mov.l", "fp", "sp"); }

int FindPrologueLine(std::string_view opcode, std::string_view op1, std::string_view op2)
{
    for (int i = 1; i <= 10 && i < Work.LineCount; ++i)
        if (LineIs(i, opcode, op1, op2))
            return i;
    return -1;
}

void AppendLine(std::string_view opcode, std::string_view op1, std::string_view op2)
{
    TAsmLine& line = Line(Work.LineCount);
    line = TAsmLine{};
    line.Opcode = opcode;
    line.Operand1 = op1;
    line.Operand2 = op2;
    ++Work.LineCount;
}

void TrimRegisterSaveArea()
{
    if (Work.WithBaseSaved)
        return;
    int r = -1;
    if (const int k = FindPrologueLine("bsr", "\\slset", ""); k >= 0)
        r = k + 1;
    else if (const int k2 = FindPrologueLine("mov.l", "fp", "\\ram+12"); k2 >= 0)
        r = k2 + 2;
    else if (const int k3 = FindPrologueLine("mov.l", "\\ram+12", "r0"); k3 >= 0)
        r = k3 + 3;
    if (r < 0 || r >= Work.LineCount)
        return;
    TAsmLine& line = Line(r);
    std::int64_t n = 0;
    if (line.Opcode != "sub.l" || line.Operand2 != "sp" || line.Operand1[0] != '#' ||
        !ReadDecimal(line.Operand1.view().substr(1), n))
        return;
    if (n == 24)
        MakeNop(r);
    else if (n == 26 || n == 28) {
        line.Opcode = "subs";
        line.Operand1 = n == 26 ? "#2" : "#4";
    } else
        line.Operand1 = "#" + std::to_string(n - 24);
}

void DropUnusedFrame()
{
    const int L = Work.LineCount;
    if (!NestedEntryWithoutReserve())
        return;
    if (!LineIs(L - 1, "rts", "", "") || Line(L - 2).Operand1 != "@sp+" || !IsFrameRelease(L - 3) || L - 3 < 2)
        return;
    if (!FrameUnused(L - 3, L - 2))
        return;
    for (int i : {L - 3, L - 2, 0, 1})
        MakeNop(i);
}

void DropUnusedJumpFrame()
{
    const int L = Work.LineCount;
    if (!NestedEntryWithoutReserve() || Line(L - 1).Opcode != "jmp")
        return;
    const int j = LineIs(L - 2, "adds", "#4", "r1") ? L - 3 : L - 2;
    if (j - 2 < 2 || Line(j - 1).Operand1 != "@sp+" || !IsFrameRelease(j - 2))
        return;
    if (!FrameUnused(j - 2, j - 1))
        return;
    for (int i : {j - 1, j - 2, 0, 1})
        MakeNop(i);
}

void WidenResultLoads(int s)
{
    if (Line(s).Operand2 != "@(5,fp)")
        return;
    const int bottom = InlineResultEntry() ? 6 : 3;
    for (int k = s - 1; k >= bottom && k >= 0; --k) {
        TAsmLine& line = Line(k);
        if (!line.Label.empty() || IsCallOrTrapLine(k))
            return;
        if (line.Opcode != "mov.b") {
            if (line.Operand2 == "r0")
                return;
            continue;
        }
        if (line.Operand1[0] == '#' && line.Operand2 == "r0")
            line.Opcode = "mov.w";
    }
}

// The exit's zero-extension of r0 stays: the caller branches on the flags
// it sets.
void DropUnusedResultFrame()
{
    const int L = Work.LineCount;
    if (L < 4 || !LineUnlabelled(3))
        return;
    if (!(LineIs(L - 1, "jmp", "@r1", "") || LineIs(L - 1, "rts", "", "")) || !LineIs(L - 2, "extu.w", "r0", ""))
        return;
    const bool inlineEntry = InlineResultEntry();
    int entryEnd = inlineEntry ? 5 : 2;
    if (IsStackReservation(entryEnd + 1))
        ++entryEnd;
    const TResultStore r = FindResultStore(3, entryEnd + 1, true);
    if (r.Store < 0)
        return;
    const int m = r.Release;
    // The release must open the exit: restore of fp, then the pop of the slot.
    if (m + 2 >= L - 2 || Line(m + 1).Opcode != "mov.l" || Line(m + 1).Operand2 != "fp" ||
        Line(m + 2).Opcode != "mov.w" || Line(m + 2).Operand2 != "r0")
        return;
    String8 x;
    if (!ResultSurvives(r, x))
        return;
    if (x == "r0") {
        WidenResultLoads(r.Store);
        MakeNop(r.Store);
    } else {
        Line(r.Store).Opcode = "mov.w";
        Line(r.Store).Operand2 = "r0";
    }
    for (int i : {m, m + 1, m + 2})
        MakeNop(i);
    for (int i = 0; i <= entryEnd; ++i)
        MakeNop(i);
}

void InlineExitRoutine()
{
    const int e = Work.LineCount - 1;
    if (e < 0)
        return;
    const bool b2 = LineIs(e, "jmp", "\\exitb2", "");
    if (!b2 && !LineIs(e, "jmp", "\\exitb4", ""))
        return;
    if (e + 7 > BufferCapacity)
        return;
    // The jump is kept aside whole, so that it comes back unchanged when the
    // frame has to stay.
    const TAsmLine jump = Line(e);
    Line(e) = TAsmLine{};
    Work.LineCount = e;
    AppendLine("mov.l", "fp", "sp");
    AppendLine("mov.l", "@sp", "fp");
    AppendLine("mov.w", "@sp", "r0");
    AppendLine("mov.l", "@sp+", "r1");
    AppendLine("adds", b2 ? "#2" : "#4", "sp");
    AppendLine("extu.w", "r0", "");
    AppendLine("jmp", "@r1", "");
    Line(e).Label = String8(jump.Label);
    DropUnusedResultFrame();
    if (LineIs(e, "nop", "", "")) {
        AppendRawLines(Line(Work.LineCount - 1).RawLines, jump.RawLines);
        // The written-out lines count as emitted and the jump as removed, so
        // that the line statistics still add up to the lines written.
        Work.EmittedLines += 7;
        ++Work.RemovedLines;
        return;
    }
    for (int i = e; i < Work.LineCount; ++i)
        Line(i) = TAsmLine{};
    Work.LineCount = e;
    Line(e) = jump;
    ++Work.LineCount;
}

void DropUnusedSavedFrame()
{
    const int L = Work.LineCount;
    if (L < 4 || !LineUnlabelled(3) || !LineIs(0, "mov.w", "r0", "@-sp") || !LineIs(2, "bsr", "\\slset", ""))
        return;
    if (!IsFrameRelease(L - 4) || !LineIs(L - 3, "mov.l", "@sp+", "fp") || !LineIs(L - 2, "mov.w", "@sp+", "r0") ||
        !LineIs(L - 1, "rts", "", ""))
        return;
    const bool reserve = TextBegins(Line(3).Opcode, "sub") && IsStackReservation(3);
    const TResultStore r = FindResultStore(3, reserve ? 4 : 3, false);
    // The release found must be the exit's; a label can only move onto an
    // unlabelled return.
    if (r.Store < 0 || r.Release != L - 4 || !(LineUnlabelled(L - 1) || LineUnlabelled(L - 4)))
        return;
    String8 x;
    if (!ResultSurvives(r, x))
        return;
    if (!LineUnlabelled(L - 4)) {
        Line(L - 1).Label = Line(L - 4).Label;
        Line(L - 4).Label.clear();
    }
    if (x == "r0")
        MakeNop(r.Store);
    else
        Line(r.Store).Operand2 = "r0";
    for (int i : {L - 4, L - 3, L - 2})
        MakeNop(i);
    Line(3).Label = Line(0).Label;
    Line(0).Label.clear();
    for (int i = 0; i <= (reserve ? 3 : 2); ++i)
        MakeNop(i);
}
