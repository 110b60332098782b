#pragma once
// The execution check: a source compiled as "test.pas" and its ".asm" run
// on the simulated H8/300H by h8run, with what the program printed and how
// it ended.  The test build finds h8run when it is configured (or fails);
// tests that run programs start with SKIP_WITHOUT_H8RUN(), which skips only
// in a build configured with TARVEL_NO_SIMULATOR on purpose and fails the
// test when the tool has gone missing since.  They belong to suites whose
// name ends in "Run": those carry the label "run".

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compile_helper.h"

struct RunOptions {
    bool dump = false;          // --dump: the main program's variables on stderr
    long maxSteps = 5000000;    // --max-steps
    std::string input;          // the program's standard input
    bool keepImage = false;     // --keep: the linked image and its symbols are read back
    // --files: the program's files lie in a folder of their own, which
    // starts with these (name, bytes) and is read back into RunOutcome::files.
    bool useFiles = false;
    std::map<std::string, std::string> files;
};

struct RunOutcome {
    CompileOutcome compile;
    bool ran = false;           // the compilation finished and h8run was started
    int status = -1;            // h8run's exit status: 0 halted, 3 step limit, 4 fault
    std::string output;         // what the program wrote (stdout)
    std::string diagnostics;    // h8run's warnings, faults and the dump (stderr)
    // With keepImage: the linked program's bytes from its first address,
    // and the addresses of its labels by their name in the ".asm" file.
    std::string image;
    std::uint32_t imageBase = 0;
    std::map<std::string, std::uint32_t> labels;
    // With useFiles: every file of the program's folder after the run.
    std::map<std::string, std::string> files;
};

// The tool named by the environment variable H8RUN, else the one the build
// was configured with; empty when it is not an executable file.
std::string H8RunPath();

// h8run's warnings of lines the assembler refused.  Calls of EXTERNAL
// routines are left to a linker, which h8run does not have, and are not
// counted.
std::vector<std::string> UnassembledLines(const std::string& diagnostics);

// Compiles the source and, when that finished, runs the ".asm" file; a
// line that does not assemble fails the test.
RunOutcome CompileAndRun(std::string_view source, const RunOptions& options = {});
// The same with --dump.
RunOutcome CompileAndDump(std::string_view source);

// The n bytes of the image at the label (\T, T.12); fewer when the
// label is unknown or the image ends before.
std::string BytesAt(const RunOutcome& outcome, const std::string& label, std::size_t n);

// The values of the main program's variables in a --dump, by name, as the
// dump shows them ("5", "'A'", "TRUE" ...).
std::map<std::string, std::string> DumpedValues(const std::string& diagnostics);

// A main program variable's name and the value the dump should show.
struct DumpedValue {
    const char* name;
    const char* value;
};

// Compiles "PROGRAM P;" with the declarations and the statements as its
// body (followed by a store of the REAL KEEPSTORES, so that the optimizer
// keeps the body's last stores), runs it with --dump and checks that it
// halts, that every line was assembled and that each named variable ends
// with its value.
void ExpectProgramValues(std::string_view declarations, std::string_view body,
                         std::initializer_list<DumpedValue> expected);
// Checks that a --dump run halted and that each named variable ends with
// its value.
void ExpectDumpedValues(const RunOutcome& run, std::initializer_list<DumpedValue> expected);

// The CPUs that {$CPU} chooses; h8run has a mode of the same name for each.
inline constexpr const char* AllCpus[] = {"300H", "2000", "300L"};

// For its lifetime, CompileAndRun compiles every source for the CPU, with a
// {$CPU} comment in front of its first line (so its line numbers stay), and
// runs it on h8run's mode of that CPU.  "300H", the default CPU, leaves the
// source as it is.
class ScopedCpu {
public:
    explicit ScopedCpu(const char* cpu);
    ~ScopedCpu();
    ScopedCpu(const ScopedCpu&) = delete;
    ScopedCpu& operator=(const ScopedCpu&) = delete;

private:
    const char* previous_;
};

// A suite of execution tests each of which runs under every CPU:
//     class ProcCallRun : public CpuTable {};
//     TEST_P(ProcCallRun, ...) { ... CompileAndRun(...) ... }
//     INSTANTIATE_CPU_TABLE(ProcCallRun);
// gives the cases ProcCallRun.X/300H, /2000 and /300L.
class CpuTable : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { cpu_.emplace(GetParam()); }
    void TearDown() override { cpu_.reset(); }

private:
    std::optional<ScopedCpu> cpu_;
};

inline std::string CpuCaseName(const ::testing::TestParamInfo<const char*>& info) { return info.param; }

#define INSTANTIATE_CPU_TABLE(suite) \
    INSTANTIATE_TEST_SUITE_P(Cpus, suite, ::testing::ValuesIn(AllCpus), CpuCaseName)

#ifdef TARVEL_NO_SIMULATOR
#define SKIP_WITHOUT_H8RUN() \
    GTEST_SKIP() << "built with TARVEL_NO_SIMULATOR: this execution test does not run"
#else
#define SKIP_WITHOUT_H8RUN()                                                                   \
    do {                                                                                       \
        ASSERT_FALSE(H8RunPath().empty()) << "h8run not found: set H8RUN or configure again"; \
    } while (0)
#endif

// A program of a table and what it must print, the table run case by
// case: each program compiles, runs to its end and prints its output.
struct ProgramCase {
    const char* name;
    const char* source;
    const char* output;
};

template <std::size_t N>
void ExpectOutputs(const ProgramCase (&rows)[N])
{
    for (const auto& row : rows) {
        const RunOutcome run = CompileAndRun(row.source);
        ASSERT_TRUE(run.ran) << row.name;
        EXPECT_EQ(run.status, 0) << row.name << "\n" << run.diagnostics;
        EXPECT_EQ(run.output, row.output) << row.name;
    }
}
