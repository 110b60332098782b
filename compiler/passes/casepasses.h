#pragma once
// The passes over a finished CASE dispatch, and the reload of the WITH
// base registers after a call that the dispatch made.

#include <string_view>

#include "casearms.h"
#include "labels.h"

// Moves the lines that all arms and the ELSE part begin with in front of
// the CASE's jump to its dispatch (a CASE with ELSE, after the dispatch).
void HoistCaseArms(TBranchMarker*& markers, std::string_view dispatch, std::string_view defaultLabel);
void HoistCommonArmCode(TBranchMarker* markers, int k, int last, int c);

// Threads the arms that only jump, then turns a jump table whose arms each
// call one routine and leave into a table of routine addresses.
void OptimizeCaseTable(TCaseArm* arms, std::string_view dispatch, std::string_view defaultLabel);

// The table: from the first "dl" line after the "jmp" to the last line.
struct TCaseTable {
    int First = -1;
    int Items = 0;          // the number of entries
};

// What the match of a call table found: line indexes, -1 for none.
struct TCallTable {
    int Dispatch = -1;          // the dispatch label's line
    int Jmp = -1;               // jmp @rN
    int Low = -1;               // blt: the low range test; cmp.l ... rN after it
    TCaseTable Table;
    TOperandText Exit;          // where every arm leaves to after its call
    TCaseArm* ElseArm = nullptr;   // the ELSE part as an arm; nullptr without one
};

// The first precondition that the dispatch does not meet, in the order the
// match asks them.
enum class TCaseTableMismatch {
    None,
    NoIndexedJump,      // no range test and "jmp" through the tested register after the dispatch label
    NoTable,            // the lines after the "jmp" are not "org" and "dl" lines to the end
    NotCallTable,       // an entry names no arm, or an arm does more than call one routine and leave
    ExitInFront,        // without a default: the code after the calls lies in front of the dispatch
    NoRangeTests,       // with a default: the range tests are not cmp.l / blt / bhi or bgt to one place
    BufferFull,         // no room for the lines the rewrite adds
};

// The arms with their lines resolved and threaded; elseArm the ELSE part's
// arm, the last of the list, or nullptr.  Reads the lines; notes each
// arm's routine in the arm.
TCaseTableMismatch MatchCallTable(TCaseArm* arms, TCaseArm* elseArm, std::string_view dispatch, TCallTable& shape);
void RewriteCallTable(TCaseArm* arms, const TCallTable& shape);
void OptimizeCaseChain(std::string_view dispatch, std::string_view defaultLabel);
void ReloadWithBases(std::string_view dispatch);
