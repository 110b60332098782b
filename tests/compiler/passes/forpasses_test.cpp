// The lines of FOR loops after the loop passes: the control variable in a
// register, the count-down loop, the limit kept in a register, and the
// loops the passes leave in memory form.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"
#include "statement_lines.h"

namespace {

// A main program whose frame holds I at -6, N at -8, S at -10, B at -11
// and L at -16; the statement stands on a line of its own after the
// prelude line.
std::string Program(const std::string& prelude, const std::string& statement)
{
    return "PROGRAM P;\r\nVAR I, N, S: INTEGER; B: BYTE; L: LONGINT;\r\n"
           "PROCEDURE Q; BEGIN END;\r\nFUNCTION F(K: INTEGER): INTEGER; BEGIN F := K END;\r\n"
           "BEGIN\r\n" + prelude + "\r\n" + statement + ";\r\nS := 1\r\nEND.\r\n";
}

TEST(ForPasses, LinesOfTheRewrittenLoops)
{
    const struct {
        const char* what;
        const char* prelude;
        const char* statement;
        const char* lines;
    } cases[] = {
        {"the body reads i: i lives in the lowest register the loop leaves free", "N := 5;",
         "FOR I := 1 TO 10 DO S := S + I",
         "\tmov.w\t#1,r3\r\n$4:\tmov.w\t@(-10,fp),r0\r\n\tadd.w\tr3,r0\r\n\tmov.w\tr0,@(-10,fp)\r\n"
         "\tinc.w\t#1,r3\r\n\tcmp.w\t#10,r3\r\n\tble\t$4\r\n"},
        {"constant bounds, body without i: counted down", "N := 5;", "FOR I := 1 TO 100 DO S := S + 1",
         "\tmov.w\t#100-1+1,r2\r\n$4:\tmov.w\t@(-10,fp),r0\r\n\tinc.w\t#1,r0\r\n\tmov.w\tr0,@(-10,fp)\r\n"
         "\tdec.w\t#1,r2\r\n\tbne\t$4\r\n"},
        {"DOWNTO counts start - limit + 1", "N := 5;", "FOR I := 10 DOWNTO 1 DO S := S + 1",
         "\tmov.w\t#10-1+1,r2\r\n$4:\tmov.w\t@(-10,fp),r0\r\n\tinc.w\t#1,r0\r\n\tmov.w\tr0,@(-10,fp)\r\n"
         "\tdec.w\t#1,r2\r\n\tbne\t$4\r\n"},
        {"LONGINT count", "N := 5;", "FOR L := 1 TO 10 DO S := S + 1",
         "\tmov.l\t#10-1+1,r2\r\n$4:\tmov.w\t@(-10,fp),r0\r\n\tinc.w\t#1,r0\r\n\tmov.w\tr0,@(-10,fp)\r\n"
         "\tdec.l\t#1,r2\r\n\tbne\t$4\r\n"},
        {"general start: in a register, not counted down", "N := 5; S := 0;", "FOR I := N TO 100 DO S := S + 1",
         "\tmov.w\t@(-8,fp),r1\r\n\tdec.w\t#1,r1\r\n\tbra\t$4\r\n$6:\tmov.w\t@(-10,fp),r0\r\n\tinc.w\t#1,r0\r\n"
         "\tmov.w\tr0,@(-10,fp)\r\n$4:\tinc.w\t#1,r1\r\n\tcmp.w\t#100,r1\r\n\tble\t$6\r\n"},
        {"a pushed limit moves into a register; the exact test stays", "N := 5; S := 0;",
         "FOR I := 1 TO N DO S := S + I",
         "\tmov.w\t#1,r2\r\n\tmov.w\t@(-8,fp),r3\r\n\tcmp.w\tr3,r2\r\n\tbgt\t$4\r\n$6:\tmov.w\t@(-10,fp),r0\r\n"
         "\tadd.w\tr2,r0\r\n\tmov.w\tr0,@(-10,fp)\r\n\tcmp.w\tr3,r2\r\n\tbeq\t$4\r\n\tinc.w\t#1,r2\r\n\tbra\t$6\r\n"},
        {"a BYTE over its whole range counts 256 from 0", "N := 5;", "FOR B := 0 TO 255 DO S := S + 1",
         "\tmov.b\t#0,r2\r\n$4:\tmov.w\t@(-10,fp),r0\r\n\tinc.w\t#1,r0\r\n\tmov.w\tr0,@(-10,fp)\r\n"
         "\tdec.b\t#1,r2\r\n\tbne\t$4\r\n"},
        {"a limit at the type's end: the exact count as a number", "N := 5;",
         "FOR I := 32760 TO 32767 DO S := S + 1",
         "\tmov.w\t#8,r2\r\n$4:\tmov.w\t@(-10,fp),r0\r\n\tinc.w\t#1,r0\r\n\tmov.w\tr0,@(-10,fp)\r\n"
         "\tdec.w\t#1,r2\r\n\tbne\t$4\r\n"},
        {"a body that calls: memory form", "N := 5;", "FOR I := 1 TO 10 DO Q",
         "\tmov.w\t#1,r0\r\n\tmov.w\tr0,@(-6,fp)\r\n$4:\tbsr\tQ.3\r\n\tmov.w\t@(-6,fp),r0\r\n\tinc.w\t#1,r0\r\n"
         "\tmov.w\tr0,@(-6,fp)\r\n\tcmp.w\t#10,r0\r\n\tble\t$4\r\n"},
        {"a start that a function returns: no load before the call is taken", "N := 5;",
         "FOR I := F(N) TO 10 DO S := S + I",
         "\tmov.w\tr0,@-sp\r\n\tbsr\tF.4\r\n\tdec.w\t#1,r0\r\n\tmov.w\tr0,@(-6,fp)\r\n\tbra\t$4\r\n"
         "$6:\tmov.w\t@(-10,fp),r0\r\n\tmov.w\t@(-6,fp),r1\r\n\tadd.w\tr1,r0\r\n\tmov.w\tr0,@(-10,fp)\r\n"
         "$4:\tmov.w\t@(-6,fp),r0\r\n\tinc.w\t#1,r0\r\n\tmov.w\tr0,@(-6,fp)\r\n\tcmp.w\t#10,r0\r\n\tble\t$6\r\n"},
    };
    for (const auto& c : cases) {
        const CompileOutcome outcome = CompileSource(Program(c.prelude, c.statement));
        ASSERT_TRUE(outcome.finished) << c.what << "\n" << outcome.asmText;
        EXPECT_EQ(StatementLines(outcome.asmText, std::string(c.statement) + ";"), c.lines) << c.what;
    }
}

// A word loop whose body uses its register only as a scaled index steps
// the scaled value as a long register; a body that also reads the
// variable itself keeps the word step.  I is at -6, S at -8, A from -28
// (A[I] at 2 x I - 30) and W from -68 (W[I] at 4 x I - 68).
TEST(ForPasses, ScaledIndexSteppedDirectly)
{
    const struct {
        const char* what;
        const char* statement;
        const char* lines;
    } cases[] = {
        {"INTEGER elements: start, step and limit times 2", "FOR I := 1 TO 10 DO S := S + A[I]",
         "\tmov.l\t#2,r4\r\n$4:\tmov.w\t@(-8,fp),r0\r\n\tmov.l\tr4,r2\r\n\tadd.l\tfp,r2\r\n"
         "\tmov.w\t@(-30,r2),r1\r\n\tadd.w\tr1,r0\r\n\tmov.w\tr0,@(-8,fp)\r\n\tadd.l\t#2,r4\r\n"
         "\tcmp.l\t#20,r4\r\n\tble\t$4\r\n"},
        {"LONGINT elements from 0: a clear, times 4", "FOR I := 0 TO 9 DO W[I] := 5",
         "\txor.l\tr4,r4\r\n\tmov.l\t#5,r0\r\n$4:\tmov.l\tr4,r2\r\n\tadd.l\tfp,r2\r\n"
         "\tmov.l\tr0,@(-68,r2)\r\n\tadd.l\t#4,r4\r\n\tcmp.l\t#36,r4\r\n\tble\t$4\r\n"},
        {"the variable read as well: the word step stays", "FOR I := 1 TO 10 DO A[I] := I",
         "\tmov.w\t#1,r4\r\n$4:\tmov.w\t#2,r2\r\n\tmulxs.w\tr4,r2\r\n\tadd.l\tfp,r2\r\n"
         "\tmov.w\tr4,@(-30,r2)\r\n\tinc.w\t#1,r4\r\n\tcmp.w\t#10,r4\r\n\tble\t$4\r\n"},
    };
    for (const auto& c : cases) {
        const CompileOutcome outcome = CompileSource(
            "PROGRAM P;\r\nVAR I, S: INTEGER; A: ARRAY[1..10] OF INTEGER; W: ARRAY[0..9] OF LONGINT;\r\n"
            "BEGIN\r\nS := 0;\r\n" + std::string(c.statement) + ";\r\nS := 1\r\nEND.\r\n");
        ASSERT_TRUE(outcome.finished) << c.what << "\n" << outcome.asmText;
        EXPECT_EQ(StatementLines(outcome.asmText, std::string(c.statement) + ";"), c.lines) << c.what;
    }
}

}  // namespace
