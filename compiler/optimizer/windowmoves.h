#pragma once
// The window rules about moves, stores and masks.  Each takes the current
// line a of RunPeepholeRules and answers true when it changed the buffer;
// a removed line becomes "nop".

bool RuleCopyBack(int a);
bool RuleDeadResult(int a);
bool RuleDuplicateMove(int a);
bool RulePopPush(int a);
bool RuleDeadUnary(int a);
bool RuleDeadStore(int a);
bool RuleAndByte255(int a);
bool RuleAndWord65535(int a);
bool RuleMergeAnd(int a);
bool RuleSwapMoves(int a);
bool RuleRepeatedExtend(int a);
