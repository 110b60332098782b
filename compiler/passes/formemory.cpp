// A word loop left in memory form whose body multiplies its variable by a
// constant keeps the product in a register stepped by the constant.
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

// The bottom of a word loop left in memory form, its variable V in a
// frame slot or reached through a frame pointer in rB:
//   [mov.l X,rB] / mov.w V,rS / inc.w #1,rS / mov.w rS,V / cmp.w #L,rS / ble top
struct TMemoryBottom {
    int Reload = -1;        // mov.l X,rB; -1 when rB holds X from before
    int Load = -1;          // mov.w V,rS
    TOperandText Var;       // V
    TOperandText Step;      // rS
    TOperandText Limit;     // L, without "#"
    std::int64_t LimitValue = 0;
    int Top = -1;
};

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
        !(FrameOffset(b.Var, d) || RegisterDisplacement(b.Var, d, base)))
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
        FrameOffset(Line(a - 5).Operand1, slot) && IsWorkRegister(Line(a - 5).Operand2) &&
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
        return Line(n).Opcode == "mov.l" && FrameOffset(Line(n).Operand1, slot) && Line(n).Operand1 != x &&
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
    const bool inFrame = FrameOffset(b.Var, base);
    if (!inFrame)
        RegisterDisplacement(b.Var, base, reg);
    const TAsmLine& line = Line(k);
    const int bytes = Line(k).Opcode == "lea" ? 2 : SuffixBytes(SizeSuffix(line.Opcode));
    for (const std::string_view op : {line.Operand1.view(), line.Operand2.view()}) {
        if (op == b.Var)
            continue;
        const bool overlapping = inFrame ? FrameOffset(op, d) : RegisterDisplacement(op, d, reg);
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
    const int bytes = SuffixBytes(SizeSuffix(Line(k).Opcode));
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

}  // namespace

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
    TMemoryBottom b;
    if (!MatchMemoryBottom(s, b))
        return;
    const int a = Work.LineCount - 1;
    const int last = (b.Reload >= 0 ? b.Reload : b.Load) - 1;
    const int top = b.Top;
    if (!BranchesStayInLoop(top, last))
        return;
    // The frame pointer through which the variable is reached, if it is.
    std::int64_t d = 0;
    int base = -1;
    TOperandText pointer;
    if (RegisterDisplacement(b.Var, d, base)) {
        TOperandText name;
        RegisterName(base, name);
        const int load = b.Reload >= 0 ? b.Reload : FindLoadBeforeCall(name, top, s);
        std::int64_t slot = 0;
        if (load < 0 || Line(load).Opcode != "mov.l" || !FrameOffset(Line(load).Operand1, slot) ||
            (b.Reload < 0 && WrittenBetween(load + 1, last, name)))
            return;
        pointer = Line(load).Operand1;
        // A reload in the step that moves behind the loop must serve the
        // step alone: the body loads the register before it reads it.
        for (int k = top; b.Reload >= 0 && k <= last; ++k) {
            if (k > top && !Line(k).Label.empty())
                return;
            if (LoadsRegister(k, name) && Line(k).Operand1.view().find(name.view()) == std::string_view::npos)
                break;
            if (MentionsOperand(k, name))
                return;
        }
    }
    // The variable's one read in the body, first of all its uses.
    int k1 = -1;
    for (int k = top; k <= last; ++k) {
        if (IsCallLine(k) || ReachesVariableOtherwise(k, b, pointer, top, last, s))
            return;
        if (!MentionsOperand(k, b.Var))
            continue;
        if (k1 >= 0 || Line(k).Opcode != "mov.w" || Line(k).Operand1 != b.Var || !IsWorkRegister(Line(k).Operand2))
            return;
        k1 = k;
    }
    if (k1 < 0)
        return;
    const TOperandText x = Line(k1).Operand2;
    for (int k = top; k < k1; ++k)
        if (MentionsOperand(k, x))
            return;
    int q = k1 + 1;
    while (q <= last && !MentionsOperand(q, x))
        ++q;
    if (q > last || !IsMultiply(Line(q).Opcode) || !IsWorkRegister(Line(q).Operand1) ||
        !IsWorkRegister(Line(q).Operand2) || Line(q).Operand1 == Line(q).Operand2)
        return;
    const bool isUnsigned = Line(q).Opcode == "mulxu.w";
    // The product register, and the register that holds the multiplier:
    // "mulxu.w rX,rY" multiplies the copy into rY, "mulxu.w rY,rX" into rX.
    const bool copyIsSource = Line(q).Operand1 == x;
    const TOperandText product = Line(q).Operand2;
    const TOperandText multiplier = copyIsSource ? Line(q).Operand2 : Line(q).Operand1;
    std::int64_t m = 0;
    int constant = ConstantLoad(multiplier, q, top, m);
    if (constant < 0 || m < 1 || m > 32767)
        return;
    if (copyIsSource) {
        if (!DeadAfter(q + 1, last, x))
            return;     // the variable's copy is read again
    } else {
        // The multiplier read again, or at the top before its load: its
        // load stays.
        for (int k = top; k < constant; ++k)
            if (MentionsOperand(k, multiplier))
                constant = -1;
        if (constant >= 0 && !DeadAfter(q + 1, last, multiplier))
            constant = -1;
    }

    // The start: a constant stored into the variable in front of the top,
    // with no branch between; through a frame pointer, the store may use
    // another register that holds it.  No line between reaches the
    // variable.
    int t0 = -1;
    for (int k = top - 1; k >= s && t0 < 0; --k) {
        if (IsBranch(Line(k).Opcode) || IsCallLine(k) || (k < top - 1 && !Line(k + 1).Label.empty()))
            return;
        if (Line(k).Operand2 == b.Var || (!pointer.empty() && StoresThroughPointer(k, pointer, d)))
            t0 = k;
        else if (MentionsOperand(k, b.Var) || OverlapsThroughRegister(k, d))
            return;
    }
    if (t0 < 0 || Line(t0).Opcode != "mov.w" || !IsWorkRegister(Line(t0).Operand1))
        return;
    // The start value may be a constant an earlier statement left in the
    // register.
    const int j = FindLoadBeforeCall(Line(t0).Operand1, t0, 1);
    std::int64_t start = 0;
    if (j < 0 || WrittenBetween(j + 1, t0 - 1, Line(t0).Operand1) ||
        !((IsClearRegister(j) && SizeSuffix(Line(j).Opcode) != ".b") ||
          (Line(j).Opcode == "mov.w" && Line(j).Operand1[0] == '#' &&
           ReadDecimal(Line(j).Operand1.view().substr(1), start))))
        return;
    if (isUnsigned && (start < 0 || b.LimitValue < 0))
        return;   // the unsigned product equals the signed one only from 0 up
    if (start < -32768 || start > 32767 || b.LimitValue < -32768)
        return;   // no INTEGER bounds
    std::string scaledStart;
    std::string scaledLimit;
    if (!ScaledBound(std::to_string(start), static_cast<int>(m), scaledStart) ||
        !ScaledBound(b.Limit, static_cast<int>(m), scaledLimit))
        return;

    // The product register is stepped when nothing else in the loop
    // changes or reads it before the product; else a free one is.
    const int pn = RegisterNumber(product);
    bool stepProduct = RegisterHoldsNothing(pn) && !WrittenBetween(q + 1, last, product) &&
                       (RegistersUsed(t0, top - 1) & Bit(pn)) == 0 && product != b.Step &&
                       !MentionsOperand(b.Load, product);
    for (int k = q + 1; k <= last && stepProduct; ++k)
        if (WritesOperand(k, product))
            stepProduct = false;
    for (int k = top; k < q && stepProduct; ++k)
        if (k != constant && k != k1 && MentionsOperand(k, product))
            stepProduct = false;
    TOperandText g = product;
    if (!stepProduct) {
        const int n = LowestFreeRegister(t0, a);
        if (n < 0)
            return;
        RegisterName(n, g);
    }
    const int inserted = b.Reload >= 0 ? 3 : 2;
    if (Work.LineCount + inserted > BufferCapacity)
        return;

    const TAsmLine reload = b.Reload >= 0 ? Line(b.Reload) : TAsmLine{};
    if (start == 0) {
        Line(t0).Opcode = "xor.l";
        Line(t0).Operand1 = g;
    } else {
        Line(t0).Opcode = "mov.l";
        Line(t0).Operand1 = scaledStart;
    }
    Line(t0).Operand2 = g;
    MakeNop(k1);
    if (constant >= 0)
        MakeNop(constant);
    if (stepProduct) {
        MakeNop(q);
    } else {
        Line(q).Opcode = "mov.l";
        Line(q).Operand1 = g;
        Line(q).Operand2 = product;
    }
    if (b.Reload >= 0)
        MakeNop(b.Reload);
    MakeNop(b.Load);
    MakeNop(a - 3);
    Line(a - 2).Opcode = m == 1 ? "inc.l" : "add.l";
    Line(a - 2).Operand1 = "#" + std::to_string(m);
    Line(a - 2).Operand2 = g;
    Line(a - 1).Opcode = "cmp.l";
    Line(a - 1).Operand1 = scaledLimit;
    Line(a - 1).Operand2 = g;
    // After the loop the variable holds the value past the limit.
    int at = Work.LineCount;
    if (b.Reload >= 0) {
        InsertEmptyLine(at);
        Line(at).Opcode = reload.Opcode;
        Line(at).Operand1 = reload.Operand1;
        Line(at++).Operand2 = reload.Operand2;
    }
    InsertEmptyLine(at);
    Line(at).Opcode = "mov.w";
    Line(at).Operand1 = "#" + std::to_string(b.LimitValue + 1);
    Line(at++).Operand2 = b.Step;
    InsertEmptyLine(at);
    Line(at).Opcode = "mov.w";
    Line(at).Operand1 = b.Step;
    Line(at).Operand2 = b.Var;
    RemoveNops();
}
