#pragma once
// Tables of buffer-level cases for the window rules: the lines before, the
// rule at line a, the lines after (nullptr: unchanged, and the rule must
// answer false).

#include <cstddef>
#include <string>

#include "buffer_lines.h"
#include "window.h"

struct RuleCase {
    const char* name;
    bool (*rule)(int);
    int a;
    const char* before;
    const char* after;   // nullptr: unchanged
};

class WindowCasesFixture : public BufferLinesFixture {
protected:
    template <std::size_t N>
    void Check(const RuleCase (&rows)[N])
    {
        for (const RuleCase& row : rows) {
            Fill(row.before);
            const bool changed = row.rule(row.a);
            EXPECT_EQ(changed, row.after != nullptr) << row.name;
            EXPECT_EQ(Buffered(), row.after == nullptr ? row.before : row.after) << row.name;
        }
    }
};
