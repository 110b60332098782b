// The shipped example programs and the whole programs of tests/programs:
// each compiles without error, the assembler takes every line of its ".asm"
// file, and a program with an expected output NAME.out beside it prints
// exactly that when run (with NAME.in as its standard input when there is
// one).  A program that calls the routines of a separately compiled unit
// leaves those calls to the linker.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "program_files.h"
#include "run_helper.h"

namespace fs = std::filesystem;

namespace {

using namespace programfiles;

// The file names of a folder's programs: the cases' parameters.
std::vector<std::string> NamesIn(const char* folder)
{
    std::vector<std::string> names;
    for (const fs::path& source : SourcesIn(folder))
        names.push_back(source.filename().string());
    return names;
}

std::string ProgramName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

} // namespace

TEST(Examples, AtLeastTheShippedOnesAreFound)
{
    EXPECT_GE(SourcesIn(EXAMPLES_DIR).size(), 6u);
}

// Programs that use many features at once with every optimizer rule on:
// each one has its expected output beside it.
TEST(Programs, EachHasItsExpectedOutput)
{
    const std::vector<fs::path> sources = SourcesIn(PROGRAMS_DIR);
    EXPECT_GE(sources.size(), 10u);
    for (const fs::path& source : sources) {
        fs::path expected = source;
        expected.replace_extension(".out");
        EXPECT_TRUE(fs::exists(expected)) << source.filename().string() << " has no expected output";
    }
}

// Each program under every CPU: its {$CPU} comment and h8run's matching mode.
using ProgramOnCpu = std::tuple<std::string, std::string>;

std::string ProgramOnCpuName(const ::testing::TestParamInfo<ProgramOnCpu>& info)
{
    const auto& [file, cpu] = info.param;
    return ProgramName({file, info.index}) + "_" + cpu;
}

const std::vector<std::string> Cpus(std::begin(AllCpus), std::end(AllCpus));

class ExampleRun : public ::testing::TestWithParam<ProgramOnCpu> {};

TEST_P(ExampleRun, CompilesAssemblesAndPrintsItsExpectedOutput)
{
    const auto& [file, cpu] = GetParam();
    if (file == "blink.pas" && cpu == "300L")
        GTEST_SKIP() << "blink's ports lie at h'ffffc0 and up, outside the 64 KiB that the 300L addresses";
    SKIP_WITHOUT_H8RUN();
    const ScopedCpu forCpu(cpu.c_str());
    ExpectProgramPrintsItsOutput(fs::path(EXAMPLES_DIR) / file);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleRun,
                         ::testing::Combine(::testing::ValuesIn(NamesIn(EXAMPLES_DIR)), ::testing::ValuesIn(Cpus)),
                         ProgramOnCpuName);

class ProgramRun : public ::testing::TestWithParam<ProgramOnCpu> {};

TEST_P(ProgramRun, PrintsItsExpectedOutput)
{
    SKIP_WITHOUT_H8RUN();
    const auto& [file, cpu] = GetParam();
    const ScopedCpu forCpu(cpu.c_str());
    ExpectProgramPrintsItsOutput(fs::path(PROGRAMS_DIR) / file);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramRun,
                         ::testing::Combine(::testing::ValuesIn(NamesIn(PROGRAMS_DIR)), ::testing::ValuesIn(Cpus)),
                         ProgramOnCpuName);
