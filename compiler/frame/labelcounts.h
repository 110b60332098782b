#pragma once
// The reference counts of local labels against the lines that name them.
// A count is the number of label names in the operands of the lines,
// buffered or written out since the labels were reset (the names of a label
// merged into another count for the other).  It is never below the names,
// so that a zero count means an unused label and a search may stop once it
// has met as many names as the count; a few rewrites still leave it above
// them (a constant branch that never jumps keeps its target's count).

#include <string_view>
#include <vector>

#include "typedef.h"

// A local label "$n", the only kind that has a count (other labels, read
// as numbers, would share the count of "$00").
bool IsCountedLabel(std::string_view label);

// Adds one to counts[n] for every local label "$n" that the operand names
// ("$12", "@($7,r0)", a table entry "  $9", "x+$5"; not in quoted data
// text); counts grows to hold n.
void TallyNamedLabels(std::string_view operand, std::vector<int>& counts);

// A line's names leave the counts: every local label its operand 1 names
// (the operand whose names are counted as a line is emitted) loses one
// reference per name, as the line is cleared or rewritten.
void DropLabelRefsOf(const TAsmLine& line);

// Does the operand name the local label numbered n (whole: "$5" is not
// named by "$50")?
bool NamesLabelNumber(std::string_view operand, int n);

// How many times the buffered lines name the local label: its count less
// the names that written lines hold; -1 for a label that is not local.
int BufferedLabelNames(std::string_view label);

// Does a line from 0 to last name the local label?  The count bounds the
// search: with no name left in the buffer it reads no line, and it stops
// at the first line that names the label.
bool LocalLabelNamedUpTo(int last, std::string_view label);

// The check mode's test: stops the compiler with the first label whose
// count is below the names the lines hold (a search bounded by the count
// would miss a line); stage says where it ran.
void CheckLabelCounts(const char* stage);
