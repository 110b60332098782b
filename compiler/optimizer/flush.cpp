#include "flush.h"

#include "epilogue.h"
#include "flushbranches.h"
#include "flushregs.h"
#include "loadstore.h"
#include "nops.h"
#include "window.h"
#include "workdef.h"

namespace {

// No cycle runs while fewer lines are buffered.
constexpr int MinCycleLines = 4;

// Each rule is a pass over the whole buffer; the order is part of the
// output.
void RunFlushCycle()
{
    RemoveDeadLabels();
    ApplyRegisterRules();
    ApplyBranchRules();
    // The window rules go again over every line whose last try read a line
    // the rules above have changed.
    RunPeepholeRulesOnChanges();
    DropUnusedFrame();
    DropUnusedResultFrame();
    InlineExitRoutine();
    DropUnusedSavedFrame();
    DropUnusedJumpFrame();
    RemoveRepeatedLoadRun();
    RemoveLoadBeforeCall();
    ReorderStoreReload();
    RetargetStoreBranch();
    ReuseLoadedRegister();
    RemoveDeadEpilogueStore();
    MergeRepeatedExtendLong();
    MakeBitClear();
    MoveFinalJump();
    RemoveNops();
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
