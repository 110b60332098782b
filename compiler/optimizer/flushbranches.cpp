#include "flushbranches.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "branches.h"
#include "buffer.h"
#include "labelcounts.h"
#include "flushregs.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "window.h"
#include "windowbranches.h"
#include "workdef.h"

namespace {

int LastLine() { return Work.LineCount - 1; }

bool IsBra(int i) { return IsBraLine(Line(i)); }

// Register reg is not read from line a on, up to its next load: a call may
// read it as an argument and a return reads r0.
bool UnreadUntilReload(int a, std::string_view reg)
{
    for (int j = a; j <= LastLine(); ++j) {
        const TAsmLine& line = Line(j);
        if (LoadsOperand(j, reg))
            return IsClearRegister(j) || !TextContains(line.Operand1, reg);
        if (MentionsOperand(j, reg) || IsCallOrTrapLine(j) || (line.Opcode == "rts" && reg == "r0"))
            return false;
    }
    return true;
}

// A constant differs from every kept one; other operands may hold any value.
bool OtherConstants(const std::string& value, const std::vector<std::string>& kept)
{
    if (kept.empty())
        return true;
    if (!TextBegins(value, "#"))
        return false;
    for (const std::string& other : kept)
        if (!TextBegins(other, "#") || other == value)
            return false;
    return true;
}

template <typename Rule>
void PassDown(Rule rule)
{
    if (Work.LineCount < 4)
        return;
    for (int a = LastLine(); a >= 3; --a)
        rule(a);
}

// Passes upwards may change the count; lines beyond the current last line
// are not examined.
template <typename Rule>
void PassUp(Rule rule)
{
    if (Work.LineCount < 4)
        return;
    for (int a = 3; a < Work.LineCount; ++a)
        rule(a);
}

// The same passes for the rules that start from a "bra": the other lines
// are passed over without a call.
template <typename Rule>
void PassDownOverJumps(Rule rule)
{
    PassDown([rule](int a) {
        if (IsBraLine(ReadLine(a)))
            rule(a);
    });
}

template <typename Rule>
void PassUpOverJumps(Rule rule)
{
    PassUp([rule](int a) {
        if (IsBraLine(ReadLine(a)))
            rule(a);
    });
}

} // namespace

int FindLabelFrom(std::string_view label, int i)
{
    const std::string_view cut = label.substr(0, 32);
    for (int j = i; j <= LastLine(); ++j)
        if (Line(j).Label == cut)
            return j;
    return -1;
}

void RemoveDeadLabels()
{
    for (int a = 1; a < Work.LineCount; ++a) {
        TAsmLine& line = Line(a);
        if (line.Label[0] != '$' || IsBranchLine(line) || LabelRefCount(line.Label) != 0)
            continue;
        line.Label.clear();
        if (!IsBra(a - 1))
            continue;
        // Nothing jumps here and nothing falls through: dead up to the next label.
        MakeNop(a);
        for (int k = a + 1; k < Work.LineCount && LineUnlabelled(k); ++k) {
            DropLineLabelRefs(k);
            MakeNop(k);
        }
    }
}

void ThreadJumpLabel(int a)
{
    TAsmLine& line = Line(a);
    if (!IsBra(a) || line.Label.empty() || line.Label == line.Operand1)
        return;
    RetargetLabel(TOperandText(line.Label), line.Operand1);
    line.Label.clear();
}

void DropBranchBeforeJump(int a)
{
    if (!IsBra(a))
        return;
    const TAsmLine& jump = Line(a);
    const TAsmLine& cond = Line(a - 1);
    if (!IsCondBranch(cond.Opcode) || cond.Operand1 != jump.Operand1)
        return;
    if (!cond.Label.empty())
        RetargetLabel(TOperandText(cond.Label), jump.Operand1);
    DropLabelRefsOf(Line(a - 1));
    MakeNop(a - 1);
    if (TextBegins(Line(a - 2).Opcode, "cmp."))
        MakeNop(a - 2);
}

// A pair that branches to the jump's target may go only when the tests
// that stay below it cannot take the same value elsewhere: all of them
// compare with other constants.
void DropComparesBeforeJump(int a)
{
    if (!IsBra(a))
        return;
    const String48 target = Line(a).Operand1;
    const TOperandText reg = Line(a - 2).Operand2;
    if (reg.empty())
        return;
    std::vector<std::string> kept;
    for (int b = a - 1; b >= 1 && Line(b).Opcode == "beq"; b -= 2) {
        const TAsmLine& compare = Line(b - 1);
        if (!LineUnlabelled(b) || !LineUnlabelled(b - 1) || !TextBegins(compare.Opcode, "cmp.") ||
            compare.Operand2 != reg)
            return;
        const std::string value = compare.Operand1.str();
        if (Line(b).Operand1 == target && OtherConstants(value, kept)) {
            MakeNop(b);
            MakeNop(b - 1);
        } else {
            kept.push_back(value);
        }
    }
}

// A move wider than the constant load also copies what the load left in
// the rest of the register (a byte loaded into a cleared word).
void LoadConstantDirect(int a)
{
    if (!ReadLine(a).Opcode.view().starts_with("mov."))
        return;   // no move into a work register
    TAsmLine& load = Line(a - 1);
    const TAsmLine& move = Line(a);
    // The tests of the move come first: most moves copy no register the
    // line before loaded.
    if (!IsMoveToWorkRegister(a) || move.Operand1 != load.Operand2 || move.Operand2 == load.Operand2 ||
        !IsWorkRegister(load.Operand2) || !IsConstantLoad(a - 1) || OpcodeSize(load.Opcode) < OpcodeSize(move.Opcode))
        return;
    const String8 reg = load.Operand2;
    if (!UnreadUntilReload(a + 1, reg))
        return;
    load.Operand2 = move.Operand2;
    if (TextBegins(load.Opcode, "xor."))
        load.Operand1 = move.Operand2;
    MakeNop(a);
}

// mov @x,r1 / mov r1,@-sp / mov @x,r0 / bcc: loads once into r0 and pushes
// r0.  The first register must hold nothing that later lines read, and the
// value must not be read through it.
void PushLoadedValue(int a)
{
    if (!IsCondBranch(ReadLine(a).Opcode))
        return;
    TAsmLine& first = Line(a - 3);
    TAsmLine& push = Line(a - 2);
    const TAsmLine& second = Line(a - 1);
    if (!TextBegins(first.Opcode, "mov.") || !SameOpcode(a - 3, a - 2) ||
        !SameOpcode(a - 3, a - 1) || first.Operand1 != second.Operand1 || push.Operand2 != "@-sp" ||
        push.Operand1 != first.Operand2 || !LineUnlabelled(a - 2) || !LineUnlabelled(a - 1) ||
        TextContains(first.Operand1, first.Operand2) || !IsWorkRegister(second.Operand2) ||
        !RegisterDeadAfter(a, first.Operand2))
        return;
    first.Operand2 = second.Operand2;
    push.Operand1 = second.Operand2;
    MakeNop(a - 1);
}

namespace {

// The last line that branches to each label.  Made when a pass first asks,
// and made again after the pass has moved lines; the keys are the branches'
// own operand texts, which stay as they are until the pass moves lines.
struct TLastBranches {
    std::unordered_map<std::string_view, int> LastTo;
    bool Made = false;

    // The last line from e on that branches to label; -1 when none.
    int From(int e, std::string_view label)
    {
        if (!Made) {
            for (int j = 0; j <= LastLine(); ++j) {
                const TAsmLine& line = ReadLine(j);
                if (IsBranchLine(line))
                    LastTo[line.Operand1.view()] = j;
            }
            Made = true;
        }
        const auto found = LastTo.find(label);
        return found != LastTo.end() && found->second >= e ? found->second : -1;
    }

    void Forget()
    {
        LastTo.clear();
        Made = false;
    }
};

// True when the block moved.
bool PlaceBlockAfterJump(int a, TLastBranches& branches)
{
    if (!IsBra(a) || a + 1 >= Work.LineCount || LineUnlabelled(a + 1) || Line(a).Operand1 == Line(a + 1).Label)
        return false;
    const TOperandText label = Line(a + 1).Label;
    const int s = a + 1;
    if (IsCondBranchLine(Line(s)))
        return false;
    // The walk to the block's closing "bra" only reads the lines.
    int e = s + 1;
    for (; e <= LastLine(); ++e) {
        const TAsmLine& line = ReadLine(e);
        if (IsBraLine(line))
            break;
        if (IsCondBranchLine(line))
            return false;
    }
    if (e > LastLine())
        return false;
    const int u = branches.From(e, label);
    const int n = e - s + 1;
    if (u < 0 || !IsBra(u) || Work.LineCount + n > BufferCapacity)
        return false;
    branches.Forget();
    for (int k = LastLine(); k > u; --k) {
        Line(k + n) = Line(k);
        Line(k).RawLines = nullptr;
    }
    for (int k = 0; k < n; ++k) {
        TAsmLine& copy = Line(u + 1 + k);
        const TAsmLine& from = Line(s + k);
        copy = TAsmLine{};
        copy.Label = from.Label;
        copy.Opcode = from.Opcode;
        copy.Operand1 = from.Operand1;
        copy.Operand2 = from.Operand2;
    }
    for (int k = s; k <= e; ++k) {
        Line(k).Label.clear();
        MakeNop(k);
    }
    Work.LineCount += n;
    Line(Work.LineCount).Opcode.clear();
    RemoveNops();
    return true;
}

} // namespace

// Lines beyond the current last line are not examined.
void PlaceBlocksAfterJumps()
{
    if (Work.LineCount < 4)
        return;
    TLastBranches branches;
    for (int a = 3; a < Work.LineCount; ++a)
        if (IsBraLine(ReadLine(a)))
            PlaceBlockAfterJump(a, branches);
}

void PlaceBlockAfterJump(int a)
{
    TLastBranches branches;
    PlaceBlockAfterJump(a, branches);
}

void FallIntoDuplicate(int a)
{
    if (!IsBra(a) || a + 1 >= Work.LineCount || LineUnlabelled(a + 1) || Line(a).Operand1 == Line(a + 1).Label)
        return;
    const String48 target = Line(a).Operand1;
    int m = a + 2;
    while (m <= LastLine() && !(IsBra(m) && Line(m).Operand1 == target)) {
        if (IsCondBranchLine(Line(m)))
            return;
        ++m;
    }
    if (m > LastLine())
        return;
    const int k = m - a;
    if (a - k + 1 < 0)
        return;
    for (int i = 0; i < k; ++i) {
        const int one = a - i;
        const int two = m - i;
        if (!SameInstruction(one, two) || !LineUnlabelled(one) || (two != a + 1 && !LineUnlabelled(two)))
            return;
    }
    for (int i = a - k + 1; i <= a; ++i)
        MakeNop(i);
    RemoveNops();
}

void CrossJumpOneLine(int a)
{
    // A jump entered through its own label is reached without line a-1:
    // those paths would run that line where they did not before.
    if (!IsBra(a) || !LineUnlabelled(a))
        return;
    const int f = FindLabelFrom(Line(a).Operand1, a + 1);
    // f - 1 = a would make the jump its own target.
    if (f < 0 || f - 1 <= a || !SameInstruction(a - 1, f - 1))
        return;
    const std::string_view opcode = Line(a - 1).Opcode;
    if (opcode == "db" || opcode == "dw" || opcode == "dl")
        return;
    TAsmLine& entry = Line(f - 1);
    if (entry.Label.empty())
        entry.Label = NewLocalLabel();
    AddLabelRef(entry.Label);
    MakeNop(a - 1);
    Line(a).Operand1 = entry.Label;
}

void ApplyBranchRules()
{
    PassDownOverJumps(ThreadJumpLabel);
    PassDownOverJumps(DropBranchBeforeJump);
    PassDownOverJumps(DropComparesBeforeJump);
    PassDown([](int a) {
        if (IsMoveToWorkRegister(a))
            LoadConstantDirect(a);
    });
    PassUp(PushLoadedValue);
    PlaceBlocksAfterJumps();
    PassUpOverJumps(FallIntoDuplicate);
    PassUpOverJumps(CrossJumpOneLine);
}

void MoveFinalJump()
{
    const int last = LastLine();
    if (last < 1)
        return;
    TAsmLine& jump = Line(last);
    if (jump.Opcode != "jmp" || jump.Label.empty())
        return;
    int j = last - 1;
    while (j > 0 && (Line(j).Opcode == "org" || Line(j).Opcode == "dl"))
        --j;
    TAsmLine& bra = Line(j);
    if (!IsBra(j) || !bra.Label.empty() || bra.Operand1 != jump.Label)
        return;
    bra.Label = jump.Label;
    bra.Opcode = jump.Opcode;
    bra.Operand1 = jump.Operand1;
    bra.Operand2.clear();
    jump.Label.clear();
    MakeNop(last);
}
