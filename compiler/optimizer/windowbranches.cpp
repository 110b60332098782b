#include "windowbranches.h"

#include <cstdint>
#include <string>

#include "branches.h"
#include "buffer.h"
#include "labelcounts.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "window.h"
#include "workdef.h"

namespace {

bool IsCompare(int i) { return TextBegins(Line(i).Opcode, "cmp."); }

// Only Z tells a masked single bit: the rules that read it stand before
// "beq" or "bne" alone.
bool IsZeroTest(std::string_view opcode) { return opcode == "beq" || opcode == "bne"; }

// The value that a constant load leaves in its destination, cut to the
// move's size: the flags follow those bits only.
bool LoadedConstant(int i, std::int64_t& value)
{
    if (IsClearRegister(i)) {
        value = 0;
        return true;
    }
    if (!DecimalImmediate(Line(i).Operand1, value))
        return false;
    const std::string_view opcode = Line(i).Opcode.view();
    const std::uint64_t bits = static_cast<std::uint64_t>(value);
    if (opcode == "mov.b")
        value = static_cast<std::int64_t>(bits & 0xFFu);
    else if (opcode == "mov.w")
        value = static_cast<std::int64_t>(bits & 0xFFFFu);
    else if (opcode == "mov.l")
        value = static_cast<std::int64_t>(bits & 0xFFFFFFFFu);
    return true;
}

// The operand names register reg in any form: r0 in "r0l", "er0", "@r0+",
// "@(2,r0)".
bool NamesRegister(std::string_view operand, std::string_view reg)
{
    return !reg.empty() && TextContains(operand, reg);
}

} // namespace

void DropLineLabelRefs(int i)
{
    const TAsmLine& line = Line(i);
    const std::size_t plus = line.Operand1.view().find("+$");
    if (line.Opcode == "dl" && plus != std::string_view::npos)
        DropLabelRef(line.Operand1.view().substr(plus + 1, 8));
    else if (line.Opcode == "bra")
        DropLabelRef(line.Operand1);
}

bool IsConstantLoad(int i)
{
    return IsClearRegister(i) || (TextBegins(Line(i).Opcode, "mov.") && TextBegins(Line(i).Operand1, "#"));
}

// A move into r that reads r itself ("mov.w @(2,r0),r0") still uses it, and
// so does any line that names r's register in another form.
bool IsDeadFrom(int i, std::string_view r)
{
    const TOperandText reg = r.substr(0, 8);
    const TOperandText root = RegisterOfOperand(reg);
    const std::string_view named = root.empty() ? reg.view() : root.view();
    for (int k = i < 0 ? 0 : i; !IsPastLastLine(k); ++k) {
        const TAsmLine& line = Line(k);
        if (line.Opcode == "bra" || line.Opcode == "bsr")
            return true;
        const bool reads = NamesRegister(line.Operand1, named);
        if (TextBegins(line.Opcode, "mov.") && line.Operand2 == reg && !reads)
            return true;
        if (reads || NamesRegister(line.Operand2, named))
            return false;
    }
    return false;
}

// and.x #m,R / cmp.x #m,R / beq or bne, m one bit: the "and" leaves 0 or m,
// so its flags answer the compare reversed.
bool RuleSingleBitCompare(int a)
{
    if (a < 2 || !IsCondBranchLine(Line(a)) || !IsCompare(a - 1) || !TextBegins(Line(a - 2).Opcode, "and."))
        return false;
    // Flags that reach a labelled branch from elsewhere are not the mask's.
    if (!IsZeroTest(Line(a).Opcode) || !LineUnlabelled(a))
        return false;
    if (Line(a - 1).Opcode[4] != Line(a - 2).Opcode[4] || !Op1EqualsOp1(a - 1, a - 2) || !Op2EqualsOp2(a - 1, a - 2) ||
        BitNumberOfMask(Line(a - 1).Operand1) < 0)
        return false;
    Line(a).Opcode = InvertBranch(Line(a).Opcode);
    MakeNop(a - 1);
    return true;
}

// A line right after a "bra" (nops between) is never reached.
bool RuleUnreachable(int a)
{
    const TAsmLine& line = Line(a);
    if (line.Opcode == "org" || line.Opcode == "nop" || !line.Label.empty())
        return false;
    int j = a - 1;
    while (j > 0 && IsNop(j) && LineUnlabelled(j))
        --j;
    if (j < 0 || Line(j).Opcode != "bra")
        return false;
    DropLabelRefsOf(Line(a));
    MakeNop(a);
    return true;
}

// bcc L / bra M / L: the conditional branch takes the jump's place.
bool RuleBranchOverJump(int a)
{
    if (a < 2 || Line(a - 1).Opcode != "bra" || Line(a - 1).Label == Line(a - 1).Operand1)
        return false;
    if (Line(a).Label.empty() || !LabelEqualsOp1(a, a - 2) || !IsCondBranchLine(Line(a - 2)))
        return false;
    if (!Line(a - 1).Label.empty()) {
        const TOperandText label = Line(a - 1).Label;
        const String48 target = Line(a - 1).Operand1;
        RetargetLabel(label, target);
    }
    FoldBranchOverJump(a);
    return true;
}

// A compare whose flags no branch reads.
bool RuleDeadCompare(int a)
{
    if (a < 1 || !IsCompare(a - 1))
        return false;
    // A nop between hides the branch that comes after it; with nothing after
    // the nops yet, the compare waits.
    if (!FlagsUnreadFrom(a))
        return false;
    MakeNop(a - 1);
    return true;
}

// cmp A,B / branch / cmp A,B / branch: the second compare sets the same flags.
bool RuleRepeatedCompare(int a)
{
    if (a < 3 || !IsBranchLine(Line(a)) || !IsCompare(a - 1) || !IsBranchLine(Line(a - 2)) ||
        !IsCompare(a - 3) || !Op1EqualsOp1(a - 1, a - 3) || !Op2EqualsOp2(a - 1, a - 3))
        return false;
    // A jump to the second compare brings other flags, and a compare of
    // another size sets other flags.
    if (!Line(a - 1).Label.empty() || !SameOpcode(a - 1, a - 3))
        return false;
    MakeNop(a - 1);
    return true;
}

// cmp #p,R / ble L / cmp #q,R / ble L with p < q: the first pair is covered.
bool RuleSubsumedRangeCheck(int a)
{
    if (a < 3 || Line(a).Opcode != "ble" || Line(a - 2).Opcode != "ble" || !Op1EqualsOp1(a, a - 2))
        return false;
    if (!SameOpcode(a - 1, a - 3) || !IsCompare(a - 1) || !Op2EqualsOp2(a - 1, a - 3))
        return false;
    std::int64_t first = 0;
    std::int64_t second = 0;
    if (!DecimalImmediate(Line(a - 3).Operand1, first) || !DecimalImmediate(Line(a - 1).Operand1, second) ||
        first >= second)
        return false;
    MakeNop(a - 3);
    DropLabelRefsOf(Line(a - 2));
    MakeNop(a - 2);
    return true;
}

// A branch to the very next line.
bool RuleBranchToNext(int a)
{
    if (a < 1 || !IsBranchLine(Line(a - 1)) || Line(a).Label.empty() || !LabelEqualsOp1(a, a - 1))
        return false;
    const TOperandText target = Line(a).Label;
    if (!Line(a - 1).Label.empty()) {
        const TOperandText own = Line(a - 1).Label;
        RetargetLabel(own, target);
    }
    DropLabelRef(target);
    MakeNop(a - 1);
    if (LabelRefCount(target) == 0)
        Line(a).Label.clear();
    return true;
}

// and.x #2^n,R / beq or bne, R dead afterwards: "btst #n,R" sets the same Z.
bool RuleAndToBtst(int a)
{
    if (a < 1 || !TextBegins(Line(a - 1).Opcode, "and.") || !IsZeroTest(Line(a).Opcode))
        return false;
    const int bit = BitNumberOfMask(Line(a - 1).Operand1);
    if (bit < 0 || !IsDeadFrom(a, Line(a - 1).Operand2))
        return false;
    TAsmLine& mask = Line(a - 1);
    mask.Opcode = "btst";
    mask.Operand1 = "#" + std::to_string(bit);
    return true;
}

// mov.b X,R / btst #n,R, R dead afterwards: the bit is tested in X.
bool RuleMoveBtst(int a)
{
    if (a < 1 || Line(a).Opcode != "btst" || Line(a - 1).Opcode != "mov.b" || !IsWorkRegister(Line(a).Operand2) ||
        !Op2EqualsOp2(a - 1, a))
        return false;
    const std::string_view source = Line(a - 1).Operand1.view();
    // "btst" takes a register or an "@" operand only: a run-time cell such
    // as "\ram+4" stays loaded.
    if (TextBegins(source, "#") || TextBegins(source, "@") || OperandKind(source) != ocRegister ||
        !IsDeadFrom(a + 1, Line(a).Operand2))
        return false;
    Line(a).Operand2 = source;
    MakeNop(a - 1);
    return true;
}

// "beq" or "bne" right after a constant load goes always or never.
bool RuleConstantBranch(int a)
{
    if (a < 1 || !IsConstantLoad(a - 1) || !IsZeroTest(Line(a).Opcode))
        return false;
    // Code that jumps to a labelled branch brings flags of its own.
    if (!LineUnlabelled(a))
        return false;
    std::int64_t value = 0;
    if (!LoadedConstant(a - 1, value))
        return false;
    TAsmLine& branch = Line(a);
    if ((branch.Opcode == "beq") == (value == 0))
        branch.Opcode = "bra";
    else
        MakeNop(a);   // the target keeps its count
    return true;
}
