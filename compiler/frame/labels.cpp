#include "labels.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "addrcache.h"
#include "branches.h"
#include "decimaltext.h"
#include "buffer.h"
#include "emitter.h"
#include "errors.h"
#include "labelcounts.h"
#include "nops.h"
#include "operands.h"
#include "predicates.h"
#include "regpool.h"
#include "workdef.h"

namespace {

// Counts of label numbers 0..255 exist from the start; the table grows when
// a routine uses more labels between two flushes.
constexpr std::size_t InitialLabelSlots = 256;
constexpr std::size_t LabelNumberWidth = 8;    // labels are read as their first 8 characters

constexpr std::string_view CondBranches = "beq|bne|ble|blt|bge|bgt|bpl|bcc|bhi|bls|bcs";
constexpr std::string_view CompareOrBranch =
    "cmp.b|cmp.w|cmp.l|nop|beq|bne|ble|blt|bge|bgt|bpl|bcc|bhi|bls|bcs";

bool IsBufferedLine(int i) { return i >= 0 && i < Work.LineCount; }

// The tables kept by label number grow to hold slot index, new slots
// holding fill; each growth at least doubles the table, so that labels
// numbered one after another cost no more than a constant each.
template <typename T>
void GrowToHold(std::vector<T>& table, std::size_t index, const std::type_identity_t<T>& fill)
{
    if (index >= table.size())
        table.resize(std::max(index + 1, table.size() * 2), fill);
}

int& CountEntry(int n)
{
    const auto index = static_cast<std::size_t>(n);
    GrowToHold(Work.LabelRefs, index, 0);
    return Work.LabelRefs[index];
}

int CountOf(int n)
{
    const auto index = static_cast<std::size_t>(n);
    return index < Work.LabelRefs.size() ? Work.LabelRefs[index] : 0;
}

std::string_view FirstFour(std::string_view opcode) { return opcode.substr(0, 4); }

// The operand size of an instruction: 1, 2 or 3 for ".b", ".w", ".l" (the
// last one found wins), 0 for none.
int OperandSize(std::string_view opcode)
{
    int size = 0;
    if (TextContains(opcode, ".b"))
        size = 1;
    if (TextContains(opcode, ".w"))
        size = 2;
    if (TextContains(opcode, ".l"))
        size = 3;
    return size;
}

// True when line k changes operand a or b of another line of the given size.
bool LineChangesOperands(const TAsmLine& k, std::string_view a, std::string_view b, int size)
{
    const std::string_view prefix = FirstFour(k.Opcode);
    const auto names = [&](std::string_view operand) { return operand == a || operand == b; };
    if (TextContains("not.|neg.", prefix) && names(k.Operand1))
        return true;
    if (TextContains("add.|adds|addx|bclr|bnot|bset|btst|dec.|divx|inc.|lea|mov.|mulx|shal|shar|shll|"
                     "shlr|sub.|subs|subx|xor.",
                     prefix) &&
        names(k.Operand2))
        return true;
    if (TextContains("and.|or.b|or.w|or.l", prefix) && names(k.Operand2) && k.Operand2 != k.Operand1)
        return true;
    if (TextContains("extu.w|exts.w", k.Opcode) && names(k.Operand1) && size >= 2)
        return true;
    return TextContains("extu.l|exts.l", k.Opcode) && names(k.Operand1) && size == 3;
}

bool IsLocalLabel(std::string_view label)
{
    return label.size() >= 2 && label[0] == '$' && label[1] >= '0' && label[1] <= '9';
}

void SetFlag(std::vector<char>& flags, int n)
{
    const auto index = static_cast<std::size_t>(n);
    GrowToHold(flags, index, 0);
    flags[index] = 1;
}

bool FlagOf(const std::vector<char>& flags, int n)
{
    const auto index = static_cast<std::size_t>(n);
    return index < flags.size() && flags[index] != 0;
}

// Every "$n" in an operand text ("$12", "@($7,r0)", a table entry " $9").
void NoteNamedLabels(std::string_view operand)
{
    for (std::size_t at = operand.find('$'); at != std::string_view::npos; at = operand.find('$', at + 1))
        if (at + 1 < operand.size() && operand[at + 1] >= '0' && operand[at + 1] <= '9')
            SetFlag(Work.Spilled.NamedLabels, LabelNumber(operand.substr(at)));
}

bool DefinedOnBufferedLine(std::string_view label)
{
    for (int i = 0; i < Work.LineCount; ++i)
        if (ReadLine(i).Label == label)
            return true;
    return false;
}

// The cache as it stood when the first jump to label n was made: what
// the cache learns after it is not known on that jump's path.
void NoteFirstJump(int n)
{
    const auto index = static_cast<std::size_t>(n);
    auto& serials = Work.LabelCacheSerials;
    GrowToHold(serials, index, 0);
    if (serials[index] == 0)
        serials[index] = Work.AddrCacheSerial + 1;
}

// At a jump target the cache keeps only what every jump to it knew.
void ForgetCacheSinceFirstJump(int n)
{
    const auto index = static_cast<std::size_t>(n);
    if (index < Work.LabelCacheSerials.size() && Work.LabelCacheSerials[index] != 0 && CountOf(n) != 0)
        FlushCacheEntriesAfter(Work.LabelCacheSerials[index] - 1);
}

} // namespace

void ResetLabels()
{
    Work.LabelRefs.assign(InitialLabelSlots, 0);
    Work.LabelCacheSerials.assign(InitialLabelSlots, 0);
    Work.LabelCounter = 2;
    Work.PendingLabel.clear();
    Work.Spilled = TSpilledLines{};
}

bool IsUnresolvedPlaceholder(const TAsmLine& line)
{
    return (line.Label[0] == '@' || line.Label[0] == '#') && line.Operand1 == line.Label.view();
}

void NoteSpilledLine(const TAsmLine& line)
{
    NoteNamedLabels(line.Operand1);
    NoteNamedLabels(line.Operand2);
    TallyNamedLabels(line.Operand1, Work.Spilled.NamedCounts);
    TallyNamedLabels(line.Operand2, Work.Spilled.NamedCounts);
    if (IsRoutineCallOpcode(line.Opcode))
        ++Work.Spilled.Calls;
    if (line.Label[0] == '@' || line.Label[0] == '#') {
        std::vector<int>& calls = Work.Spilled.MarkerCalls;
        const auto n = static_cast<std::size_t>(LabelNumber(line.Label));
        GrowToHold(calls, n, -1);
        calls[n] = Work.Spilled.Calls;
    }
}

bool MarkerSpilled(std::string_view marker)
{
    const auto n = static_cast<std::size_t>(LabelNumber(marker));
    return n < Work.Spilled.MarkerCalls.size() && Work.Spilled.MarkerCalls[n] >= 0;
}

bool NamedBySpilledLine(std::string_view label)
{
    return IsLocalLabel(label) && FlagOf(Work.Spilled.NamedLabels, LabelNumber(label));
}

void WriteLabelAliases(std::string_view label)
{
    if (!IsLocalLabel(label))
        return;
    const int n = LabelNumber(label);
    SetFlag(Work.Spilled.WrittenLabels, n);
    for (const auto& [survivor, alias] : Work.Spilled.Aliases) {
        const int a = LabelNumber(alias);
        // A label still to be placed where it stands needs no alias.
        if (survivor != n || FlagOf(Work.Spilled.WrittenLabels, a) || alias == Work.PendingLabel.view() ||
            DefinedOnBufferedLine(alias))
            continue;
        WriteOutputLine(std::string(alias.view()) + ":");
        SetFlag(Work.Spilled.WrittenLabels, a);
    }
}

void KeepMergedLabel(std::string_view oldLabel, std::string_view newLabel)
{
    if (!IsLocalLabel(oldLabel) || !IsLocalLabel(newLabel))
        return;
    const int from = LabelNumber(oldLabel);
    const int to = LabelNumber(newLabel);
    for (auto& [survivor, alias] : Work.Spilled.Aliases)
        if (survivor == from)
            survivor = to;
    if (FlagOf(Work.Spilled.NamedLabels, from) && !FlagOf(Work.Spilled.WrittenLabels, from))
        Work.Spilled.Aliases.emplace_back(to, String48(oldLabel));
    // The count of oldLabel moves to newLabel, and with it the names that
    // written lines hold.
    std::vector<int>& written = Work.Spilled.NamedCounts;
    if (static_cast<std::size_t>(from) < written.size() && written[static_cast<std::size_t>(from)] != 0) {
        GrowToHold(written, static_cast<std::size_t>(to), 0);
        written[static_cast<std::size_t>(to)] += written[static_cast<std::size_t>(from)];
        written[static_cast<std::size_t>(from)] = 0;
    }
}

int NewLabelNumber() { return Work.LabelCounter++; }

std::string NewLocalLabel()
{
    std::string label("$");
    label += TDecimalText(NewLabelNumber()).view();
    return label;
}

int LabelNumber(std::string_view label)
{
    const std::string_view digits = label.substr(0, std::min(label.size(), LabelNumberWidth));
    int n = 0;
    for (std::size_t i = 1; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i)
        n = n * 10 + (digits[i] - '0');
    return n;
}

int LabelRefCount(std::string_view label)
{
    const String28 cut = label;
    if (cut.empty() || cut[0] != '$')
        return -1;
    return CountOf(LabelNumber(cut));
}

int LabelCountOf(std::string_view label) { return CountOf(LabelNumber(label)); }

void SetLabelCount(std::string_view label, int count) { CountEntry(LabelNumber(label)) = count; }

void AddLabelRef(std::string_view label)
{
    const int n = LabelNumber(label);
    ++CountEntry(n);
    NoteFirstJump(n);
}

void DropLabelRef(std::string_view label) { --CountEntry(LabelNumber(label)); }

void DropSingleRefLabel(int i)
{
    int& count = CountEntry(LabelNumber(ReadLine(i).Label));
    if (count != 1)
        return;
    count = 0;
    Line(i).Label.clear();
}

void DefineLabel(bool flush, std::string_view label)
{
    if (label.size() > Work.PendingLabel.Capacity)
        CompileError(ecTextWouldBeCut);
    PadOddAddress();
    if (!Work.PendingLabel.empty()) {
        EmitInstruction("nop", "", "");     // carries the label already pending
        ++Work.PlaceholderLines;
    }
    Work.PendingLabel = label;
    if (flush)
        FlushAddressCache();    // no address register is trusted at a jump target
    else if (IsLocalLabel(label))
        ForgetCacheSinceFirstJump(LabelNumber(label));
}

void DefineLabelIfUsed(bool flush, std::string_view label)
{
    const String28 cut = label;
    if (cut == Work.PendingLabel)
        AddLabelRef(cut);
    else if (CountOf(LabelNumber(cut)) != 0)
        DefineLabel(flush, label);
}

void LabelHere(bool flush, TOperandText& label)
{
    if (flush)
        FlushAddressCache();
    if (!Work.PendingLabel.empty()) {
        label = Work.PendingLabel;
        return;
    }
    label = NewLocalLabel();
    DefineLabel(false, label);
}

// A zero byte after odd-sized data keeps the next label on an even address.
void PadOddAddress()
{
    if (!Work.OddAddress || Work.LineCount == 0)
        return;
    TRawLine* raw = ReadLine(Work.LineCount - 1).RawLines;
    Line(Work.LineCount - 1).RawLines = nullptr;
    const String32 pending = Work.PendingLabel;
    Work.PendingLabel.clear();
    EmitInstruction("db", "  0", "");
    Work.PendingLabel = pending;
    AppendRawLines(Line(Work.LineCount - 1).RawLines, raw);
    Work.OddAddress = false;
}

void EmitPlaceholder(char ch, TOperandText& marker)
{
    marker = std::string(1, ch) + std::to_string(NewLabelNumber());
    DefineLabel(false, marker);
    EmitInstruction("bcx", marker, "");
    ++Work.PlaceholderLines;
}

void EmitRegisterSave(TOperandText& marker, std::string_view reg)
{
    EmitPlaceholder('@', marker);
    std::vector<std::string>& guarded = Work.Spilled.Guarded;
    const auto n = static_cast<std::size_t>(LabelNumber(marker));
    GrowToHold(guarded, n, std::string());
    guarded[n] = std::string(reg);
}

std::string PushForSpilledPlaceholder(const TAsmLine& line)
{
    if (line.Label[0] != '@' || !IsUnresolvedPlaceholder(line))
        return {};
    const auto n = static_cast<std::size_t>(LabelNumber(line.Label));
    const std::vector<std::string>& guarded = Work.Spilled.Guarded;
    if (n >= guarded.size() || guarded[n].empty())
        return {};
    std::vector<char>& pushed = Work.Spilled.Pushed;
    GrowToHold(pushed, n, 0);
    pushed[n] = 1;
    return guarded[n];
}

namespace {

// A spilled register save was written as a push of the whole register: the
// value comes back from the stack, whatever ran since.
bool PopSpilledSave(std::string_view marker, TOperandText& operand)
{
    const auto n = static_cast<std::size_t>(LabelNumber(marker));
    if (n >= Work.Spilled.Pushed.size() || Work.Spilled.Pushed[n] == 0)
        return false;
    Work.Spilled.Pushed[n] = 0;
    Work.Spilled.Guarded[n].clear();
    // Without a call since, the register is still the value's own.
    const bool called = Work.Spilled.MarkerCalls[n] != Work.Spilled.Calls || CallOrTrapBetween(0, Work.LineCount - 1);
    if (called) {
        TOperandText fresh;
        AllocRegister(fresh);
        operand = fresh;
    }
    EmitInstruction("mov.l", "@sp+", operand);
    return true;
}

} // namespace

void ResolvePlaceholder(std::string_view marker, TOperandText& operand, bool isLong)
{
    const int k = FindLabelledLine(marker);
    if (k < 0 && PopSpilledSave(marker, operand))
        return;
    if (k < 0 && MarkerSpilled(marker) &&
        Work.Spilled.MarkerCalls[static_cast<std::size_t>(LabelNumber(marker))] == Work.Spilled.Calls &&
        !CallOrTrapBetween(0, Work.LineCount - 1))
        return;     // spilled, and no call since: it would have become a nop
    if (k < 0)
        CompileError(ecPlaceholderGone);
    TAsmLine& line = Line(k);
    line.Label.clear();
    if (!CallOrTrapBetween(k, Work.LineCount - 1)) {
        MakeNop(k);
        return;
    }
    // A call follows: save the register at the placeholder, take the value
    // back into a fresh register at the end of the code.
    const char* opcode = isLong ? "mov.l" : "mov.w";
    line.Opcode = opcode;
    line.Operand1 = operand;
    line.Operand2 = "@-sp";
    TOperandText fresh;
    AllocRegister(fresh);
    operand = fresh;
    EmitInstruction(opcode, "@sp+", fresh);
}

void FreeBranchMarkers(TBranchMarker*& list)
{
    while (TBranchMarker* m = list) {
        list = m->Next;
        delete m;
    }
}

void AppendBranchMarker(TBranchMarker*& list, std::string_view marker)
{
    TBranchMarker** tail = &list;
    while (*tail)
        tail = &(*tail)->Next;
    *tail = new TBranchMarker{};
    (*tail)->Marker = marker;
}

int ResolveBranchMarker(std::string_view marker)
{
    const int k = FindLabelledLine(marker);
    // A full buffer wrote the statement's start out: no line of it is left
    // for the passes, which find the marker past the last line.
    if (k < 0 && MarkerSpilled(marker))
        return Work.LineCount;
    if (k < 0)
        CompileError(ecMarkerGone);
    return ResolveMarkerLine(k);
}

int ResolveMarkerLine(int k)
{
    if (ReadLine(k).Opcode == "bcx") {
        MakeNop(k);
        Line(k).Label.clear();
    }
    while (k < Work.LineCount && IsNop(k)) {
        const bool hasNext = k + 1 < Work.LineCount && !ReadLine(k + 1).Opcode.empty();
        if (!ReadLine(k).Label.empty() && hasNext) {
            TAsmLine& next = Line(k + 1);
            if (next.Label[0] == '@')
                return k;
            if (next.Label.empty())
                next.Label = ReadLine(k).Label;
            else
                RetargetLabel(ReadLine(k).Label.view(), next.Label.view());
            Line(k).Label.clear();
        }
        ++k;
    }
    return k;
}

// Markers of a long CASE may have been written out with the oldest lines
// of a full buffer: those are left alone.
void ResolveCaseMarkers(TBranchMarker* list)
{
    for (TBranchMarker* m = list; m; m = m->Next) {
        const int k = FindLabelledLine(m->Marker);
        m->Line = k >= 0 ? ResolveMarkerLine(k) : -1;
    }
}

// The walk goes from slot to slot down the ring; reading the newest line
// and the lowest one reached notes the same reach as reading every line
// between them.
int FindLabelledLine(std::string_view label)
{
    const String28 cut = label;
    const int last = Work.LineCount - 1;
    if (last < 0)
        return -1;
    ReadLine(last);
    unsigned slot = LineSlotIndex(last);
    int i = last;
    for (; i >= 0; --i) {
        if (SameText(Work.InstrBuffer[slot].Label, cut))
            break;
        slot = slot == 0 ? BufferCapacity : slot - 1;
    }
    ReadLine(std::max(i, 0));
    return i;
}

bool IsPlaceholderLine(int i) { return IsBufferedLine(i) && ReadLine(i).Label[0] == '@'; }

// The library's search, which looks for the opcode's first byte with
// memchr: quicker than a byte loop over a text this long, and the searches
// back for the flags' setter ask it of line after line.
bool IsCompareOrBranchLine(int i)
{
    return IsBufferedLine(i) && ReadLine(i).Label.empty() &&
           CompareOrBranch.find(ReadLine(i).Opcode.view()) != std::string_view::npos;
}

// The pattern "bcc L / bra $00 / L:" needs two lines before line i; the
// result -1 says that the flags come from before the buffer.  L must be
// reached by that bcc alone: a compound condition's earlier branch to L
// comes from other flags and other register contents.
int SkipConditionalExit(int i)
{
    if (!IsBufferedLine(i) || i < 2)
        return i;
    const TAsmLine& target = ReadLine(i);
    const TAsmLine& exit = ReadLine(i - 1);
    const TAsmLine& branch = ReadLine(i - 2);
    if (!target.Label.empty() && exit.Opcode == "bra" && exit.Operand1 == "$00" &&
        TextContains(CondBranches, branch.Opcode) && branch.Operand1 == target.Label.view() &&
        IsCountedLabel(target.Label) && LabelCountOf(target.Label) == 1)
        return i - 3;
    return i;
}

// -1 when no line of the buffer is known to have set the flags.
int FindFlagSetter(int i)
{
    while (i >= 0 && (IsPlaceholderLine(i) || IsCompareOrBranchLine(i)))
        --i;
    if (i < 0)
        return -1;
    return SkipConditionalExit(i);
}

bool OperandsUnchanged(int j, int a, int b)
{
    const TAsmLine& line = ReadLine(j);
    const int size = OperandSize(line.Opcode);
    for (int k = std::max(a, 0); k <= b && k < Work.LineCount; ++k)
        if (LineChangesOperands(ReadLine(k), line.Operand1, line.Operand2, size))
            return false;
    return true;
}
