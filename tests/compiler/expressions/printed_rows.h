#pragma once
// Execution tests by rows: each row is a statement that prints one line,
// and the line it must print.  The rows run in one program on the
// simulated H8/300H; a row that prints another line fails with its
// statement.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "run_helper.h"

struct PrintedRow {
    const char* statement;  // prints one line
    const char* printed;    // that line
};

// "PROGRAM P;", the declarations, then BEGIN, the setup and the rows.
inline void ExpectRowsPrint(const std::string& declarations, const std::string& setup,
                            const std::vector<PrintedRow>& rows)
{
    std::string source = "PROGRAM P;\r\n" + declarations + "BEGIN\r\n" + setup + "\r\n";
    std::string expected;
    for (const PrintedRow& row : rows) {
        source += std::string(row.statement) + ";\r\n";
        expected += std::string(row.printed) + "\r\n";
    }
    source += "END.\r\n";
    const RunOutcome run = CompileAndRun(source);
    ASSERT_TRUE(run.ran && run.status == 0) << source << run.compile.asmText << run.diagnostics;
    std::istringstream lines(run.output);
    std::string line;
    for (const PrintedRow& row : rows) {
        std::getline(lines, line);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        EXPECT_EQ(line, row.printed) << row.statement;
    }
    EXPECT_EQ(run.output, expected) << source;
}
