#pragma once
// Support for the I/O statement tests: the run-time calls of a statement's
// lines, and the checks of statement tables and error tables compiled in
// whole programs.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "compile_helper.h"
#include "statement_lines.h"

// Each "bsr" target, and "trapa" for an I/O check, in order, joined by
// blanks ("\str \adjlng \writes").
inline std::string IoCalls(const std::string& lines)
{
    std::string calls;
    std::size_t at = 0;
    while (at < lines.size()) {
        std::size_t end = lines.find("\r\n", at);
        if (end == std::string::npos)
            end = lines.size();
        const std::string line = lines.substr(at, end - at);
        std::string call;
        if (line.find("\tbsr\t") != std::string::npos)
            call = line.substr(line.find("\tbsr\t") + 5);
        else if (line.find("\ttrapa\t") != std::string::npos)
            call = "trapa";
        if (!call.empty())
            calls += (calls.empty() ? "" : " ") + call;
        at = end + 2;
    }
    return calls;
}

inline std::string SameLines(const std::string& lines) { return lines; }

struct StatementCase {
    const char* statement;
    const char* expected;
};

// The program's source around a body of statements.
using ProgramOf = std::function<std::string(const std::string& body)>;

// All statements compiled as one body; what `view` makes of each one's
// lines is what the case expects.
inline void ExpectStatements(const ProgramOf& program, std::string (*view)(const std::string&),
                             std::initializer_list<StatementCase> cases)
{
    std::string body;
    for (const auto& c : cases)
        body += std::string(c.statement) + "\r\n";
    const CompileOutcome outcome = CompileSource(program(body));
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    for (const auto& c : cases)
        EXPECT_EQ(view(StatementLines(outcome.asmText, c.statement)), c.expected) << c.statement;
}

struct ErrorCase {
    const char* body;
    int error;
};

// Each body compiled alone stops with its error.
inline void ExpectErrors(const ProgramOf& program, std::initializer_list<ErrorCase> cases)
{
    for (const auto& c : cases) {
        const CompileOutcome outcome = CompileSource(program(std::string(c.body) + "\r\n"));
        EXPECT_FALSE(outcome.finished) << c.body;
        EXPECT_EQ(ErrorNumberIn(outcome.asmText), c.error) << c.body << "\n" << outcome.asmText;
    }
}
