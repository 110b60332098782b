#include "flush.h"

#include "epilogue.h"
#include "flushbranches.h"
#include "flushregs.h"
#include "loadstore.h"
#include "nops.h"
#include "rewrites.h"
#include "switches.h"
#include "window.h"
#include "workdef.h"

namespace {

// No cycle runs while fewer lines are buffered.
constexpr int MinCycleLines = 4;

// The window rules go again over every line whose last try read a line
// the rules before them have changed; their own switches apply.
void RunWindowRulesAgain() { RunPeepholeRulesOnChanges(); }

// The nops that the rules left leave the buffer.
void FlushRemoveNops() { RemoveNops(); }

using TFlushRule = TRuleEntry<void (*)()>;

// Each rule is a pass over the whole buffer; the order is part of the
// output.  The window run has no switch of its own: its id is RewriteCount.
constexpr TFlushRule CycleRules[] = {
    RULE_ENTRY(RemoveDeadLabels),        RULE_ENTRY(ApplyRegisterRules),
    RULE_ENTRY(ApplyBranchRules),        {RewriteCount, RunWindowRulesAgain},
    RULE_ENTRY(DropUnusedFrame),         RULE_ENTRY(DropUnusedResultFrame),
    RULE_ENTRY(InlineExitRoutine),       RULE_ENTRY(DropUnusedSavedFrame),
    RULE_ENTRY(DropUnusedJumpFrame),     RULE_ENTRY(RemoveRepeatedLoadRun),
    RULE_ENTRY(RemoveLoadBeforeCall),    RULE_ENTRY(ReorderStoreReload),
    RULE_ENTRY(RetargetStoreBranch),     RULE_ENTRY(ReuseLoadedRegister),
    RULE_ENTRY(RemoveDeadEpilogueStore), RULE_ENTRY(MergeRepeatedExtendLong),
    RULE_ENTRY(MakeBitClear),            RULE_ENTRY(MoveFinalJump),
    RULE_ENTRY(FlushRemoveNops),
};

void RunFlushCycle()
{
    for (const TFlushRule& entry : CycleRules)
        if (entry.Id == RewriteCount || RewriteRuns(entry.Id))
            entry.Rule();
}

} // namespace

void OptimizeOnFlush()
{
    RunFlushCycles();
}

// A cycle that only rewrites lines in place leaves the count unchanged and
// so is the last one; a count that grows starts another cycle as well.
void RunFlushCycles()
{
    if (RewriteRuns(rwTrimRegisterSaveArea))
        TrimRegisterSaveArea();
    for (;;) {
        const int start = Work.LineCount;
        if (start < MinCycleLines)
            return;
        RunFlushCycle();
        if (Work.LineCount == start)
            return;
    }
}
