#pragma once
// Branch tests, the inversion of conditional branches, the folding of a
// conditional branch over an unconditional one, and the retargeting of a
// local label across the buffer.

#include <string_view>

#include "typedef.h"

bool IsCondBranch(std::string_view opcode);
bool IsBranch(std::string_view opcode);
// The branch on the opposite condition; any other opcode, "bpl" and "bra"
// included, comes back unchanged.
String8 InvertBranch(std::string_view opcode);

// Lines a-2, a-1 and a: a conditional branch to line a's label, a "bra" and
// the label.  Both branches going to one place are removed, otherwise the
// condition is inverted to take the "bra" target.
void FoldBranchOverJump(int a);
void InvertBranchOverJump(int a);
void RemoveJumpPair(int a);

bool RetargetBranches(std::string_view oldLabel, std::string_view newLabel);
bool RetargetTableEntries(std::string_view oldLabel, std::string_view newLabel);
bool MergeLabels(std::string_view oldLabel, std::string_view newLabel);
// Makes every use of oldLabel name newLabel and moves its reference count.
void RetargetLabel(std::string_view oldLabel, std::string_view newLabel);
