// The passes over a finished FOR loop.  They know the loop's bottoms as the
// FOR statement emits them:
//   signed:      mov t,r / inc r / mov r,t / [cmp L,r] / ble top
//                (or dec / bge; a pushed limit is read by mov @sp,r2)
//   exact const: mov t,r / inc r / mov r,t / [cmp #L+1,r] / bne top
//   exact:       mov t,r / [cmp L,r] / beq exit / inc r / mov r,t / bra top
// each possibly followed by the "adds" that drops a pushed limit.  A
// compare with #0 may be missing: the store before it set the flags.
// Every pass checks the whole shape before it changes the first line.
#include "forpasses.h"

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

namespace {

bool Begins(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool IsNopLine(int i) { return Line(i).Opcode == "nop"; }

int BackOverNops(int i)
{
    while (i > 0 && IsNopLine(i))
        --i;
    return i;
}

// The next line after i that is not a nop; LineCount when none.
int NextReal(int i)
{
    ++i;
    while (i < Work.LineCount && IsNopLine(i))
        ++i;
    return i;
}

bool IsCallLine(int i) { return IsCallOpcode(ReadLine(i).Opcode); }

// A call or trap among lines a..b.
bool CallAmong(int a, int b)
{
    for (int k = std::max(a, 0); k <= b && k < Work.LineCount; ++k)
        if (IsCallLine(k))
            return true;
    return false;
}

// The size suffix of an opcode (".w" of "inc.w"); empty when none.
std::string SizeSuffix(std::string_view opcode)
{
    const std::size_t dot = opcode.find('.');
    return dot == std::string_view::npos ? std::string() : std::string(opcode.substr(dot));
}

int SuffixBytes(std::string_view sfx) { return sfx == ".b" ? 1 : sfx == ".w" ? 2 : 4; }

// The line that gave reg the value it has at line `from`, searched back no
// further than `stop`: -1 when a call, a label or a branch comes first (the
// value then comes from elsewhere, a function's result after a call).
int FindLoadBeforeCall(std::string_view reg, int from, int stop)
{
    for (int k = from - 1; k >= std::max(stop, 1); --k) {
        if (LoadsRegister(k, reg))
            return k;
        if (IsCallLine(k) || !Line(k).Label.empty() || IsBranch(Line(k).Opcode))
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

// The displacement of a frame operand @(d,fp).
bool FrameOffset(std::string_view op, std::int64_t& d)
{
    if (!Begins(op, "@(") || op.size() < 7 || op.substr(op.size() - 4) != ",fp)")
        return false;
    return ReadDecimal(op.substr(2, op.size() - 6), d);
}

// Some line of a..b reaches the bytes of the frame variable var (size
// bytes) through another operand text, which renaming var would miss.
bool OtherAccessOfVariable(int a, int b, std::string_view var, int size)
{
    std::int64_t base = 0;
    if (!FrameOffset(var, base))
        return true;
    for (int k = a; k <= b; ++k) {
        const TAsmLine& line = Line(k);
        const int bytes = SuffixBytes(SizeSuffix(line.Opcode));
        for (const std::string_view op : {line.Operand1.view(), line.Operand2.view()}) {
            std::int64_t d = 0;
            if (op != var && FrameOffset(op, d) && d < base + size && base < d + bytes)
                return true;
        }
    }
    return false;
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

// The bottom of a FOR loop from its first line z to the last buffered line.
struct TForBottom {
    int Load = -1;          // mov t,r
    int Step = -1;          // inc/dec #1,r
    int Store = -1;         // mov r,t
    int Compare = -1;       // cmp L,r; -1 when the flags come from the store
    int Exit = -1;          // beq exit (exact shape)
    int Back = -1;          // ble/bge/bne/bra top
    TOperandText Reg;       // r
};

bool MatchForBottom(int z, std::string_view var, const std::string& sfx, TForBottom& b)
{
    if (z >= Work.LineCount)
        return false;
    const TAsmLine& load = Line(z);
    if (load.Opcode != "mov" + sfx || load.Operand1 != var || !IsWorkRegister(load.Operand2))
        return false;
    b.Load = z;
    b.Reg = load.Operand2;
    for (int i = NextReal(z); i < Work.LineCount; i = NextReal(i)) {
        const TAsmLine& line = Line(i);
        const std::string_view op = line.Opcode.view();
        if (b.Back >= 0)    // only the drop of a pushed limit may follow
            return op == "adds" && line.Operand2 == "sp" && NextReal(i) == Work.LineCount;
        if (!line.Label.empty())
            return false;
        if ((op == "inc" + sfx || op == "dec" + sfx) && line.Operand1 == "#1" && line.Operand2 == b.Reg &&
            b.Step < 0) {
            const int store = NextReal(i);
            if (store >= Work.LineCount || Line(store).Opcode != "mov" + sfx || Line(store).Operand1 != b.Reg ||
                Line(store).Operand2 != var)
                return false;
            b.Step = i;
            b.Store = i = store;
        } else if (op == "cmp" + sfx && line.Operand2 == b.Reg && b.Compare < 0) {
            b.Compare = i;
        } else if (Begins(op, "mov.") && line.Operand1 == "@sp" && IsWorkRegister(line.Operand2) &&
                   line.Operand2 != b.Reg && b.Compare < 0) {
            const int cmp = NextReal(i);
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

// The loop enters its body at the top, with no jump to its test: nothing
// but nops lies between the start line and the top label.
bool EntersAtTop(int start, std::string_view top)
{
    const int t = FindLabelledLine(top);
    if (t <= start)
        return false;
    for (int k = start + 1; k < t; ++k)
        if (!IsNopLine(k))
            return false;
    return true;
}

// Lines a..b read reg before they load it again (a label ends its value).
bool ReadBeforeLoad(int a, int b, std::string_view reg)
{
    for (int k = a; k <= b; ++k) {
        if (LoadsRegister(k, reg) || !Line(k).Label.empty())
            return false;
        if (MentionsOperand(k, reg))
            return true;
    }
    return false;
}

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
        if (!Line(m).Label.empty() || op == "bsr" || op == "jsr" || op == "bra")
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

// Renaming var to a register in lines a..b makes no move that the register
// rules would drop: no store into the variable, and every load of it into
// a register survives as a move.
bool RenameKeepsMoves(int a, int b, std::string_view var)
{
    for (int k = a; k <= b; ++k) {
        const TAsmLine& line = Line(k);
        if (line.Operand2 == var)
            return false;
        if (Begins(line.Opcode, "mov.") && line.Operand1 == var && IsWorkRegister(line.Operand2) &&
            !MoveSurvivesRegisterRules(k, line.Operand2))
            return false;
    }
    return true;
}

bool IsImmediateLoad(int j)
{
    return IsClearRegister(j) || (Begins(Line(j).Opcode, "mov.") && Line(j).Operand1[0] == '#');
}

// v times m is a LONGINT, computed without leaving the host's range
// (m is at most 32767).
bool ScaledInLongRange(std::int64_t v, std::int64_t m)
{
    constexpr std::int64_t Limit = std::int64_t{1} << 31;
    return v > -Limit && v < Limit && v * m >= -Limit && v * m < Limit;
}

std::uint64_t SizeMask(int bytes) { return bytes == 1 ? 0xFFu : bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu; }

}  // namespace

int LowestFreeRegister(int a, int b)
{
    const unsigned used = RegistersUsed(a, b);
    for (int n = 0; n < WorkRegisters; ++n) {
        const TRegSlot& slot = Work.RegPool[n];
        if ((used & (1u << n)) == 0 && !slot.InUse && !slot.Locked && !IsWithBaseRegister(n))
            return n;
    }
    return -1;
}

void KeepForVariableInRegister(int first, int p, int z)
{
    if (p <= 0 || z <= p || z >= Work.LineCount)
        return;
    const int i = BackOverNops(p);
    const TAsmLine& start = Line(i);
    if (!Begins(start.Opcode, "mov.") || start.Operand2.view().find(",fp)") == std::string_view::npos ||
        !IsWorkRegister(start.Operand1))
        return;
    const std::string sfx = SizeSuffix(start.Opcode);
    const TOperandText var = start.Operand2;
    const TOperandText v = start.Operand1;
    TForBottom b;
    if (!MatchForBottom(z, var, sfx, b))
        return;
    if (OtherAccessOfVariable(i + 1, Work.LineCount - 1, var, SuffixBytes(sfx)) || !RenameKeepsMoves(i + 1, z - 1, var))
        return;
    int j = FindLoadBeforeCall(v, i, 1);
    // The start load is renamed only when the start code owns it: loaded
    // there, named only whole, and not read after the store.  A constant
    // left in v by an earlier statement is loaded again.  A move from
    // another register is left alone: the flush-time rules take a register
    // as dead at the loop's label and would drop the move.
    const bool renameLoad = j >= first && OnlyWholeUses(j + 1, i - 1, v) && !ReadBeforeLoad(i + 1, z - 1, v);
    const bool copyConstant = !renameLoad && j >= 0 && IsImmediateLoad(j) && !WrittenBetween(j + 1, i - 1, v);
    if ((!renameLoad && !copyConstant) || (renameLoad && IsMoveToWorkRegister(j) && IsWorkRegister(Line(j).Operand1)))
        return;
    const int n = LowestFreeRegister(renameLoad ? j : i, Work.LineCount - 1);
    if (n < 0)
        return;
    TOperandText r;
    RegisterName(n, r);

    if (renameLoad) {
        if (IsClearRegister(j))
            Line(j).Operand1 = r;
        Line(j).Operand2 = r;
        RenameOperands(j + 1, i - 1, v, r);
        MakeNop(i);
    } else {
        // A constant start left in v by an earlier statement.
        Line(i).Operand1 = IsClearRegister(j) ? "#0" : Line(j).Operand1.view();
        Line(i).Operand2 = r;
        j = i;
    }
    const bool bodyUsesVariable = RenameOperands(i + 1, z - 1, var, r);
    MakeNop(b.Load);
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

// The loop register is loaded with the number of iterations and counted
// down to zero.  The signed shapes write the count as an assembler
// expression; the exact shape (whose compare holds the value past the
// limit, wrapped to the size) gets the count as a number, wrapped the same
// way, so that a full range of the type counts from 0.
void CountDownForLoop(int j, int t, int b)
{
    const std::string sfx = SizeSuffix(Line(t).Opcode);
    const bool up = Begins(Line(t).Opcode, "inc");
    TAsmLine& load = Line(j);
    if (IsClearRegister(j)) {
        load.Opcode = "mov" + sfx;
        load.Operand1 = "#0";
    }
    if (load.Operand1[0] != '#')
        return;
    const std::string start(load.Operand1.view().substr(1));
    std::string limit = "0";
    if (Begins(Line(b - 1).Opcode, "cmp.")) {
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
                                    SizeMask(SuffixBytes(sfx));
        load.Operand1 = "#" + std::to_string(count);
    } else {
        load.Operand1 = up ? "#" + limit + "-" + start + "+1" : "#" + start + "-" + limit + "+1";
    }
    if (Begins(Line(b - 1).Opcode, "cmp."))
        MakeNop(b - 1);
    Line(t).Opcode = "dec" + sfx;
    Line(b).Opcode = "bne";
}

// The limit pushed for the whole loop is kept in a free register: the
// push, the reads of "@sp" before each compare and the final "adds" go.
void KeepLimitInRegister(int s)
{
    const int last = Work.LineCount - 1;
    if (s < 0 || last <= s)
        return;
    const TAsmLine& drop = Line(last);
    if (drop.Opcode != "adds" || drop.Operand2 != "sp" || drop.Operand1[0] != '#')
        return;
    int push = -1;
    for (int k = last - 1; k >= s && push < 0; --k) {
        if (IsCallLine(k))
            return;
        if (Begins(Line(k).Opcode, "mov.") && Line(k).Operand2 == "@-sp")
            push = k;
    }
    if (push < 0 || CallAmong(push, last))
        return;
    const TOperandText limit = Line(push).Operand1;
    if (!IsWorkRegister(limit))
        return;
    // Between the push and the drop the stack is only read before a compare.
    for (int k = push + 1; k < last; ++k) {
        const TAsmLine& line = Line(k);
        if (!MentionsOperand(k, "sp"))
            continue;
        const int cmp = NextReal(k);
        if (!(Begins(line.Opcode, "mov.") && line.Operand1 == "@sp" && IsWorkRegister(line.Operand2)) ||
            cmp >= last || !Begins(Line(cmp).Opcode, "cmp.") || Line(cmp).Operand1 != line.Operand2)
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
            const int cmp = NextReal(k);
            MakeNop(k);
            Line(cmp).Operand1 = r;
        }
    MakeNop(push);
    MakeNop(last);
    RemoveNops();
}

namespace {

// An operand @(d,rN) through work register rN.
bool RegisterDisplacement(std::string_view op, std::int64_t& d, int& reg)
{
    if (!Begins(op, "@(") || op.size() < 7 || op.back() != ')')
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

}  // namespace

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

// A control variable of an outer routine, reached through a frame pointer
// loaded from the display, is read from a free register: the loads of it
// in the body and in the step read the register, and reloads of the
// pointer into a register that already holds it go.  The step still
// stores the register into the variable, so that the variable holds its
// value wherever the loop is left and for whatever reads it afterwards.
void KeepIndirectForVariableInRegister(int first, int p, int z)
{
    if (p <= 0 || z <= p || z >= Work.LineCount)
        return;
    const int i0 = BackOverNops(p);
    const TAsmLine& store = Line(i0);
    TFrameVariable var;
    int base = -1;
    if (!Begins(store.Opcode, "mov.") || !IsWorkRegister(store.Operand1) ||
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
        !OnlyWholeUses(j + 1, i0 - 1, v) || ReadBeforeLoad(i0 + 1, z - 1, v) || MayBecomeMove(j))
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
    MakeNop(b.Load);
    Line(b.Step).Operand2 = r;
    Line(b.Store).Operand1 = r;
    if (b.Compare >= 0)
        Line(b.Compare).Operand2 = r;
}

namespace {

// The scaled use of the loop register r in the body: the line whose
// result is r times m as a long (a multiplication by a constant or a
// widening), which becomes a long move of the stepped register.
struct TScaledUse {
    int Product = -1;       // the mulx or extend line
    int Copy = -1;          // mov.w r,rX in front of it; -1 when none
    int Constant = -1;      // the load of the multiplier; -1 when none or still needed
    int ConstantCopy = -1;  // mov.w rC,rX of the multiplier from another register
    TOperandText Target;    // rX
    std::int64_t Factor = 1;
    bool IsUnsigned = false;
};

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

// The multiplier of the product line copied into its register from
// another one that a "mov.w #m" in the body loaded: both loads go, the
// constant's own only when nothing else reads that register.
bool MultiplierFromRegister(int top, int last, std::string_view r, TScaledUse& use)
{
    const int copy = FindRegisterLoad(use.Target, use.Product - 1);
    if (copy < top || Line(copy).Opcode != "mov.w" || !IsWorkRegister(Line(copy).Operand1) ||
        Line(copy).Operand1 == r)
        return false;
    for (int n = copy + 1; n < use.Product; ++n)
        if (MentionsOperand(n, use.Target))
            return false;
    const TOperandText c = Line(copy).Operand1;
    use.Constant = ConstantLoad(c, copy, top, use.Factor);
    if (use.Constant < 0)
        return false;
    use.ConstantCopy = copy;
    for (int n = copy + 1; n <= last; ++n)
        if (MentionsOperand(n, c))
            use.Constant = -1;      // the multiplier is read again: its load stays
    return true;
}

bool FindScaledUse(int top, int last, std::string_view r, TScaledUse& use)
{
    int k = top;
    while (k <= last && !MentionsOperand(k, r))
        ++k;
    if (k > last)
        return false;
    const TAsmLine& line = Line(k);
    if (IsMultiply(line.Opcode) && line.Operand1 == r && IsWorkRegister(line.Operand2)) {
        use.Product = k;
        use.Target = line.Operand2;
        use.IsUnsigned = line.Opcode == "mulxu.w";
        use.Constant = ConstantLoad(use.Target, k, top, use.Factor);
        if (use.Constant >= 0)
            return true;
        return MultiplierFromRegister(top, last, r, use);
    }
    if (line.Opcode != "mov.w" || line.Operand1 != r || !IsWorkRegister(line.Operand2) || k + 1 > last)
        return false;
    use.Copy = k;
    use.Target = line.Operand2;
    const TAsmLine& next = Line(k + 1);
    if ((next.Opcode == "exts.l" || next.Opcode == "extu.l") && next.Operand1 == use.Target) {
        use.Product = k + 1;
        use.IsUnsigned = next.Opcode == "extu.l";
        return true;
    }
    // The copy multiplied later by a constant in another register.
    int q = k + 1;
    while (q <= last && !MentionsOperand(q, use.Target))
        ++q;
    if (q > last || !IsMultiply(Line(q).Opcode) || Line(q).Operand2 != use.Target ||
        !IsWorkRegister(Line(q).Operand1))
        return false;
    const TOperandText c = Line(q).Operand1;
    use.Product = q;
    use.IsUnsigned = Line(q).Opcode == "mulxu.w";
    use.Constant = ConstantLoad(c, q, top, use.Factor);
    if (use.Constant < 0)
        return false;
    for (int n = q + 1; n <= last; ++n)
        if (MentionsOperand(n, c))
            use.Constant = -1;      // the multiplier is read again: its load stays
    return true;
}

}  // namespace

namespace {

// A word loop kept in register r whose body uses r only scaled by a
// constant m (an array index, a widening to LONGINT) steps r by m as a long
// register from start x m to limit x m, and the scaling becomes a move.
void ReduceWordLoopScaling(int s)
{
    const int a = Work.LineCount - 1;
    if (s < 0 || a - 3 < s || Line(a).Opcode != "ble" || Line(a - 1).Opcode != "cmp.w" ||
        Line(a - 2).Opcode != "inc.w" || Line(a - 2).Operand1 != "#1")
        return;
    const TOperandText r = Line(a - 2).Operand2;
    std::int64_t limit = 0;
    if (!IsWorkRegister(r) || Line(a - 1).Operand2 != r || Line(a - 1).Operand1[0] != '#' ||
        !ReadDecimal(Line(a - 1).Operand1.view().substr(1), limit))
        return;
    const int top = FindLabelledLine(Line(a).Operand1);
    if (top <= s || top > a - 3 || CallAmong(top, a))
        return;
    TScaledUse use;
    if (!FindScaledUse(top, a - 3, r, use) || use.Factor < 1 || use.Factor > 32767)
        return;
    for (int k = top; k <= a - 3; ++k)
        if (k != use.Copy && k != use.Product && MentionsOperand(k, r))
            return;
    const int j = FindRegisterLoad(r, top - 1);
    std::int64_t start = 0;
    if (j < s || !(IsClearRegister(j) || (Line(j).Opcode == "mov.w" && Line(j).Operand1[0] == '#' &&
                                          ReadDecimal(Line(j).Operand1.view().substr(1), start))))
        return;
    if (use.IsUnsigned && (start < 0 || limit < 0))
        return;   // the unsigned scaling equals the signed one only for values from 0 up
    if (!ScaledInLongRange(start, use.Factor) || !ScaledInLongRange(limit, use.Factor))
        return;

    const std::int64_t m = use.Factor;
    if (start == 0) {
        Line(j).Opcode = "xor.l";
        Line(j).Operand1 = r;
    } else {
        Line(j).Opcode = "mov.l";
        Line(j).Operand1 = "#" + std::to_string(start * m);
    }
    if (use.Copy >= 0)
        MakeNop(use.Copy);
    if (use.Constant >= 0)
        MakeNop(use.Constant);
    if (use.ConstantCopy >= 0)
        MakeNop(use.ConstantCopy);
    TAsmLine& product = Line(use.Product);
    product.Opcode = "mov.l";
    product.Operand1 = r;
    product.Operand2 = use.Target;
    Line(a - 2).Opcode = m == 1 ? "inc.l" : "add.l";
    Line(a - 2).Operand1 = "#" + std::to_string(m);
    Line(a - 1).Opcode = "cmp.l";
    Line(a - 1).Operand1 = "#" + std::to_string(limit * m);
    RemoveNops();
}

bool IsPlainNumber(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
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

// A long loop kept in register r whose body starts by scaling r with a
// left shift (an index into words or longs) steps the scaled value: by m
// from start x m to limit x m, and the shift goes.  When a later "add.l"
// reads the shifted copy, it reads r itself; when one adds to the copy,
// the copy stays; with neither, the loop steps the copy's register.
void ReduceLoopShift(int s)
{
    const int a = Work.LineCount - 1;
    if (s < 0 || a - 4 < s || Line(a).Opcode != "ble" || Line(a - 1).Opcode != "cmp.l" ||
        Line(a - 2).Opcode != "inc.l" || Line(a - 2).Operand1 != "#1")
        return;
    const TOperandText r = Line(a - 2).Operand2;
    const TOperandText limit = Line(a - 1).Operand1;
    if (!IsWorkRegister(r) || Line(a - 1).Operand2 != r || limit[0] != '#')
        return;
    const int top = FindLabelledLine(Line(a).Operand1);
    if (top <= s || top > a - 4 || CallAmong(top, a))
        return;
    const TAsmLine& copy = Line(top);
    if (copy.Opcode != "mov.l" || copy.Operand1 != r || !IsWorkRegister(copy.Operand2) || copy.Operand2 == r)
        return;
    const TOperandText x = copy.Operand2;
    int n = 0;
    const int rest = TopShift(top, a - 3, x, n);
    if (n == 0)
        return;
    for (int k = rest; k <= a - 3; ++k)
        if (MentionsOperand(k, r))
            return;
    int add = -1;
    for (int k = rest; k <= a - 3 && add < 0; ++k)
        if (Line(k).Opcode == "add.l" && (Line(k).Operand1 == x || Line(k).Operand2 == x))
            add = k;
    const bool readsCopy = add >= 0 && Line(add).Operand1 == x;
    // The copy's value is read only where the step register takes its place.
    for (int k = rest; k <= a - 3; ++k) {
        if (add < 0 ? WritesOperand(k, x) : readsCopy && k != add && MentionsOperand(k, x))
            return;
        if (add >= 0 && k >= add)
            break;
    }
    const int j = FindRegisterLoad(r, top - 1);
    if (j < s || !(IsClearRegister(j) || (Line(j).Opcode == "mov.l" && Line(j).Operand1[0] == '#')))
        return;
    const int m = 1 << n;
    std::string scaledStart = "#0";
    std::string scaledLimit;
    if ((!IsClearRegister(j) && !ScaledBound(Line(j).Operand1.view().substr(1), m, scaledStart)) ||
        !ScaledBound(limit.view().substr(1), m, scaledLimit))
        return;
    TOperandText reg = r;
    if (add < 0) {
        // Stepped in the copy's register: nothing between the start load and
        // the loop may hold a value in it.
        const int xn = RegisterNumber(x);
        if (xn < 0 || (RegistersUsed(j + 1, top - 1) & ((1u << xn) | (1u << RegisterNumber(r)))) != 0)
            return;
        reg = x;
    }

    const bool clear = IsClearRegister(j);
    Line(j).Opcode = clear ? "xor.l" : "mov.l";
    Line(j).Operand1 = clear ? reg.view() : std::string_view(scaledStart);
    Line(j).Operand2 = reg;
    for (int k = top + 1; k < rest; ++k)
        MakeNop(k);
    if (!(add >= 0 && !readsCopy))
        MakeNop(top);
    if (readsCopy)
        Line(add).Operand1 = r;
    Line(a - 2).Opcode = "add.l";
    Line(a - 2).Operand1 = "#" + std::to_string(m);
    Line(a - 2).Operand2 = reg;
    Line(a - 1).Operand1 = scaledLimit;
    Line(a - 1).Operand2 = reg;
    RemoveNops();
}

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
    if (!Begins(Line(k).Opcode, "mov.") || !RegisterDisplacement(Line(k).Operand2, at, reg) || at != d)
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
// read it, with no label on the way that another path could reach it by.
bool DeadAfter(int from, int last, std::string_view reg)
{
    for (int k = from; k <= last; ++k) {
        if (!Line(k).Label.empty()) {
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
    const TRegSlot& slot = Work.RegPool[n];
    return !slot.InUse && !slot.Locked && !IsWithBaseRegister(n);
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

}  // namespace

void ReduceLoopMultiplications(int s)
{
    ReduceWordLoopScaling(s);
    ReduceLoopShift(s);
    ReduceMemoryLoopMultiplication(s);
}
