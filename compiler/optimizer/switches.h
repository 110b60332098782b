#pragma once
// Switches of the rewrites, for finding which rewrite spoils a program:
// the environment variable TARVEL_OFF names rewrites that this run of the
// compiler leaves out, separated by commas
// ("TARVEL_OFF=RuleSwapMoves,KeepLimitInRegister"); TARVEL_CHECK=1 makes
// every window run check that it left no rule that would still fire.  Both
// are read at the start of every compilation.
//
// Every rewrite is named after the function that does it, and belongs to
// one group; a group's name switches off all of its members, "all" every
// rewrite:
//   window  the window rules after every buffered line (the Rule... table in
//           window.cpp) and RemoveRepeatedClear
//   onemit  the on-emit rules (onemit.h): UseXorClear, UseIncDec, UseBitSet,
//           DropExtendBeforeMask, UseExtendForByteMask, UseExtendForWordMask,
//           DropExtendBeforeStore, DropStepBeforeOverwrite, ReplacePopPush,
//           CancelIncDec, DropRedundantCompare, MergeStringAppend,
//           MergeStackAdjust, WidenMaskBeforeExtend, MergeDataLines,
//           DropRedundantAlign, DropAddZero, MergeDoubleExtend,
//           MergeConstantPushes, MergeFramePushes, LoadOddByteAsWord,
//           WidenEarlierMask
//   flush   the flush-time rules (flush.cpp): TrimRegisterSaveArea,
//           RemoveDeadLabels, ApplyRegisterRules, ApplyBranchRules,
//           DropUnusedFrame, DropUnusedResultFrame, InlineExitRoutine,
//           DropUnusedSavedFrame, DropUnusedJumpFrame, RemoveRepeatedLoadRun,
//           RemoveLoadBeforeCall, ReorderStoreReload, RetargetStoreBranch,
//           ReuseLoadedRegister, RemoveDeadEpilogueStore,
//           MergeRepeatedExtendLong, MakeBitClear, MoveFinalJump,
//           FlushRemoveNops; the window rules' run inside the flush cycle
//           follows the window switches
//   for     KeepForVariableInRegister, KeepIndirectForVariableInRegister,
//           CountDownForLoop, ForRemoveRegisterMoves, KeepLimitInRegister,
//           ReduceWordLoopScaling, ReduceLoopShift,
//           ReduceMemoryLoopMultiplication
//   loop    HoistLoopLoads
//   tails   OptimizeJumpsToLabel (jump threading and tail merging after IF
//           and CASE)
//   if      HoistCommonBranchCode, DropEqualLeadOfElse, ReplaceThenReloads
//   case    HoistCommonArmCode, OptimizeCaseTable, OptimizeCaseChain
//   bool    KeepBooleanInRegister
//   with    DropUnusedBaseSave, DropBaseReloadsWithoutCall
// What no switch reaches, because the lines would not assemble or run
// without it: the resolution of placeholder and marker lines (IF, CASE,
// loop and WITH markers), the label reference counts and register
// bookkeeping of the emitter (CountLabelReference, ForgetRegistersOnCall,
// PassOrgLabel, and RestoreZeroTest, which only repairs what
// DropRedundantCompare did), the reload of WITH base registers after a
// CASE dispatch's call (ReloadWithBases), the removal of an IF's unused
// final jump, and the nop removal that the statements run between their
// passes.

#include <string_view>

void ReadRewriteSwitches();
// The rewrite of this name, or its whole group, is switched off for the
// current compilation.
bool RewriteOff(std::string_view group, std::string_view name);
bool CheckingWindowRuns();
