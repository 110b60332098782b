// Unit headings, interface and implementation parts.

#include <gtest/gtest.h>

#include <string>

#include "blocks_harness.h"
#include "compile_helper.h"
#include "unit.h"

namespace {

// Tests the unit parser in three ways: the heading alone through a SourceSession, whole unit
// sources through CompileSource, and the jump stub that EmitInterfaceStub writes. The heading test
// shows that ParseUnitHeading stores the name upper-cased in Work.ProgramName and stops with
// INTERFACE as the current token. For whole sources, the error number is searched for in the
// assembly text. The stub cases show the label column: up to "ABCDEF:" (seven characters) two tabs
// follow, and from eight characters on only one tab follows, so jmp stays at the next tab stop.
TEST(UnitHeading, StoresTheUnitName)
{
    SourceSession session("UNIT Lcd; INTERFACE");
    EXPECT_EQ(session.Run([] { ParseUnitHeading(); }), 0);
    EXPECT_EQ(Work.ProgramName, "LCD");
    EXPECT_EQ(Work.Token, tkInterface);
}

// One complete unit source that holds a single fault, with the error number its compilation must
// report.
struct ErrorCase {
    const char* source;
    int error;
    // Lets gtest name a failing parameter by its source text rather than by its raw bytes.
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.source; }
};

class UnitError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(UnitError, IsReported)
{
    const CompileOutcome outcome = CompileSource(GetParam().source);
    EXPECT_FALSE(outcome.finished);
    // The number is matched together with "Error:" and the two spaces after it, so error 1 cannot
    // match inside "Error:14" or "Error:41".
    EXPECT_NE(outcome.asmText.find("Error:" + std::to_string(GetParam().error) + "  "), std::string::npos)
        << outcome.asmText;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, UnitError,
    ::testing::Values(ErrorCase{"UNIT ;\r\nINTERFACE\r\nIMPLEMENTATION\r\nEND.\r\n", 41},
                      ErrorCase{"UNIT U\r\nINTERFACE\r\nIMPLEMENTATION\r\nEND.\r\n", 1},
                      ErrorCase{"UNIT U;\r\nINTERFACE\r\nEND.\r\n", 71},
                      ErrorCase{"UNIT U;\r\nINTERFACE\r\nPROCEDURE WRITELN;\r\nIMPLEMENTATION\r\nEND.\r\n", 43},
                      ErrorCase{"UNIT U;\r\nINTERFACE\r\nPROCEDURE 5;\r\nIMPLEMENTATION\r\nEND.\r\n", 41},
                      ErrorCase{"UNIT U;\r\nINTERFACE\r\nTYPE T = 1..2;\r\nIMPLEMENTATION\r\nBEGIN END.\r\n",
                                14},
                      ErrorCase{"UNIT U;\r\nINTERFACE\r\nIMPLEMENTATION\r\nCONST 5;\r\nEND.\r\n", 58},
                      // The body of an interface routine never comes.
                      ErrorCase{"UNIT U;\r\nINTERFACE\r\nPROCEDURE INIT;\r\nIMPLEMENTATION\r\nEND.\r\n", 59},
                      // The interface's VAR section is parsed.
                      ErrorCase{"UNIT U;\r\nINTERFACE\r\nVAR X INTEGER;\r\nIMPLEMENTATION\r\nEND.\r\n", 2}));

struct StubCase {
    const char* name;
    const char* line;
};

class InterfaceStub : public ::testing::TestWithParam<StubCase> {};

TEST_P(InterfaceStub, JumpsFromThePlainNameToTheBody)
{
    // The routine is not parsed from the session's source; it is declared directly with
    // declaration number 12.
    SourceSession session("END");
    TSymbol* routine = DeclareTestSymbol(GetParam().name, skProcedure, 12);
    EmitInterfaceStub(routine);
    // Besides writing the line, the stub marks the routine with the rsInterface state.
    EXPECT_EQ(routine->State, rsInterface);
    // The plain name becomes the label and jumps to the name joined to its number, so INIT with
    // number 12 jumps to INIT.12.
    EXPECT_EQ(session.Asm(), std::string(GetParam().line) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Blocks, InterfaceStub,
                         ::testing::Values(StubCase{"P", "P:\t\tjmp\tP.12"},
                                           StubCase{"INIT", "INIT:\t\tjmp\tINIT.12"},
                                           StubCase{"ABCDEF", "ABCDEF:\t\tjmp\tABCDEF.12"},
                                           StubCase{"ABCDEFG", "ABCDEFG:\tjmp\tABCDEFG.12"},
                                           StubCase{"PRINTNUM", "PRINTNUM:\tjmp\tPRINTNUM.12"}));

// Both parts take several TYPE sections, and implementation types may use interface types, as D
// uses A.
TEST(UnitParts, SectionsComeInAnyOrderAndNumber)
{
    const CompileOutcome outcome = CompileSource(
        "UNIT U;\r\nINTERFACE\r\nTYPE A = 1..2;\r\nTYPE B = ^A;\r\nIMPLEMENTATION\r\n"
        "TYPE C = (X, Y);\r\nTYPE D = ARRAY [C] OF A;\r\nEND.\r\n");
    EXPECT_TRUE(outcome.finished) << outcome.asmText;
}

}  // namespace
