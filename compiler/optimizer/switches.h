#pragma once
// Switches of the rewrites, for finding which rewrite spoils a program.
// Read from the environment at the start of every compilation:
//   TARVEL_OFF=name,group,...  leaves out the rewrites named, and every
//       member of a group named ("all": every rewrite).  The names and groups
//       are those of the registry (rewrites.h); a name that is neither is
//       reported on standard error.  "list" prints the registry there, every
//       rewrite with its group in running order.
//   TARVEL_LIMIT=N  after N firings in a compilation nothing fires any more,
//       so that a miscompile can be bisected to one firing.  A window or
//       on-emit rule fires when it changes code; a statement pass or a flush
//       rule counts one firing for every run that it is let do.
//   TARVEL_TRACE=1  prints every firing with its number on standard error.
//   TARVEL_CHECK=1  makes every window run check that it left no rule that
//       would still fire.
// What no switch reaches, because the lines would not assemble or run
// without it: the resolution of placeholder and marker lines (IF, CASE,
// loop and WITH markers), the label reference counts and register
// bookkeeping of the emitter (CountLabelReference, ForgetRegistersOnCall,
// PassOrgLabel, and RestoreZeroTest, which only repairs what
// DropRedundantCompare did), the reload of WITH base registers after a
// CASE dispatch's call (ReloadWithBases), the removal of an IF's unused
// final jump, and the nop removal that the statements run between their
// passes.

#include <cstdint>

#include "rewrites.h"
#include "workdef.h"

void ReadRewriteSwitches();

// The rewrite is not switched off and the firing limit is not reached.
inline bool RewriteOn(TRewrite r) { return !Work.Rewrites.Off[r]; }

// Counts a firing of r, which must have been on (see TARVEL_LIMIT).
void CountFiring(TRewrite r);
inline void NoteFiring(TRewrite r)
{
    if (Work.Rewrites.Counting)
        CountFiring(r);
}

// For a statement pass or a flush rule at its start: whether it may run,
// counting the run as a firing when it may.
inline bool RewriteRuns(TRewrite r)
{
    if (!RewriteOn(r))
        return false;
    NoteFiring(r);
    return true;
}

bool CheckingWindowRuns();
