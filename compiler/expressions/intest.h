#pragma once
// IN against a constant set: a chain of compares and conditional branches
// over the runs of consecutive members.

#include <cstdint>
#include <string_view>

#include "typedef.h"

// One run of consecutive members, all branching to Label.
struct TSetRun {
    TSetRun* Next = nullptr;
    std::int32_t Low = 0;
    std::int32_t High = 0;
    TOperandText Label;
};

// Compiles the IN node in the slot and consumes it.  With fallThrough set
// the code that follows is the member path (non-members branch to
// nonMember); with it clear members branch to member and non-members fall
// through.
void CompileInTest(TExprNode*& slot, std::string_view member, std::string_view nonMember,
                   bool fallThrough);
// The run list of the set constant in the slot (ascending), which is consumed.
void SetToRuns(TExprNode*& setSlot, std::string_view label, TSetRun*& list);
