#pragma once
// The flush-time register rules: with a whole routine in the buffer they
// look forward as well as back and drop loads and clears whose value is
// already in a register.  Every search stops at a label, a call and a
// "bra": work registers carry no value across them.

#include <string_view>

// Tries the five rules at every line from 2 to the last.
void ApplyRegisterRules();

void MergeSlotLoads(int a);
void ForwardStoredRegister(int a);
void RemoveLaterClears(int a);
void RemoveRepeatedLoad(int a);

// Forward searches; -1 stands for "no such line".
int FindLaterClear(int a);
int FindNextSameLoad(int a);
int LastUseOfRegister(int x, std::string_view reg);
bool BlocksRegisterBetween(int first, int last, std::string_view reg);
bool MentionedBetween(int first, int last, std::string_view reg);
bool LabelOrCallBetween(int first, int last);

// Backward searches, never below line 0.
int FindStoreToSlot(int a);
int FindLoadOfStored(int s, std::string_view reg);

// The first line after i that is not a nop is a branch: flags set by
// line i are read there.
bool BranchFollows(int i);
// Register reg holds no value that a line after a still reads.
bool RegisterDeadAfter(int a, std::string_view reg);
