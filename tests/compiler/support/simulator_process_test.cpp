// The shared h8run process answers every program as an h8run process of
// its own would: the same exit status, output and diagnostics, one program
// after another, whatever the one before did.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_helper.h"
#include "run_helper.h"
#include "simulator_process.h"

namespace {

struct SimulatorCase {
    const char* name;
    const char* source;     // nullptr: the ".asm" file does not exist
    std::vector<std::string> options;
    const char* input;
    int status;
};

const SimulatorCase Cases[] = {
    {"output", "PROGRAM P;\r\nVAR I: INTEGER;\r\nBEGIN\r\nI := 7; WRITELN(I * 6)\r\nEND.\r\n", {}, "", 0},
    {"input", "PROGRAM P;\r\nVAR S: STRING[20];\r\nBEGIN\r\nREADLN(S); WRITELN(S, '!')\r\nEND.\r\n", {}, "echo\r\n", 0},
    {"fault", "PROGRAM P;\r\nVAR I: INTEGER;\r\nBEGIN\r\nI := 0; WRITELN(5 DIV I)\r\nEND.\r\n", {}, "", 4},
    {"step limit", "PROGRAM P;\r\nBEGIN\r\nWHILE TRUE DO\r\nEND.\r\n", {"--max-steps", "1000"}, "", 3},
    {"dump", "PROGRAM P;\r\nVAR I: INTEGER;\r\nBEGIN\r\nI := 5; WRITELN(I)\r\nEND.\r\n", {"--dump"}, "", 0},
    {"missing file", nullptr, {}, "", 4},
    {"bad option", nullptr, {"--no-such-option"}, "", 2},
};

TEST(SimulatorProcessRun, AnswersAsAProcessOfItsOwn)
{
    SKIP_WITHOUT_H8RUN();
    const std::string tool = H8RunPath();
    for (const SimulatorCase& c : Cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (c.source != nullptr) {
            const CompileOutcome compiled = CompileSource(c.source);
            ASSERT_TRUE(compiled.finished);
            folder.Write("test.asm", compiled.asmText);
        }
        std::vector<std::string> arguments = c.options;
        arguments.push_back(folder.Path() + "test.asm");
        const SimulatorAnswer shared = RunSimulator(tool, arguments, c.input);
        const SimulatorAnswer own = RunSimulatorProcess(tool, arguments, c.input);
        EXPECT_TRUE(shared.shared) << "the shared process has gone";
        EXPECT_EQ(own.status, c.status) << own.diagnostics;
        EXPECT_EQ(shared.status, own.status);
        EXPECT_EQ(shared.output, own.output);
        EXPECT_EQ(shared.diagnostics, own.diagnostics);
    }
}

}  // namespace

// Under a CPU table every program is compiled for the case's CPU and run on
// h8run's matching mode: the parameters lie above a 2-byte return address
// on the 300L, and the H8S shifts by two bits at a time.
class CpuTableRun : public CpuTable {};

TEST_P(CpuTableRun, EachCaseCompilesAndRunsForItsCpu)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome run = CompileAndRun(
        "PROGRAM P;\r\nPROCEDURE Q(X: INTEGER; Y: LONGINT);\r\nBEGIN\r\nWRITELN(X + Y SHL 2)\r\nEND;\r\n"
        "BEGIN\r\nQ(5, 7)\r\nEND.\r\n");
    ASSERT_TRUE(run.ran) << run.compile.asmText;
    EXPECT_EQ(run.status, 0) << run.diagnostics;
    EXPECT_EQ(run.output, "33\r\n");
    const std::string cpu = GetParam();
    const bool normalMode = cpu == "300L";
    EXPECT_NE(run.compile.asmText.find(normalMode ? "@(6,fp)" : "@(8,fp)"), std::string::npos) << run.compile.asmText;
    EXPECT_EQ(run.compile.asmText.find("shll.l\t#2") != std::string::npos, cpu == "2000") << run.compile.asmText;
}

INSTANTIATE_CPU_TABLE(CpuTableRun);
