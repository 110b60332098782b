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

#include "branches.h"
#include "buffer.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "regpool.h"
#include "regtrack.h"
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

bool IsCallLine(int i)
{
    const std::string_view op = Line(i).Opcode.view();
    return op == "bsr" || op == "jsr" || op == "trapa";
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
    if (push < 0 || CallBetween(push, last))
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

// A control variable reached through a base register stays in memory: the
// indirect form is not rewritten.
void KeepIndirectForVariableInRegister(int, int, int) {}

namespace {

// The scaled use of the loop register r in the body: the line whose
// result is r times m as a long (a multiplication by a constant or a
// widening), which becomes a long move of the stepped register.
struct TScaledUse {
    int Product = -1;       // the mulx or extend line
    int Copy = -1;          // mov.w r,rX in front of it; -1 when none
    int Constant = -1;      // the load of the multiplier; -1 when none or still needed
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
        use.Constant = ConstantLoad(use.Target, k, top, use.Factor);
        use.IsUnsigned = line.Opcode == "mulxu.w";
        return use.Constant >= 0;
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
    if (top <= s || top > a - 3 || CallBetween(top, a))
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
    if (!ReadDecimal(b, v) || v * m < -(std::int64_t{1} << 31) || v * m >= (std::int64_t{1} << 31))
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
    if (top <= s || top > a - 4 || CallBetween(top, a))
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

}  // namespace

void ReduceLoopMultiplications(int s)
{
    ReduceWordLoopScaling(s);
    ReduceLoopShift(s);
}
