#include "forshape.h"

#include <cstdint>
#include <string>
#include <vector>

#include "branches.h"
#include "buffer.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "regpool.h"
#include "regtrack.h"
#include "window.h"
#include "workdef.h"

namespace forloop {

namespace {

bool IsPlainNumber(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

int BackOverNops(int i)
{
    while (i > 0 && IsNop(i))
        --i;
    return i;
}

// The line that gave reg the value it has at line `from`, searched back no
// further than `stop`: -1 when a call, a label or a branch comes first (the
// value then comes from elsewhere, a function's result after a call).
int FindLoadBeforeCall(std::string_view reg, int from, int stop)
{
    for (int k = from - 1; k >= std::max(stop, 1); --k) {
        if (LoadsRegister(k, reg))
            return k;
        if (IsCallOrTrapLine(k) || !Line(k).Label.empty() || IsBranch(Line(k).Opcode))
            return -1;
    }
    return -1;
}

// Lines a..b name reg only as a whole operand, so that renaming those
// operands renames every use.
bool OnlyWholeUses(int a, int b, std::string_view reg)
{
    for (int k = std::max(a, 0); k <= b; ++k) {
        const TAsmLine& line = Line(k);
        for (const std::string_view op : {line.Operand1.view(), line.Operand2.view()})
            if (op != reg && op.find(reg) != std::string_view::npos)
                return false;
    }
    return true;
}

// Operands equal to from become to in lines a..b; tells whether any did.
bool RenameOperands(int a, int b, std::string_view from, std::string_view to)
{
    bool renamed = false;
    for (int k = a; k <= b; ++k) {
        TAsmLine& line = Line(k);
        if (line.Operand1 == from) {
            line.Operand1.assign(to);
            renamed = true;
        }
        if (line.Operand2 == from) {
            line.Operand2.assign(to);
            renamed = true;
        }
    }
    return renamed;
}

void ReplaceStepLoad(const TForBottom& b, std::string_view r, const std::string& sfx)
{
    if (b.Exit < 0 || b.Compare >= 0) {
        MakeNop(b.Load);
        return;
    }
    TAsmLine& load = Line(b.Load);
    load.Opcode = "cmp" + sfx;
    load.Operand1 = "#0";
    load.Operand2 = r;
}

bool MatchForBottom(int z, std::string_view var, const std::string& sfx, TForBottom& b)
{
    if (z >= Work.LineCount)
        return false;
    const TAsmLine& load = Line(z);
    if (load.Opcode != "mov" + sfx || load.Operand1 != var || !IsWorkRegister(load.Operand2))
        return false;
    b.Load = z;
    b.Reg = load.Operand2;
    for (int i = NextRealLine(z + 1); i < Work.LineCount; i = NextRealLine(i + 1)) {
        const TAsmLine& line = Line(i);
        const std::string_view op = line.Opcode.view();
        if (b.Back >= 0)    // only the drop of a pushed limit may follow
            return op == "adds" && line.Operand2 == "sp" && NextRealLine(i + 1) == Work.LineCount;
        if (!line.Label.empty())
            return false;
        if ((op == "inc" + sfx || op == "dec" + sfx) && line.Operand1 == "#1" && line.Operand2 == b.Reg &&
            b.Step < 0) {
            const int store = NextRealLine(i + 1);
            if (store >= Work.LineCount || Line(store).Opcode != "mov" + sfx || Line(store).Operand1 != b.Reg ||
                Line(store).Operand2 != var)
                return false;
            b.Step = i;
            b.Store = i = store;
        } else if (op == "cmp" + sfx && line.Operand2 == b.Reg && b.Compare < 0) {
            b.Compare = i;
        } else if (TextBegins(op, "mov.") && line.Operand1 == "@sp" && IsWorkRegister(line.Operand2) &&
                   line.Operand2 != b.Reg && b.Compare < 0) {
            const int cmp = NextRealLine(i + 1);
            if (cmp >= Work.LineCount || Line(cmp).Operand1 != line.Operand2)
                return false;
        } else if (op == "beq" && b.Step < 0 && b.Exit < 0) {
            b.Exit = i;
        } else if (b.Step >= 0 && (op == "ble" || op == "bge" || op == "bne" || (op == "bra" && b.Exit >= 0))) {
            b.Back = i;
        } else {
            return false;
        }
    }
    return b.Back >= 0;
}

// Some path from line a reads reg before it loads it again.  A label does
// not end the value: the code of one expression keeps its registers across
// the labels of its own loops (a shift by a variable count), so the walk
// goes on through labels and follows every branch.
bool ReadBeforeLoad(int a, std::string_view reg) { return ReadFromLabel(a, reg); }

bool LineWritesRegister(int k, std::string_view reg)
{
    return RegisterWrittenBy(k) == reg || WritesOperand(k, reg);
}

bool WrittenBetween(int a, int b, std::string_view reg)
{
    for (int k = a; k <= b; ++k)
        if (RegisterWrittenBy(k) == reg)
            return true;
    return false;
}

// A move of a register into work register d at line k keeps its effect
// under the register rules, which take d as dead at the next label, call
// or "bra" and drop the move: a branch follows it, d is loaded or written
// before that point, or d is loaded again after it before any read.
bool MoveSurvivesRegisterRules(int k, std::string_view d)
{
    if (k + 1 < Work.LineCount && IsBranch(Line(k + 1).Opcode))
        return true;
    int m = k + 1;
    for (; m < Work.LineCount; ++m) {
        const std::string_view op = Line(m).Opcode.view();
        if (!Line(m).Label.empty() || IsRoutineCallOpcode(op) || op == "bra")
            break;
        if (LoadsRegister(m, d) || RegisterWrittenBy(m) == d)
            return true;
    }
    for (; m < Work.LineCount; ++m) {
        if (LoadsRegister(m, d) && (IsClearRegister(m) || !MentionsOperand(m, d) || Line(m).Operand1.view().find(d) == std::string_view::npos))
            return true;
        if (MentionsOperand(m, d))
            return false;
    }
    return true;
}

// v times m is a LONGINT, computed without leaving the host's range
// (m is at most 32767).
bool ScaledInLongRange(std::int64_t v, std::int64_t m)
{
    constexpr std::int64_t Limit = std::int64_t{1} << 31;
    return v > -Limit && v < Limit && v * m >= -Limit && v * m < Limit;
}

// An operand @(d,rN) through work register rN.
bool RegisterDisplacement(std::string_view op, std::int64_t& d, int& reg)
{
    if (!TextBegins(op, "@(") || op.size() < 7 || op.back() != ')')
        return false;
    const std::size_t comma = op.rfind(',');
    if (comma == std::string_view::npos || comma < 3)
        return false;
    const std::string_view name = op.substr(comma + 1, op.size() - comma - 2);
    if (!IsWorkRegister(name))
        return false;
    reg = RegisterNumber(name);
    return ReadDecimal(op.substr(2, comma - 2), d);
}

unsigned Bit(int n) { return 1u << n; }

bool IsMultiply(std::string_view op) { return op == "mulxs.w" || op == "mulxu.w"; }

// The multiplier loaded into reg for line k by a "mov.w #m" inside the
// body (from top on), reg not read between.
int ConstantLoad(std::string_view reg, int k, int top, std::int64_t& m)
{
    const int c = FindRegisterLoad(reg, k - 1);
    if (c < top || Line(c).Opcode != "mov.w" || Line(c).Operand1[0] != '#' ||
        !ReadDecimal(Line(c).Operand1.view().substr(1), m))
        return -1;
    for (int n = c + 1; n < k; ++n)
        if (MentionsOperand(n, reg))
            return -1;
    return c;
}

// The bound b times m as an immediate: written as the product m*b for the
// assembler when b is a plain number, computed for a negative one.
bool ScaledBound(std::string_view b, int m, std::string& out)
{
    std::int64_t v = 0;
    if (!ReadDecimal(b, v) || !ScaledInLongRange(v, m))
        return false;   // the scaled bound must stay a LONGINT
    if (IsPlainNumber(b)) {
        out = b == "1" ? "#" + std::to_string(m) : "#" + std::to_string(m) + "*" + std::string(b);
        return true;
    }
    out = "#" + std::to_string(v * m);
    return true;
}

}  // namespace forloop
