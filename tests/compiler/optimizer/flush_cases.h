#pragma once
// Tables of buffer-level cases for the flush-time rules: the lines before,
// the rule at one line, the lines after (nullptr: unchanged).  Every row
// starts with the same head lines, which no rule starts at.

#include <cstddef>
#include <string>

#include "buffer_lines.h"

struct LineCase {
    const char* name;
    void (*rule)(int);
    int a;
    const char* before;   // after the head lines
    const char* after;    // nullptr: unchanged
};

class FlushCasesFixture : public BufferLinesFixture {
protected:
    template <std::size_t N>
    void Check(const char* head, const LineCase (&rows)[N])
    {
        for (const LineCase& row : rows) {
            const std::string before = std::string(head) + row.before;
            Fill(before);
            row.rule(row.a);
            const std::string after = row.after == nullptr ? before : std::string(head) + row.after;
            EXPECT_EQ(Buffered(), after) << row.name;
        }
    }
};
