// The control variable reached through a frame pointer (a variable of an
// outer routine) kept in a free work register.
#include "forindirect.h"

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

bool Overlaps(const TFrameVariable& v, std::int64_t d, int bytes)
{
    return d < v.Offset + v.Bytes && v.Offset < d + bytes;
}

// What a loop line does with the outer variable.
enum TIndirectUse { iuNone, iuLoad, iuReload, iuOther };

// Line k seen with the pointer registers: a load of the variable through
// a register holding its frame pointer, a reload of the pointer into one
// that already holds it, no use of it, or a use the rewrite does not know
// (a store into it, its address, a copy of the pointer).  The registers
// follow the line: one the line writes drops out, a load of a pointer
// puts its register in.
TIndirectUse ClassifyIndirectLine(int k, const TFrameVariable& v, TPointerRegisters& regs)
{
    const TAsmLine& line = Line(k);
    const std::string_view op = line.Opcode.view();
    if (op == "nop")
        return iuNone;
    if (IsCallOrTrapLine(k))
        return iuOther;
    std::int64_t slot = 0;
    if (op == "mov.l" && FrameDisplacement(line.Operand1, slot) && IsWorkRegister(line.Operand2)) {
        const unsigned n = Bit(RegisterNumber(line.Operand2));
        if (line.Operand1 != v.Pointer) {
            regs.Held &= ~n;
            regs.Others |= n;
            return iuNone;
        }
        if ((regs.Held & n) != 0)
            return iuReload;
        regs.Held |= n;
        regs.Others &= ~n;
        return iuNone;
    }
    const unsigned held = regs.Held;
    const int bytes = op == "lea" ? v.Bytes : AccessSize(op);
    TIndirectUse use = iuNone;
    for (int which = 1; which <= 2; ++which) {
        const std::string_view text = which == 1 ? line.Operand1.view() : line.Operand2.view();
        std::int64_t d = 0;
        int reg = -1;
        if (RegisterDisplacement(text, d, reg)) {
            if (!Overlaps(v, d, bytes))
                continue;
            // Through any register but one into another frame, a write or
            // the address of these bytes may reach the variable.
            if ((which == 2 || op == "lea") && (regs.Others & Bit(reg)) == 0)
                return iuOther;
            if ((held & Bit(reg)) != 0) {
                if (op != "mov" + v.Sfx || d != v.Offset || !IsWorkRegister(line.Operand2))
                    return iuOther;
                use = iuLoad;
            }
            continue;
        }
        for (int n = 0; n < WorkRegisters; ++n) {
            TOperandText name;
            RegisterName(n, name);
            if ((held & Bit(n)) == 0 || text.find(name.view()) == std::string_view::npos)
                continue;
            // The pointer added to an index: the address of an array's
            // element in that frame.  Any other use may copy the pointer.
            if (!(which == 1 && op == "add.l" && text == name && IsWorkRegister(line.Operand2) &&
                  (held & Bit(RegisterNumber(line.Operand2))) == 0))
                return iuOther;
        }
    }
    unsigned written = 0;
    const String8 reg = RegisterWrittenBy(k);
    if (IsWorkRegister(reg.view()))
        written |= Bit(RegisterNumber(reg.view()));
    for (int n = 0; n < WorkRegisters; ++n) {
        TOperandText name;
        RegisterName(n, name);
        if (WritesOperand(k, name.view()))
            written |= Bit(n);
    }
    regs.Held = held & ~written;
    regs.Others &= ~written;
    return use;
}

// The load at line j reads a slot that the lines before it (back to a
// label, call or branch) store or load through some register: the
// flush-time rules may then take the value from that register, and a move
// into the loop register in front of the loop's label is one they drop.
bool MayBecomeMove(int j)
{
    std::int64_t d = 0;
    int reg = -1;
    const std::string_view source = Line(j).Operand1;
    const bool throughRegister = RegisterDisplacement(source, d, reg);
    if (!throughRegister && source[0] != '@')
        return false;
    for (int k = j - 1; k >= 1; --k) {
        if (IsCallOrTrapLine(k) || !Line(k).Label.empty() || IsBranch(Line(k).Opcode))
            return false;
        for (const std::string_view op : {Line(k).Operand1.view(), Line(k).Operand2.view()}) {
            std::int64_t at = 0;
            int other = -1;
            if (op == source || (throughRegister && RegisterDisplacement(op, at, other) && at == d))
                return true;
        }
    }
    return false;
}

// --------------------------------------------------------- the match
// Each step below is one precondition: it reads the lines, fills its part
// of the shape and answers false when the loop does not have it.

// The start value is stored from a work register through a register rB:
// mov.x v,@(d,rB), at line p or before it with nops between.
bool StartStoredThroughRegister(TIndirectLoop& m, int p)
{
    m.StartStore = BackOverNops(p);
    const TAsmLine& store = Line(m.StartStore);
    if (!TextBegins(store.Opcode, "mov.") || !IsWorkRegister(store.Operand1) ||
        !RegisterDisplacement(store.Operand2, m.Var.Offset, m.Base) || m.StartStore < 1)
        return false;
    m.Var.Sfx = OpcodeSuffix(store.Opcode);
    m.Var.Bytes = AccessSize(m.Var.Sfx);
    m.Value = store.Operand1;
    RegisterName(m.Base, m.BaseName);
    return true;
}

// rB was loaded from a frame slot, the frame pointer, and kept up to the
// store.
bool FramePointerLoaded(TIndirectLoop& m)
{
    const int i1 = FindLoadBeforeCall(m.BaseName, m.StartStore, 1);
    if (i1 < 0)
        return false;
    const TAsmLine& pointer = Line(i1);
    std::int64_t slot = 0;
    if (pointer.Opcode != "mov.l" || !FrameDisplacement(pointer.Operand1, slot) ||
        WrittenBetween(i1 + 1, m.StartStore - 1, m.BaseName))
        return false;
    m.Var.Pointer = pointer.Operand1;
    return true;
}

// Every line of the loop up to the step uses the variable in a way the
// rewrite knows: loads of it through a register that holds the pointer,
// and reloads of the pointer into one that holds it already.  At a label
// only rB holds the pointer, and that only when no line of the loop writes
// it but a reload.
bool LoopUsesKnown(TIndirectLoop& m, int z)
{
    bool baseKept = true;
    for (int k = m.StartStore + 1; k < Work.LineCount; ++k) {
        const TAsmLine& line = Line(k);
        const bool reload = line.Opcode == "mov.l" && line.Operand1 == m.Var.Pointer;
        if (!reload && LineWritesRegister(k, m.BaseName))
            baseKept = false;
    }
    m.AtLabel = TPointerRegisters{baseKept ? Bit(m.Base) : 0u, 0u};
    m.Held = TPointerRegisters{Bit(m.Base), 0u};
    for (int k = m.StartStore + 1; k < z; ++k) {
        if (!Line(k).Label.empty())
            m.Held = m.AtLabel;
        switch (ClassifyIndirectLine(k, m.Var, m.Held)) {
        case iuOther: return false;
        case iuLoad: m.Loads.push_back(k); break;
        case iuReload: m.Reloads.push_back(k); break;
        case iuNone: break;
        }
    }
    return true;
}

// The step, which may start by reloading the pointer, loads the variable
// through a register that holds the pointer.
bool StepLoadsThroughPointer(TIndirectLoop& m, int z)
{
    TPointerRegisters held = m.Held;
    if (!Line(z).Label.empty())
        held = m.AtLabel;
    m.StepLoad = z;
    m.StepReload = -1;
    if (Line(z).Opcode == "mov.l" && Line(z).Operand1 == m.Var.Pointer) {
        if (ClassifyIndirectLine(z, m.Var, held) == iuReload)
            m.StepReload = z;
        m.StepLoad = NextRealLine(z + 1);
    }
    std::int64_t d = 0;
    int stepBase = -1;
    return m.StepLoad < Work.LineCount && RegisterDisplacement(Line(m.StepLoad).Operand1, d, stepBase) &&
           d == m.Var.Offset && (held.Held & Bit(stepBase)) != 0;
}

bool StepAndTestKnown(TIndirectLoop& m)
{
    return MatchForBottom(m.StepLoad, Line(m.StepLoad).Operand1, m.Var.Sfx, m.Bottom);
}

bool LoadsSurviveRegisterRules(const TIndirectLoop& m)
{
    for (const int k : m.Loads)
        if (!MoveSurvivesRegisterRules(k, Line(k).Operand2))
            return false;
    return true;
}

// The start value's load, which the loop register takes: inside the FOR
// statement, not a move from another register, its register used whole up
// to the store, not read after it before a reload, and not a load that the
// flush-time rules could turn into a move.
bool StartLoadUsable(TIndirectLoop& m, int first)
{
    const int j = FindLoadBeforeCall(m.Value, m.StartStore, 1);
    m.StartLoad = j;
    return j >= first && !(IsMoveToWorkRegister(j) && IsWorkRegister(Line(j).Operand1)) &&
           OnlyWholeUses(j + 1, m.StartStore - 1, m.Value) && !ReadBeforeLoad(m.StartStore + 1, m.Value) &&
           !MayBecomeMove(j);
}

bool FreeRegisterFound(TIndirectLoop& m)
{
    const int n = LowestFreeRegister(m.StartLoad, Work.LineCount - 1);
    if (n < 0)
        return false;
    RegisterName(n, m.Register);
    return true;
}

}  // namespace

TIndirectMismatch MatchIndirectForVariable(int first, int p, int z, TIndirectLoop& m)
{
    m = TIndirectLoop{};
    if (p <= 0 || z <= p || z >= Work.LineCount || !StartStoredThroughRegister(m, p))
        return TIndirectMismatch::NoStartStore;
    if (!FramePointerLoaded(m))
        return TIndirectMismatch::FramePointerUnknown;
    if (!LoopUsesKnown(m, z))
        return TIndirectMismatch::UseUnknown;
    if (!StepLoadsThroughPointer(m, z))
        return TIndirectMismatch::NoStepLoad;
    if (!StepAndTestKnown(m))
        return TIndirectMismatch::NoStepAndTest;
    if (!LoadsSurviveRegisterRules(m))
        return TIndirectMismatch::LoadDroppedByRules;
    if (!StartLoadUsable(m, first))
        return TIndirectMismatch::StartLoadUnusable;
    if (!FreeRegisterFound(m))
        return TIndirectMismatch::NoFreeRegister;
    return TIndirectMismatch::None;
}

void RewriteIndirectForVariable(const TIndirectLoop& m)
{
    const TOperandText& r = m.Register;
    const int j = m.StartLoad;
    if (IsClearRegister(j))
        Line(j).Operand1 = r;
    Line(j).Operand2 = r;
    RenameOperands(j + 1, m.StartStore, m.Value, r);
    for (const int k : m.Loads)
        Line(k).Operand1 = r;
    for (const int k : m.Reloads)
        MakeNop(k);
    if (m.StepReload >= 0)
        MakeNop(m.StepReload);
    const TForBottom& b = m.Bottom;
    ReplaceStepLoad(b, r, m.Var.Sfx);
    Line(b.Step).Operand2 = r;
    Line(b.Store).Operand1 = r;
    if (b.Compare >= 0)
        Line(b.Compare).Operand2 = r;
}

// A control variable of an outer routine, reached through a frame pointer
// loaded from the display, is read from a free register: the loads of it
// in the body and in the step read the register, and reloads of the
// pointer into a register that already holds it go.  The step still
// stores the register into the variable, so that the variable holds its
// value wherever the loop is left and for whatever reads it afterwards.
void KeepIndirectForVariableInRegister(int first, int p, int z)
{
    if (!RewriteRuns(rwKeepIndirectForVariableInRegister))
        return;
    TIndirectLoop shape;
    if (MatchIndirectForVariable(first, p, z, shape) == TIndirectMismatch::None)
        RewriteIndirectForVariable(shape);
}
