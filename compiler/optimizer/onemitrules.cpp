// The table of the on-emit rules and its run.

#include <bit>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "onemit.h"
#include "opcodememo.h"
#include "operands.h"
#include "rewrites.h"
#include "switches.h"

namespace {

// The opcodes a rule can fire on, as the rule's own first test reads them;
// Texts holds the alternatives, apart by "|" where the test takes several.
enum TOpcodeTest {
    otAny,         // any opcode
    otIs,          // one of the texts
    otBegins,      // begins with one of the texts
    otWithin,      // occurs in Texts
    otFourWithin,  // its first four characters occur in Texts
};

struct TStartOpcodes {
    TOpcodeTest Test = otAny;
    std::string_view Texts;
};

struct TOnEmitRule {
    TRewrite Id;
    bool (*Rule)(TNewInstruction&);
    TStartOpcodes Starts;
};

#define ON_EMIT_RULE(r, test, texts)                                                                                   \
    {                                                                                                                  \
        rw##r, r, { test, texts }                                                                                      \
    }

// The orders are part of the behaviour.
constexpr TOnEmitRule RewritingRules[] = {
    ON_EMIT_RULE(UseXorClear, otBegins, "mov"),
    ON_EMIT_RULE(UseIncDec, otIs, "add.b|sub.b|add.l|add.w|sub.l|sub.w"),
    ON_EMIT_RULE(UseBitSet, otBegins, "or."),
    ON_EMIT_RULE(DropExtendBeforeMask, otBegins, "and."),
    ON_EMIT_RULE(UseExtendForByteMask, otIs, "and.w"),
    ON_EMIT_RULE(UseExtendForWordMask, otIs, "and.l"),
    ON_EMIT_RULE(DropExtendBeforeStore, otIs, "mov.w|mov.b"),
    ON_EMIT_RULE(DropStepBeforeOverwrite, otBegins, "mov."),
    ON_EMIT_RULE(ReplacePopPush, otIs, "mov.l"),
};

constexpr TOnEmitRule AbsorbingRules[] = {
    ON_EMIT_RULE(CancelIncDec, otBegins, "inc.|dec."),
    ON_EMIT_RULE(DropRedundantCompare, otBegins, "cmp"),
    ON_EMIT_RULE(MergeStringAppend, otAny, ""),
    ON_EMIT_RULE(MergeStackAdjust, otWithin, "subs|sub.l"),
    ON_EMIT_RULE(WidenMaskBeforeExtend, otBegins, "extu"),
    ON_EMIT_RULE(MergeDataLines, otIs, "db|dw|dl"),
    ON_EMIT_RULE(DropRedundantAlign, otIs, "org"),
    ON_EMIT_RULE(DropAddZero, otFourWithin, "add.sub."),
    ON_EMIT_RULE(MergeDoubleExtend, otIs, "extu.l"),
    ON_EMIT_RULE(MergeConstantPushes, otIs, "mov.w"),
    ON_EMIT_RULE(MergeFramePushes, otIs, "mov.w"),
    ON_EMIT_RULE(LoadOddByteAsWord, otIs, "extu.w"),
    ON_EMIT_RULE(WidenEarlierMask, otIs, "extu.w"),
};

#undef ON_EMIT_RULE

// The rules have a bit each in a set: the rewriting rules from bit 0, the
// absorbing rules after them.
constexpr int RewritingCount = static_cast<int>(std::size(RewritingRules));
constexpr int AbsorbingCount = static_cast<int>(std::size(AbsorbingRules));
static_assert(RewritingCount + AbsorbingCount <= 32, "a bit for every rule");
constexpr std::uint32_t RewritingSet = (std::uint32_t{1} << RewritingCount) - 1;

bool AlternativeMatches(TOpcodeTest test, std::string_view alternative, std::string_view opcode)
{
    return test == otIs ? opcode == alternative : TextBegins(opcode, alternative);
}

bool OpcodeStartsRule(const TStartOpcodes& starts, std::string_view opcode)
{
    switch (starts.Test) {
    case otAny: return true;
    case otWithin: return TextContains(starts.Texts, opcode);
    case otFourWithin: return TextContains(starts.Texts, opcode.substr(0, 4));
    case otIs:
    case otBegins: break;
    }
    std::string_view rest = starts.Texts;
    for (;;) {
        const std::size_t bar = rest.find('|');
        if (AlternativeMatches(starts.Test, rest.substr(0, bar), opcode))
            return true;
        if (bar == std::string_view::npos)
            return false;
        rest.remove_prefix(bar + 1);
    }
}

std::uint32_t WorkOutRulesStarting(std::string_view opcode)
{
    std::uint32_t set = 0;
    for (int r = 0; r < RewritingCount; ++r)
        if (OpcodeStartsRule(RewritingRules[r].Starts, opcode))
            set |= std::uint32_t{1} << r;
    for (int r = 0; r < AbsorbingCount; ++r)
        if (OpcodeStartsRule(AbsorbingRules[r].Starts, opcode))
            set |= std::uint32_t{1} << (RewritingCount + r);
    return set;
}

// The rule sets of the opcodes met before.
constinit TOpcodeMemo<std::uint32_t> StartSetsMet;

// The rules that may fire on an instruction with this opcode.
std::uint32_t RulesStarting(const String48& opcode, const TPackedOpcode& key)
{
    if (key.Length > PackedOpcodeLength)
        return WorkOutRulesStarting(opcode);
    return StartSetsMet.Find(key, [&opcode] { return WorkOutRulesStarting(opcode); });
}

// The rules still to try after the one of bit r.  A rule may change the
// opcode, and so which rules may come after it: they are chosen again for
// the new one.
std::uint32_t RulesAfter(int r, std::uint32_t rules, const String48& opcode, TPackedOpcode& chosenFor)
{
    const std::uint32_t later = ~((std::uint32_t{2} << r) - 1);
    const TPackedOpcode key = PackOpcode(opcode);
    if (key == chosenFor && key.Length <= PackedOpcodeLength)
        return rules & later;
    chosenFor = key;
    return RulesStarting(opcode, key) & later;
}

// The reference counts and the register state must follow every
// instruction, and a compare that DropRedundantCompare left out comes back
// when a branch needs it: these run whatever is switched off.
void RunRewritingRules(TNewInstruction& n)
{
    RestoreZeroTest(n);
    CountLabelReference(n);
    ForgetRegistersOnCall(n);
    TPackedOpcode chosenFor = PackOpcode(n.Opcode);
    std::uint32_t rules = RulesStarting(n.Opcode, chosenFor) & RewritingSet;
    while (rules != 0) {
        const int r = std::countr_zero(rules);
        const TOnEmitRule& entry = RewritingRules[r];
        if (RewriteOn(entry.Id) && entry.Rule(n))
            NoteFiring(entry.Id);
        rules = RulesAfter(r, rules, n.Opcode, chosenFor) & RewritingSet;
    }
}

// The first absorbing rule that answers true ends the search.
bool RunAbsorbingRules(TNewInstruction& n)
{
    TPackedOpcode chosenFor = PackOpcode(n.Opcode);
    std::uint32_t rules = RulesStarting(n.Opcode, chosenFor) & ~RewritingSet;
    while (rules != 0) {
        const int r = std::countr_zero(rules);
        const TOnEmitRule& entry = AbsorbingRules[r - RewritingCount];
        if (RewriteOn(entry.Id) && entry.Rule(n)) {
            NoteFiring(entry.Id);
            return true;
        }
        rules = RulesAfter(r, rules, n.Opcode, chosenFor);
    }
    return false;
}

} // namespace

bool RunOnEmitRules(TNewInstruction& n)
{
    RunRewritingRules(n);
    return RunAbsorbingRules(n);
}
