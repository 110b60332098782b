// The control variable of a frame slot kept in a free work register, the
// count-down form of a loop whose body never reads it, and a pushed limit
// kept in a register.
#include "forregister.h"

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

// Some line of a..b reaches the bytes of the frame variable var (size
// bytes) through another operand text, which renaming var would miss.
bool OtherAccessOfVariable(int a, int b, std::string_view var, int size)
{
    std::int64_t base = 0;
    if (!FrameDisplacement(var, base))
        return true;
    for (int k = a; k <= b; ++k) {
        const TAsmLine& line = Line(k);
        const int bytes = AccessSize(line.Opcode);
        for (const std::string_view op : {line.Operand1.view(), line.Operand2.view()}) {
            std::int64_t d = 0;
            if (op != var && FrameDisplacement(op, d) && d < base + size && base < d + bytes)
                return true;
        }
    }
    return false;
}

// The loop enters its body at the top, with no jump to its test: nothing
// but nops lies between the start line and the top label.
bool EntersAtTop(int start, std::string_view top)
{
    const int t = FindLabelledLine(top);
    if (t <= start)
        return false;
    for (int k = start + 1; k < t; ++k)
        if (!IsNop(k))
            return false;
    return true;
}

// Renaming var to a register in lines a..b makes no move that the register
// rules would drop: no store into the variable, and every load of it into
// a register survives as a move.
bool RenameKeepsMoves(int a, int b, std::string_view var)
{
    for (int k = a; k <= b; ++k) {
        const TAsmLine& line = Line(k);
        if (line.Operand2 == var)
            return false;
        if (TextBegins(line.Opcode, "mov.") && line.Operand1 == var && IsWorkRegister(line.Operand2) &&
            !MoveSurvivesRegisterRules(k, line.Operand2))
            return false;
    }
    return true;
}

bool IsImmediateLoad(int j)
{
    return IsClearRegister(j) || (TextBegins(Line(j).Opcode, "mov.") && Line(j).Operand1[0] == '#');
}

std::uint64_t SizeMask(int bytes) { return bytes == 1 ? 0xFFu : bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu; }

}  // namespace

int LowestFreeRegister(int a, int b)
{
    const unsigned used = RegistersUsed(a, b);
    for (int n = 0; n < WorkRegisters; ++n) {
        if ((used & (1u << n)) == 0 && IsRegisterFree(n))
            return n;
    }
    return -1;
}

namespace {

// --------------------------------------------------------- the match
// Each step below is one precondition: it reads the lines, fills its part
// of the shape and answers false when the loop does not have it.

// The start value is stored from a work register into a frame slot, at
// line p or before it with nops between.
bool StartStoredToFrame(TFrameLoop& m, int p)
{
    m.StartStore = BackOverNops(p);
    const TAsmLine& start = Line(m.StartStore);
    if (!TextBegins(start.Opcode, "mov.") || start.Operand2.view().find(",fp)") == std::string_view::npos ||
        !IsWorkRegister(start.Operand1))
        return false;
    m.Sfx = OpcodeSuffix(start.Opcode);
    m.Var = start.Operand2;
    m.Value = start.Operand1;
    return true;
}

bool StepAndTestKnown(TFrameLoop& m, int z) { return MatchForBottom(z, m.Var, m.Sfx, m.Bottom); }

bool VariableReachedOnlyByName(const TFrameLoop& m)
{
    return !OtherAccessOfVariable(m.StartStore + 1, Work.LineCount - 1, m.Var, AccessSize(m.Sfx));
}

// The start load is renamed only when the start code owns it: loaded
// there, named only whole, and not read after the store.  A constant left
// in v by an earlier statement is loaded again.  A move from another
// register is left alone: the flush-time rules take a register as dead at
// the loop's label and would drop the move.
bool StartValueUsable(TFrameLoop& m, int first)
{
    const int i = m.StartStore;
    const int j = FindLoadBeforeCall(m.Value, i, 1);
    m.StartLoad = j;
    m.RenameLoad = j >= first && OnlyWholeUses(j + 1, i - 1, m.Value) && !ReadBeforeLoad(i + 1, m.Value);
    const bool copyConstant = !m.RenameLoad && j >= 0 && IsImmediateLoad(j) && !WrittenBetween(j + 1, i - 1, m.Value);
    return (m.RenameLoad || copyConstant) &&
           !(m.RenameLoad && IsMoveToWorkRegister(j) && IsWorkRegister(Line(j).Operand1));
}

bool FreeRegisterFound(TFrameLoop& m)
{
    const int n = LowestFreeRegister(m.RenameLoad ? m.StartLoad : m.StartStore, Work.LineCount - 1);
    if (n < 0)
        return false;
    RegisterName(n, m.Register);
    return true;
}

}  // namespace

TFrameLoopMismatch MatchFrameForVariable(int first, int p, int z, TFrameLoop& m)
{
    m = TFrameLoop{};
    if (p <= 0 || z <= p || z >= Work.LineCount || !StartStoredToFrame(m, p))
        return TFrameLoopMismatch::NoStartStore;
    if (!StepAndTestKnown(m, z))
        return TFrameLoopMismatch::NoStepAndTest;
    if (!VariableReachedOnlyByName(m))
        return TFrameLoopMismatch::VariableReachedOtherwise;
    if (!RenameKeepsMoves(m.StartStore + 1, z - 1, m.Var))
        return TFrameLoopMismatch::RenameLosesMove;
    if (!StartValueUsable(m, first))
        return TFrameLoopMismatch::StartValueUnusable;
    if (!FreeRegisterFound(m))
        return TFrameLoopMismatch::NoFreeRegister;
    return TFrameLoopMismatch::None;
}

void RewriteFrameForVariable(const TFrameLoop& m, int z)
{
    const int i = m.StartStore;
    const TOperandText& r = m.Register;
    const TForBottom& b = m.Bottom;
    int j = m.StartLoad;
    if (m.RenameLoad) {
        if (IsClearRegister(j))
            Line(j).Operand1 = r;
        Line(j).Operand2 = r;
        RenameOperands(j + 1, i - 1, m.Value, r);
        MakeNop(i);
    } else {
        // A constant start left in v by an earlier statement.
        Line(i).Operand1 = IsClearRegister(j) ? "#0" : Line(j).Operand1.view();
        Line(i).Operand2 = r;
        j = i;
    }
    const bool bodyUsesVariable = RenameOperands(i + 1, z - 1, m.Var, r);
    ReplaceStepLoad(b, r, m.Sfx);
    Line(b.Step).Operand2 = r;
    if (b.Compare >= 0)
        Line(b.Compare).Operand2 = r;
    const bool countDown =
        !bodyUsesVariable && b.Exit < 0 && IsImmediateLoad(j) && EntersAtTop(i, Line(b.Back).Operand1);
    // Without a compare the store of the stepped value set the flags that
    // "bge"/"ble" read, with V clear; the step itself sets V when it wraps
    // (FOR I := 32767 DOWNTO 0 starts by stepping -32768).  "bge" after a
    // V-clearing move is "bpl"; "ble" has no such twin, so its store stays.
    const std::string back(Line(b.Back).Opcode.view());
    const bool flagsFromStore = !countDown && b.Compare < 0;
    if (flagsFromStore && back == "ble")
        Line(b.Store).Operand1 = r;
    else
        MakeNop(b.Store);
    if (flagsFromStore && back == "bge")
        Line(b.Back).Opcode = "bpl";
    if (countDown)
        CountDownForLoop(j, b.Step, b.Back);
}

// The control variable of a frame slot lives in a free work register: the
// start value is loaded into it, the body and the step read and step it
// there, and a loop whose body never reads it counts down.
void KeepForVariableInRegister(int first, int p, int z)
{
    if (!RewriteRuns(rwKeepForVariableInRegister))
        return;
    TFrameLoop shape;
    if (MatchFrameForVariable(first, p, z, shape) == TFrameLoopMismatch::None)
        RewriteFrameForVariable(shape, z);
}

// The loop register is loaded with the number of iterations and counted
// down to zero.  The signed shapes write the count as an assembler
// expression; the exact shape (whose compare holds the value past the
// limit, wrapped to the size) gets the count as a number, wrapped the same
// way, so that a full range of the type counts from 0.
void CountDownForLoop(int j, int t, int b)
{
    if (!RewriteRuns(rwCountDownForLoop))
        return;
    const std::string sfx(OpcodeSuffix(Line(t).Opcode));
    const bool up = TextBegins(Line(t).Opcode, "inc");
    TAsmLine& load = Line(j);
    if (IsClearRegister(j)) {
        load.Opcode = "mov" + sfx;
        load.Operand1 = "#0";
    }
    if (load.Operand1[0] != '#')
        return;
    const std::string start(load.Operand1.view().substr(1));
    std::string limit = "0";
    if (TextBegins(Line(b - 1).Opcode, "cmp.")) {
        if (Line(b - 1).Operand1[0] != '#')
            return;
        limit = Line(b - 1).Operand1.view().substr(1);
    }
    if (Line(b).Opcode == "bne") {
        std::int64_t s = 0;
        std::int64_t l = 0;
        if (!ReadDecimal(start, s) || !ReadDecimal(limit, l))
            return;
        const std::uint64_t count = (up ? static_cast<std::uint64_t>(l) - static_cast<std::uint64_t>(s)
                                        : static_cast<std::uint64_t>(s) - static_cast<std::uint64_t>(l)) &
                                    SizeMask(AccessSize(sfx));
        load.Operand1 = "#" + std::to_string(count);
    } else {
        load.Operand1 = up ? "#" + limit + "-" + start + "+1" : "#" + start + "-" + limit + "+1";
    }
    if (TextBegins(Line(b - 1).Opcode, "cmp."))
        MakeNop(b - 1);
    Line(t).Opcode = "dec" + sfx;
    Line(b).Opcode = "bne";
}

// The limit pushed for the whole loop is kept in a free register: the
// push, the reads of "@sp" before each compare and the final "adds" go.
void KeepLimitInRegister(int s)
{
    if (!RewriteRuns(rwKeepLimitInRegister))
        return;
    const int last = Work.LineCount - 1;
    if (s < 0 || last <= s)
        return;
    const TAsmLine& drop = Line(last);
    if (drop.Opcode != "adds" || drop.Operand2 != "sp" || drop.Operand1[0] != '#')
        return;
    int push = -1;
    for (int k = last - 1; k >= s && push < 0; --k) {
        if (IsCallOrTrapLine(k))
            return;
        if (TextBegins(Line(k).Opcode, "mov.") && Line(k).Operand2 == "@-sp")
            push = k;
    }
    if (push < 0 || CallOrTrapBetween(push, last))
        return;
    const TOperandText limit = Line(push).Operand1;
    if (!IsWorkRegister(limit))
        return;
    // Between the push and the drop the stack is only read before a compare.
    for (int k = push + 1; k < last; ++k) {
        const TAsmLine& line = Line(k);
        if (!MentionsOperand(k, "sp"))
            continue;
        const int cmp = NextRealLine(k + 1);
        if (!(TextBegins(line.Opcode, "mov.") && line.Operand1 == "@sp" && IsWorkRegister(line.Operand2)) ||
            cmp >= last || !TextBegins(Line(cmp).Opcode, "cmp.") || Line(cmp).Operand1 != line.Operand2)
            return;
    }
    const int j = FindLoadBeforeCall(limit, push, s);
    if (j < 0 || (IsMoveToWorkRegister(j) && IsWorkRegister(Line(j).Operand1)))
        return;
    const int n = LowestFreeRegister(push, last);
    if (n < 0)
        return;
    TOperandText r;
    RegisterName(n, r);
    if (r != limit) {
        if ((RegistersUsed(j, push) & (1u << n)) != 0)
            return;
        for (int k = j; k < push; ++k)
            for (const std::string_view op : {Line(k).Operand1.view(), Line(k).Operand2.view()}) {
                const TOperandClass kind = OperandKind(op);
                if (op.find(limit.view()) != std::string_view::npos && kind != ocRegister && kind != ocIndirect &&
                    kind != ocRegDisp)
                    return;
            }
        for (int k = j; k < push; ++k)
            RenameRegisterInLine(k, limit, r);
    }
    for (int k = push + 1; k < last; ++k)
        if (Line(k).Operand1 == "@sp") {
            const int cmp = NextRealLine(k + 1);
            MakeNop(k);
            Line(cmp).Operand1 = r;
        }
    MakeNop(push);
    MakeNop(last);
    RemoveNops();
}
