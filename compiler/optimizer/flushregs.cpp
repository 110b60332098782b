#include "flushregs.h"

#include <algorithm>

#include "branches.h"
#include "buffer.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "regtrack.h"
#include "window.h"
#include "workdef.h"

namespace {

// Register texts compare cut to 8 characters.
std::string_view Reg(std::string_view text) { return text.substr(0, 8); }

int LastLine() { return Work.LineCount - 1; }

bool IsBranchLine(int i) { return IsBranchLine(Line(i)); }

bool Contains(std::string_view operand, std::string_view part) { return !part.empty() && TextContains(operand, part); }

// The text line j would write, if it writes one: operand 2, or operand 1
// standing alone.  Comparing it first spares most lines the full test.
std::string_view WrittenText(const TAsmLine& line)
{
    return line.Operand2.empty() ? line.Operand1.view() : line.Operand2.view();
}

// MayWritePlace, answered at once for a line that writes a work register:
// a register is no memory place.
bool MayWriteLoadPlace(const TAsmLine& line, const TAsmLine& load)
{
    return !IsWorkRegister(WrittenText(line)) && MayWritePlace(line, load);
}

// Line j writes operand s.
bool Writes(int j, std::string_view s)
{
    return WrittenText(ReadLine(j)) == s.substr(0, TOperandText::Capacity) && WritesOperand(j, s);
}

// The first line after a that matches; -1 when a labelled line that does
// not match comes first or the buffer ends.
template <typename Match>
int FirstBeforeLabel(int a, Match match)
{
    for (int j = a + 1; j <= LastLine(); ++j) {
        if (match(j))
            return j;
        if (!LineUnlabelled(j))
            return -1;
    }
    return -1;
}

template <typename Operand>
void GiveDigit(Operand& operand, std::string_view from, char digit)
{
    const std::size_t at = operand.view().find(from);
    if (!from.empty() && at != std::string_view::npos && at + 1 < operand.size())
        operand.at(at + 1) = digit;
}

// In lines first to last the first occurrence of register from in each
// operand becomes register to (only the digit changes).
void GiveRegisterDigit(int first, int last, std::string_view from, std::string_view to)
{
    last = std::min(last, LastLine());
    for (int i = first; i <= last; ++i) {
        GiveDigit(Line(i).Operand1, from, to[1]);
        GiveDigit(Line(i).Operand2, from, to[1]);
    }
}

// A load of reg that also reads it (mov.w @r0,r0): the old value is used.
bool LoadReadsItself(int i, std::string_view reg)
{
    return !IsClearRegister(i) && Contains(Line(i).Operand1, reg);
}

// The lines that the branch at line j leads to read reg before loading it.
bool BranchTargetReads(int j, std::string_view reg)
{
    return LiveAfterWindow(FindLabelledLine(ReadLine(j).Operand1), reg);
}

// Some conditional branch among lines first to last leads to lines that
// read reg.
bool BranchReadsBetween(int first, int last, std::string_view reg)
{
    last = std::min(last, LastLine());
    for (int j = first; j <= last; ++j)
        if (IsCondBranchLine(Line(j)) && BranchTargetReads(j, reg))
            return true;
    return false;
}

} // namespace

// Register reg is loaded again, or a call comes first, or the buffer ends;
// past a label, a "bra" or a conditional branch, no path may read it (a
// loop entered at its test carries registers so).  A return reads r0, the
// result register.
bool RegisterDeadAfter(int a, std::string_view reg)
{
    for (int j = a + 1; j <= LastLine(); ++j) {
        const TAsmLine& line = Line(j);
        if (IsCallOrTrapLine(j))
            return true;
        if (!line.Label.empty() || IsBraLine(line))
            return !LiveAfterWindow(j, reg);
        if (line.Opcode == "rts")
            return reg != "r0";
        if (LoadsOperand(j, reg))
            return !LoadReadsItself(j, reg);
        if (Contains(line.Operand1, reg) || Contains(line.Operand2, reg))
            return false;
        if (IsCondBranchLine(line) && BranchTargetReads(j, reg))
            return false;
    }
    return true;
}

bool BranchFollows(int i)
{
    const int j = NextRealLine(i + 1);
    return j < Work.LineCount && IsBranchLine(j);
}

// ------------------------------------------------------------ searches

int FindLaterClear(int a)
{
    return FirstBeforeLabel(a, [a](int j) { return IsClearOf(j, a); });
}

int FindNextSameLoad(int a)
{
    const TAsmLine& load = Line(a);
    for (int j = a + 1; j <= LastLine(); ++j) {
        const TAsmLine& line = ReadLine(j);
        if (SameText(line.Opcode, load.Opcode) && SameText(line.Operand1, load.Operand1))
            return j;
        if (!line.Label.empty() || IsCallOrTrapLine(line) || Writes(j, load.Operand1) || Writes(j, load.Operand2) ||
            MayWriteLoadPlace(line, load))
            return -1;
    }
    return -1;
}

// The last line from x on that reads the value reg holds before x; x - 1
// when none does.  A line that loads reg anew is not a use: renaming it
// would move the new value, which later lines read, away from reg.  A
// branch whose target reads reg uses the value where this walk does not
// follow (the code hoisted in front of an IF's test keeps registers for
// the ELSE branch): no answer then.
int LastUseOfRegister(int x, std::string_view reg)
{
    int use = x - 1;
    for (int j = x; j <= LastLine(); ++j) {
        if (IsCallOrTrapLine(j))
            break;
        const std::string_view opcode = ReadLine(j).Opcode;
        if (IsCondBranch(opcode) && BranchTargetReads(j, reg))
            return -1;
        // A line that does not name reg neither loads nor writes it.
        if (!reg.empty() && !MentionsOperand(j, reg)) {
            if (opcode == "bra")
                return -1;
            if (opcode == "rts" && Reg(reg) == "r0")
                use = j;
            continue;
        }
        // A load that reads the old value while replacing it: the value
        // cannot move to another register.
        if (LoadsOperand(j, reg))
            return LoadReadsItself(j, reg) ? -1 : use;
        if (opcode == "bra" || WritesOperand(j, reg))
            return -1;
        if (MentionsOperand(j, reg) || (opcode == "rts" && Reg(reg) == "r0"))
            use = j;
    }
    return use;
}

namespace {

// A load and the register its source addresses through, which is looked
// for only when a line writes a register that the source names.
struct TLoadSource {
    explicit TLoadSource(const TAsmLine& load) : Load(load) {}

    const TAsmLine& Load;
    String8 Base;
    bool BaseFound = false;

    std::string_view BaseRegisterName()
    {
        if (!BaseFound) {
            BaseRegister(Load.Operand1, Base);
            BaseFound = true;
        }
        return Base;
    }
};

// Line j ends the value that the load brought into its register: a label,
// a call or a "bra", or a write of either operand or of the source's base
// register.
bool EndsLoadedValue(int j, TLoadSource& source)
{
    const TAsmLine& line = ReadLine(j);
    if (!line.Label.empty() || IsCallOrTrapLine(line) || IsBraLine(line))
        return true;
    const TAsmLine& load = source.Load;
    const std::string_view written = WrittenText(line);
    if ((written == load.Operand1 && WritesOperand(j, load.Operand1)) ||
        (written == load.Operand2 && WritesOperand(j, load.Operand2)) || MayWriteLoadPlace(line, load))
        return true;
    if (written.size() != 2 || !TextContains(load.Operand1, written))
        return false;   // not a register the source names, so not its base
    const std::string_view base = source.BaseRegisterName();
    return !base.empty() && written == base && WritesOperand(j, base);
}

} // namespace

bool BlocksRegisterBetween(int first, int last, std::string_view reg)
{
    last = std::min(std::max(first, last), LastLine());
    for (int j = first; j <= last; ++j)
        if (IsBraLine(Line(j)) || Writes(j, reg) || LoadsOperand(j, reg))
            return true;
    return false;
}

bool MentionedBetween(int first, int last, std::string_view reg)
{
    last = std::min(last, LastLine());
    for (int j = first; j <= last; ++j)
        if (MentionsOperand(j, reg))
            return true;
    return false;
}

bool LabelOrCallBetween(int first, int last)
{
    last = std::min(last, LastLine());
    for (int j = first; j <= last; ++j)
        if (!LineUnlabelled(j) || IsCallOrTrapLine(j))
            return true;
    return false;
}

int FindStoreToSlot(int a)
{
    const TAsmLine& load = Line(a);
    const std::string_view slot = load.Operand1;
    const std::string_view reg = Reg(load.Operand2);
    for (int n = a - 1; n >= 0; --n) {
        const TAsmLine& line = Line(n);
        if (line.Label.empty() && TextBegins(line.Opcode, "mov.") && line.Opcode == load.Opcode &&
            line.Operand2 == slot)
            return n;
        if (!line.Label.empty() || IsBranchLine(n) || IsCallOrTrapLine(n) || line.Operand1 == slot ||
            line.Operand2 == slot || Contains(line.Operand1, reg) || Contains(line.Operand2, reg) ||
            MayWriteLoadPlace(line, load))
            return -1;
    }
    return -1;
}

int FindLoadOfStored(int s, std::string_view reg)
{
    const std::string_view stored = Line(s).Operand1;
    reg = Reg(reg);
    for (int n = s - 1; n >= 0; --n) {
        const TAsmLine& line = Line(n);
        if (TextBegins(line.Opcode, "mov.") && line.Operand2 == stored)
            return n;
        if (!line.Label.empty() || IsBranchLine(n) || IsCallOrTrapLine(n) || Contains(line.Operand1, reg) ||
            Contains(line.Operand2, reg))
            return -1;
    }
    return -1;
}

// --------------------------------------------------------------- rules

// Lines e+1 on read the flags that the load at e sets: it cannot go.
void MergeSlotLoads(int a)
{
    const TAsmLine& load = Line(a);
    if (!TextBegins(load.Opcode, "mov.") || !TextContains(load.Operand1, ",fp)") || !IsWorkRegister(load.Operand2))
        return;
    // Without a later load of the slot there is nothing to merge, and that
    // search ends sooner than the one for the register's last use.
    if (FindNextSameLoad(a) < 0)
        return;
    String8 reg = load.Operand2;
    int d = LastUseOfRegister(a + 1, reg);
    if (d < 0 || LabelOrCallBetween(a + 1, d))
        return;
    for (;;) {
        const int e = FindNextSameLoad(a);
        if (e < 0 || !LineUnlabelled(e) || !IsWorkRegister(Line(e).Operand2) || BranchFollows(e))
            return;
        const String8 reg2 = Line(e).Operand2;
        const int f = LastUseOfRegister(e + 1, reg2);
        if (f < 0)
            return;
        if (f > d) {
            if (BlocksRegisterBetween(a + 1, e - 1, reg))
                return;
            if (!MentionedBetween(a + 1, e - 1, reg2)) {
                // The first load takes the register that lives longer; the
                // value reg2 holds before it must not be needed on a branch.
                if (BranchReadsBetween(a + 1, e - 1, reg2))
                    return;
                GiveRegisterDigit(a, d, reg, reg2);
                MakeNop(e);
                reg = reg2;
            } else if (reg2 != reg) {
                if (MentionedBetween(e, f, reg) || LabelOrCallBetween(e, f))
                    return;
                MakeNop(e);
                GiveRegisterDigit(e + 1, f, reg2, reg);
            } else {
                MakeNop(e);
            }
            d = f;
        } else {
            if (reg2 != reg && MentionedBetween(a, e - 1, reg2))
                return;
            MakeNop(e);
            GiveRegisterDigit(e + 1, f, reg2, reg);
        }
    }
}

void ForwardStoredRegister(int a)
{
    const TAsmLine& load = Line(a);
    if (!load.Label.empty() || !TextBegins(load.Opcode, "mov.") || !TextContains(load.Operand1, ",fp)") ||
        !IsWorkRegister(load.Operand2))
        return;
    const String8 reg = load.Operand2;
    const int s = FindStoreToSlot(a);
    if (s < 0)
        return;
    const int l = FindLoadOfStored(s, reg);
    if (l < 0)
        return;
    // A narrower load may rely on the rest of the register being cleared
    // before it, and that clear stays with the old register.
    const String8 stored = Line(s).Operand1;
    if (!IsWorkRegister(stored) || OpcodeSize(Line(l).Opcode) < OpcodeSize(Line(s).Opcode))
        return;
    int count = 0;
    for (int j = s + 1; j < a; ++j) {
        if (Contains(Line(j).Operand1, stored) || Contains(Line(j).Operand2, stored))
            return;
        if (!IsNop(j))
            ++count;
    }
    // A branch after the reload reads its flags; only the store can set them
    // again, and only when nothing but nops stands between.
    if (count != 0 && BranchFollows(a))
        return;
    // The stored register loses its value: no later line may still read it.
    if (!RegisterDeadAfter(a, stored))
        return;
    Line(l).Operand2 = reg;
    GiveRegisterDigit(l + 1, s, stored, reg);
    MakeNop(a);
}

void RemoveLaterClears(int a)
{
    if (!IsClearRegister(a))
        return;
    const String8 reg = Line(a).Operand1;
    for (;;) {
        const int j = FindLaterClear(a);
        if (j < 0 || !LineUnlabelled(j))
            return;
        for (int k = a + 1; k < j; ++k)
            if (!LineUnlabelled(k) || IsCallOrTrapLine(k) || WritesOperand(k, reg))
                return;
        // The clear that stays clears as many bytes as the wider of the two.
        if (OpcodeSize(Line(j).Opcode) > OpcodeSize(Line(a).Opcode))
            Line(a).Opcode = Line(j).Opcode;
        MakeNop(j);
    }
}

// A post-incremented source reads a new place each time, and a register
// loaded through itself holds another address the second time.
void RemoveRepeatedLoad(int a)
{
    const TAsmLine& load = Line(a);
    if (!IsMoveToWorkRegister(a) || load.Operand1.view().ends_with('+') || Contains(load.Operand1, Reg(load.Operand2)))
        return;
    // One walk: the search for the next identical line and the test that
    // nothing between changes the value stop at the same lines.
    TLoadSource source(load);
    for (int c = a + 1; c <= LastLine(); ++c) {
        const TAsmLine& line = ReadLine(c);
        if (SameInstruction(line, load)) {
            if (!LineUnlabelled(c) || BranchFollows(c))
                return;
            MakeNop(c);
        } else if (EndsLoadedValue(c, source)) {
            return;
        }
    }
}

void ApplyRegisterRules()
{
    if (Work.LineCount < 3)
        return;
    const int last = LastLine();
    // Four of the rules start from a move into a work register: the other
    // lines are passed over without a call, asked again before each rule.
    for (int b = 2; b <= last; ++b) {
        if (IsMoveToWorkRegister(b))
            MergeSlotLoads(b);
        if (IsMoveToWorkRegister(b))
            ForwardStoredRegister(b);
        RemoveLaterClears(b);
        if (IsMoveToWorkRegister(b))
            RemoveRepeatedLoad(b);
        if (IsMoveToWorkRegister(b))
            RemoveRegisterMove(b);
    }
}
