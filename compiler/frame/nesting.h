#pragma once
// Bounds on how deeply statements, type denoters and expressions nest: an
// absurdly deep source ends with error 98 instead of exhausting the stack.

#include "errors.h"
#include "workdef.h"

// Counts one level for as long as it lives; the count drops again also when
// a compile error unwinds through it.
class NestingGuard {
public:
    static constexpr int MaxDepth = 1024;

    explicit NestingGuard(int& depth, int maxDepth = MaxDepth) : depth_(depth)
    {
        if (depth_ >= maxDepth)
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
// bounded together.  The bound is set so that the deepest chain of levels
// fits the default 8 MiB stack with room to spare even in a build with the
// address sanitizer, and lies far beyond what written programs use.
constexpr int MaxExpressionDepth = 2500;

class ExpressionLevel : private NestingGuard {
public:
    ExpressionLevel() : NestingGuard(Work.ExpressionDepth, MaxExpressionDepth) {}
};

// Whether one more expression level fits (for disposal, which must not fail).
inline bool ExpressionLevelFits() { return Work.ExpressionDepth < MaxExpressionDepth; }

// Error 98 unless a tree the given number of levels deeper than the current
// level would still fit: for trees grown in a loop rather than by recursion.
inline void CheckExpressionLevels(int levels)
{
    if (levels > MaxExpressionDepth - Work.ExpressionDepth)
        CompileError(ecNestingTooDeep);
}
