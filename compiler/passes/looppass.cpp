// The loop pass and the collection of label tails.
//
// A loop's load of a constant or a frame slot into a work register (or the
// clearing of one) runs once in front of the loop when no line of the loop
// writes that register or that operand; the loop's other reads of the
// operand then read the register.
#include "looppass.h"

#include <cstdint>
#include <string>
#include <vector>

#include "branches.h"
#include "buffer.h"
#include "labelcounts.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "regpool.h"
#include "tailmerge.h"
#include "switches.h"
#include "window.h"
#include "workdef.h"

namespace {

// Line j writes bytes of the frame slot t other than through t's own text
// (a field of a variant record or a slot of another size over the same
// bytes).
bool WritesInsideSlot(int j, std::string_view t, int tSize)
{
    std::int64_t tDisp = 0;
    std::int64_t wDisp = 0;
    const TAsmLine& line = ReadLine(j);
    const std::string_view dest = line.Operand2.empty() ? line.Operand1.view() : line.Operand2.view();
    if (dest == t || !FrameDisplacement(t, tDisp) || !FrameDisplacement(dest, wDisp))
        return false;
    const int wSize = AccessSize(line.Opcode.view());
    return wDisp < tDisp + tSize && tDisp < wDisp + wSize;
}

// Line i loads a work register that the pass may keep for the loop: a
// constant or a frame slot, or a clear; not a register the statement
// around the loop holds, and not a load whose flags the next line reads.
bool IsHoistCandidate(int i)
{
    const TAsmLine& line = ReadLine(i);
    if (!IsWorkRegister(line.Operand2.view()))
        return false;
    const int n = RegisterNumber(line.Operand2.view());
    if (n < 0 || n >= WorkRegisters || IsRegisterLocked(n) || IsWithBaseRegister(n))
        return false;
    const TOperandClass kind = OperandKind(line.Operand1.view());
    const bool load = line.Opcode.view().substr(0, 4) == "mov." && (kind == ocImmediate || kind == ocFrameDisp);
    if (!load && !IsClearRegister(i))
        return false;
    const int next = NextRealLine(i + 1);
    return next >= Work.LineCount || !IsBranch(ReadLine(next).Opcode.view());
}

// No other line of a .. b-1 writes register r or operand t, nor steps r.
bool UndisturbedInLoop(int i, int a, int b)
{
    const TAsmLine& load = ReadLine(i);
    const std::string_view r = load.Operand2.view();
    const std::string_view t = load.Operand1.view();
    const std::string postInc = "@" + std::string(r) + "+";
    const std::string preDec = "@-" + std::string(r);
    const int tSize = OpcodeSize(load.Opcode.view());
    for (int j = a; j < b; ++j) {
        if (j == i)
            continue;
        const TAsmLine& line = ReadLine(j);
        if (line.Operand2.empty()) {
            if (line.Operand1 == r || line.Operand1 == t)
                return false;
        } else if (line.Operand1 == postInc || line.Operand2 == preDec || line.Operand2 == r ||
                   line.Operand2 == t) {
            return false;
        }
        if (WritesInsideSlot(j, t, tSize))
            return false;
    }
    return true;
}

// Line j reads t as its operand 1 in a way that register r, holding t's
// value at size tSize, can stand for.
bool TakesRegisterFor(int j, std::string_view t, int tSize, bool immediate)
{
    const TAsmLine& line = ReadLine(j);
    if (line.Operand1 != t)
        return false;
    const std::string_view op = line.Opcode.view();
    for (const char* keep : {"rot", "sha", "shl", "inc", "dec", "adds", "subs"})
        if (op.substr(0, std::char_traits<char>::length(keep)) == keep)
            return false;
    const int size = OpcodeSize(op);
    if (size == 0)
        return false;
    return immediate ? size <= tSize : size == tSize;
}

// Moves candidate i in front of the loop.  False when the buffer has no
// room for the moved line.
bool HoistLine(int i, int& a, int& b)
{
    if (Work.LineCount >= BufferCapacity)
        return false;
    const String8 opcode = ReadLine(i).Opcode;
    const String48 t = ReadLine(i).Operand1;
    const String28 r = ReadLine(i).Operand2;
    const int tSize = OpcodeSize(opcode.view());
    const bool immediate = OperandKind(t.view()) == ocImmediate;
    MakeNop(i);
    OpenBufferGap(a, 1);
    InsertBufferLine(a, "", opcode.view(), r.view(), t.view());
    ++a;
    ++b;
    if (t == r.view())
        return true;
    const int last = b < Work.LineCount - 1 ? b : Work.LineCount - 1;
    for (int j = a; j <= last; ++j)
        if (TakesRegisterFor(j, t.view(), tSize, immediate))
            Line(j).Operand1 = r;
    return true;
}

}  // namespace

void HoistLoopLoads(int a, int b)
{
    if (!RewriteRuns(rwHoistLoopLoads))
        return;
    if (a < 0 || b > Work.LineCount || b - a <= 3 || CallOrTrapBetween(a, b - 1))
        return;
    bool moved = true;
    while (moved) {
        moved = false;
        const int first = a;
        const int end = b;
        for (int i = first; i < end && i < Work.LineCount; ++i) {
            if (i < a || !IsHoistCandidate(i) || !UndisturbedInLoop(i, a, b))
                continue;
            if (!HoistLine(i, a, b))
                return;
            moved = true;
        }
    }
}

namespace {

// The "bra" lines from line 3 on that jump to the label, highest first.
std::vector<int> JumpsTo(std::string_view label)
{
    std::vector<int> jumps;
    for (int i = Work.LineCount - 1; i >= 3; --i)
        if (IsBraLine(ReadLine(i)) && ReadLine(i).Operand1 == label)
            jumps.push_back(i);
    return jumps;
}

// The nearest "bra" above line i from line 3 on; 2 when there is none.
int BraAbove(int i)
{
    for (int k = i - 1; k >= 3; --k)
        if (IsBraLine(ReadLine(k)))
            return k;
    return 2;
}

} // namespace

void OptimizeJumpsToLabel(std::string_view label)
{
    if (!RewriteRuns(rwOptimizeJumpsToLabel))
        return;
    const String28 target = label;
    if (target.empty())
        return;
    RemoveNops();
    // One scan, highest line first, notes the jumps to the target from line
    // 3 on; labelled jumps to the target give way to it.  The scan walks the
    // ring's slots itself, and for a local label it ends when every line
    // that the label's count says names it has been met (a label that is
    // not local is looked for over the whole buffer).
    std::vector<int> jumps;
    bool retargeted = false;
    const String8 target8 = target;
    int unseen = BufferedLabelNames(target.view());
    int slot = Work.LineCount > 3 ? LineSlot(Work.LineCount - 1) : 0;
    for (int i = Work.LineCount - 1; i >= 3 && unseen != 0; --i, slot = slot > 0 ? slot - 1 : BufferCapacity) {
        const TAsmLine& line = Work.InstrBuffer[static_cast<std::size_t>(slot)];
        if (line.Operand1 != target.view())
            continue;
        if (unseen > 0)
            --unseen;
        if (!IsBraLine(line))
            continue;
        jumps.push_back(i);
        if (line.Label[0] != '$' || String8(line.Label) == target8.view())
            continue;
        const TOperandText own = line.Label;
        RetargetLabel(own.view(), target.view());
        Line(i).Label.clear();
        retargeted = true;
        unseen = -1;  // the lines that named the old label name the target now
    }
    // A retargeted label turns the jumps to it into jumps to the target,
    // above the scan's place as well as below.
    if (retargeted)
        jumps = JumpsTo(target.view());
    // A tail runs from the line after the nearest "bra" above a jump to the
    // target (line 2 when there is none) to the line before the jump.
    TTailSegment* tails = nullptr;
    TTailSegment** end = &tails;
    for (const int i : jumps) {
        const int p = BraAbove(i);
        if (i - 1 >= p + 1)
            end = AppendTailSegment(end, p + 1, i - 1);
    }
    MergeTails(tails);
}
