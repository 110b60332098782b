#pragma once
// Switches of the rewrites, for finding which rewrite spoils a program:
// the environment variable TARVEL_OFF names rewrites (window, on-emit and
// flush rules, statement passes) that this run of the compiler leaves out,
// separated by commas ("TARVEL_OFF=RuleSwapMoves,RuleDeadStore"); TARVEL_CHECK=1
// makes every window run check that it left no rule that would still fire.
// Both are read at the start of every compilation.

#include <string_view>

void ReadRewriteSwitches();
// The rewrite of this name is switched off for the current compilation.
bool RewriteOff(std::string_view name);
bool CheckingWindowRuns();
