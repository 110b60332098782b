#include "window.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <limits>
#include <vector>

#include "branches.h"
#include "buffer.h"
#include "nops.h"
#include "opcodememo.h"
#include "operands.h"
#include "predicates.h"
#include "rewrites.h"
#include "switches.h"
#include "windowbranches.h"
#include "windowmoves.h"
#include "workdef.h"

namespace {

constexpr int ReachTreeLeaves = 8192;   // a power of 2 above BufferCapacity

// The texts of a buffered line that the window rules read.
struct TLineText {
    TOperandText Label;
    String8 Opcode;
    TOperandText Operand1;
    TOperandText Operand2;
};

// What the driver keeps between its runs: for every slot how far above and
// below its line the last fruitless try read, the lines as the last run
// left them, and the facts of opcodes met before.
struct TWindowDriver {
    std::array<int, BufferCapacity + 1> RuleReach{};
    std::array<int, BufferCapacity + 1> RuleReachDown{};
    // The rules (a bit each, by their place in Rules) whose last fruitless
    // try at the line read a line above it: only they may answer anew when
    // nothing changed up to the line itself.  Kept with RuleReach, and only
    // read where that is no reach of a line that reads state.
    std::array<std::uint32_t, BufferCapacity + 1> RulesReadingAbove{};
    // A max tree over the slots of slot + RuleReach[slot]: the driver finds
    // the next line to try again without walking every slot below.  Built
    // from RuleReach on first use, then kept with it.
    std::array<int, 2 * ReachTreeLeaves> ReachTree{};
    bool ReachTreeBuilt = false;
    // The lines as the last run of the window rules left them, by slot:
    // RunEndCount lines from slot RunEndBase on.  A line that the code
    // between two runs only read through Line() still matches its copy.
    std::array<TLineText, BufferCapacity + 1> RunEndText;
    int RunEndBase = 0;
    int RunEndCount = 0;
    // The facts of opcode texts met before (see OpcodeFacts), by a hash of
    // the text.
    TOpcodeMemo<std::uint32_t> OpcodeFactsMet;
};

constinit TWindowDriver Driver;

std::string_view Cut(std::string_view s, std::size_t n) { return s.substr(0, n); }

// The line in a slot, for the driver's own bookkeeping between tries: it
// reads past ReadLine(), whose reach marks belong to the rules' tries.
const TAsmLine& LineInSlot(int slot) { return Work.InstrBuffer[static_cast<std::size_t>(slot)]; }

using TWindowRule = TRuleEntry<bool (*)(int)>;

// The order is part of the behaviour: the first rule that changes the
// buffer ends the attempt at a line.  The opcodes are those each rule checks
// first: a line without them is not handed to the rule.
constexpr TWindowRule Rules[] = {
    WINDOW_RULE_ENTRY(RuleCopyBack, ofMove, 0),
    WINDOW_RULE_ENTRY(RuleDeadResult, ofMove, 0),
    WINDOW_RULE_ENTRY(RuleDuplicateMove, ofCondBranch, ofMove),
    WINDOW_RULE_ENTRY(RulePopPush, ofMove, ofMove),
    WINDOW_RULE_ENTRY(RuleDeadUnary, ofMove, 0),
    WINDOW_RULE_ENTRY(RuleDeadStore, ofMove, 0),
    WINDOW_RULE_ENTRY(RuleSingleBitCompare, ofZeroTest, ofCompare),
    WINDOW_RULE_ENTRY(RuleAndByte255, 0, ofAnd),
    WINDOW_RULE_ENTRY(RuleAndWord65535, ofMove, ofAnd),
    WINDOW_RULE_ENTRY(RuleMergeAnd, ofAnd, ofAnd),
    WINDOW_RULE_ENTRY(RuleSwapMoves, ofMove, ofMove),
    WINDOW_RULE_ENTRY(RuleUnreachable, 0, ofNop | ofBra),
    WINDOW_RULE_ENTRY(RuleBranchOverJump, 0, ofBra),
    WINDOW_RULE_ENTRY(RuleDeadCompare, 0, ofCompare),
    WINDOW_RULE_ENTRY(RuleRepeatedCompare, ofBranch, ofCompare),
    WINDOW_RULE_ENTRY(RuleSubsumedRangeCheck, ofBle, ofCompare),
    WINDOW_RULE_ENTRY(RuleBranchToNext, 0, ofBranch),
    WINDOW_RULE_ENTRY(RuleAndToBtst, ofZeroTest, ofAnd),
    WINDOW_RULE_ENTRY(RuleMoveBtst, ofBtst, ofMove),
    WINDOW_RULE_ENTRY(RuleRepeatedExtend, ofExtend, 0),
    WINDOW_RULE_ENTRY(RuleConstantBranch, ofZeroTest, ofMove | ofXor),
};

constexpr std::size_t RuleCount = std::size(Rules);
static_assert(RuleCount <= 32, "a bit for every rule");

// The opcode facts that some rule starts from: only these decide which
// rules a line is handed to.
constexpr std::uint32_t StartFactsMask()
{
    std::uint32_t mask = 0;
    for (const TWindowRule& entry : Rules)
        mask |= entry.At | entry.Before;
    return mask;
}
constexpr std::uint32_t StartMask = StartFactsMask();

// The rules (a bit each, by their place in Rules) that lines with these
// opcode facts at a and a - 1 let through, for the few pairs of facts met.
struct TRuleSetEntry {
    std::uint32_t At = 0xFFFFFFFF;      // no facts are all of these: an empty entry
    std::uint32_t Before = 0;
    std::uint32_t Rules = 0;
};
constinit std::array<TRuleSetEntry, 64> RuleSetsMet;

std::uint32_t WorkOutRuleSet(std::uint32_t at, std::uint32_t before)
{
    std::uint32_t set = 0;
    for (std::size_t r = 0; r < RuleCount; ++r) {
        const TWindowRule& entry = Rules[r];
        if ((entry.At == 0 || (at & entry.At) != 0) && (entry.Before == 0 || (before & entry.Before) != 0))
            set |= std::uint32_t{1} << r;
    }
    return set;
}

std::uint32_t RulesFor(std::uint32_t atFacts, std::uint32_t beforeFacts)
{
    const std::uint32_t at = atFacts & StartMask;
    const std::uint32_t before = beforeFacts & StartMask;
    TRuleSetEntry& entry = RuleSetsMet[((at * 0x9E3779B1u) ^ (before * 0x85EBCA77u)) >> 26];
    if (entry.At != at || entry.Before != before) {
        entry.At = at;
        entry.Before = before;
        entry.Rules = WorkOutRuleSet(at, before);
    }
    return entry.Rules;
}

// The reach of a line whose rules read state outside the buffer.
constexpr int AlwaysRetry = 2 * (BufferCapacity + 1);

constexpr int SlotCount = BufferCapacity + 1;

// Driver.ReachTree: leaf ReachTreeLeaves + s holds s + RuleReach[s], the slot
// up to which the last fruitless try of the line in slot s read (as if the
// ring did not wrap); every node holds the larger of its two children.
int& TreeNode(int node) { return Driver.ReachTree[static_cast<std::size_t>(node)]; }

int LargerChild(int node) { return std::max(TreeNode(2 * node), TreeNode(2 * node + 1)); }

void BuildReachTree()
{
    for (int leaf = 0; leaf < ReachTreeLeaves; ++leaf)
        TreeNode(ReachTreeLeaves + leaf) = leaf < SlotCount ? leaf + Driver.RuleReach[static_cast<std::size_t>(leaf)]
                                                            : std::numeric_limits<int>::min();
    for (int node = ReachTreeLeaves - 1; node >= 1; --node)
        TreeNode(node) = LargerChild(node);
    Driver.ReachTreeBuilt = true;
}

void SetRuleReach(int slot, int reach)
{
    Driver.RuleReach[static_cast<std::size_t>(slot)] = reach;
    if (!Driver.ReachTreeBuilt) {
        BuildReachTree();
        return;
    }
    int node = ReachTreeLeaves + slot;
    TreeNode(node) = slot + reach;
    for (node /= 2; node >= 1 && TreeNode(node) != LargerChild(node); node /= 2)
        TreeNode(node) = LargerChild(node);   // once a node keeps its value, so do those above it
}

// The highest slot from lo to hi whose leaf is at least least; -1 when
// there is none.  The walk climbs from slot hi until a left neighbour holds
// such a leaf, then goes down to the rightmost one in it: the answer is
// mostly a line just below, found in a step or two.
int LastSlotReaching(int lo, int hi, std::int64_t least)
{
    if (lo > hi)
        return -1;
    if (!Driver.ReachTreeBuilt)
        BuildReachTree();
    int node = ReachTreeLeaves + hi;
    if (TreeNode(node) < least) {
        for (;;) {
            if (node == 1)
                return -1;
            if ((node & 1) != 0 && TreeNode(node - 1) >= least) {
                node = node - 1;
                break;
            }
            node /= 2;
        }
        while (node < ReachTreeLeaves)
            node = TreeNode(2 * node + 1) >= least ? 2 * node + 1 : 2 * node;
    }
    const int slot = node - ReachTreeLeaves;
    return slot >= lo ? slot : -1;
}

// How TryRules takes a line: every rule, or, when nothing changed up to
// the line since its last fruitless try, only the rules that read above it
// then (the others would read the same lines again).
enum TTryKind { tkEveryRule, tkRulesReadingAbove };

// Tries the rules at line a.  When one fires, lowest is the lowest line it
// touched through Line(); when none does, the slot of line a keeps how far
// above and below a the rules read, and which of them read above it.
bool TryRules(int a, TTryKind kind, int& lowest)
{
    const auto slot = static_cast<std::size_t>(LineSlot(a));
    Work.ReadDownTo = a;
    // Read through ReadLine, so that the try's reach covers both lines.
    std::uint32_t rules = RulesFor(OpcodeFacts(ReadLine(a).Opcode), OpcodeFacts(ReadLine(a - 1).Opcode));
    if (kind == tkRulesReadingAbove)
        rules &= Driver.RulesReadingAbove[slot];
    int readUpTo = a;
    std::uint32_t readingAbove = 0;
    for (; rules != 0; rules &= rules - 1) {
        const int r = std::countr_zero(rules);
        const TWindowRule& entry = Rules[static_cast<std::size_t>(r)];
        if (!RewriteOn(entry.Id))
            continue;
        Work.ChangedFrom = NoLineChanged;
        Work.ReadUpTo = a;
        const bool fired = entry.Rule(a);
        if (Work.ReadUpTo > a)
            readingAbove |= std::uint32_t{1} << r;
        readUpTo = std::max(readUpTo, Work.ReadUpTo);
        if (fired) {
            NoteFiring(entry.Id);
            lowest = Work.ChangedFrom;
            Work.ReadUpTo = readUpTo;
            return true;
        }
    }
    // The rules passed over keep the reach below of their last try.
    int down = a - Work.ReadDownTo;
    if (kind == tkRulesReadingAbove)
        down = std::max(down, Driver.RuleReachDown[slot]);
    Driver.RuleReachDown[slot] = down;
    Driver.RulesReadingAbove[slot] = readingAbove;
    SetRuleReach(static_cast<int>(slot), readUpTo - a);
    return false;
}

// The nearest line from n down that may answer anew (0 when none): the
// rules at line a read lines up to a + reach (the place past the last line
// too, when their answer hung on the end of the buffer: IsPastLastLine) and
// nothing has changed below low, so only when that reaches low may their
// answer differ now.
int NextLineToTry(int n, int low)
{
    if (n >= low)
        return n;
    if (n < 1)
        return 0;
    // Line k sits in slot base + k, or in slot base + k - SlotCount once
    // the ring has wrapped; a + reach >= low is a test of its leaf.
    const int base = Work.BufferBase;
    const std::int64_t least = std::int64_t{low} + base;
    if (base + n > BufferCapacity) {
        const int wrapped = LastSlotReaching(0, base + n - SlotCount, least - SlotCount);
        if (wrapped >= 0)
            return wrapped + SlotCount - base;
        n = BufferCapacity - base;
    }
    const int slot = LastSlotReaching(base + 1, base + n, least);
    return slot >= 0 ? slot - base : 0;
}

// Lines from low on are all that may have changed since the last run ended:
// their copies are brought up to date, the others still hold.
void NoteRunEndLines(int low)
{
    for (int i = std::max(low, 0); i < Work.LineCount; ++i) {
        const int slot = LineSlot(i);
        const TAsmLine& line = LineInSlot(slot);
        TLineText& text = Driver.RunEndText[static_cast<std::size_t>(slot)];
        text.Label = line.Label;
        text.Opcode = line.Opcode;
        text.Operand1 = line.Operand1;
        text.Operand2 = line.Operand2;
    }
    Driver.RunEndBase = Work.BufferBase;
    Driver.RunEndCount = Work.LineCount;
}

// The line in slot s has the texts that the last run left in slot t.
bool SlotSameAsRunEnd(int s, int t)
{
    const TLineText& text = Driver.RunEndText[static_cast<std::size_t>(t)];
    const TAsmLine& line = LineInSlot(s);
    return SameText(line.Opcode, text.Opcode) && SameText(line.Operand1, text.Operand1) &&
           SameText(line.Operand2, text.Operand2) && SameText(line.Label, text.Label);
}

// Line i has the texts that the last run left in the slot of line j.
bool SameAsRunEnd(int i, int j) { return SlotSameAsRunEnd(LineSlot(i), LineSlot(j)); }

bool LeftAsRunEnded(int i)
{
    const int slot = LineSlot(i);
    int k = slot - Driver.RunEndBase;
    if (k < 0)
        k += SlotCount;
    if (k >= Driver.RunEndCount)
        return false;
    return SlotSameAsRunEnd(slot, slot);
}

// Lines marked since the last run whose texts are still those it left are
// passed over when the lowest changed line is looked for; the newest line
// always counts as changed.
void PassOverLinesOnlyRead()
{
    const int newest = Work.LineCount - 1;
    int i = Work.ChangedFrom;
    while (i >= 0 && i < newest && LeftAsRunEnded(i))
        ++i;
    Work.ChangedFrom = i;
}

// A line below low that NextLineToTry lets through was read unchanged up to
// itself: only its rules that read above it need trying, unless it reads
// state.
TTryKind TryKindBelow(int n, int low)
{
    if (n >= low || Driver.RuleReach[static_cast<std::size_t>(LineSlot(n))] > BufferCapacity)
        return tkEveryRule;
    return tkRulesReadingAbove;
}

// Tries the lines NextLineToTry lets through, newest first, and starts
// again from the newest after each change; returns the lowest line a change
// touched (low when there was none).
int TryLinesFrom(int low)
{
    int n = Work.LineCount - 1;
    while ((n = NextLineToTry(n, low)) > 0) {
        int lowest = NoLineChanged;
        if (!TryRules(n, TryKindBelow(n, low), lowest)) {
            --n;
            continue;
        }
        low = std::min(low, lowest);
        n = Work.LineCount - 1;
    }
    return low;
}

// Gives every line whose last fruitless try read a line from first to last
// the reach of one that reads state (see RunPeepholeRulesOnChanges).
void RetryLinesReading(int first, int last)
{
    for (int a = 1; a < Work.LineCount; ++a) {
        const int slot = LineSlot(a);
        const int reach = Driver.RuleReach[static_cast<std::size_t>(slot)];
        if (reach <= BufferCapacity && a - Driver.RuleReachDown[static_cast<std::size_t>(slot)] <= last && a + reach >= first)
            SetRuleReach(slot, AlwaysRetry);
    }
}

// TryLinesFrom for a run in which a change marks again only the lines whose
// last try read what it touched: the lines from the lowest it touched
// through Line() to the highest it read (all lines above the lowest when it
// moved lines), and the line just below and above those.  Returns the lowest
// line a change touched, NoLineChanged when there was none.
int TryLinesMarked()
{
    int lowestTouched = NoLineChanged;
    const int passed = Work.LineCount + 1;   // no line counts as changed for NextLineToTry
    int n = Work.LineCount - 1;
    while ((n = NextLineToTry(n, passed)) > 0) {
        int lowest = NoLineChanged;
        const int countBefore = Work.LineCount;
        if (!TryRules(n, tkEveryRule, lowest)) {
            --n;
            continue;
        }
        lowest = std::min(lowest, n);
        const int highest = Work.LineCount != countBefore ? Work.LineCount : Work.ReadUpTo;
        RetryLinesReading(lowest - 1, highest + 1);
        lowestTouched = std::min(lowestTouched, lowest);
        n = Work.LineCount - 1;
    }
    return lowestTouched;
}

// How far ahead the matching of lines looks for a run of removed or
// inserted lines.
constexpr int MatchLookahead = 4;

// For every line, the line of the last run's end with the same texts that
// it stands for (-1 when none): lines are matched in order, passing over a
// few lines removed or inserted (a nop removal shifts all lines above it).
std::vector<int> MatchRunEndLines()
{
    const int count = Work.LineCount;
    const int oldCount = Driver.RunEndCount;
    std::vector<int> match(static_cast<std::size_t>(count), -1);
    int i = 0;
    int j = 0;
    while (i < count && j < oldCount) {
        if (SameAsRunEnd(i, j)) {
            match[static_cast<std::size_t>(i++)] = j++;
            continue;
        }
        int d = 1;
        while (d <= MatchLookahead && !(j + d < oldCount && SameAsRunEnd(i, j + d)))
            ++d;
        if (d <= MatchLookahead) {
            j += d;
            continue;
        }
        d = 1;
        while (d <= MatchLookahead && !(i + d < count && SameAsRunEnd(i + d, j)))
            ++d;
        if (d <= MatchLookahead) {
            i += d;
            continue;
        }
        ++i;   // rewritten in place
        ++j;
    }
    return match;
}

[[noreturn]] void ReportRuleLeftToFire(TRewrite r, int a)
{
    std::fprintf(stderr, "tarvel: window rule %s still fires at line %d after a window run:\n", RewriteName(r), a);
    for (int i = std::max(0, a - 4); i < std::min(Work.LineCount, a + 5); ++i) {
        const TAsmLine& line = ReadLine(i);
        std::fprintf(stderr, "%s%5d %s\t%s\t%s,%s\n", i == a ? ">" : " ", i, std::string(line.Label.view()).c_str(),
                     std::string(line.Opcode.view()).c_str(), std::string(line.Operand1.view()).c_str(),
                     std::string(line.Operand2.view()).c_str());
    }
    std::abort();
}

// The check mode's test of a run: every rule at every line once more.  A
// rule that fires is a line the driver should have tried again; nothing is
// left to restore then, as the compiler stops.  A fruitless try changes no
// line, only the marks that Line() and ReadLine() keep.
void CheckNoRuleFires()
{
    const int changedFrom = Work.ChangedFrom;
    const int readUpTo = Work.ReadUpTo;
    const int readDownTo = Work.ReadDownTo;
    const int nopsFrom = Work.NopsFrom;
    for (int a = Work.LineCount - 1; a >= 1; --a)
        for (const TWindowRule& entry : Rules)
            if (RewriteOn(entry.Id) && entry.Rule(a))
                ReportRuleLeftToFire(entry.Id, a);
    Work.ChangedFrom = changedFrom;
    Work.ReadUpTo = readUpTo;
    Work.ReadDownTo = readDownTo;
    Work.NopsFrom = nopsFrom;
}

} // namespace

void ResetWindowDriver()
{
    Driver.RuleReach.fill(0);
    Driver.RuleReachDown.fill(0);
    Driver.RulesReadingAbove.fill(0);
    Driver.ReachTreeBuilt = false;
    Driver.RunEndBase = 0;
    Driver.RunEndCount = 0;
    Driver.OpcodeFactsMet.Clear();
}

void RunPeepholeRules()
{
    PassOverLinesOnlyRead();
    const int low = TryLinesFrom(Work.ChangedFrom);
    Work.ChangedFrom = NoLineChanged;
    NoteRunEndLines(low);
    if (CheckingWindowRuns())
        CheckNoRuleFires();
}

void RunPeepholeRulesOnChanges()
{
    if (Work.BufferBase != Driver.RunEndBase) {
        // A spill since the last run: every line is tried again.
        Work.ChangedFrom = 0;
        RunPeepholeRules();
        return;
    }
    const int count = Work.LineCount;
    const int oldCount = Driver.RunEndCount;
    const std::vector<int> match = MatchRunEndLines();
    // The reaches of the last run's lines, by their index then; the slots
    // are about to be given those of the lines that now stand there.
    std::vector<int> oldUp(static_cast<std::size_t>(oldCount));
    std::vector<int> oldDown(static_cast<std::size_t>(oldCount));
    std::vector<std::uint32_t> oldAbove(static_cast<std::size_t>(oldCount));
    for (int j = 0; j < oldCount; ++j) {
        const auto slot = static_cast<std::size_t>(LineSlot(j));
        oldUp[static_cast<std::size_t>(j)] = Driver.RuleReach[slot];
        oldDown[static_cast<std::size_t>(j)] = Driver.RuleReachDown[slot];
        oldAbove[static_cast<std::size_t>(j)] = Driver.RulesReadingAbove[slot];
    }
    // sameFrom[k]: the lowest line from which every line up to k is matched
    // at the same distance as line k.
    std::vector<int> sameFrom(static_cast<std::size_t>(count));
    int lowestMoved = count;
    for (int k = 0; k < count; ++k) {
        const int m = match[static_cast<std::size_t>(k)];
        if (m != k)
            lowestMoved = std::min(lowestMoved, k);
        const bool continues = k > 0 && m >= 1 && match[static_cast<std::size_t>(k - 1)] == m - 1;
        sameFrom[static_cast<std::size_t>(k)] = continues ? sameFrom[static_cast<std::size_t>(k - 1)] : m >= 0 ? k : k + 1;
    }
    // A line whose last fruitless try read the same texts at the same
    // distances (the line just above its reach too, and the end of the
    // buffer at the same distance when the try came near it) would find
    // nothing again: it takes over that try's reach.  Every other line gets
    // the reach of one that reads state, which NextLineToTry never passes
    // over; its next fruitless try puts its own reach back.
    for (int a = 1; a < count; ++a) {
        const int j = match[static_cast<std::size_t>(a)];
        const int slot = LineSlot(a);
        int up = AlwaysRetry;
        int down = 0;
        std::uint32_t above = 0;
        if (j >= 1) {
            up = oldUp[static_cast<std::size_t>(j)];
            down = oldDown[static_cast<std::size_t>(j)];
            above = oldAbove[static_cast<std::size_t>(j)];
        }
        const bool readsState = up > BufferCapacity;
        const bool nearEnd = a + up + 1 >= count - 1 || j + up + 1 >= oldCount - 1;
        const int hi = std::min(a + up + 1, count - 1);
        const bool same = !readsState && a - down >= 0 && sameFrom[static_cast<std::size_t>(hi)] <= a - down &&
                          (!nearEnd || count - a == oldCount - j);
        if (!same)
            up = AlwaysRetry;
        Driver.RuleReachDown[static_cast<std::size_t>(slot)] = down;
        Driver.RulesReadingAbove[static_cast<std::size_t>(slot)] = above;
        if (Driver.RuleReach[static_cast<std::size_t>(slot)] != up)
            SetRuleReach(slot, up);
    }
    const int low = TryLinesMarked();
    Work.ChangedFrom = NoLineChanged;
    NoteRunEndLines(std::min(low, lowestMoved));
    if (CheckingWindowRuns())
        CheckNoRuleFires();
}

void RuleReadsState() { Work.ReadUpTo = AlwaysRetry; }

namespace {

std::uint32_t LookBackFact(std::string_view opcode, bool branch)
{
    if (opcode.empty() || TextContains("bsr|jsr|org", opcode) || opcode == "trapa")
        return ofLookBackStops;
    if (TextContains("db|dw|dl", opcode) || TextBegins(opcode, "cmp.") || branch)
        return ofLookBackPasses;
    return TextContains("exts|extu|neg.not.", Cut(opcode, 4)) ? ofWritesOperand1 : ofWritesOperand2;
}

std::uint32_t ChangesFact(std::string_view opcode)
{
    const std::string_view four = Cut(opcode, 4);
    const std::string_view five = Cut(opcode, 5);
    if (four.empty())
        return ofChangesNothing;
    if (TextContains("bra|bsr|jmp|jsr|trap", four))
        return ofChangesAnything;
    if (TextContains("add.|adds|addx|and.|bclr|bnot|bset|dec.|inc.|mov.|or.b|or.w|or.l|sub.|subs|subx|xor.", four))
        return ofChangesOperand2;
    if (TextContains("neg.|not.|exts|extu", four))
        return ofChangesOperand1;
    if (five.size() == 5 &&
        TextContains("divxs|divxu|mulxs|mulxu|rotl.|rotr.|rotxl|rotxr|shal.|shar.|shll.|shlr.", five))
        return ofChangesOperand2;
    return ofChangesNothing;
}

// The opcodes the window rules start from, by their text.
std::uint32_t StartFacts(std::string_view text)
{
    const std::string_view four = Cut(text, 4);
    if (four == "mov.")
        return ofMove;
    if (four == "cmp.")
        return ofCompare;
    if (four == "and.")
        return ofAnd;
    if (four == "xor.")
        return ofXor;
    if (text == "beq" || text == "bne")
        return ofZeroTest;
    if (text == "bra")
        return ofBra;
    if (text == "nop")
        return ofNop;
    if (text == "btst")
        return ofBtst;
    if (text == "ble")
        return ofBle;
    return 0;
}

// The opcodes whose first four characters (the whole text when shorter)
// are one of these write operand 2, or operand 1.
std::uint32_t WriteFacts(std::string_view text)
{
    constexpr std::string_view SecondWriters[] = {
        "add.", "adds", "addx", "and.", "bclr", "bnot", "bset", "dec.", "divx", "inc.", "lea",  "mulx", "or.b", "or.w",
        "or.l", "rotl", "rotr", "rotx", "shal", "shar", "shll", "shlr", "sub.", "subs", "subx", "xor."};
    constexpr std::string_view FirstWriters[] = {"exts", "extu", "not.", "neg."};
    const std::string_view four = Cut(text, 4);
    std::uint32_t facts = 0;
    for (const std::string_view p : SecondWriters)
        if (four == p)
            facts |= ofWritesSecond;
    for (const std::string_view p : FirstWriters)
        if (four == p)
            facts |= ofWritesFirst;
    return facts;
}

std::uint32_t FactsOfText(std::string_view text)
{
    const bool condBranch = IsCondBranch(text);
    const bool branch = text == "bra" || condBranch;   // IsBranch, without asking IsCondBranch again
    std::uint32_t facts =
        ofKnown | LookBackFact(text, branch) | ChangesFact(text) | StartFacts(text) | WriteFacts(text);
    if (branch)
        facts |= ofBranch;
    if (condBranch)
        facts |= ofCondBranch;
    if (IsCallOrTrapOpcode(text))
        facts |= ofCall;
    if (text.size() >= 5 && TextContains("extu.exts.", text.substr(0, 5)))
        facts |= ofExtend;
    return facts;
}

} // namespace

// The facts of an opcode are worked out once per program and text.
std::uint32_t WorkOutOpcodeFacts(const TOpcodeText& opcode)
{
    static_assert(TOpcodeText::Capacity <= PackedOpcodeLength, "every opcode packs into a word");
    opcode.Facts = Driver.OpcodeFactsMet.Find(PackOpcode(opcode), [&opcode] { return FactsOfText(opcode.view()); });
    return opcode.Facts;
}

bool FlagsUnreadFrom(int i)
{
    const int next = NextRealLine(i);
    return next < Work.LineCount && !IsBranchLine(ReadLine(next));
}

bool DecimalImmediate(std::string_view operand, std::int64_t& value)
{
    return TextBegins(operand, "#") && ReadDecimal(operand.substr(1), value);
}

namespace {

// Memory addressed through a work register: an array element at a computed
// index, a pointer's target, a VAR parameter, a variable reached through the
// display.  It may be any variable.  The stack pointer's places are
// temporaries, never a variable.
// The tests below take the operand's class when the caller has it already.
bool ThroughWorkRegister(std::string_view operand, TOperandClass kind)
{
    if (kind != ocIndirect && kind != ocRegDisp && kind != ocPostInc)
        return false;
    String8 reg;
    BaseRegister(operand, reg);
    return !reg.empty() && reg != "fp";
}

bool ThroughWorkRegister(std::string_view operand) { return ThroughWorkRegister(operand, OperandKind(operand)); }

// The displacement of an operand whose class is already known: the class
// test first spares the text walk for every other operand.
bool FrameDisplacement(std::string_view operand, TOperandClass kind, std::int64_t& d)
{
    return kind == ocFrameDisp && ::FrameDisplacement(operand, d);
}

// Two frame places of different texts that share a byte, such as a word
// read over a byte of a variant record.
bool FramePlacesOverlap(const TAsmLine& reader, const TAsmLine& store)
{
    std::int64_t r = 0;
    std::int64_t s = 0;
    if (!FrameDisplacement(reader.Operand1, r) || !FrameDisplacement(store.Operand2, s))
        return false;
    return r < s + AccessSize(store.Opcode) && s < r + AccessSize(reader.Opcode);
}

// The compiler's own frame slots: the display cell of the program's frame
// pointer and the slots where WITH statements save their base registers.
// No variable lies there, so nothing reached through a register is one.
bool IsCompilerSlot(std::string_view operand, TOperandClass kind)
{
    std::int64_t d = 0;
    if (!FrameDisplacement(operand, kind, d))
        return false;
    if (d == -4)
        return true;
    return std::any_of(Work.WithBases.begin(), Work.WithBases.end(),
                       [d](const TWithBase& base) { return base.SaveSlot == d; });
}

bool IsCompilerSlot(std::string_view operand) { return IsCompilerSlot(operand, OperandKind(operand)); }

// Line `line` may read the place that `store` writes.  A move's operand 2
// is only written; the bit instructions read theirs.
bool MayReadStoredPlace(const TAsmLine& line, const TAsmLine& store)
{
    if (SameText(line.Operand1, store.Operand2) || FramePlacesOverlap(line, store))
        return true;
    if (IsCompilerSlot(store.Operand2))
        return false;
    if (ThroughWorkRegister(line.Operand1))
        return true;
    return !TextBegins(line.Opcode, "mov.") && ThroughWorkRegister(line.Operand2);
}

// A memory place, not a register or an immediate.
bool IsMemoryPlace(std::string_view operand, TOperandClass kind)
{
    return !operand.empty() && kind != ocRegister && kind != ocImmediate;
}

// A line that writes `written` may change a place that line `at` names:
// through a register it may write any variable, and any variable may be
// the one that line `at` reaches through a register, but neither is one of
// the compiler's own slots; a frame place of another text may share bytes
// with one of line `at`.
// Every operand's class is worked out once: a written text that is no
// memory place reaches nothing, as it is neither addressed through a
// register nor a frame place.
bool WriteMayReach(std::string_view written, TOperandClass writtenKind, std::string_view opcode, const TAsmLine& at)
{
    if (!IsMemoryPlace(written, writtenKind))
        return false;
    const TOperandClass kind1 = OperandKind(at.Operand1);
    const TOperandClass kind2 = OperandKind(at.Operand2);
    if (ThroughWorkRegister(written, writtenKind))
        return (IsMemoryPlace(at.Operand1, kind1) && !IsCompilerSlot(at.Operand1, kind1)) ||
               (IsMemoryPlace(at.Operand2, kind2) && !IsCompilerSlot(at.Operand2, kind2));
    if ((ThroughWorkRegister(at.Operand1, kind1) || ThroughWorkRegister(at.Operand2, kind2)) &&
        !IsCompilerSlot(written, writtenKind))
        return true;
    std::int64_t w = 0;
    if (!FrameDisplacement(written, writtenKind, w))
        return false;
    const std::pair<std::string_view, TOperandClass> operands[] = {{at.Operand1.view(), kind1},
                                                                   {at.Operand2.view(), kind2}};
    for (const auto& [operand, kind] : operands) {
        std::int64_t d = 0;
        if (operand != written && FrameDisplacement(operand, kind, d) && w < d + AccessSize(at.Opcode) &&
            d < w + AccessSize(opcode))
            return true;
    }
    return false;
}

bool WriteMayReach(std::string_view written, std::string_view opcode, const TAsmLine& at)
{
    return WriteMayReach(written, OperandKind(written), opcode, at);
}

} // namespace

bool MayWritePlace(const TAsmLine& line, const TAsmLine& reader)
{
    const std::string_view written = line.Operand2.empty() ? line.Operand1.view() : line.Operand2.view();
    if (TextBegins(line.Opcode, "cmp.") || line.Opcode == "btst")
        return false;
    const TOperandClass writtenKind = OperandKind(written);
    if (!IsMemoryPlace(written, writtenKind))
        return false;
    // A variable reached both through a register and by its own name is
    // accessed at its own size each way; a frame's display cells, which no
    // variable shares, are read as longs.
    if (AccessSize(line.Opcode) != AccessSize(reader.Opcode) && !FramePlacesOverlap(reader, line))
        return false;
    return WriteMayReach(written, writtenKind, line.Opcode, reader);
}

bool IsTransparentLine(int a, int j)
{
    if (j < 0)
        return false;
    const TAsmLine& line = Line(j);
    if (!line.Label.empty())
        return false;
    const std::uint32_t lookBack = OpcodeFacts(line.Opcode) & ofLookBackMask;
    if (lookBack == ofLookBackStops || lookBack == ofLookBackPasses)
        return lookBack == ofLookBackPasses;
    const std::string_view written = lookBack == ofWritesOperand1 ? line.Operand1.view() : line.Operand2.view();
    const TAsmLine& at = Line(a);
    return !TextContains(at.Operand2, written) && !TextContains(at.Operand1, written) &&
           !WriteMayReach(written, line.Opcode, at);
}

bool IsPortRegister(std::string_view s)
{
    const std::string_view cut = Cut(s, 8);
    if (cut.size() < 4 || cut[0] != 'P' || cut[1] < '0' || cut[1] > '9')
        return false;
    const std::string_view rest = cut.substr(2);
    return rest == "DR" || rest == "DDR";
}

int FindEarlierStore(int a)
{
    const TAsmLine& store = Line(a);
    const TOperandClass kind = OperandKind(store.Operand2);
    if ((kind != ocOther && kind != ocFrameDisp) || IsPortRegister(store.Operand2))
        return -1;
    for (int j = a - 1; j >= 0; --j) {
        const TAsmLine& line = Line(j);
        // A call may read the stored place, as may the code a label or a
        // branch joins, and any read through a register.
        if (!line.Label.empty() || (OpcodeFacts(line.Opcode) & (ofBranch | ofCall)) != 0 ||
            MayReadStoredPlace(line, store))
            return -1;
        if (SameInstruction(line, store))
            return j;   // the same instruction
    }
    return -1;
}

int FindSameInstructionAbove(int a)
{
    const std::string_view operand = Line(a).Operand1.view();
    for (int j = a - 1; j >= 1; --j) {
        if (SameInstruction(a, j))
            return j;
        if (!LeavesOperandUnchanged(operand, j))
            return -1;
    }
    return -1;
}

bool LeavesOperandUnchanged(std::string_view s, int k)
{
    const TAsmLine& line = Line(k);
    if (!line.Label.empty())
        return false;
    switch (OpcodeFacts(line.Opcode) & ofChangesMask) {
    case ofChangesAnything:
        return false;
    case ofChangesOperand2:
        return line.Operand2 != Cut(s, 8);
    case ofChangesOperand1:
        return line.Operand1 != Cut(s, 8);
    default:
        return true;
    }
}

bool NoWriteBetween(int first, int last, std::string_view s)
{
    for (int k = first; k <= last; ++k)
        if (!LeavesOperandUnchanged(s, k))
            return false;
    return true;
}

bool IsClearOf(int k, int a)
{
    const TAsmLine& line = Line(k);
    const std::string_view reg = Cut(Line(a).Operand1, 8);
    return TextBegins(line.Opcode, "xor.") && line.Operand1 == reg && line.Operand2 == reg;
}

int FindEarlierClear(int a)
{
    for (int j = a - 1; j >= 0; --j) {
        if (IsClearOf(j, a))
            return j;
        if (!LineUnlabelled(j))
            return -1;
    }
    return -1;
}

void RemoveRepeatedClear(int a)
{
    if (!RewriteOn(rwRemoveRepeatedClear) || a < 1 || a >= Work.LineCount || !IsClearRegister(a) || !LineUnlabelled(a))
        return;
    const int j = FindEarlierClear(a);
    if (j < 0)
        return;
    const std::string_view reg = Line(a).Operand1.view();
    for (int k = j + 1; k < a; ++k)
        if (!LineUnlabelled(k) || IsCallOrTrapLine(Line(k)) || WritesOperand(k, reg))
            return;
    // The earlier clear must cover every byte the later one clears.
    if (OpcodeSize(Line(a).Opcode) > OpcodeSize(Line(j).Opcode))
        Line(j).Opcode = Line(a).Opcode;
    MakeNop(a);
    NoteFiring(rwRemoveRepeatedClear);
}
