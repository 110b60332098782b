#pragma once
// Bounds on how deeply statements, type denoters and expressions nest: an
// absurdly deep source ends with error 98 instead of exhausting the stack.

#include <cstddef>
#include <cstdint>

#include "errors.h"
#include "workdef.h"

// The stack kept free below the deepest level: the frames of the walk
// between two level counts and the error report, which in the window is a
// message box with an event loop of its own.
constexpr std::size_t StackReserve = 1024 * 1024;

// The address below which the compilation must not deepen: the low end of
// the thread's stack plus StackReserve (a quarter of a stack under 4 MiB);
// 0 when the stack's extent is unknown (the level bounds alone guard it).
std::uintptr_t StackFloorOfThisThread();

// Whether the stack of the compiling thread still holds the reserve and so
// room for one more level: the level bounds fit the default 8 MiB stack, but
// a smaller stack (a lowered limit, another thread) must end the compilation
// with error 98 too rather than overflow.
inline bool StackRoomLeft(std::uintptr_t spare = 0)
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) > Work.StackFloor + spare;
}

// Counts one level for as long as it lives; the count drops again also when
// a compile error unwinds through it.
class NestingGuard {
public:
    static constexpr int MaxDepth = 1024;

    explicit NestingGuard(int& depth, int maxDepth = MaxDepth) : depth_(depth)
    {
        if (depth_ >= maxDepth || !StackRoomLeft())
            CompileError(ecNestingTooDeep);
        ++depth_;
    }
    ~NestingGuard() { --depth_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;


private:
    int& depth_;
};

// The expression parser and every recursive walk over an expression tree
// (folding, copying, comparing, code generation, disposal) count their
// levels in one shared count, so that walks nested inside one another are
// bounded together.  The bound lies far beyond what written programs use;
// the deepest chain of levels takes about 3 MiB of stack, so it fits the
// default 8 MiB stack with the reserve to spare.  A build with the address
// sanitizer takes some five times as much per level and reaches the stack
// floor first.
constexpr int MaxExpressionDepth = 2500;

class ExpressionLevel : private NestingGuard {
public:
    ExpressionLevel() : NestingGuard(Work.ExpressionDepth, MaxExpressionDepth) {}
};

// Whether one more expression level fits (for disposal, which must not
// fail): with a page of stack to spare, so that the level it then opens a
// few frames deeper cannot fail either.
inline bool ExpressionLevelFits() { return Work.ExpressionDepth < MaxExpressionDepth && StackRoomLeft(4096); }

// Error 98 unless a tree the given number of levels deeper than the current
// level would still fit: for trees grown in a loop rather than by recursion.
inline void CheckExpressionLevels(int levels)
{
    if (levels > MaxExpressionDepth - Work.ExpressionDepth)
        CompileError(ecNestingTooDeep);
}
