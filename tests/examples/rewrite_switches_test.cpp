// Every program of examples/ and tests/programs/ that has an expected output
// prints it still when a group of rewrites is switched off (TARVEL_OFF), and
// when all of them are: a rewrite that another one silently relies on, or a
// switch that leaves lines which cannot run, shows here.  Each group's
// switch must also change the code of some program, or it is not wired.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "compile_helper.h"
#include "program_files.h"
#include "run_helper.h"

namespace fs = std::filesystem;

namespace {

using namespace programfiles;

// The programs with an expected output beside them.
std::vector<fs::path> ProgramsWithOutput()
{
    std::vector<fs::path> sources;
    for (const char* folder : {EXAMPLES_DIR, PROGRAMS_DIR})
        for (const fs::path& source : SourcesIn(folder))
            if (HasExpectedOutput(source))
                sources.push_back(source);
    std::sort(sources.begin(), sources.end());
    return sources;
}

// TARVEL_OFF for the test's lifetime.
class RewritesOff : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ::setenv("TARVEL_OFF", GetParam(), 1); }
    void TearDown() override { ::unsetenv("TARVEL_OFF"); }
};

// The same, for the cases that run programs on the simulator.
class RewritesOffRun : public RewritesOff {};

TEST_P(RewritesOffRun, EveryProgramPrintsItsExpectedOutput)
{
    SKIP_WITHOUT_H8RUN();
    const std::vector<fs::path> sources = ProgramsWithOutput();
    ASSERT_GE(sources.size(), 10u);
    for (const fs::path& source : sources) {
        SCOPED_TRACE(source.filename().string());
        ExpectProgramPrintsItsOutput(source);
    }
}

TEST_P(RewritesOff, TheGroupChangesTheCodeOfSomeProgram)
{
    const std::vector<fs::path> sources = ProgramsWithOutput();
    bool changed = false;
    for (std::size_t k = 0; k < sources.size() && !changed; ++k) {
        const std::string source = ReadFile(sources[k]);
        const CompileOutcome off = CompileSource(source);
        ::unsetenv("TARVEL_OFF");
        const CompileOutcome on = CompileSource(source);
        ::setenv("TARVEL_OFF", GetParam(), 1);
        changed = off.asmText != on.asmText;
    }
    EXPECT_TRUE(changed) << GetParam() << " switches nothing off";
}

const auto Groups = ::testing::Values("window", "onemit", "flush", "for", "loop", "tails", "if", "case", "bool",
                                      "with", "all");

std::string GroupName(const ::testing::TestParamInfo<const char*>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(Groups, RewritesOff, Groups, GroupName);
INSTANTIATE_TEST_SUITE_P(Groups, RewritesOffRun, Groups, GroupName);

} // namespace
