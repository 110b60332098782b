#pragma once
// A bound on how deeply statements or type denoters nest: an absurdly deep
// source ends with error 98 instead of exhausting the stack.

#include "errors.h"

// Counts one level for as long as it lives; the count drops again also when
// a compile error unwinds through it.
class NestingGuard {
public:
    static constexpr int MaxDepth = 1024;

    explicit NestingGuard(int& depth) : depth_(depth)
    {
        if (depth_ >= MaxDepth)
            CompileError(TooDeepError);
        ++depth_;
    }
    ~NestingGuard() { --depth_; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    static constexpr int TooDeepError = 98;
    int& depth_;
};
