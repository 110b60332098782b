// The lines of CASE dispatches after the passes: call tables with and
// without ELSE, the plain table kept when an arm does more than one call,
// threaded empty arms, and the compares of a chain that lead to the ELSE.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"
#include "statement_lines.h"

namespace {

// Builds the whole program around one statement: procedures P0 to P3 each store their own digit
// into N, and the statement sits between K := 1 and K := 2, so its lines have other code on both
// sides.
std::string Program(const std::string& statement)
{
    // Lines end in CR LF, and the statement gets its closing ";" here, so callers pass it bare.
    return "PROGRAM P;\r\nVAR K, N: INTEGER;\r\nPROCEDURE P0; BEGIN N := 0 END;\r\n"
           "PROCEDURE P1; BEGIN N := 1 END;\r\nPROCEDURE P2; BEGIN N := 2 END;\r\n"
           "PROCEDURE P3; BEGIN N := 3 END;\r\nBEGIN\r\nK := 1;\r\n" + statement + ";\r\nK := 2\r\nEND.\r\n";
}

// Each row compiles a separate program, so labels and table names in the expected text depend only
// on that row's statement.
TEST(CasePasses, LinesOfTheRewrittenDispatch)
{
    // Each row holds a description shown on failure, the CASE statement, and the exact assembler
    // text expected for it.
    const struct {
        const char* what;
        const char* statement;
        // In the ELSE rows, the selector is reduced by 1, and any value outside 0..9 becomes -1.
        // It is then raised by 1 and shifted left twice to index four-byte entries. For K = 1 this
        // gives 0, then 1, then offset 4, which is the P1 entry. For K = 11 it gives 10, which
        // fails the unsigned test against 9, so it becomes -1, then 0, which is the ELSE entry.
        const char* lines;
    } cases[] = {
        {"every arm one call, with ELSE: entry 0 calls the ELSE routine",
         "CASE K OF 1: P1; 2: P2; 3: P3; 4: P1; 5: P2; 6: P3; 7: P1; 8: P2; 9: P3; 10: P1 ELSE P0 END",
         "\texts.l\tr0\r\n\tdec.l\t#1,r0\r\n\tblt\t$26\r\n\tcmp.l\t#9,r0\r\n\tbls\t$27\r\n$26:\tmov.l\t#-1,r0\r\n"
         "$27:\tinc.l\t#1,r0\r\n\tshal.l\t#1,r0\r\n\tshal.l\t#1,r0\r\n\tmov.l\t@($25,r0),r0\r\n\tjsr\t@r0\r\n"
         "\tbra\t$3\r\n\torg\t($+1)/2*2\r\n$25:\tdl\tP0.3\r\n\tdl\tP1.4\r\n\tdl\tP2.5\r\n\tdl\tP3.6\r\n\tdl\tP1.4\r\n"
         "\tdl\tP2.5\r\n\tdl\tP3.6\r\n\tdl\tP1.4\r\n\tdl\tP2.5\r\n\tdl\tP3.6\r\n\tdl\tP1.4\r\n"},
        {"without ELSE: out-of-range selectors jump to the end",
         "CASE K OF 1: P1; 2: P2; 3: P3; 4: P1; 5: P2; 6: P3; 7: P1; 8: P2; 9: P3; 10: P1 END",
         "\texts.l\tr0\r\n\tdec.l\t#1,r0\r\n\tblt\t$3\r\n\tcmp.l\t#9,r0\r\n\tbhi\t$3\r\n\tshal.l\t#1,r0\r\n"
         "\tshal.l\t#1,r0\r\n\tmov.l\t@($24,r0),r0\r\n\tjsr\t@r0\r\n\tbra\t$3\r\n\torg\t($+1)/2*2\r\n"
         "$24:\tdl\tP1.4\r\n\tdl\tP2.5\r\n\tdl\tP3.6\r\n\tdl\tP1.4\r\n\tdl\tP2.5\r\n\tdl\tP3.6\r\n\tdl\tP1.4\r\n"
         "\tdl\tP2.5\r\n\tdl\tP3.6\r\n\tdl\tP1.4\r\n"},
        {"an empty arm is threaded to the end and keeps the jump table",
         "CASE K OF 1: P1; 2: P2; 3: P3; 4: P1; 5: P2; 6: ; 7: P1; 8: P2; 9: P3; 10: P1 END",
         "\tbra\t$2\r\n$18:\tbsr\tP2.5\r\n\tbra\t$3\r\n$20:\tbsr\tP3.6\r\n\tbra\t$3\r\n$22:\tbsr\tP1.4\r\n"
         "\tbra\t$3\r\n$2:\tmov.w\t@(-6,fp),r0\r\n\texts.l\tr0\r\n\tdec.l\t#1,r0\r\n\tblt\t$3\r\n"
         "\tcmp.l\t#9,r0\r\n\tbhi\t$3\r\n\tshal.l\t#1,r0\r\n\tshal.l\t#1,r0\r\n\tmov.l\t@($24,r0),r0\r\n"
         "\tjmp\t@r0\r\n\torg\t($+1)/2*2\r\n$24:\tdl\t $22, $18, $20, $22, $18,  $3\r\n"
         "\tdl\t $22, $18, $20, $22\r\n"},
        {"a value whose arm became the ELSE part loses its compare",
         "CASE K OF 1: N := 1; 2: P0; 3: N := 3 ELSE P0 END",
         "\tbra\t$2\r\n$4:\tmov.w\t#1,r0\r\n\tbra\t$11\r\n$8:\tmov.w\t#3,r0\r\n$11:\tmov.w\tr0,@(-8,fp)\r\n"
         "\tbra\t$3\r\n$2:\tmov.w\t@(-6,fp),r0\r\n\tcmp.w\t#1,r0\r\n\tbeq\t$4\r\n\tcmp.w\t#3,r0\r\n\tbeq\t$8\r\n"},
        {"a range whose arm became the ELSE part loses its four lines",
         "CASE K OF 1..5: P0; 6: N := 6 ELSE P0 END",
         "\tbra\t$2\r\n$6:\tmov.w\t#6,r0\r\n\tmov.w\tr0,@(-8,fp)\r\n\tbra\t$3\r\n$2:\tmov.w\t@(-6,fp),r0\r\n"
         "\tcmp.w\t#6,r0\r\n\tbeq\t$6\r\n"},
        {"a test the next range's missing low test relies on stays",
         "CASE K OF 1..5: N := 5; 6: P0; 7..9: N := 7 ELSE P0 END",
         "\tbra\t$2\r\n$4:\tmov.w\t#5,r0\r\n\tbra\t$11\r\n$8:\tmov.w\t#7,r0\r\n$11:\tmov.w\tr0,@(-8,fp)\r\n"
         "\tbra\t$3\r\n$2:\tmov.w\t@(-6,fp),r0\r\n\tcmp.w\t#1,r0\r\n\tblt\t$10\r\n\tcmp.w\t#5,r0\r\n\tble\t$4\r\n"
         "\tcmp.w\t#6,r0\r\n\tbeq\t$10\r\n\tcmp.w\t#9,r0\r\n\tble\t$8\r\n"},
    };
    // Every row runs even after an earlier row's expectation fails, because only a compile that
    // does not finish stops the test.
    for (const auto& c : cases) {
        const CompileOutcome outcome = CompileSource(Program(c.statement));
        // A compile that does not finish ends the test here, printing the assembler text so the
        // failing row can be inspected.
        ASSERT_TRUE(outcome.finished) << c.what << "\n" << outcome.asmText;
        // The statement with its ";" is cut to at most 46 characters before StatementLines
        // receives it. The range row, "CASE K OF 1..5: P0; 6: N := 6 ELSE P0 END;", is 42
        // characters long and passes whole.
        EXPECT_EQ(StatementLines(outcome.asmText, (std::string(c.statement) + ";").substr(0, 46)), c.lines) << c.what;
    }
}

// The dispatch's "jsr" is a call: the loop around a call-table CASE keeps
// its counter in memory and nothing is moved out of it.
TEST(CasePasses, LoopAroundACallTableKeepsItsCounterInMemory)
{
    // K runs from 0 to 11, one past each end of the arms 1..10, so both out-of-range paths to the
    // ELSE entry are taken.
    const std::string statement =
        "FOR K := 0 TO 11 DO CASE K OF 1: P1; 2: P2; 3: P3; 4: P1; 5: P2; 6: P3; 7: P1; 8: P2; 9: P3; 10: P1 ELSE P0 END";
    // Program adds the ";" itself, so the bare statement is passed here.
    const CompileOutcome outcome = CompileSource(Program(statement));
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    // The counter is reloaded from @(-6,fp) at the top, $5, and stored back after the increment.
    // There is no register copy of K across the jsr. The bottom compares with 11 and branches back
    // with ble.
    EXPECT_EQ(StatementLines(outcome.asmText, statement.substr(0, 46)),
              "\txor.w\tr0,r0\r\n\tmov.w\tr0,@(-6,fp)\r\n$5:\tmov.w\t@(-6,fp),r0\r\n\texts.l\tr0\r\n"
              "\tdec.l\t#1,r0\r\n\tblt\t$29\r\n\tcmp.l\t#9,r0\r\n\tbls\t$30\r\n$29:\tmov.l\t#-1,r0\r\n"
              "$30:\tinc.l\t#1,r0\r\n\tshal.l\t#1,r0\r\n\tshal.l\t#1,r0\r\n\tmov.l\t@($28,r0),r0\r\n"
              "\tjsr\t@r0\r\n\tbra\t$6\r\n\torg\t($+1)/2*2\r\n$28:\tdl\tP0.3\r\n\tdl\tP1.4\r\n\tdl\tP2.5\r\n"
              "\tdl\tP3.6\r\n\tdl\tP1.4\r\n\tdl\tP2.5\r\n\tdl\tP3.6\r\n\tdl\tP1.4\r\n\tdl\tP2.5\r\n"
              "\tdl\tP3.6\r\n\tdl\tP1.4\r\n$6:\tmov.w\t@(-6,fp),r0\r\n\tinc.w\t#1,r0\r\n"
              "\tmov.w\tr0,@(-6,fp)\r\n\tcmp.w\t#11,r0\r\n\tble\t$5\r\n");
}

}  // namespace
