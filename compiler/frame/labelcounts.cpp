/*
 * Checks the reference counts of local labels against the operand text that names them.
 * ForEachLabelName finds each "$digit" outside quotes, and the tally, the name test and the
 * dropping of references all go through it. Names on lines already written are kept in
 * Work.Spilled.NamedCounts, so the count less those is what the buffer still holds.
 * LocalLabelNamedUpTo uses that figure to cut its search short, and CheckLabelCounts recounts
 * every name in check mode.
 */
#include "labelcounts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "buffer.h"
#include "labels.h"
#include "workdef.h"

namespace {

// Calls note with the text from each "$" and a digit on, outside the quoted
// text of a data line ("'$1F'" names no label).
template <typename Note>
void ForEachLabelName(std::string_view operand, Note note)
{
    bool quoted = false;
    for (std::size_t at = 0; at < operand.size(); ++at) {
        // Each quote flips the state, so in "db '$1',$2" only "$2" is passed on; the text handed
        // over runs to the operand's end, and LabelNumber reads the digits from its start.
        if (operand[at] == '\'')
            quoted = !quoted;
        else if (!quoted && operand[at] == '$' && at + 1 < operand.size() && operand[at + 1] >= '0' &&
                 operand[at + 1] <= '9')
            note(operand.substr(at));
    }
}

}  // namespace

bool IsCountedLabel(std::string_view label)
{
    return label.size() >= 2 && label[0] == '$' && label[1] >= '0' && label[1] <= '9';
}

void TallyNamedLabels(std::string_view operand, std::vector<int>& counts)
{
    ForEachLabelName(operand, [&](std::string_view name) {
        // LabelNumber reads at most the first 8 characters and stops at a non-digit, so "$12,r0"
        // gives 12.
        const auto n = static_cast<std::size_t>(LabelNumber(name));
        // Growth at least doubles the table: with 256 slots, label 300 grows it to 512.
        if (n >= counts.size())
            counts.resize(std::max(n + 1, counts.size() * 2), 0);
        ++counts[n];
    });
}

namespace {

// The searches and the check read lines without the marks that ReadLine
// keeps for the window rules.
const TAsmLine& SlotLine(int i) { return Work.InstrBuffer[static_cast<std::size_t>(LineSlot(i))]; }

int NamesIn(const TAsmLine& line, int n)
{
    // Each operand adds at most one however often it names n, so a line gives 0, 1 or 2.
    return (NamesLabelNumber(line.Operand1, n) ? 1 : 0) + (NamesLabelNumber(line.Operand2, n) ? 1 : 0);
}

}  // namespace

void DropLabelRefsOf(const TAsmLine& line)
{
    ForEachLabelName(line.Operand1, [](std::string_view name) { DropLabelRef(name); });
}

bool NamesLabelNumber(std::string_view operand, int n)
{
    bool named = false;
    ForEachLabelName(operand, [&](std::string_view name) { named = named || LabelNumber(name) == n; });
    return named;
}

int BufferedLabelNames(std::string_view label)
{
    if (!IsCountedLabel(label))
        return -1;
    const auto n = static_cast<std::size_t>(LabelNumber(label));
    const std::vector<int>& written = Work.Spilled.NamedCounts;
    // Example: a count of 5 with 2 names on written lines leaves 3 in the buffer.
    return LabelCountOf(label) - (n < written.size() ? written[n] : 0);
}

bool LocalLabelNamedUpTo(int last, std::string_view label)
{
    const int n = LabelNumber(label);
    int unseen = BufferedLabelNames(label);
    for (int i = Work.LineCount - 1; i > last && unseen > 0; --i)
        unseen -= NamesIn(SlotLine(i), n);
    // last may lie past the buffer's end, so this search starts no later than the newest line.
    for (int i = std::min(last, Work.LineCount - 1); i >= 0 && unseen > 0; --i)
        if (NamesIn(SlotLine(i), n) > 0)
            return true;
    return false;
}

namespace {

[[noreturn]] void ReportCountMismatch(const char* stage, std::size_t n, int count, int named)
{
    // Every buffered line naming the label is listed with its index before the process aborts.
    std::fprintf(stderr, "tarvel: label $%zu counted %d times, named %d times at %s; the lines naming it:\n", n, count,
                 named, stage);
    for (int i = 0; i < Work.LineCount; ++i) {
        const TAsmLine& line = SlotLine(i);
        if (NamesIn(line, static_cast<int>(n)) == 0)
            continue;
        std::fprintf(stderr, "%5d %s\t%s\t%s,%s\n", i, std::string(line.Label.view()).c_str(),
                     std::string(line.Opcode.view()).c_str(), std::string(line.Operand1.view()).c_str(),
                     std::string(line.Operand2.view()).c_str());
    }
    std::abort();
}

}  // namespace

void CheckLabelCounts(const char* stage)
{
    if (!Work.Rewrites.CheckWindowRuns)
        return;
    // The check starts from the names on written lines and adds the buffered ones, so it covers
    // every name since the reset.
    std::vector<int> named = Work.Spilled.NamedCounts;
    for (int i = 0; i < Work.LineCount; ++i) {
        const TAsmLine& line = SlotLine(i);
        TallyNamedLabels(line.Operand1, named);
        TallyNamedLabels(line.Operand2, named);
    }
    // Either table may be the longer, and a missing entry counts as zero.
    const std::size_t size = std::max(named.size(), Work.LabelRefs.size());
    for (std::size_t n = 0; n < size; ++n) {
        const int count = n < Work.LabelRefs.size() ? Work.LabelRefs[n] : 0;
        const int names = n < named.size() ? named[n] : 0;
        // A count above the names is allowed, since some rewrites leave it there; only a count
        // below the names stops the compiler.
        if (count < names)
            ReportCountMismatch(stage, n, count, names);
    }
}
