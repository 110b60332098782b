#pragma once
// The window rules about branches, compares and single-bit tests, with the
// tests only they use.  Each rule takes the current line a of
// RunPeepholeRules and answers true when it changed the buffer.

#include <string_view>

bool RuleSingleBitCompare(int a);
bool RuleUnreachable(int a);
bool RuleBranchOverJump(int a);
bool RuleDeadCompare(int a);
bool RuleRepeatedCompare(int a);
bool RuleSubsumedRangeCheck(int a);
bool RuleBranchToNext(int a);
bool RuleAndToBtst(int a);
bool RuleMoveBtst(int a);
bool RuleConstantBranch(int a);

// Drops the label reference that line i holds ("dl" entry "x+$n", "bra"
// target) before the line is removed.
void DropLineLabelRefs(int i);
// A register clear, or a move of an immediate.
bool IsConstantLoad(int i);
// The register r is not read again from line i on before it is loaded anew
// or control leaves by "bra" or "bsr"; undecided at the end of the buffer
// counts as read.
bool IsDeadFrom(int i, std::string_view r);
