#include "nops.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "branches.h"
#include "buffer.h"
#include "labels.h"
#include "operands.h"
#include "predicates.h"
#include "workdef.h"

void MakeNop(int i)
{
    TAsmLine& line = Line(i);
    line.Opcode = "nop";
    line.Operand1.clear();
    line.Operand2.clear();
}

bool LabelNamedAbove(int i, std::string_view s)
{
    const std::string_view cut = s.substr(0, 32);
    for (int k = i; k >= 0; --k)
        if (TextContains(ReadLine(k).Operand1, cut))
            return true;
    return false;
}

bool IsRemovableNop(int i)
{
    if (!IsNop(i))
        return false;
    TAsmLine& nop = Line(i);
    if (nop.Label.empty())
        return true;
    const int n = i + 1;
    if (n == Work.LineCount || IsPlaceholderLine(n))
        return false;
    TAsmLine& next = Line(n);
    if (next.Label[0] == '#')
        return false;
    // The routine's exit label stays on the line it names when it can.
    if (next.Label == "$00")
        std::swap(nop.Label, next.Label);
    if (next.Label.empty()) {
        next.Label = nop.Label;
        nop.Label.clear();
        return true;
    }
    const TOperandText a = nop.Label;
    const TOperandText b = next.Label;
    const bool aNamed = LabelNamedAbove(i, a);
    const bool bNamed = LabelNamedAbove(n, b);
    // A label that no line above names can take over the other's uses
    // without a line above having to change.
    const bool keepB = aNamed && !bNamed;
    const TOperandText& survivor = keepB ? b : a;
    const TOperandText& other = keepB ? a : b;
    next.Label = survivor;
    nop.Label.clear();
    if (other != survivor)
        RetargetLabel(other, survivor);
    return true;
}

// One pass: kept lines move down over the deleted ones.  A deleted line
// becomes an empty slot at once, which neither the label search above nor
// a retargeting sees, so every test reads the lines as deleting them one by
// one would leave them.
//
// Every line from the first nop on is handed out for change; handing out
// the first and the last of them notes that as handing out each would, so
// that the walk can take the lines straight from their slots.
void RemoveNops()
{
    const int count = Work.LineCount;
    int first = std::min(Work.NopsFrom, count);
    while (first < count && !IsNop(first))
        ++first;
    if (first < count) {
        Line(first);
        Line(count - 1);
    }
    // The lines before the first nop stay where they are, untouched.
    int kept = first;
    int firstKeptNop = -1;   // a nop kept for its label
    for (int i = first; i < count; ++i) {
        TAsmLine& line = Work.InstrBuffer[LineSlotIndex(i)];
        if (line.Opcode == "nop" && IsRemovableNop(i)) {
            if (kept > 0)
                AppendRawLines(Line(kept - 1).RawLines, line.RawLines);
            else
                WriteRawLines(line.RawLines);   // the oldest line: its raw lines go out now
            line = TAsmLine{};
            ++Work.RemovedLines;
            continue;
        }
        if (firstKeptNop < 0 && line.Opcode == "nop")
            firstKeptNop = kept;
        if (kept != i) {
            Work.InstrBuffer[LineSlotIndex(kept)] = line;
            line = TAsmLine{};
        }
        ++kept;
    }
    Work.LineCount = kept;
    Work.NopsFrom = firstKeptNop >= 0 ? firstKeptNop : kept;
}
