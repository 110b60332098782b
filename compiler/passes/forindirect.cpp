// The control variable reached through a frame pointer (a variable of an
// outer routine) kept in a free work register.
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

// The variable of an outer frame: `Bytes` bytes at displacement `Offset`
// of the frame whose pointer lies in the slot `Pointer` (@(e,fp)).
struct TFrameVariable {
    TOperandText Pointer;
    std::int64_t Offset = 0;
    int Bytes = 2;
    std::string Sfx;
};

bool Overlaps(const TFrameVariable& v, std::int64_t d, int bytes)
{
    return d < v.Offset + v.Bytes && v.Offset < d + bytes;
}

// What a loop line does with the outer variable.
enum TIndirectUse { iuNone, iuLoad, iuReload, iuOther };

// The registers known to hold the variable's frame pointer, and those
// known to hold the pointer of another frame (from another slot).
struct TPointerRegisters {
    unsigned Held = 0;
    unsigned Others = 0;
};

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
    if (IsCallLine(k))
        return iuOther;
    std::int64_t slot = 0;
    if (op == "mov.l" && FrameOffset(line.Operand1, slot) && IsWorkRegister(line.Operand2)) {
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
    const int bytes = op == "lea" ? v.Bytes : SuffixBytes(SizeSuffix(op));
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
        if (IsCallLine(k) || !Line(k).Label.empty() || IsBranch(Line(k).Opcode))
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

}  // namespace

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
    if (p <= 0 || z <= p || z >= Work.LineCount)
        return;
    const int i0 = BackOverNops(p);
    const TAsmLine& store = Line(i0);
    TFrameVariable var;
    int base = -1;
    if (!TextBegins(store.Opcode, "mov.") || !IsWorkRegister(store.Operand1) ||
        !RegisterDisplacement(store.Operand2, var.Offset, base) || i0 < 1)
        return;
    var.Sfx = SizeSuffix(store.Opcode);
    var.Bytes = SuffixBytes(var.Sfx);
    const TOperandText v = store.Operand1;
    // The frame pointer's load into the store's base register.
    TOperandText baseName;
    RegisterName(base, baseName);
    const int i1 = FindLoadBeforeCall(baseName, i0, 1);
    if (i1 < 0)
        return;
    const TAsmLine& pointer = Line(i1);
    std::int64_t slot = 0;
    if (pointer.Opcode != "mov.l" || !FrameOffset(pointer.Operand1, slot) || WrittenBetween(i1 + 1, i0 - 1, baseName))
        return;
    var.Pointer = pointer.Operand1;

    // The loop's lines up to the step, with the registers holding the
    // frame pointer: at a label only the first pointer register, and that
    // only when no line of the loop writes it but a reload.
    bool baseKept = true;
    for (int k = i0 + 1; k < Work.LineCount; ++k) {
        const TAsmLine& line = Line(k);
        const bool reload = line.Opcode == "mov.l" && line.Operand1 == var.Pointer;
        if (!reload && LineWritesRegister(k, baseName))
            baseKept = false;
    }
    const TPointerRegisters atLabel{baseKept ? Bit(base) : 0u, 0u};
    TPointerRegisters held{Bit(base), 0u};
    std::vector<int> loads;
    std::vector<int> reloads;
    for (int k = i0 + 1; k < z; ++k) {
        if (!Line(k).Label.empty())
            held = atLabel;
        switch (ClassifyIndirectLine(k, var, held)) {
        case iuOther: return;
        case iuLoad: loads.push_back(k); break;
        case iuReload: reloads.push_back(k); break;
        case iuNone: break;
        }
    }
    if (!Line(z).Label.empty())
        held = atLabel;
    // The step may start by reloading the pointer for its load.
    int load = z;
    if (Line(z).Opcode == "mov.l" && Line(z).Operand1 == var.Pointer) {
        if (ClassifyIndirectLine(z, var, held) == iuReload)
            reloads.push_back(z);
        load = NextReal(z);
    }
    std::int64_t d = 0;
    int stepBase = -1;
    if (load >= Work.LineCount || !RegisterDisplacement(Line(load).Operand1, d, stepBase) || d != var.Offset ||
        (held.Held & Bit(stepBase)) == 0)
        return;
    const TOperandText y = Line(load).Operand1;
    TForBottom b;
    if (!MatchForBottom(load, y, var.Sfx, b))
        return;
    for (const int k : loads)
        if (!MoveSurvivesRegisterRules(k, Line(k).Operand2))
            return;

    const int j = FindLoadBeforeCall(v, i0, 1);
    if (j < first || (IsMoveToWorkRegister(j) && IsWorkRegister(Line(j).Operand1)) ||
        !OnlyWholeUses(j + 1, i0 - 1, v) || ReadBeforeLoad(i0 + 1, v) || MayBecomeMove(j))
        return;
    const int n = LowestFreeRegister(j, Work.LineCount - 1);
    if (n < 0)
        return;
    TOperandText r;
    RegisterName(n, r);

    if (IsClearRegister(j))
        Line(j).Operand1 = r;
    Line(j).Operand2 = r;
    RenameOperands(j + 1, i0, v, r);
    for (const int k : loads)
        Line(k).Operand1 = r;
    for (const int k : reloads)
        MakeNop(k);
    ReplaceStepLoad(b, r, var.Sfx);
    Line(b.Step).Operand2 = r;
    Line(b.Store).Operand1 = r;
    if (b.Compare >= 0)
        Line(b.Compare).Operand2 = r;
}
