#include "branches.h"

#include <string>

#include "buffer.h"
#include "labelcounts.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "window.h"
#include "workdef.h"

namespace {

constexpr std::string_view CondBranches = "beq|bne|ble|blt|bge|bgt|bpl|bcc|bhi|bls|bcs";
constexpr std::size_t KeyWidth = 4;

// A label as a jump-table entry writes it: right-aligned in a field of
// four characters, a longer label whole.
std::string TableField(std::string_view label)
{
    if (label.size() >= KeyWidth)
        return std::string(label);
    return std::string(KeyWidth - label.size(), ' ') + std::string(label);
}

std::string_view TrimBlanks(std::string_view item)
{
    while (!item.empty() && item.front() == ' ')
        item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ')
        item.remove_suffix(1);
    return item;
}

// Rewrites every entry of a "dl" operand that names oldLabel.  The entries
// are the operand's items between ","; each is compared whole, without its
// blanks, so that $2007 never matches inside $12007 or $20071.  When the
// rewritten operand would not fit, it stays as it is.
bool ReplaceTableEntries(String48& operand, std::string_view oldLabel, std::string_view newLabel)
{
    const std::string_view text = operand.view();
    std::string out;
    bool changed = false;
    for (std::size_t from = 0;;) {
        const std::size_t comma = text.find(',', from);
        const std::string_view item = text.substr(from, comma == std::string_view::npos ? comma : comma - from);
        if (TrimBlanks(item) == oldLabel) {
            out += TableField(newLabel);
            changed = true;
        } else {
            out += item;
        }
        if (comma == std::string_view::npos)
            break;
        out += ',';
        from = comma + 1;
    }
    if (!changed || out.size() > String48::Capacity)
        return false;
    operand = out;
    return true;
}

bool IsLabelCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '.';
}

// An entry "x+label": only an occurrence right after "+" that ends where
// the label ends is rewritten (+$5 is not part of +$55).
bool ReplaceOffsetLabel(String48& operand, std::string_view oldLabel, std::string_view newLabel)
{
    std::string text(operand.view());
    const std::string key = "+" + std::string(oldLabel);
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        const std::size_t end = at + key.size();
        if (end < text.size() && IsLabelCharacter(text[end]))
            continue;
        text.replace(at + 1, oldLabel.size(), newLabel);
        if (text.size() > String48::Capacity)
            return false;
        operand = text;
        return true;
    }
    return false;
}

} // namespace

bool LiesInCondBranchList(std::string_view opcode)
{
    const std::string_view cut = opcode.substr(0, String8::Capacity);
    return !cut.empty() && TextContains(CondBranches, cut);
}

String8 InvertBranch(std::string_view opcode)
{
    static constexpr std::string_view Pairs[][2] = {
        {"beq", "bne"}, {"ble", "bgt"}, {"blt", "bge"}, {"bcc", "bcs"}, {"bhi", "bls"},
    };
    for (const auto& pair : Pairs) {
        if (opcode == pair[0])
            return pair[1];
        if (opcode == pair[1])
            return pair[0];
    }
    return opcode;
}

void FoldBranchOverJump(int a)
{
    if (a < 2 || a >= Work.LineCount)
        return;
    if (Line(a - 1).Operand1 == Line(a - 2).Operand1)
        RemoveJumpPair(a);
    else
        InvertBranchOverJump(a);
}

void InvertBranchOverJump(int a)
{
    if (a < 2 || a >= Work.LineCount)
        return;
    TAsmLine& branch = Line(a - 2);
    DropLabelRef(branch.Operand1);
    branch.Opcode = InvertBranch(branch.Opcode);
    branch.Operand1 = Line(a - 1).Operand1;   // the "bra" reference moves here
    MakeNop(a - 1);
    TAsmLine& target = Line(a);
    if (LabelRefCount(target.Label) == 0)
        target.Label.clear();
}

namespace {

// A line of the pair may itself be a branch target: then it stays as a
// labelled nop, and the nop removal moves its label on.  A local label that
// nothing names any more goes with its line.
void RemovePairLine(int i)
{
    const TOperandText label = Line(i).Label;
    if (!label.empty() && LabelRefCount(label) != 0)
        MakeNop(i);
    else
        DeleteLine(i);
}

} // namespace

void RemoveJumpPair(int a)
{
    if (a < 2 || a >= Work.LineCount)
        return;
    DropSingleRefLabel(a);
    RemovePairLine(a - 1);
    RemovePairLine(a - 2);
}

bool RetargetBranches(std::string_view oldLabel, std::string_view newLabel)
{
    bool changed = false;
    for (int i = Work.LineCount - 1; i >= 0; --i) {
        const TAsmLine& line = ReadLine(i);
        if (SameText(line.Operand1, oldLabel) && IsBranchLine(line)) {
            Line(i).Operand1 = newLabel;
            changed = true;
        }
    }
    return changed;
}

bool RetargetTableEntries(std::string_view oldLabel, std::string_view newLabel)
{
    if (oldLabel.empty() || newLabel.empty())
        return false;   // an empty label names no table entry
    bool changed = false;
    for (int i = Work.LineCount - 1; i >= 0; --i) {
        if (ReadLine(i).Opcode != "dl")
            continue;
        TAsmLine& line = Line(i);
        changed = ReplaceTableEntries(line.Operand1, oldLabel, newLabel) || changed;
        changed = ReplaceOffsetLabel(line.Operand1, oldLabel, newLabel) || changed;
    }
    return changed;
}

bool MergeLabels(std::string_view oldLabel, std::string_view newLabel)
{
    const TOperandText from = oldLabel;
    const TOperandText to = newLabel;
    // A label merged into itself would lose its count and with it the label.
    if (from.empty() || to.empty() || from == to)
        return false;
    KeepMergedLabel(from, to);
    const bool branches = RetargetBranches(from, to);
    const bool entries = RetargetTableEntries(from, to);
    // Counts are kept wide: the sum of two busy labels does not wrap.  Only
    // local labels have counts: the uses of one merged into a routine's
    // label leave the counts.
    if (IsCountedLabel(from) && IsCountedLabel(to))
        SetLabelCount(to, LabelCountOf(to) + LabelCountOf(from));
    if (IsCountedLabel(from))
        SetLabelCount(from, 0);
    return branches || entries;
}

void RetargetLabel(std::string_view oldLabel, std::string_view newLabel)
{
    MergeLabels(oldLabel, newLabel);
}

bool FlagsReadFrom(int i)
{
    // Every jump followed passes a line of the buffer: more jumps than lines
    // is a ring of jumps, which meets no branch.
    for (int jumps = 0; jumps <= Work.LineCount; ++jumps) {
        const int k = NextRealLine(i);
        if (k >= Work.LineCount)
            return false;
        const TAsmLine& line = ReadLine(k);
        if (line.Opcode != "bra")
            return IsCondBranch(line.Opcode);
        // A label not in the buffer starts code not compiled yet: a test
        // there keeps its compare, as a compare behind a label always does.
        i = FindLabelledLine(line.Operand1.view());
        if (i < 0)
            return false;
    }
    return false;
}
