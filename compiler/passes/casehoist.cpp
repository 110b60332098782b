// Hoisting for a CASE with ELSE: lines with which every arm and the ELSE
// part begin are moved in front of the CASE's jump to its dispatch, so that
// they are written once.
#include "casepasses.h"

#include "branches.h"
#include "buffer.h"
#include "ifpasses.h"
#include "labels.h"
#include "predicates.h"
#include "switches.h"
#include "workdef.h"

namespace {

// The last line of the arm that begins at the marker's line: the line before
// the next arm's first line, or before the dispatch for the last one.
int ArmEnd(const TBranchMarker* m, int dispatch) { return (m->Next ? m->Next->Line : dispatch) - 1; }

// A jump inside an arm back to its first line makes the arm a loop.
bool ArmIsLoop(const TBranchMarker* m, int dispatch)
{
    const TOperandText& label = ReadLine(m->Line).Label;
    if (label.empty())
        return false;
    for (int i = m->Line; i <= ArmEnd(m, dispatch); ++i)
        if (ReadLine(i).Operand1 == label)
            return true;
    return false;
}

// Line i of an arm may be moved: no branch, jump target or data, not a
// call other than the string load, and not the setter of flags that a
// conditional branch reads, right after it or behind a jump.
bool Hoistable(int i, int end, bool first)
{
    const TAsmLine& line = ReadLine(i);
    if (i > end || (!first && !line.Label.empty()) || IsBranch(line.Opcode) || line.Opcode == "jmp" ||
        line.Opcode == "rts" || line.Opcode == "db" || line.Opcode == "dw" || line.Opcode == "dl")
        return false;
    if (line.Opcode == "bsr" && line.Operand1 != "\\lods")
        return false;
    if (i + 1 < Work.LineCount && ReadLine(i + 1).Opcode == "db")
        return false;
    return !FlagsReadFrom(i + 1);
}

// The number of leading lines that every arm shares with the first one.
int CommonArmPrefix(TBranchMarker* markers, int dispatch)
{
    int n = 0;
    for (;; ++n) {
        const int x = markers->Line + n;
        if (!Hoistable(x, ArmEnd(markers, dispatch), n == 0))
            return n;
        for (TBranchMarker* m = markers->Next; m; m = m->Next) {
            const int y = m->Line + n;
            if (!Hoistable(y, ArmEnd(m, dispatch), n == 0) || !SameInstruction(x, y))
                return n;
        }
    }
}

} // namespace

void HoistCaseArms(TBranchMarker*& markers, std::string_view dispatch, std::string_view defaultLabel)
{
    AppendBranchMarker(markers, defaultLabel);
    ResolveCaseMarkers(markers);
    // An arm whose start has left the buffer cannot be edited.
    for (TBranchMarker* m = markers; m; m = m->Next)
        if (m->Line < 0)
            return;
    const int k = ResolveBranchMarker(dispatch);
    for (TBranchMarker* m = markers; m; m = m->Next)
        if (ArmIsLoop(m, k))
            return;
    if (CallOrTrapBetween(k, Work.LineCount - 1))
        return;
    // The CASE's "bra" to the dispatch: back over "nop" lines from the
    // line before the first arm's code.
    int c = markers->Line - 1;
    while (c > 0 && IsNop(c))
        --c;
    if (c < 0 || ReadLine(c).Opcode != "bra" || ReadLine(c).Operand1 != dispatch)
        return;
    HoistCommonArmCode(markers, k, Work.LineCount - 1, c);
}

void HoistCommonArmCode(TBranchMarker* markers, int k, int last, int c)
{
    if (!RewriteRuns(rwHoistCommonArmCode))
        return;
    if (CallOrTrapBetween(k, last))
        return;
    const int n = CommonArmPrefix(markers, k);
    const int first = markers->Line;
    if (n == 0 || HoistBlocked(k, last, first, first + n - 1))
        return;
    if (Work.LineCount + n > BufferCapacity)
        return;     // no room: the lines stay where they are
    const String8 label = ReadLine(c).Label;
    Line(c).Label.clear();
    OpenBufferGap(c, n);
    for (int j = 0; j < n; ++j) {
        const TAsmLine& from = ReadLine(first + n + j);
        InsertBufferLine(c + j, "", from.Opcode, from.Operand2, from.Operand1);
    }
    Line(c).Label = label;
    for (TBranchMarker* m = markers; m; m = m->Next)
        for (int j = 0; j < n; ++j)
            DeleteBufferLine(m->Line + n + j);
}
