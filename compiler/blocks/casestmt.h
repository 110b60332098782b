#pragma once
// The CASE statement: the arms are compiled first, each behind its own
// label and ending in a jump to the end; the dispatch that tests the
// selector follows them (a chain of compares or a jump table, whichever the
// size estimate finds shorter), reached by a jump at the statement's start.

#include <cstdint>
#include <string_view>

#include "casearms.h"
#include "typedef.h"

struct TBranchMarker;

// One node of the range list: ascending, never overlapping; two touching
// ranges of the same arm are one node.
struct TCaseRange {
    TCaseRange* Next = nullptr;
    std::int32_t Low = 0;
    std::int32_t High = 0;
    String8 ArmLabel;
};

// The state of one CASE statement (nested statements have their own).
struct TCaseStatement {
    TSymbol* Routine = nullptr;
    String8 Dispatch;               // d: the dispatch label
    String8 End;                    // e: the end label
    TExprNode* Selector = nullptr;
    TTypeDesc* SelectorType = nullptr;
    TCaseRange* Ranges = nullptr;
    TCaseArm* Arms = nullptr;
    TBranchMarker* Markers = nullptr;
};

void CompileCaseStatement(TSymbol* routine);
void CompileCaseArm(TCaseStatement& cs, std::string_view e);
// One label constant or range low..high of the selector's type.
void ParseCaseLabelRange(TCaseStatement& cs, std::int32_t& low, std::int32_t& high);
void AddCaseRange(TCaseStatement& cs, std::int32_t low, std::int32_t high, std::string_view arm);
void EmitCaseDispatch(TCaseStatement& cs, std::string_view defaultLabel, std::string_view e);
// The bytes of a compare chain over the list for a selector of size bytes.
std::int64_t CompareChainCost(const TCaseRange* list, int size);
void EmitCaseCompareChain(TCaseStatement& cs, std::string_view v, int size, std::string_view defaultLabel);
void EmitCaseJumpTable(TCaseStatement& cs, std::string_view v, std::string_view defaultLabel);
void EmitCaseTableEntries(TCaseStatement& cs, std::string_view defaultLabel);

void FreeCaseRanges(TCaseRange*& list);
