#pragma once
// The execution check of the I/O statement tests: a program run on the
// simulator must halt having printed exactly the expected text.

#include <gtest/gtest.h>

#include <string>

#include "run_helper.h"

inline RunOutcome ExpectPrinted(const std::string& source, const RunOptions& options,
                                const std::string& printed)
{
    const RunOutcome run = CompileAndRun(source, options);
    EXPECT_TRUE(run.ran) << source << "\n" << run.compile.asmText;
    EXPECT_EQ(run.status, 0) << source << "\n" << run.diagnostics;
    EXPECT_EQ(run.output, printed) << source;
    return run;
}

inline RunOutcome ExpectPrinted(const std::string& source, const std::string& input,
                                const std::string& printed)
{
    RunOptions options;
    options.input = input;
    return ExpectPrinted(source, options, printed);
}
