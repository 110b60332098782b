// The program's variables in the frame below a {$M} stack, run on each CPU.

#include "run_helper.h"

namespace {

// The names of the program's variables are absolute addresses below the
// main frame pointer, whose distance from the stack start depends on the
// size of the start-up call's return address.  Were a name placed too low,
// the first push of the body (WRITELN's) would overwrite the variable.
TEST(VarDeclarationRun, ProgramVariablesLieInTheMainFrameOnEveryCpu)
{
    SKIP_WITHOUT_H8RUN();
    for (const char* cpu : {"300H", "2000", "300L"}) {
        SCOPED_TRACE(cpu);
        const ScopedCpu onCpu(cpu);
        const RunOutcome run = CompileAndRun("{$M $E000,$F000,$100}\r\n"
                                             "PROGRAM P;\r\nVAR B: BYTE; W: INTEGER; L: LONGINT;\r\n"
                                             "BEGIN B := 8; W := 273; L := 70000; WRITELN(B); WRITELN(W); "
                                             "WRITELN(L) END.\r\n");
        EXPECT_EQ(run.status, 0) << run.diagnostics;
        EXPECT_EQ(run.output, "8\r\n273\r\n70000\r\n");
    }
}

} // namespace
