#pragma once
// Branch tests and the retargeting of a local label across the buffer.

#include <string_view>

bool IsCondBranch(std::string_view opcode);
bool IsBranch(std::string_view opcode);

bool RetargetBranches(std::string_view oldLabel, std::string_view newLabel);
bool RetargetTableEntries(std::string_view oldLabel, std::string_view newLabel);
bool MergeLabels(std::string_view oldLabel, std::string_view newLabel);
// Makes every use of oldLabel name newLabel and moves its reference count.
void RetargetLabel(std::string_view oldLabel, std::string_view newLabel);
