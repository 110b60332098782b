// CASE statements in whole programs: the lines of compare chains and jump
// tables where the exact instructions are the point, and the errors of the
// statement.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"
#include "statement_lines.h"

namespace {

constexpr const char* Declarations = "VAR I, K: INTEGER; B: BYTE; W: WORD; L: LONGINT; KEEP: REAL;\r\n";

// The body, then a REAL store: a call as the last statement keeps the
// stores of the arms, which would be dead before the frame release.
std::string Program(const std::string& body)
{
    return std::string("PROGRAM P;\r\n") + Declarations + "BEGIN\r\n" + body + ";\r\nKEEP := 0.0\r\nEND.\r\n";
}

// The dispatch of the first CASE: the lines from the one labelled with the
// dispatch label (the operand of the first "bra") up to the end label's line.
std::string DispatchOf(const std::string& asmText)
{
    const std::size_t bra = asmText.find("\tbra\t$");
    if (bra == std::string::npos)
        return "(no bra)";
    const std::size_t labelStart = bra + 5;
    const std::string label = asmText.substr(labelStart, asmText.find("\r\n", labelStart) - labelStart);
    const std::size_t at = asmText.find("\r\n" + label + ":");
    if (at == std::string::npos)
        return "(no dispatch)";
    std::size_t end = asmText.find(";", at);
    return asmText.substr(at + 2, end - at - 2);
}

TEST(CaseStatement, LinesOfChainsAndTables)
{
    const struct {
        const char* what;
        const char* statement;
        const char* dispatch;
    } cases[] = {
        {"three values: a chain, no final bra", "CASE I OF 1: K := 1; 2: K := 2; 3: K := 3 END",
         "$2:\tmov.w\t@(-6,fp),r0\r\n\tcmp.w\t#1,r0\r\n\tbeq\t$4\r\n\tcmp.w\t#2,r0\r\n\tbeq\t$6\r\n"
         "\tcmp.w\t#3,r0\r\n\tbeq\t$8\r\n"},
        {"one range: two compares", "CASE I OF 1..100: K := 1 END",
         "$2:\tmov.w\t@(-6,fp),r0\r\n\tcmp.w\t#1,r0\r\n\tblt\t$3\r\n\tcmp.w\t#100,r0\r\n\tble\t$4\r\n"},
        {"BYTE from 0: no low test, unsigned", "CASE B OF 0..9: K := 1; 10..20: K := 2 END",
         "$2:\tmov.b\t@(-9,fp),r0\r\n\tcmp.b\t#9,r0\r\n\tbls\t$4\r\n\tcmp.b\t#20,r0\r\n\tbls\t$6\r\n"},
        {"WORD labels above 32767: unsigned", "CASE W OF 1..10: K := 1; 40000..50000: K := 2 END",
         "$2:\tmov.w\t@(-12,fp),r0\r\n\tcmp.w\t#1,r0\r\n\tbcs\t$3\r\n\tcmp.w\t#10,r0\r\n\tbls\t$4\r\n"
         "\tcmp.w\t#40000,r0\r\n\tbcs\t$3\r\n\tcmp.w\t#50000,r0\r\n\tbls\t$6\r\n"},
        // The chain ended in a jump to the ELSE arm, which is then moved
        // behind it, and the jump to the next line goes.
        {"with ELSE the ELSE arm follows the chain", "CASE I OF 1: K := 1 ELSE K := 2 END",
         "$2:\tmov.w\t@(-6,fp),r0\r\n\tcmp.w\t#1,r0\r\n\tbeq\t$4\r\n"},
        {"a gap in a table names the default",
         "CASE I OF 1: K := 1; 2: K := 2; 3: K := 3; 4: K := 4; 5: K := 5; 7: K := 7; 8: K := 8; 9: K := 9; "
         "10: K := 10 END",
         // (the subtraction of 1 is written as dec; the entries joined six to a line)
         "$2:\tmov.w\t@(-6,fp),r0\r\n\texts.l\tr0\r\n\tdec.l\t#1,r0\r\n\tblt\t$3\r\n\tcmp.l\t#9,r0\r\n\tbhi\t$3\r\n"
         "\tshal.l\t#1,r0\r\n\tshal.l\t#1,r0\r\n\tmov.l\t@($22,r0),r0\r\n\tjmp\t@r0\r\n\torg\t($+1)/2*2\r\n"
         "$22:\tdl\t  $4,  $6,  $8, $10, $12,  $3\r\n\tdl\t $14, $16, $18, $20\r\n"},
    };
    for (const auto& c : cases) {
        const CompileOutcome outcome = CompileSource(Program(c.statement));
        ASSERT_TRUE(outcome.finished) << c.what << "\n" << outcome.asmText;
        EXPECT_EQ(DispatchOf(outcome.asmText), c.dispatch) << c.what << "\n" << outcome.asmText;
    }
}

TEST(CaseStatement, Errors)
{
    const struct {
        const char* statement;
        int error;
    } cases[] = {
        {"CASE 3 OF 1: K := 1 END", 24},
        {"CASE I 1: K := 1 END", 15},
        {"CASE I OF END", 19},
        {"CASE I OF ELSE K := 1 END", 19},
        {"CASE I OF 1 K := 1 END", 2},
        {"CASE I OF 1: K := 1 K := 2 END", 14},
        {"CASE I OF 1: K := 1 ELSE K := 2 K := 3 END", 14},
        {"CASE I OF 'A': K := 1 END", 44},
        {"CASE I OF K: K := 1 END", 22},
        {"CASE I OF 3..3: K := 1 END", 45},
        {"CASE I OF 5..1: K := 1 END", 45},
        {"CASE I OF 1..5: K := 1; 3: K := 2 END", 51},
        {"CASE I OF 1, 1: K := 1 END", 51},
        // Growing a range upwards onto the next one of another arm.
        {"CASE I OF 1..2: K := 1; 5..6: K := 2; 3..7: K := 1 END", 51},
        // Labels outside the values the selector's type holds.
        {"CASE B OF 300: K := 1 END", 45},
        {"CASE B OF -1: K := 1 END", 45},
        {"CASE I OF 1..70000: K := 1 END", 45},
        {"CASE I OF 32768: K := 1 END", 45},
        {"CASE I OF -32769..0: K := 1 END", 45},
        {"CASE W OF 65536: K := 1 END", 45},
        {"CASE W OF -1: K := 1 END", 45},
    };
    for (const auto& c : cases) {
        const CompileOutcome outcome = CompileSource(Program(c.statement));
        EXPECT_FALSE(outcome.finished) << c.statement;
        EXPECT_EQ(ReportedErrorNumber(outcome.messages), c.error) << c.statement;
    }
}

TEST(CaseStatement, HoistingOfTheArmsFirstLines)
{
    const struct {
        const char* what;
        const char* statement;
        const char* lines;
    } cases[] = {
        // The two lines go before the jump to the dispatch, which takes r1
        // for the selector since the moved lines use r0.  With ELSE, the
        // ELSE arm is moved behind the dispatch's last jump to it; the other
        // arms' identical store of L becomes a jump to the ELSE arm's one.
        {"every arm and ELSE begin alike",
         "CASE I OF 1: BEGIN K := 7; L := 1 END; 2: BEGIN K := 7; L := 2 END ELSE BEGIN K := 7; L := 3 END END",
         "\tmov.w\t#7,r0\r\n\tmov.w\tr0,@(-8,fp)\r\n\tbra\t$2\r\n"
         "$4:\tmov.l\t#1,r0\r\n\tbra\t$9\r\n"
         "$6:\tmov.l\t#2,r0\r\n\tbra\t$9\r\n"
         "$2:\tmov.w\t@(-6,fp),r1\r\n\tcmp.w\t#1,r1\r\n\tbeq\t$4\r\n\tcmp.w\t#2,r1\r\n\tbeq\t$6\r\n"},
        {"one arm differs",
         "CASE I OF 1: BEGIN K := 7; L := 1 END; 2: BEGIN K := 8; L := 2 END ELSE BEGIN K := 7; L := 3 END END",
         "\tbra\t$2\r\n"
         "$4:\tmov.w\t#7,r0\r\n\tmov.w\tr0,@(-8,fp)\r\n\tmov.l\t#1,r0\r\n\tbra\t$9\r\n"
         "$6:\tmov.w\t#8,r0\r\n\tmov.w\tr0,@(-8,fp)\r\n\tmov.l\t#2,r0\r\n\tbra\t$9\r\n"
         "$2:\tmov.w\t@(-6,fp),r0\r\n\tcmp.w\t#1,r0\r\n\tbeq\t$4\r\n\tcmp.w\t#2,r0\r\n\tbeq\t$6\r\n"},
        // Nothing is hoisted; the arms still share their last store.
        {"without ELSE nothing moves", "CASE I OF 1: BEGIN K := 7; L := 1 END; 2: BEGIN K := 7; L := 2 END END",
         "\tbra\t$2\r\n"
         "$4:\tmov.w\t#7,r0\r\n\tmov.w\tr0,@(-8,fp)\r\n\tmov.l\t#1,r0\r\n\tbra\t$8\r\n"
         "$6:\tmov.w\t#7,r0\r\n\tmov.w\tr0,@(-8,fp)\r\n\tmov.l\t#2,r0\r\n$8:\tmov.l\tr0,@(-16,fp)\r\n\tbra\t$3\r\n"
         "$2:\tmov.w\t@(-6,fp),r0\r\n\tcmp.w\t#1,r0\r\n\tbeq\t$4\r\n\tcmp.w\t#2,r0\r\n\tbeq\t$6\r\n"},
    };
    for (const auto& c : cases) {
        const CompileOutcome outcome = CompileSource(Program(c.statement));
        ASSERT_TRUE(outcome.finished) << c.what << "\n" << outcome.asmText;
        // Source comments are cut to 48 characters.
        EXPECT_EQ(StatementLines(outcome.asmText, std::string(c.statement).substr(0, 46)), c.lines) << c.what;
    }
}

} // namespace
