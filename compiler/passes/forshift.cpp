// A LONGINT loop whose body starts by shifting a copy of its register (an
// index into words or longs) steps the shifted value instead.
#include "forshift.h"

#include <cstdint>
#include <string>

#include "buffer.h"
#include "forpasses.h"
#include "forshape.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "regtrack.h"
#include "switches.h"
#include "workdef.h"

using namespace forloop;

namespace {

// The shift lines after the copy mov.l r,rX at top: one "shal.l" by n or
// n shifts by 1, n being 1 to 3; gives the line after them and sets n
// (0 when the lines are no such shift).
int TopShift(int top, int last, std::string_view x, int& n)
{
    n = 0;
    int k = top + 1;
    for (; k <= last && Line(k).Opcode == "shal.l" && Line(k).Operand2 == x && Line(k).Label.empty(); ++k) {
        std::int64_t count = 0;
        if (Line(k).Operand1[0] != '#' || !ReadDecimal(Line(k).Operand1.view().substr(1), count) || count < 1 ||
            count > 3 - n) {
            n = 0;
            return k;
        }
        n += static_cast<int>(count);
    }
    return k;
}

// --------------------------------------------------------- the match
// Each step below is one precondition: it reads the lines, fills its part
// of the shape and answers false when the loop does not have it.

bool LongStepAtBottom(TShiftLoop& m, int s)
{
    const int a = Work.LineCount - 1;
    if (s < 0 || a - 4 < s || Line(a).Opcode != "ble" || Line(a - 1).Opcode != "cmp.l" ||
        Line(a - 2).Opcode != "inc.l" || Line(a - 2).Operand1 != "#1")
        return false;
    m.Last = a;
    m.Register = Line(a - 2).Operand2;
    m.Limit = Line(a - 1).Operand1;
    return IsWorkRegister(m.Register) && Line(a - 1).Operand2 == m.Register && m.Limit[0] == '#';
}

bool TopInsideStatement(TShiftLoop& m, int s)
{
    m.Top = FindLabelledLine(Line(m.Last).Operand1);
    return m.Top > s && m.Top <= m.Last - 4;
}

bool LoopMakesNoCall(const TShiftLoop& m) { return !CallOrTrapBetween(m.Top, m.Last); }

bool TopCopiesRegister(TShiftLoop& m)
{
    const TAsmLine& copy = Line(m.Top);
    if (copy.Opcode != "mov.l" || copy.Operand1 != m.Register || !IsWorkRegister(copy.Operand2) ||
        copy.Operand2 == m.Register)
        return false;
    m.Copy = copy.Operand2;
    return true;
}

bool CopyShiftedAtTop(TShiftLoop& m)
{
    m.Rest = TopShift(m.Top, m.Last - 3, m.Copy, m.Shift);
    return m.Shift != 0;
}

bool RegisterUnusedAfterShift(const TShiftLoop& m)
{
    for (int k = m.Rest; k <= m.Last - 3; ++k)
        if (MentionsOperand(k, m.Register))
            return false;
    return true;
}

// The copy's value is read only where the step register takes its place:
// by the first add.l that names it, which reads it or adds to it; with no
// such add, the body never writes the copy.
bool CopyUsedWhereStepped(TShiftLoop& m)
{
    m.Add = -1;
    for (int k = m.Rest; k <= m.Last - 3 && m.Add < 0; ++k)
        if (Line(k).Opcode == "add.l" && (Line(k).Operand1 == m.Copy || Line(k).Operand2 == m.Copy))
            m.Add = k;
    m.ReadsCopy = m.Add >= 0 && Line(m.Add).Operand1 == m.Copy;
    for (int k = m.Rest; k <= m.Last - 3; ++k) {
        if (m.Add < 0 ? WritesOperand(k, m.Copy) : m.ReadsCopy && k != m.Add && MentionsOperand(k, m.Copy))
            return false;
        if (m.Add >= 0 && k >= m.Add)
            break;
    }
    return true;
}

bool StartIsConstant(TShiftLoop& m, int s)
{
    const int j = FindRegisterLoad(m.Register, m.Top - 1);
    m.StartLoad = j;
    return j >= s && (IsClearRegister(j) || (Line(j).Opcode == "mov.l" && Line(j).Operand1[0] == '#'));
}

bool ScaledBoundsWritten(TShiftLoop& m)
{
    m.Factor = 1 << m.Shift;
    m.ScaledStart = "#0";
    const int j = m.StartLoad;
    return (IsClearRegister(j) || ScaledBound(Line(j).Operand1.view().substr(1), m.Factor, m.ScaledStart)) &&
           ScaledBound(m.Limit.view().substr(1), m.Factor, m.ScaledLimit);
}

// Stepped in the copy's register (no add names the copy): nothing between
// the start load and the loop may hold a value in it, nor in r.
bool SteppedRegisterFree(TShiftLoop& m)
{
    m.Stepped = m.Register;
    if (m.Add >= 0)
        return true;
    const int xn = RegisterNumber(m.Copy);
    if (xn < 0 ||
        (RegistersUsed(m.StartLoad + 1, m.Top - 1) & ((1u << xn) | (1u << RegisterNumber(m.Register)))) != 0)
        return false;
    m.Stepped = m.Copy;
    return true;
}

}  // namespace

TShiftMismatch MatchLoopShift(int s, TShiftLoop& m)
{
    m = TShiftLoop{};
    if (!LongStepAtBottom(m, s))
        return TShiftMismatch::NoLongStep;
    if (!TopInsideStatement(m, s))
        return TShiftMismatch::TopUnknown;
    if (!LoopMakesNoCall(m))
        return TShiftMismatch::BodyCalls;
    if (!TopCopiesRegister(m))
        return TShiftMismatch::NoTopCopy;
    if (!CopyShiftedAtTop(m))
        return TShiftMismatch::NoTopShift;
    if (!RegisterUnusedAfterShift(m))
        return TShiftMismatch::RegisterReadInBody;
    if (!CopyUsedWhereStepped(m))
        return TShiftMismatch::CopyUsedOtherwise;
    if (!StartIsConstant(m, s))
        return TShiftMismatch::StartNotConstant;
    if (!ScaledBoundsWritten(m))
        return TShiftMismatch::ScaledBoundTooLong;
    if (!SteppedRegisterFree(m))
        return TShiftMismatch::CopyRegisterHeld;
    return TShiftMismatch::None;
}

void RewriteLoopShift(const TShiftLoop& m)
{
    const int a = m.Last;
    const int j = m.StartLoad;
    const bool clear = IsClearRegister(j);
    Line(j).Opcode = clear ? "xor.l" : "mov.l";
    Line(j).Operand1 = clear ? m.Stepped.view() : std::string_view(m.ScaledStart);
    Line(j).Operand2 = m.Stepped;
    for (int k = m.Top + 1; k < m.Rest; ++k)
        MakeNop(k);
    if (!(m.Add >= 0 && !m.ReadsCopy))
        MakeNop(m.Top);
    if (m.ReadsCopy)
        Line(m.Add).Operand1 = m.Register;
    Line(a - 2).Opcode = "add.l";
    Line(a - 2).Operand1 = "#" + std::to_string(m.Factor);
    Line(a - 2).Operand2 = m.Stepped;
    Line(a - 1).Operand1 = m.ScaledLimit;
    Line(a - 1).Operand2 = m.Stepped;
    RemoveNops();
}

// A long loop kept in register r whose body starts by scaling r with a
// left shift (an index into words or longs) steps the scaled value: by m
// from start x m to limit x m, and the shift goes.  When a later "add.l"
// reads the shifted copy, it reads r itself; when one adds to the copy,
// the copy stays; with neither, the loop steps the copy's register.
void ReduceLoopShift(int s)
{
    if (!RewriteRuns(rwReduceLoopShift))
        return;
    TShiftLoop shape;
    if (MatchLoopShift(s, shape) == TShiftMismatch::None)
        RewriteLoopShift(shape);
}
