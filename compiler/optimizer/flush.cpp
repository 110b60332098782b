#include "flush.h"

#include <cstddef>
#include <iterator>

#include "epilogue.h"
#include "flushbranches.h"
#include "flushregs.h"
#include "loadstore.h"
#include "nops.h"
#include "switches.h"
#include "window.h"
#include "workdef.h"

namespace {

// No cycle runs while fewer lines are buffered.
constexpr int MinCycleLines = 4;

struct TFlushRule {
    const char* Name;   // for TARVEL_OFF
    void (*Rule)();
};

// The window rules go again over every line whose last try read a line
// the rules before them have changed; their own switches apply.
void RunWindowRulesAgain() { RunPeepholeRulesOnChanges(); }

// The nops that the rules left leave the buffer.
void FlushRemoveNops() { RemoveNops(); }

#define FLUSH_RULE(r) {#r, r}

// Each rule is a pass over the whole buffer; the order is part of the
// output.
constexpr TFlushRule CycleRules[] = {
    FLUSH_RULE(RemoveDeadLabels),        FLUSH_RULE(ApplyRegisterRules),
    FLUSH_RULE(ApplyBranchRules),        {nullptr, RunWindowRulesAgain},
    FLUSH_RULE(DropUnusedFrame),         FLUSH_RULE(DropUnusedResultFrame),
    FLUSH_RULE(InlineExitRoutine),       FLUSH_RULE(DropUnusedSavedFrame),
    FLUSH_RULE(DropUnusedJumpFrame),     FLUSH_RULE(RemoveRepeatedLoadRun),
    FLUSH_RULE(RemoveLoadBeforeCall),    FLUSH_RULE(ReorderStoreReload),
    FLUSH_RULE(RetargetStoreBranch),     FLUSH_RULE(ReuseLoadedRegister),
    FLUSH_RULE(RemoveDeadEpilogueStore), FLUSH_RULE(MergeRepeatedExtendLong),
    FLUSH_RULE(MakeBitClear),            FLUSH_RULE(MoveFinalJump),
    FLUSH_RULE(FlushRemoveNops),
};

#undef FLUSH_RULE

constexpr std::size_t CycleRuleCount = std::size(CycleRules);
// The switch of TrimRegisterSaveArea follows those of the cycle's rules.
constexpr std::size_t TrimSwitch = CycleRuleCount;
static_assert(CycleRuleCount + 1 <= std::tuple_size_v<decltype(Work.FlushRuleOff)>,
              "a switch for every flush rule");

void RunFlushCycle()
{
    for (std::size_t r = 0; r < CycleRuleCount; ++r)
        if (!Work.FlushRuleOff[r])
            CycleRules[r].Rule();
}

} // namespace

void SwitchFlushRules()
{
    for (std::size_t r = 0; r < CycleRuleCount; ++r)
        Work.FlushRuleOff[r] = CycleRules[r].Name != nullptr && RewriteOff("flush", CycleRules[r].Name);
    Work.FlushRuleOff[TrimSwitch] = RewriteOff("flush", "TrimRegisterSaveArea");
}

void OptimizeOnFlush()
{
    RunFlushCycles();
}

// A cycle that only rewrites lines in place leaves the count unchanged and
// so is the last one; a count that grows starts another cycle as well.
void RunFlushCycles()
{
    if (!Work.FlushRuleOff[TrimSwitch])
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
