#pragma once
// The registry of rewrites: every rewrite that TARVEL_OFF can switch off,
// with its group, in the order the compiler runs them (the on-emit rules at
// every emitted instruction, the window rules at every buffered line, the
// statement passes as a statement ends, the flush-time rules when the buffer
// is written).  The enumerators name the rewrites in code; switches.h asks
// by them and `TARVEL_OFF=list` prints this table.
//
// Groups:
//   onemit  the rules EmitInstruction runs on a new instruction
//   window  the window rules after every buffered line, and the removal of a
//           repeated register clear; the flush cycle's run of the window
//           rules follows these switches
//   bool    a BOOLEAN value kept in a register
//   with    the WITH statement's base register saves
//   for     the FOR statement's passes
//   loop    loads hoisted out of loops
//   if      the IF statement's passes
//   tails   jump threading and tail merging after IF and CASE
//   case    the CASE statement's passes
//   flush   the rules run over the whole buffer before it is written

#include <cstdint>

// X(group, name) for every rewrite, in running order.
#define TARVEL_REWRITES(X)                                                                                    \
    X(onemit, UseXorClear)                                                                                    \
    X(onemit, UseIncDec)                                                                                      \
    X(onemit, UseBitSet)                                                                                      \
    X(onemit, DropExtendBeforeMask)                                                                           \
    X(onemit, UseExtendForByteMask)                                                                           \
    X(onemit, UseExtendForWordMask)                                                                           \
    X(onemit, DropExtendBeforeStore)                                                                          \
    X(onemit, DropStepBeforeOverwrite)                                                                        \
    X(onemit, ReplacePopPush)                                                                                 \
    X(onemit, CancelIncDec)                                                                                   \
    X(onemit, DropRedundantCompare)                                                                           \
    X(onemit, MergeStringAppend)                                                                              \
    X(onemit, MergeStackAdjust)                                                                               \
    X(onemit, WidenMaskBeforeExtend)                                                                          \
    X(onemit, MergeDataLines)                                                                                 \
    X(onemit, DropRedundantAlign)                                                                             \
    X(onemit, DropAddZero)                                                                                    \
    X(onemit, MergeDoubleExtend)                                                                              \
    X(onemit, MergeConstantPushes)                                                                            \
    X(onemit, MergeFramePushes)                                                                               \
    X(onemit, LoadOddByteAsWord)                                                                              \
    X(onemit, WidenEarlierMask)                                                                               \
    X(window, RuleCopyBack)                                                                                   \
    X(window, RuleDeadResult)                                                                                 \
    X(window, RuleDuplicateMove)                                                                              \
    X(window, RulePopPush)                                                                                    \
    X(window, RuleDeadUnary)                                                                                  \
    X(window, RuleDeadStore)                                                                                  \
    X(window, RuleSingleBitCompare)                                                                           \
    X(window, RuleAndByte255)                                                                                 \
    X(window, RuleAndWord65535)                                                                               \
    X(window, RuleMergeAnd)                                                                                   \
    X(window, RuleSwapMoves)                                                                                  \
    X(window, RuleUnreachable)                                                                                \
    X(window, RuleBranchOverJump)                                                                             \
    X(window, RuleDeadCompare)                                                                                \
    X(window, RuleRepeatedCompare)                                                                            \
    X(window, RuleSubsumedRangeCheck)                                                                         \
    X(window, RuleBranchToNext)                                                                               \
    X(window, RuleAndToBtst)                                                                                  \
    X(window, RuleMoveBtst)                                                                                   \
    X(window, RuleRepeatedExtend)                                                                             \
    X(window, RuleConstantBranch)                                                                             \
    X(window, RemoveRepeatedClear)                                                                            \
    X(bool, KeepBooleanInRegister)                                                                            \
    X(with, DropBaseReloadsWithoutCall)                                                                       \
    X(with, DropUnusedBaseSave)                                                                               \
    X(for, KeepForVariableInRegister)                                                                         \
    X(for, CountDownForLoop)                                                                                  \
    X(for, KeepIndirectForVariableInRegister)                                                                 \
    X(for, ForRemoveRegisterMoves)                                                                            \
    X(for, KeepLimitInRegister)                                                                               \
    X(loop, HoistLoopLoads)                                                                                   \
    X(for, ReduceWordLoopScaling)                                                                             \
    X(for, ReduceLoopShift)                                                                                   \
    X(for, ReduceMemoryLoopMultiplication)                                                                    \
    X(if, HoistCommonBranchCode)                                                                              \
    X(if, DropEqualLeadOfElse)                                                                                \
    X(if, ReplaceThenReloads)                                                                                 \
    X(tails, OptimizeJumpsToLabel)                                                                            \
    X(case, HoistCommonArmCode)                                                                               \
    X(case, OptimizeCaseTable)                                                                                \
    X(case, OptimizeCaseChain)                                                                                \
    X(flush, TrimRegisterSaveArea)                                                                            \
    X(flush, RemoveDeadLabels)                                                                                \
    X(flush, ApplyRegisterRules)                                                                              \
    X(flush, ApplyBranchRules)                                                                                \
    X(flush, DropUnusedFrame)                                                                                 \
    X(flush, DropUnusedResultFrame)                                                                           \
    X(flush, InlineExitRoutine)                                                                               \
    X(flush, DropUnusedSavedFrame)                                                                            \
    X(flush, DropUnusedJumpFrame)                                                                             \
    X(flush, RemoveRepeatedLoadRun)                                                                           \
    X(flush, RemoveLoadBeforeCall)                                                                            \
    X(flush, ReorderStoreReload)                                                                              \
    X(flush, RetargetStoreBranch)                                                                             \
    X(flush, ReuseLoadedRegister)                                                                             \
    X(flush, RemoveDeadEpilogueStore)                                                                         \
    X(flush, MergeRepeatedExtendLong)                                                                         \
    X(flush, MakeBitClear)                                                                                    \
    X(flush, MoveFinalJump)                                                                                   \
    X(flush, FlushRemoveNops)

#define TARVEL_REWRITE_ENUMERATOR(group, name) rw##name,
enum TRewrite : std::uint8_t { TARVEL_REWRITES(TARVEL_REWRITE_ENUMERATOR) RewriteCount };
#undef TARVEL_REWRITE_ENUMERATOR

// The name TARVEL_OFF and the trace use for a rewrite, and its group's.
const char* RewriteName(TRewrite r);
const char* RewriteGroup(TRewrite r);

// A rule in one of the rule tables (on-emit, window, flush): the rewrite it
// is, for its switch, and the function that does it.  A window rule that can
// fire only on some opcodes names them: line a must have one of the opcode
// facts At, line a - 1 one of Before (window.h); 0 lets any line through.
template <typename RuleFunction>
struct TRuleEntry {
    TRewrite Id;
    RuleFunction Rule;
    std::uint32_t At = 0;
    std::uint32_t Before = 0;
};

#define RULE_ENTRY(r) {rw##r, r}
#define WINDOW_RULE_ENTRY(r, at, before) {rw##r, r, at, before}
