// The passes over a finished CASE dispatch: arms that only jump are
// threaded, a jump table whose arms each call one routine and leave becomes
// a table of routine addresses called through "jsr", a compare chain drops
// the tests that lead to the default anyway, and the WITH base registers are
// reloaded after a call that the dispatch made.
#include "casepasses.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "branches.h"
#include "buffer.h"
#include "errors.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "switches.h"
#include "workdef.h"

namespace {

// A table entry that names no arm when the entries are rewritten.

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The entries of one "dl" line: the blank-trimmed items between commas.
std::vector<std::string> EntryItems(std::string_view operand)
{
    std::vector<std::string> items;
    for (std::size_t at = 0;;) {
        const std::size_t comma = operand.find(',', at);
        items.emplace_back(Trim(operand.substr(at, comma == std::string_view::npos ? comma : comma - at)));
        if (comma == std::string_view::npos)
            return items;
        at = comma + 1;
    }
}

int LastLineLabelled(std::string_view label)
{
    for (int i = Work.LineCount - 1; i >= 0; --i)
        if (ReadLine(i).Label == label)
            return i;
    return -1;
}

int FirstFrom(int i, std::string_view opcode)
{
    for (; i < Work.LineCount; ++i)
        if (ReadLine(i).Opcode == opcode)
            return i;
    return -1;
}

// The live arms of the list by label: threading removes an arm by setting
// its line to -1.
using TArmIndex = std::unordered_map<std::string, TCaseArm*>;

TArmIndex IndexArms(TCaseArm* arms)
{
    TArmIndex index;
    for (TCaseArm* a = arms; a; a = a->Next)
        if (a->Line >= 0)
            index.emplace(a->ArmLabel.str(), a);
    return index;
}

TCaseArm* FindArm(const TArmIndex& index, const std::string& label)
{
    const auto it = index.find(label);
    return it == index.end() ? nullptr : it->second;
}

bool FindTable(int jmp, TCaseTable& table)
{
    table.First = jmp + 2;
    if (table.First >= Work.LineCount || ReadLine(jmp + 1).Opcode != "org")
        return false;
    for (int i = table.First; i < Work.LineCount; ++i) {
        if (ReadLine(i).Opcode != "dl")
            return false;
        table.Items += static_cast<int>(EntryItems(ReadLine(i).Operand1).size());
    }
    return true;
}

// Labels that a line other than a table entry or the dispatch's range
// tests (lines low and high) names: an arm whose label such a line names
// cannot lose it.
std::unordered_set<std::string> LabelsNamedElsewhere(int low, int high)
{
    std::unordered_set<std::string> named;
    for (int i = 0; i < Work.LineCount; ++i)
        if (ReadLine(i).Opcode != "dl" && i != low && i != high && !ReadLine(i).Operand1.empty())
            named.insert(ReadLine(i).Operand1.str());
    return named;
}

// Every arm calls one routine and then leaves to one place E; the routine
// of each arm is noted.
bool IsCallTable(TCaseArm* arms, const TCaseTable& table, int low, TOperandText& e)
{
    const TArmIndex index = IndexArms(arms);
    for (int i = table.First; i < Work.LineCount; ++i)
        for (const std::string& item : EntryItems(ReadLine(i).Operand1))
            if (!FindArm(index, item))
                return false;
    const std::unordered_set<std::string> named = LabelsNamedElsewhere(low, low + 2);
    bool first = true;
    for (TCaseArm* a = arms; a; a = a->Next) {
        if (a->Line < 0)
            continue;
        const int call = a->Line;
        if (ReadLine(call).Opcode != "bsr" || call + 1 >= Work.LineCount || named.count(a->ArmLabel.str()) != 0)
            return false;
        const TAsmLine& next = ReadLine(call + 1);
        if (first) {
            if (next.Opcode != "bra" || !next.Label.empty())
                return false;
            e = next.Operand1;
            first = false;
        } else if (!(next.Label == e) && !(next.Opcode == "bra" && next.Operand1 == e && next.Label.empty())) {
            return false;
        }
        a->RoutineName = ReadLine(call).Operand1;
    }
    return !first;
}

// Threading: an arm whose code is a single "bra X" is replaced by X
// wherever it is named.
void ThreadArms(TCaseArm* arms)
{
    for (TCaseArm* a = arms; a; a = a->Next) {
        if (a->Line < 0)
            continue;
        TAsmLine& line = Line(a->Line);
        if (line.Opcode != "bra" || line.Operand1 == a->ArmLabel)
            continue;
        const TOperandText target = line.Operand1;
        RetargetLabel(a->ArmLabel.view(), target.view());
        DropLabelRef(target.view());
        line.Label.clear();
        MakeNop(a->Line);
        a->Line = -1;
    }
}

// The arms' calls and their jumps to E go: the dispatch makes the call.
void RemoveArmCalls(TCaseArm* arms, std::string_view e)
{
    for (TCaseArm* a = arms; a; a = a->Next) {
        if (a->Line < 0)
            continue;
        Line(a->Line).Label.clear();
        MakeNop(a->Line);
        TAsmLine& leave = Line(a->Line + 1);
        if (leave.Label != e) {
            DropLabelRef(e);
            leave.Label.clear();
            MakeNop(a->Line + 1);
        }
    }
}

void SetLine(int i, std::string_view label, std::string_view opcode, std::string_view operand1)
{
    TAsmLine& line = Line(i);
    line.Label = label;
    line.Opcode = opcode;
    line.Operand1 = operand1;
    line.Operand2.clear();
}

// A new line at i, in front of the line there, which keeps its label.
void InsertLine(int i, std::string_view label, std::string_view opcode, std::string_view operand1,
                std::string_view operand2 = "")
{
    InsertEmptyLine(i);
    if (i + 1 < Work.LineCount)
        Line(i + 1).Label = Line(i).Label;
    SetLine(i, label, opcode, operand1);
    Line(i).Operand2 = operand2;
}

// Each entry on its own "dl" line, naming its arm's routine.
void WriteRoutineEntries(TCaseArm* arms, int first)
{
    const TArmIndex index = IndexArms(arms);
    for (int i = Work.LineCount - 1; i >= first; --i) {
        if (ReadLine(i).Opcode != "dl")
            continue;
        const std::vector<std::string> items = EntryItems(ReadLine(i).Operand1);
        for (std::size_t k = items.size(); k-- > 0;) {
            const TCaseArm* arm = FindArm(index, items[k]);
            if (arm == nullptr)
                CompileError(ecEntryNamesNoArm);
            if (k > 0)
                InsertLine(i + 1, "", "dl", arm->RoutineName.view());
            else
                Line(i).Operand1 = arm->RoutineName;
            DropLabelRef(items[k]);
        }
    }
}

// Lines the rewrite adds: the dispatch's own plus one per entry beyond the
// first of each "dl" line, and the reloads of the WITH bases after the call.
int LinesAdded(int dispatchLines, const TCaseTable& table)
{
    int dlLines = Work.LineCount - table.First;
    return dispatchLines + (table.Items - dlLines) + std::max(Work.WithBaseCount, 0);
}

}  // namespace

namespace {

// --------------------------------------------------------- the match
// Each step below is one precondition: it reads the lines, fills its part
// of the shape and answers false when the dispatch does not have it.

// The dispatch's range test "blt" and, after it, the "jmp" through the
// register that the compare after "blt" tests.
bool IndexedJumpFound(TCallTable& m, std::string_view dispatch)
{
    m.Dispatch = FindLabelledLine(dispatch);
    m.Jmp = m.Dispatch < 0 ? -1 : FirstFrom(m.Dispatch, "jmp");
    m.Low = m.Dispatch < 0 ? -1 : FirstFrom(m.Dispatch, "blt");
    return m.Jmp >= 0 && m.Low >= 0 && m.Low <= m.Jmp;
}

bool TableFollowsJump(TCallTable& m) { return FindTable(m.Jmp, m.Table); }

bool JumpThroughTestedRegister(const TCallTable& m)
{
    return ReadLine(m.Jmp).Operand1 == "@" + std::string(ReadLine(m.Low + 1).Operand2.view());
}

// Without a default, selectors outside the table jump past it to the end,
// which must lie after the dispatch.
bool ExitAfterDispatch(const TCallTable& m)
{
    const int endLine = FindLabelledLine(m.Exit);
    return endLine < 0 || endLine >= m.Dispatch;
}

// With a default: the ELSE part has its line, and the dispatch tests the
// range with "cmp.l", then "blt" and "bhi" or "bgt" to one place.
bool RangeTestsKnown(const TCallTable& m)
{
    const int high = m.Low + 2;
    return m.ElseArm->Line >= 0 && ReadLine(m.Low + 1).Opcode == "cmp.l" &&
           (ReadLine(high).Opcode == "bhi" || ReadLine(high).Opcode == "bgt") &&
           ReadLine(high).Operand1 == ReadLine(m.Low).Operand1;
}

bool RoomForCallTable(const TCallTable& m)
{
    return Work.LineCount + LinesAdded(m.ElseArm == nullptr ? 1 : 4, m.Table) <= BufferCapacity;
}

}  // namespace

TCaseTableMismatch MatchCallTable(TCaseArm* arms, TCaseArm* elseArm, std::string_view dispatch, TCallTable& m)
{
    m = TCallTable{};
    m.ElseArm = elseArm;
    if (!IndexedJumpFound(m, dispatch))
        return TCaseTableMismatch::NoIndexedJump;
    if (!TableFollowsJump(m))
        return TCaseTableMismatch::NoTable;
    if (!JumpThroughTestedRegister(m))
        return TCaseTableMismatch::NoIndexedJump;
    if (!IsCallTable(arms, m.Table, m.Low, m.Exit))
        return TCaseTableMismatch::NotCallTable;
    if (elseArm == nullptr && !ExitAfterDispatch(m))
        return TCaseTableMismatch::ExitInFront;
    if (elseArm != nullptr && !RangeTestsKnown(m))
        return TCaseTableMismatch::NoRangeTests;
    if (!RoomForCallTable(m))
        return TCaseTableMismatch::BufferFull;
    return TCaseTableMismatch::None;
}

void RewriteCallTable(TCaseArm* arms, const TCallTable& m)
{
    const std::string_view e = m.Exit.view();
    RemoveArmCalls(arms, e);
    if (m.ElseArm == nullptr) {
        // Out-of-range selectors still jump past the table to the end.
        Line(m.Jmp).Opcode = "jsr";
        InsertLine(m.Jmp + 1, "", "bra", e);
        AddLabelRef(e);
        WriteRoutineEntries(arms, m.Table.First + 1);
        return;
    }
    // With a default the out-of-range selectors index entry 0, which calls
    // the ELSE part's routine.
    const int low = m.Low;
    const int high = low + 2;
    const TOperandText r = ReadLine(low + 1).Operand2;
    const TOperandText outside = ReadLine(low).Operand1;
    const std::string l1 = NewLocalLabel();
    const std::string l2 = NewLocalLabel();
    // From the bottom up, so that the lines above keep their places.
    InsertEmptyLine(m.Table.First);     // takes the table label
    Line(m.Table.First).Opcode = "dl";
    Line(m.Table.First).Operand1 = m.ElseArm->RoutineName;
    Line(m.Jmp).Opcode = "jsr";
    InsertLine(m.Jmp + 1, "", "bra", e);
    AddLabelRef(e);
    InsertLine(high + 1, l1, "mov.l", "#-1", r);
    InsertLine(high + 2, l2, "inc.l", "#1", r);
    DropLabelRef(outside);
    DropLabelRef(outside);
    Line(low).Operand1 = l1;
    AddLabelRef(l1);
    Line(high).Opcode = InvertBranch(Line(high).Opcode);
    Line(high).Operand1 = l2;
    AddLabelRef(l2);
    WriteRoutineEntries(arms, m.Table.First + 4);
}

void OptimizeCaseTable(TCaseArm* arms, std::string_view dispatch, std::string_view defaultLabel)
{
    if (!RewriteRuns(rwOptimizeCaseTable))
        return;
    // The ELSE part counts as one more arm.
    TCaseArm* elseArm = nullptr;
    if (LastLineLabelled(defaultLabel) >= 0) {
        TCaseArm** tail = &arms;
        while (*tail)
            tail = &(*tail)->Next;
        if (tail == &arms)
            return;
        elseArm = *tail = new TCaseArm{};
        elseArm->ArmLabel = defaultLabel;
    }
    for (TCaseArm* a = arms; a; a = a->Next)
        a->Line = LastLineLabelled(a->ArmLabel);
    ThreadArms(arms);
    TCallTable shape;
    if (MatchCallTable(arms, elseArm, dispatch, shape) == TCaseTableMismatch::None)
        RewriteCallTable(arms, shape);
}

// A compare chain with ELSE: tests whose target is the default go, unless a
// later range leaves out its low test because of them.
void OptimizeCaseChain(std::string_view dispatch, std::string_view defaultLabel)
{
    if (!RewriteRuns(rwOptimizeCaseChain))
        return;
    const int last = Work.LineCount - 1;
    if (last < 0 || ReadLine(last).Opcode != "bra" || ReadLine(last).Operand1 != defaultLabel)
        return;
    const int d = FindLabelledLine(dispatch);
    if (d < 0)
        return;
    const auto isTest = [&](int i, std::string_view op) {
        return i <= last && ReadLine(i).Opcode == op && ReadLine(i).Operand1 == defaultLabel;
    };
    // The tests from line i on stand alone: the final jump, a single value
    // or a range with its low test.
    const auto standsAlone = [&](int i) {
        if (i == last)
            return true;
        if (i + 1 > last || ReadLine(i).Opcode.view().substr(0, 4) != "cmp.")
            return false;
        const std::string_view op = ReadLine(i + 1).Opcode.view();
        return op == "beq" || op == "blt" || op == "bcs";
    };
    for (int i = d; i <= last; ++i) {
        const bool range = (isTest(i, "blt") && isTest(i + 2, "ble")) || (isTest(i, "bcs") && isTest(i + 2, "bls"));
        if (range && i > d && ReadLine(i - 1).Opcode.view().substr(0, 4) == "cmp." &&
            ReadLine(i + 1).Opcode.view().substr(0, 4) == "cmp." && standsAlone(i + 3)) {
            for (int n = i - 1; n <= i + 2; ++n)
                DeleteBufferLine(n);
            for (int n = 0; n < 2; ++n)
                DropLabelRef(defaultLabel);
            i += 2;
        } else if (isTest(i, "beq") && standsAlone(i + 1)) {
            DeleteBufferLine(i);
            DropLabelRef(defaultLabel);
            if (i > d && ReadLine(i - 1).Opcode.view().substr(0, 4) == "cmp.")
                DeleteBufferLine(i - 1);
        }
    }
}

// A call in the selector code or the dispatch's own "jsr" destroys the WITH
// base registers: each is reloaded from its save slot right after the last
// call of the dispatch.
void ReloadWithBases(std::string_view dispatch)
{
    if (Work.WithBaseCount <= 0)
        return;
    int call = -1;
    for (int i = Work.LineCount - 1; i >= 0; --i) {
        const TAsmLine& line = ReadLine(i);
        if (IsRoutineCallOpcode(line.Opcode)) {
            call = i;
            break;
        }
        if (line.Label == dispatch)
            break;
    }
    if (call < 0)
        return;
    for (int i = 0; i < Work.WithBaseCount && i < MaxWithBases; ++i) {
        InsertLine(call + 1, "", "mov.l", "@(" + std::to_string(Work.WithBases[i].SaveSlot) + ",fp)",
                   Work.WithBases[i].BaseText);
    }
}
