#include "branches.h"

#include <string>

#include "buffer.h"
#include "labels.h"
#include "nops.h"
#include "operands.h"
#include "workdef.h"

namespace {

constexpr std::string_view CondBranches = "beq|bne|ble|blt|bge|bgt|bpl|bcc|bhi|bls|bcs";
constexpr std::size_t KeyWidth = 4;

// A label right-aligned in a jump-table field of four characters; a longer
// label gives its last four characters.
std::string TableKey(std::string_view label)
{
    const std::string padded = "   " + std::string(label);
    return padded.substr(padded.size() - KeyWidth);
}

// Replaces every occurrence of oldKey; the search goes on after each
// replacement so that a new key that contains the old one cannot loop.
bool ReplaceTableKeys(String48& operand, const std::string& oldKey, const std::string& newKey)
{
    std::string text(operand.view());
    bool changed = false;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(oldKey, from)) != std::string::npos;) {
        text.replace(at, oldKey.size(), newKey);
        from = at + newKey.size();
        changed = true;
    }
    operand = text;
    return changed;
}

bool ReplaceOffsetLabel(String48& operand, std::string_view oldLabel, std::string_view newLabel)
{
    std::string text(operand.view());
    if (text.find("+" + std::string(oldLabel)) == std::string::npos)
        return false;
    text.replace(text.find(oldLabel), oldLabel.size(), newLabel);
    operand = text;
    return true;
}

} // namespace

bool IsCondBranch(std::string_view opcode)
{
    const String8 cut = opcode;
    return !cut.empty() && TextContains(CondBranches, cut);
}

bool IsBranch(std::string_view opcode)
{
    const String8 cut = opcode;
    return cut == "bra" || IsCondBranch(cut);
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
    const String28 label = Line(i).Label;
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
        TAsmLine& line = Line(i);
        if (IsBranch(line.Opcode) && line.Operand1 == oldLabel) {
            line.Operand1 = newLabel;
            changed = true;
        }
    }
    return changed;
}

bool RetargetTableEntries(std::string_view oldLabel, std::string_view newLabel)
{
    if (oldLabel.empty() || newLabel.empty())
        return false;   // an empty label names no table entry
    const std::string oldKey = TableKey(oldLabel);
    const std::string newKey = newLabel.size() <= KeyWidth ? TableKey(newLabel) : std::string(newLabel);
    bool changed = false;
    for (int i = Work.LineCount - 1; i >= 0; --i) {
        TAsmLine& line = Line(i);
        if (line.Opcode != "dl")
            continue;
        changed = ReplaceTableKeys(line.Operand1, oldKey, newKey) || changed;
        changed = ReplaceOffsetLabel(line.Operand1, oldLabel, newLabel) || changed;
    }
    return changed;
}

bool MergeLabels(std::string_view oldLabel, std::string_view newLabel)
{
    const String28 from = oldLabel;
    const String28 to = newLabel;
    // A label merged into itself would lose its count and with it the label.
    if (from.empty() || to.empty() || from == to)
        return false;
    const bool branches = RetargetBranches(from, to);
    const bool entries = RetargetTableEntries(from, to);
    // Counts are kept wide: the sum of two busy labels does not wrap.
    SetLabelCount(to, LabelCountOf(to) + LabelCountOf(from));
    SetLabelCount(from, 0);
    return branches || entries;
}

void RetargetLabel(std::string_view oldLabel, std::string_view newLabel)
{
    MergeLabels(oldLabel, newLabel);
}
