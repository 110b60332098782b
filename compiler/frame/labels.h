#pragma once
// Local labels ("$" and a number), their reference counts, the pending
// label, placeholder lines ("bcx" with an "@" or "#" marker) and queries
// that look back over the buffered lines.

#include <string_view>

#include "typedef.h"

// A placeholder that is no longer buffered cannot be resolved.
constexpr int ErrPlaceholderGone = 951;

void ResetLabels();
int NewLabelNumber();

// The number of a label: the decimal digits after its first character, read
// from its first 8 characters ("$12" is 12, "$00" is 0; no digits count as 0).
int LabelNumber(std::string_view label);
int LabelRefCount(std::string_view label);
// The count kept under a label's number, whatever its first character.
int LabelCountOf(std::string_view label);
void SetLabelCount(std::string_view label, int count);
void AddLabelRef(std::string_view label);
void DropLabelRef(std::string_view label);
void DropSingleRefLabel(int i);

void DefineLabel(bool flush, std::string_view label);
void DefineLabelIfUsed(bool flush, std::string_view label);
void LabelHere(bool flush, String28& label);
void PadOddAddress();

void EmitPlaceholder(char ch, String28& marker);
void ResolvePlaceholder(std::string_view marker, String28& operand, bool isLong);

// Queries over the buffer; -1 stands for "no such line".
int FindLabelledLine(std::string_view label);
bool IsPlaceholderLine(int i);
bool IsCompareOrBranchLine(int i);
int SkipConditionalExit(int i);
int FindFlagSetter(int i);
bool CallBetween(int a, int b);
bool OperandsUnchanged(int j, int a, int b);
