// Routines of every heading form in a whole program, assembled and run.

#include <gtest/gtest.h>

#include "compile_helper.h"
#include "run_helper.h"

namespace {

TEST(RoutineHeadingsRun, ProgramAssemblesAndHalts)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome outcome = CompileAndRun(ReadFixture("blocks/routine_headings.pas"));
    ASSERT_TRUE(outcome.ran) << outcome.compile.asmText;
    EXPECT_EQ(outcome.status, 0) << outcome.diagnostics;
}

// A unit variable's storage, a typed constant and a FORWARD body each give
// a routine its address; the equ lines and jump lines must assemble.
TEST(RoutineHeadingsRun, DirectivesAssemble)
{
    SKIP_WITHOUT_H8RUN();
    const RunOutcome outcome = CompileAndRun(
        "PROGRAM P;\r\nCONST T: INTEGER = 5;\r\nPROCEDURE A; ABSOLUTE T;\r\nPROCEDURE B; ABSOLUTE NEXTOF IORESULT;\r\n"
        "FUNCTION C(X: LONGINT): BOOLEAN; FORWARD;\r\nFUNCTION D(VAR S: STRING; R: REAL): REAL;\r\nBEGIN\r\nEND;\r\n"
        "FUNCTION C(X: LONGINT): BOOLEAN;\r\nBEGIN\r\nEND;\r\nPROCEDURE E; EXTERNAL;\r\nBEGIN\r\nEND.\r\n");
    ASSERT_TRUE(outcome.ran) << outcome.compile.asmText;
    EXPECT_EQ(outcome.status, 0) << outcome.diagnostics << outcome.compile.asmText;
}

}  // namespace
