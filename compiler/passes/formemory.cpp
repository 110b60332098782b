// A word loop left in memory form whose body multiplies its variable by a
// constant keeps the product in a register stepped by the constant.
#include "formemory.h"

#include "forpasses.h"

#include <cstdint>
#include <string>
#include <vector>

#include "branches.h"
#include "buffer.h"
#include "forshape.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "regpool.h"
#include "regtrack.h"
#include "switches.h"
#include "window.h"
#include "workdef.h"

using namespace forloop;

namespace {

bool MatchMemoryBottom(int s, TMemoryBottom& b)
{
    const int a = Work.LineCount - 1;
    if (s < 0 || a - 5 < s)
        return false;
    for (int k = a - 4; k <= a; ++k)
        if (!Line(k).Label.empty())
            return false;
    const TAsmLine& load = Line(a - 4);
    b.Var = load.Operand1;
    b.Step = load.Operand2;
    std::int64_t d = 0;
    int base = -1;
    if (load.Opcode != "mov.w" || !IsWorkRegister(b.Step) ||
        !(FrameDisplacement(b.Var, d) || RegisterDisplacement(b.Var, d, base)))
        return false;
    if (Line(a - 3).Opcode != "inc.w" || Line(a - 3).Operand1 != "#1" || Line(a - 3).Operand2 != b.Step ||
        Line(a - 2).Opcode != "mov.w" || Line(a - 2).Operand1 != b.Step || Line(a - 2).Operand2 != b.Var ||
        Line(a - 1).Opcode != "cmp.w" || Line(a - 1).Operand2 != b.Step || Line(a - 1).Operand1[0] != '#' ||
        Line(a).Opcode != "ble")
        return false;
    b.Limit = Line(a - 1).Operand1.view().substr(1);
    if (!ReadDecimal(b.Limit, b.LimitValue) || b.LimitValue >= 32767)
        return false;
    b.Load = a - 4;
    std::int64_t slot = 0;
    if (base >= 0 && Line(a - 5).Label.empty() && Line(a - 5).Opcode == "mov.l" &&
        FrameDisplacement(Line(a - 5).Operand1, slot) && IsWorkRegister(Line(a - 5).Operand2) &&
        RegisterNumber(Line(a - 5).Operand2) == base)
        b.Reload = a - 5;
    b.Top = FindLabelledLine(Line(a).Operand1);
    return b.Top > s && b.Top < (b.Reload >= 0 ? b.Reload : b.Load);
}

// At line k of the loop from top to last, reg holds a frame pointer loaded
// from another slot than x: loaded so in the body before k with no label
// between, or in front of the loop and written nowhere in it.
bool HoldsOtherFramePointer(int k, std::string_view reg, std::string_view x, int top, int last, int from)
{
    const auto otherPointer = [&](int n) {
        std::int64_t slot = 0;
        return Line(n).Opcode == "mov.l" && FrameDisplacement(Line(n).Operand1, slot) && Line(n).Operand1 != x &&
               Line(n).Operand2 == reg;
    };
    for (int n = k - 1; n >= top; --n) {
        if (LineWritesRegister(n, reg))
            return otherPointer(n);
        if (n > top && !Line(n).Label.empty())
            return false;
    }
    for (int n = top; n <= last; ++n)
        if (LineWritesRegister(n, reg))
            return false;
    const int load = FindLoadBeforeCall(reg, top, from);
    return load >= 0 && otherPointer(load) && !WrittenBetween(load + 1, top - 1, reg);
}

// Line k reaches the bytes of the loop's variable by another text than its
// own: a frame slot overlapping it, or for a variable through the frame
// pointer x, a displacement overlapping it through a register that does
// not hold another frame's pointer.
bool ReachesVariableOtherwise(int k, const TMemoryBottom& b, std::string_view x, int top, int last, int from)
{
    std::int64_t base = 0;
    std::int64_t d = 0;
    int reg = -1;
    const bool inFrame = FrameDisplacement(b.Var, base);
    if (!inFrame)
        RegisterDisplacement(b.Var, base, reg);
    const TAsmLine& line = Line(k);
    const int bytes = Line(k).Opcode == "lea" ? 2 : AccessSize(line.Opcode);
    for (const std::string_view op : {line.Operand1.view(), line.Operand2.view()}) {
        if (op == b.Var)
            continue;
        const bool overlapping = inFrame ? FrameDisplacement(op, d) : RegisterDisplacement(op, d, reg);
        if (!overlapping || !(d < base + 2 && base < d + bytes))
            continue;
        TOperandText name;
        if (!inFrame)
            RegisterName(reg, name);
        if (inFrame || !HoldsOtherFramePointer(k, name, x, top, last, from))
            return true;
    }
    return false;
}

// Line k stores into displacement d of the frame whose pointer lies in the
// slot x, through a register loaded with it.
bool StoresThroughPointer(int k, std::string_view x, std::int64_t d)
{
    std::int64_t at = 0;
    int reg = -1;
    if (!TextBegins(Line(k).Opcode, "mov.") || !RegisterDisplacement(Line(k).Operand2, at, reg) || at != d)
        return false;
    TOperandText name;
    RegisterName(reg, name);
    const int load = FindLoadBeforeCall(name, k, 1);
    return load >= 0 && Line(load).Opcode == "mov.l" && Line(load).Operand1 == x &&
           !WrittenBetween(load + 1, k - 1, name);
}

// An operand of line k reaches the word at displacement d through some
// register.
bool OverlapsThroughRegister(int k, std::int64_t d)
{
    const int bytes = AccessSize(Line(k).Opcode);
    for (const std::string_view op : {Line(k).Operand1.view(), Line(k).Operand2.view()}) {
        std::int64_t at = 0;
        int reg = -1;
        if (RegisterDisplacement(op, at, reg) && at < d + 2 && d < at + bytes)
            return true;
    }
    return false;
}

// The body leaves the loop only through its bottom: every branch in it
// goes to a line of the loop.
bool BranchesStayInLoop(int top, int last)
{
    for (int k = top; k <= last; ++k) {
        if (!IsBranch(Line(k).Opcode))
            continue;
        const int target = FindLabelledLine(Line(k).Operand1);
        if (target < top || target > last)
            return false;
    }
    return true;
}

// After line `from`, the lines up to `last` load reg again before they
// read it, with no label or branch on the way: past either, a path may
// reach a read of the old value around the load.
bool DeadAfter(int from, int last, std::string_view reg)
{
    for (int k = from; k <= last; ++k) {
        if (!Line(k).Label.empty() || IsBranch(Line(k).Opcode)) {
            for (int n = k; n <= last; ++n)
                if (MentionsOperand(n, reg))
                    return false;
            return true;
        }
        if (LoadsRegister(k, reg) && (IsClearRegister(k) || Line(k).Operand1.view().find(reg) == std::string_view::npos))
            return true;
        if (MentionsOperand(k, reg))
            return false;
    }
    return true;
}

bool RegisterHoldsNothing(int n)
{
    return IsRegisterFree(n);
}

// --------------------------------------------------------- the match
// Each step below is one precondition: it reads the lines, fills its part
// of the shape and answers false when the loop does not have it.

// The frame pointer through which the variable is reached, when it is, was
// loaded from a frame slot: by the step's reload, or in front of the loop
// and left alone since.
bool FramePointerLoaded(TMemoryMultiply& m, int s)
{
    const TMemoryBottom& b = m.Bottom;
    int base = -1;
    if (!RegisterDisplacement(b.Var, m.Displacement, base))
        return true;
    TOperandText name;
    RegisterName(base, name);
    const int load = b.Reload >= 0 ? b.Reload : FindLoadBeforeCall(name, m.Top, s);
    std::int64_t slot = 0;
    if (load < 0 || Line(load).Opcode != "mov.l" || !FrameDisplacement(Line(load).Operand1, slot) ||
        (b.Reload < 0 && WrittenBetween(load + 1, m.Last, name)))
        return false;
    m.Pointer = Line(load).Operand1;
    return true;
}

// A reload in the step that moves behind the loop must serve the step
// alone: the body loads the register before it reads it.
bool ReloadServesStepAlone(const TMemoryMultiply& m)
{
    const TMemoryBottom& b = m.Bottom;
    int base = -1;
    std::int64_t d = 0;
    if (b.Reload < 0 || !RegisterDisplacement(b.Var, d, base))
        return true;
    TOperandText name;
    RegisterName(base, name);
    for (int k = m.Top; k <= m.Last; ++k) {
        if (k > m.Top && !Line(k).Label.empty())
            return false;
        if (LoadsRegister(k, name) && Line(k).Operand1.view().find(name.view()) == std::string_view::npos)
            return true;
        if (MentionsOperand(k, name))
            return false;
    }
    return true;
}

bool BodyMakesNoCall(const TMemoryMultiply& m) { return !CallOrTrapBetween(m.Top, m.Last); }

// No line of the body reaches the variable's bytes by another text.  Up to
// the first call only, as the body is refused at a call anyway.
bool VariableReachedOnlyByName(const TMemoryMultiply& m, int s)
{
    for (int k = m.Top; k <= m.Last && !IsCallOrTrapLine(k); ++k)
        if (ReachesVariableOtherwise(k, m.Bottom, m.Pointer, m.Top, m.Last, s))
            return false;
    return true;
}

// The body names the variable once: a word load into a work register.
bool VariableReadOnce(TMemoryMultiply& m)
{
    m.Read = -1;
    for (int k = m.Top; k <= m.Last; ++k) {
        if (!MentionsOperand(k, m.Bottom.Var))
            continue;
        if (m.Read >= 0 || Line(k).Opcode != "mov.w" || Line(k).Operand1 != m.Bottom.Var ||
            !IsWorkRegister(Line(k).Operand2))
            return false;
        m.Read = k;
    }
    if (m.Read < 0)
        return false;
    m.Copy = Line(m.Read).Operand2;
    return true;
}

bool CopyRegisterUnusedBefore(const TMemoryMultiply& m)
{
    for (int k = m.Top; k < m.Read; ++k)
        if (MentionsOperand(k, m.Copy))
            return false;
    return true;
}

// The next line that names the copy multiplies two distinct work
// registers.  "mulxu.w rX,rY" multiplies the copy into rY, "mulxu.w rY,rX"
// into rX.
bool CopyMultipliedNext(TMemoryMultiply& m)
{
    int q = m.Read + 1;
    while (q <= m.Last && !MentionsOperand(q, m.Copy))
        ++q;
    if (q > m.Last || !IsMultiply(Line(q).Opcode) || !IsWorkRegister(Line(q).Operand1) ||
        !IsWorkRegister(Line(q).Operand2) || Line(q).Operand1 == Line(q).Operand2)
        return false;
    m.Multiply = q;
    m.Unsigned = Line(q).Opcode == "mulxu.w";
    m.CopyIsSource = Line(q).Operand1 == m.Copy;
    m.Product = Line(q).Operand2;
    m.Multiplier = m.CopyIsSource ? Line(q).Operand2 : Line(q).Operand1;
    return true;
}

bool FactorIsConstant(TMemoryMultiply& m)
{
    m.FactorLoad = ConstantLoad(m.Multiplier, m.Multiply, m.Top, m.Factor);
    return m.FactorLoad >= 0 && m.Factor >= 1 && m.Factor <= 32767;
}

// When the copy is the multiplication's source, nothing reads it after.
bool CopyUnreadAfter(const TMemoryMultiply& m)
{
    return !m.CopyIsSource || DeadAfter(m.Multiply + 1, m.Last, m.Copy);
}

// A multiplier read again, or at the top before its load, keeps its load:
// a choice, not a precondition.
void KeepMultiplierLoadWhenRead(TMemoryMultiply& m)
{
    if (m.CopyIsSource)
        return;
    for (int k = m.Top; k < m.FactorLoad; ++k)
        if (MentionsOperand(k, m.Multiplier))
            m.FactorLoad = -1;
    if (m.FactorLoad >= 0 && !DeadAfter(m.Multiply + 1, m.Last, m.Multiplier))
        m.FactorLoad = -1;
}

// The start: a word stored from a work register into the variable in front
// of the top, with no branch, call or label between; through a frame
// pointer, the store may use another register that holds it.  No line
// between reaches the variable.
bool StartStoredBeforeTop(TMemoryMultiply& m, int s)
{
    m.StartStore = -1;
    for (int k = m.Top - 1; k >= s && m.StartStore < 0; --k) {
        if (IsBranch(Line(k).Opcode) || IsCallOrTrapLine(k) || (k < m.Top - 1 && !Line(k + 1).Label.empty()))
            return false;
        if (Line(k).Operand2 == m.Bottom.Var ||
            (!m.Pointer.empty() && StoresThroughPointer(k, m.Pointer, m.Displacement)))
            m.StartStore = k;
        else if (MentionsOperand(k, m.Bottom.Var) || OverlapsThroughRegister(k, m.Displacement))
            return false;
    }
    return m.StartStore >= 0 && Line(m.StartStore).Opcode == "mov.w" && IsWorkRegister(Line(m.StartStore).Operand1);
}

// The stored register holds a constant, which an earlier statement may
// have left in it.
bool StartIsConstant(TMemoryMultiply& m)
{
    const TOperandText& reg = Line(m.StartStore).Operand1;
    const int j = FindLoadBeforeCall(reg, m.StartStore, 1);
    m.Start = 0;
    return j >= 0 && !WrittenBetween(j + 1, m.StartStore - 1, reg) &&
           ((IsClearRegister(j) && OpcodeSuffix(Line(j).Opcode) != ".b") ||
            (Line(j).Opcode == "mov.w" && Line(j).Operand1[0] == '#' &&
             ReadDecimal(Line(j).Operand1.view().substr(1), m.Start)));
}

// The unsigned product equals the signed one only from 0 up.
bool UnsignedFromZeroUp(const TMemoryMultiply& m)
{
    return !m.Unsigned || (m.Start >= 0 && m.Bottom.LimitValue >= 0);
}

bool BoundsAreIntegers(const TMemoryMultiply& m)
{
    return m.Start >= -32768 && m.Start <= 32767 && m.Bottom.LimitValue >= -32768;
}

bool ScaledBoundsWritten(TMemoryMultiply& m)
{
    return ScaledBound(std::to_string(m.Start), static_cast<int>(m.Factor), m.ScaledStart) &&
           ScaledBound(m.Bottom.Limit, static_cast<int>(m.Factor), m.ScaledLimit);
}

// The product register is stepped when nothing else in the loop changes or
// reads it besides the product; else a free one is, and none may be left.
bool SteppedRegisterChosen(TMemoryMultiply& m)
{
    const int pn = RegisterNumber(m.Product);
    m.StepProduct = RegisterHoldsNothing(pn) && !WrittenBetween(m.Multiply + 1, m.Last, m.Product) &&
                    (RegistersUsed(m.StartStore, m.Top - 1) & Bit(pn)) == 0 && m.Product != m.Bottom.Step &&
                    !MentionsOperand(m.Bottom.Load, m.Product);
    for (int k = m.Multiply + 1; k <= m.Last && m.StepProduct; ++k)
        if (WritesOperand(k, m.Product))
            m.StepProduct = false;
    for (int k = m.Top; k < m.Multiply && m.StepProduct; ++k)
        if (k != m.FactorLoad && k != m.Read && MentionsOperand(k, m.Product))
            m.StepProduct = false;
    m.Stepped = m.Product;
    if (m.StepProduct)
        return true;
    const int n = LowestFreeRegister(m.StartStore, Work.LineCount - 1);
    if (n < 0)
        return false;
    RegisterName(n, m.Stepped);
    return true;
}

// The final store after the loop needs two lines, three with the reload.
bool RoomForFinalStore(const TMemoryMultiply& m)
{
    return Work.LineCount + (m.Bottom.Reload >= 0 ? 3 : 2) <= BufferCapacity;
}

void AppendLine(int& at, std::string_view opcode, std::string_view operand1, std::string_view operand2)
{
    InsertEmptyLine(at);
    Line(at).Opcode = opcode;
    Line(at).Operand1 = operand1;
    Line(at++).Operand2 = operand2;
}

}  // namespace

TMultiplyMismatch MatchMemoryLoopMultiplication(int s, TMemoryMultiply& m)
{
    m = TMemoryMultiply{};
    if (!MatchMemoryBottom(s, m.Bottom))
        return TMultiplyMismatch::NoMemoryBottom;
    m.Last = (m.Bottom.Reload >= 0 ? m.Bottom.Reload : m.Bottom.Load) - 1;
    m.Top = m.Bottom.Top;
    if (!BranchesStayInLoop(m.Top, m.Last))
        return TMultiplyMismatch::BranchLeavesLoop;
    if (!FramePointerLoaded(m, s))
        return TMultiplyMismatch::FramePointerUnknown;
    if (!ReloadServesStepAlone(m))
        return TMultiplyMismatch::ReloadReadByBody;
    if (!VariableReachedOnlyByName(m, s))
        return TMultiplyMismatch::VariableReachedOtherwise;
    if (!BodyMakesNoCall(m))
        return TMultiplyMismatch::BodyCalls;
    if (!VariableReadOnce(m))
        return TMultiplyMismatch::VariableNotReadOnce;
    if (!CopyRegisterUnusedBefore(m))
        return TMultiplyMismatch::CopyRegisterUsedBefore;
    if (!CopyMultipliedNext(m))
        return TMultiplyMismatch::NoMultiplication;
    if (!FactorIsConstant(m))
        return TMultiplyMismatch::FactorNotConstant;
    if (!CopyUnreadAfter(m))
        return TMultiplyMismatch::CopyReadAfter;
    KeepMultiplierLoadWhenRead(m);
    if (!StartStoredBeforeTop(m, s))
        return TMultiplyMismatch::NoStartStore;
    if (!StartIsConstant(m))
        return TMultiplyMismatch::StartNotConstant;
    if (!UnsignedFromZeroUp(m))
        return TMultiplyMismatch::UnsignedBelowZero;
    if (!BoundsAreIntegers(m))
        return TMultiplyMismatch::BoundsNotIntegers;
    if (!ScaledBoundsWritten(m))
        return TMultiplyMismatch::ScaledBoundTooLong;
    if (!SteppedRegisterChosen(m))
        return TMultiplyMismatch::NoFreeRegister;
    if (!RoomForFinalStore(m))
        return TMultiplyMismatch::BufferFull;
    return TMultiplyMismatch::None;
}

void RewriteMemoryLoopMultiplication(const TMemoryMultiply& m)
{
    const TMemoryBottom& b = m.Bottom;
    const int a = Work.LineCount - 1;
    const TAsmLine reload = b.Reload >= 0 ? Line(b.Reload) : TAsmLine{};
    TAsmLine& start = Line(m.StartStore);
    if (m.Start == 0) {
        start.Opcode = "xor.l";
        start.Operand1 = m.Stepped;
    } else {
        start.Opcode = "mov.l";
        start.Operand1 = m.ScaledStart;
    }
    start.Operand2 = m.Stepped;
    MakeNop(m.Read);
    if (m.FactorLoad >= 0)
        MakeNop(m.FactorLoad);
    if (m.StepProduct) {
        MakeNop(m.Multiply);
    } else {
        Line(m.Multiply).Opcode = "mov.l";
        Line(m.Multiply).Operand1 = m.Stepped;
        Line(m.Multiply).Operand2 = m.Product;
    }
    if (b.Reload >= 0)
        MakeNop(b.Reload);
    MakeNop(b.Load);
    MakeNop(a - 3);
    Line(a - 2).Opcode = m.Factor == 1 ? "inc.l" : "add.l";
    Line(a - 2).Operand1 = "#" + std::to_string(m.Factor);
    Line(a - 2).Operand2 = m.Stepped;
    Line(a - 1).Opcode = "cmp.l";
    Line(a - 1).Operand1 = m.ScaledLimit;
    Line(a - 1).Operand2 = m.Stepped;
    // After the loop the variable holds the value past the limit.
    int at = Work.LineCount;
    if (b.Reload >= 0)
        AppendLine(at, reload.Opcode.view(), reload.Operand1.view(), reload.Operand2.view());
    AppendLine(at, "mov.w", "#" + std::to_string(b.LimitValue + 1), b.Step.view());
    AppendLine(at, "mov.w", b.Step.view(), b.Var.view());
    RemoveNops();
}

// A word loop left in memory form whose body loads its variable only to
// multiply it by a constant steps the product as a long register instead:
// from start x m by m to limit x m.  The variable's load, the multiplier's
// load and the multiplication go (the product register becomes the stepped
// one, or receives it when the body changes it); the step no longer stores
// the variable, which gets the value past the limit after the loop, as the
// step left it.
void ReduceMemoryLoopMultiplication(int s)
{
    if (!RewriteRuns(rwReduceMemoryLoopMultiplication))
        return;
    TMemoryMultiply shape;
    if (MatchMemoryLoopMultiplication(s, shape) == TMultiplyMismatch::None)
        RewriteMemoryLoopMultiplication(shape);
}
