// The table of the on-emit rules and its run.

#include <iterator>

#include "onemit.h"
#include "rewrites.h"
#include "switches.h"

namespace {

using TOnEmitRule = TRuleEntry<bool (*)(TNewInstruction&)>;

// The orders are part of the behaviour.
constexpr TOnEmitRule RewritingRules[] = {
    RULE_ENTRY(UseXorClear),           RULE_ENTRY(UseIncDec),
    RULE_ENTRY(UseBitSet),             RULE_ENTRY(DropExtendBeforeMask),
    RULE_ENTRY(UseExtendForByteMask),  RULE_ENTRY(UseExtendForWordMask),
    RULE_ENTRY(DropExtendBeforeStore), RULE_ENTRY(DropStepBeforeOverwrite),
    RULE_ENTRY(ReplacePopPush),
};

constexpr TOnEmitRule AbsorbingRules[] = {
    RULE_ENTRY(CancelIncDec),          RULE_ENTRY(DropRedundantCompare),
    RULE_ENTRY(MergeStringAppend),     RULE_ENTRY(MergeStackAdjust),
    RULE_ENTRY(WidenMaskBeforeExtend), RULE_ENTRY(MergeDataLines),
    RULE_ENTRY(DropRedundantAlign),    RULE_ENTRY(DropAddZero),
    RULE_ENTRY(MergeDoubleExtend),     RULE_ENTRY(MergeConstantPushes),
    RULE_ENTRY(MergeFramePushes),      RULE_ENTRY(LoadOddByteAsWord),
    RULE_ENTRY(WidenEarlierMask),
};

// The reference counts and the register state must follow every
// instruction, and a compare that DropRedundantCompare left out comes back
// when a branch needs it: these run whatever is switched off.
void RunRewritingRules(TNewInstruction& n)
{
    RestoreZeroTest(n);
    CountLabelReference(n);
    ForgetRegistersOnCall(n);
    for (const TOnEmitRule& entry : RewritingRules)
        if (RewriteOn(entry.Id) && entry.Rule(n))
            NoteFiring(entry.Id);
}

// The first absorbing rule that answers true ends the search.
bool RunAbsorbingRules(TNewInstruction& n)
{
    for (const TOnEmitRule& entry : AbsorbingRules) {
        if (RewriteOn(entry.Id) && entry.Rule(n)) {
            NoteFiring(entry.Id);
            return true;
        }
    }
    return false;
}

} // namespace

bool RunOnEmitRules(TNewInstruction& n)
{
    RunRewritingRules(n);
    return RunAbsorbingRules(n);
}
