#pragma once
// Local labels ("$" and a number), their reference counts, the pending
// label, placeholder lines ("bcx" with an "@" or "#" marker) and queries
// that look back over the buffered lines.

#include <string>
#include <string_view>

#include "typedef.h"

void ResetLabels();
int NewLabelNumber();
// "$" and the next label number.
std::string NewLocalLabel();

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
void LabelHere(bool flush, TOperandText& label);
void PadOddAddress();

void EmitPlaceholder(char ch, TOperandText& marker);
// A register-save placeholder for the value in reg, resolved by
// ResolvePlaceholder; should the buffer spill it undecided, it is written
// as a push of reg, and the resolution pops the value.
void EmitRegisterSave(TOperandText& marker, std::string_view reg);
// The register a spilled register-save placeholder pushes; empty when the
// line is no such placeholder.  Marks it as pushed.
std::string PushForSpilledPlaceholder(const TAsmLine& line);
void ResolvePlaceholder(std::string_view marker, TOperandText& operand, bool isLong);

// One node of a statement's marker list (an IF's THEN and ELSE markers, a
// CASE's arms).  Line is the first non-"nop" line at or after the marker,
// filled when the marker is resolved.
struct TBranchMarker {
    TBranchMarker* Next = nullptr;
    String8 Marker;
    int Line = -1;
};

void AppendBranchMarker(TBranchMarker*& list, std::string_view marker);
void FreeBranchMarkers(TBranchMarker*& list);
int ResolveBranchMarker(std::string_view marker);
// ResolveBranchMarker for the marker's line k, already found.
int ResolveMarkerLine(int k);
// Resolves every marker still buffered; a marker already written out gets line -1.
void ResolveCaseMarkers(TBranchMarker* list);

// Lines written out by a full buffer before their routine is complete.
// A placeholder line ("bcx", or a marker line that branches to itself) that
// is still undecided; it is left out when it is spilled.
bool IsUnresolvedPlaceholder(const TAsmLine& line);
// Notes what the spilled line leaves behind: the labels it names, the
// marker it drops, a call.
void NoteSpilledLine(const TAsmLine& line);
// The placeholder with this marker was spilled undecided.
bool MarkerSpilled(std::string_view marker);
// A line the full buffer wrote out names this local label.
bool NamedBySpilledLine(std::string_view label);
// A label defined on a line being written: its aliases not yet defined go
// before it, each on a line of its own ("$7:").
void WriteLabelAliases(std::string_view label);
// Called when every use of oldLabel is retargeted to newLabel: written
// lines that still name oldLabel keep it, as an alias of newLabel.
void KeepMergedLabel(std::string_view oldLabel, std::string_view newLabel);

// Queries over the buffer; -1 stands for "no such line".
int FindLabelledLine(std::string_view label);
bool IsPlaceholderLine(int i);
bool IsCompareOrBranchLine(int i);
int SkipConditionalExit(int i);
int FindFlagSetter(int i);
bool OperandsUnchanged(int j, int a, int b);
