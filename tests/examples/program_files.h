#pragma once
// The example programs and the whole programs of tests/programs as files:
// reading them, listing a folder's sources, and running one against the
// expected output NAME.out beside it (NAME.in as its standard input).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_helper.h"

namespace programfiles {

namespace fs = std::filesystem;

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string WithoutCarriageReturns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

inline std::vector<fs::path> SourcesIn(const char* folder)
{
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".pas")
            sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    return sources;
}

inline bool HasExpectedOutput(const fs::path& source)
{
    fs::path expected = source;
    expected.replace_extension(".out");
    return fs::exists(expected);
}

// The program compiles, every line of its ".asm" assembles and, when its
// expected output lies beside it, it prints exactly that.
inline void ExpectProgramPrintsItsOutput(const fs::path& source)
{
    fs::path expected = source;
    expected.replace_extension(".out");
    fs::path input = source;
    input.replace_extension(".in");
    RunOptions options;
    if (fs::exists(input))
        options.input = ReadFile(input);
    const RunOutcome run = CompileAndRun(ReadFile(source), options);
    ASSERT_TRUE(run.compile.finished) << run.compile.asmText;
    // CompileAndRun has checked that every line assembled.
    if (!fs::exists(expected))
        return;
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(WithoutCarriageReturns(run.output), ReadFile(expected));
}

} // namespace programfiles
