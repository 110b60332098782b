// Routines of every heading form in a whole program, assembled and run.

#include <gtest/gtest.h>

#include <string_view>

#include "compile_helper.h"
#include "run_helper.h"

namespace {

class RoutineHeadingsRun : public CpuTable {};

TEST_P(RoutineHeadingsRun, ProgramAssemblesAndHalts)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome outcome = CompileAndRun(ReadFixture("blocks/routine_headings.pas"));
    ASSERT_TRUE(outcome.ran) << outcome.compile.asmText;
    EXPECT_EQ(outcome.status, 0) << outcome.diagnostics;
}

// A unit variable's storage, a typed constant and a FORWARD body each give
// a routine its address; the equ lines and jump lines must assemble.
TEST_P(RoutineHeadingsRun, DirectivesAssemble)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome outcome = CompileAndRun(
        "PROGRAM P;\r\nCONST T: INTEGER = 5;\r\nPROCEDURE A; ABSOLUTE T;\r\nPROCEDURE B; ABSOLUTE NEXTOF IORESULT;\r\n"
        "FUNCTION C(X: LONGINT): BOOLEAN; FORWARD;\r\nFUNCTION D(VAR S: STRING; R: REAL): REAL;\r\nBEGIN\r\nEND;\r\n"
        "FUNCTION C(X: LONGINT): BOOLEAN;\r\nBEGIN\r\nEND;\r\nPROCEDURE E; EXTERNAL;\r\nBEGIN\r\nEND.\r\n");
    ASSERT_TRUE(outcome.ran) << outcome.compile.asmText;
    EXPECT_EQ(outcome.status, 0) << outcome.diagnostics << outcome.compile.asmText;
}

// Frames and parameter areas of a megabyte reach their far ends; the
// fields after a large one keep their offsets.
TEST_P(RoutineHeadingsRun, LargeFramesAndValueParametersRun)
{
    if (std::string_view(GetParam()) == "300L")
        GTEST_SKIP() << "frames of a megabyte do not fit the 64 KiB that the 300L addresses";
    SKIP_WITHOUT_H8RUN();
    RunOptions options;
    options.maxSteps = 50000000;
    const RunOutcome outcome = CompileAndRun(
        "PROGRAM P;\r\nTYPE T = ARRAY [1..1000000] OF BYTE;\r\n"
        "  R = RECORD A: ARRAY [1..300000] OF BYTE; N: INTEGER END;\r\n"
        "VAR G: T; H: R;\r\n"
        "FUNCTION SUM(V: T; W: R): INTEGER;\r\nVAR L: T; K: R;\r\nBEGIN\r\n"
        "  L[1] := V[1]; L[1000000] := V[1000000]; K.N := W.N; K.A[300000] := W.A[300000];\r\n"
        "  SUM := L[1] + L[1000000] + K.N + K.A[300000]\r\nEND;\r\n"
        "BEGIN\r\n  G[1] := 1; G[1000000] := 20; H.N := 300; H.A[300000] := 4;\r\n"
        "  WRITELN(SUM(G, H))\r\nEND.\r\n", options);
    ASSERT_TRUE(outcome.ran) << outcome.compile.asmText;
    EXPECT_EQ(outcome.status, 0) << outcome.diagnostics;
    EXPECT_EQ(outcome.output, "325\r\n");
}

INSTANTIATE_CPU_TABLE(RoutineHeadingsRun);

}  // namespace
