#include "branches.h"

#include <string>

#include "buffer.h"
#include "labels.h"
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
    if (from.empty() || to.empty())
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
