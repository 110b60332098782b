// Statement dispatch and compound statements.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"

namespace {

// Wraps the statements as the body of a minimal program, with CR LF line ends like the other
// sources.
std::string Program(const std::string& statements)
{
    return "PROGRAM P;\r\nBEGIN\r\n" + statements + "\r\nEND.\r\n";
}

// The error number is read back from the produced assembly text.
int ErrorOf(const CompileOutcome& outcome)
{
    return ErrorNumberIn(outcome.asmText);
}

struct StatementCase {
    const char* statements;
    int error;      // 0: compiles
    friend void PrintTo(const StatementCase& c, std::ostream* os) { *os << c.statements; }
};

class Statements : public ::testing::TestWithParam<StatementCase> {};

TEST_P(Statements, CompileOrReachTheirRoutine)
{
    const CompileOutcome outcome = CompileSource(Program(GetParam().statements));
    EXPECT_EQ(ErrorOf(outcome), GetParam().error) << outcome.asmText;
    // A program finishes exactly when it reports no error.
    EXPECT_EQ(outcome.finished, GetParam().error == 0);
}

// A missing separator between two compound statements gives 14, and one END too many gives 10. A
// statement whose body is left empty, such as IF TRUE THEN, still compiles.
INSTANTIATE_TEST_SUITE_P(
    Blocks, Statements,
    ::testing::Values(StatementCase{"", 0},
                      StatementCase{";;;", 0},
                      StatementCase{"BEGIN END", 0},
                      StatementCase{"BEGIN BEGIN END; ; BEGIN BEGIN END END; END;", 0},
                      StatementCase{"BEGIN BEGIN END BEGIN END END", 14},
                      StatementCase{"BEGIN ; END END", 10},
                      StatementCase{"5", 14},
                      StatementCase{"UNTIL", 14},
                      StatementCase{"ELSE", 14},
                      // The assignment looks its target up.
                      StatementCase{"X := 1", 41},
                      // Each statement reaches its own routine.
                      StatementCase{"IF TRUE THEN", 0},
                      StatementCase{"WHILE TRUE DO", 0},
                      StatementCase{"REPEAT UNTIL TRUE", 0},
                      StatementCase{"FOR I := 1 TO 2 DO", 41},
                      StatementCase{"CASE 1 OF END", 24},     // a constant selector
                      StatementCase{"BEGIN BEGIN IF END END", 41},
                      StatementCase{"WITH DATE DO", 44},   // DATE is a string, no record
                      StatementCase{"WITH NOSUCH DO", 41}));

TEST(Statements, EmptyCompoundStatementsEmitNoCode)
{
    const CompileOutcome plain = CompileSource(Program(""));
    const CompileOutcome nested = CompileSource(Program("BEGIN ; BEGIN END ; END"));
    ASSERT_TRUE(nested.finished);
    // Both programs produce the same asm line count, so the nested empty compound statements add
    // no lines.
    EXPECT_NE(nested.asmText.find("; (asm lines) 15-1=14\r\n"), std::string::npos) << nested.asmText;
    EXPECT_NE(plain.asmText.find("; (asm lines) 15-1=14\r\n"), std::string::npos);
}

std::string Repeated(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

TEST(Statements, NestingTooDeepEndsTheCompilationInsteadOfTheStack)
{
    // One statement per line: a source line holds at most 255 characters.
    const auto nested = [](int depth) {
        return Program(Repeated("BEGIN\r\n", depth) + Repeated("END\r\n", depth));
    };
    // The innermost compound statement holds one more, the empty statement.
    EXPECT_EQ(ErrorOf(CompileSource(nested(1023))), 0);
    // At 1024 the limit is passed and 98 is reported. A depth of 200000 gives the same 98, so the
    // parse is cut off at the limit instead of recursing through the whole depth.
    EXPECT_EQ(ErrorOf(CompileSource(nested(1024))), 98);
    EXPECT_EQ(ErrorOf(CompileSource(nested(200000))), 98);
    // The count starts afresh after an error.
    EXPECT_EQ(ErrorOf(CompileSource(nested(1023))), 0);
}

}  // namespace
