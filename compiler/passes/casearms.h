#pragma once
// The arm records of a CASE statement, which the statement lists and the
// passes over its finished dispatch read and fill.

#include <cstdint>

#include "typedef.h"

// One node of the arm list, in source order.  Line and RoutineName are
// filled by the passes over a finished jump table.
struct TCaseArm {
    TCaseArm* Next = nullptr;
    String8 ArmLabel;
    std::int32_t Line = -1;
    TOperandText RoutineName;
};
