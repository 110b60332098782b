// Routine headings in a unit's interface and their bodies in the
// implementation part.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"

namespace {

// Checks that a body in the implementation part repeats its interface heading. Parameter names,
// VAR-ness, parameter count, routine kind and INTERRUPT must all agree, while a function's result
// type name is only looked up. Unit wraps the two parts in a complete unit. ErrorOf turns the
// outcome into one number, so a single table holds both successes and failures. The other tests
// search the assembly for the stub's jmp, the body's label and the equ line of an ABSOLUTE
// heading.
std::string Unit(const std::string& interfacePart, const std::string& implementationPart)
{
    return "UNIT U;\r\nINTERFACE\r\n" + interfacePart + "\r\nIMPLEMENTATION\r\n" + implementationPart +
           "\r\nEND.\r\n";
}

int ErrorOf(const CompileOutcome& outcome)
{
    // A finished compile gives 0, which is why a table row with error 0 means the unit must
    // compile cleanly.
    return outcome.finished ? 0 : ReportedErrorNumber(outcome.messages);
}

struct UnitCase {
    const char* interfacePart;
    const char* implementationPart;
    int error;
    // Prints both parts, so a failing row can be told apart from the others that share an
    // interface part.
    friend void PrintTo(const UnitCase& c, std::ostream* os)
    {
        *os << c.interfacePart << " / " << c.implementationPart;
    }
};

class InterfaceRoutine : public ::testing::TestWithParam<UnitCase> {};

TEST_P(InterfaceRoutine, CompletesOrIsReported)
{
    // The error is printed with the assembly text, which shows how far the compile got.
    const CompileOutcome outcome = CompileSource(Unit(GetParam().interfacePart, GetParam().implementationPart));
    EXPECT_EQ(ErrorOf(outcome), GetParam().error) << outcome.asmText;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, InterfaceRoutine,
    ::testing::Values(
        UnitCase{"PROCEDURE INIT(A: INTEGER; VAR B: CHAR);", "PROCEDURE INIT(A: INTEGER; VAR B: CHAR); BEGIN END;", 0},
        UnitCase{"PROCEDURE INIT(A: INTEGER);", "PROCEDURE INIT(B: INTEGER); BEGIN END;", 37},
        UnitCase{"PROCEDURE INIT(A: INTEGER);", "PROCEDURE INIT(VAR A: INTEGER); BEGIN END;", 37},
        UnitCase{"PROCEDURE INIT(A: INTEGER);", "PROCEDURE INIT; BEGIN END;", 37},
        UnitCase{"PROCEDURE INIT;", "PROCEDURE INIT BEGIN END;", 1},
        // The result type name is read but not compared.
        UnitCase{"FUNCTION F: INTEGER;", "FUNCTION F: WORD; BEGIN END;", 0},
        UnitCase{"FUNCTION F: INTEGER;", "FUNCTION F: NOSUCH; BEGIN END;", 41},
        UnitCase{"FUNCTION F: INTEGER;", "FUNCTION F; BEGIN END;", 2},
        UnitCase{"FUNCTION F: INTEGER;", "PROCEDURE F; BEGIN END;", 37},
        UnitCase{"PROCEDURE I(R: REGISTERS); INTERRUPT;",
                 "PROCEDURE I(R: REGISTERS); INTERRUPT; BEGIN END;", 0},
        UnitCase{"PROCEDURE I(R: REGISTERS); INTERRUPT;", "PROCEDURE I(R: REGISTERS); BEGIN END;", 37},
        UnitCase{"PROCEDURE I; INTERRUPT", "", 1},
        UnitCase{"FUNCTION I: BYTE; INTERRUPT;", "", 95},
        // An ABSOLUTE routine is complete with its heading.
        UnitCase{"PROCEDURE ROM; ABSOLUTE $100;", "", 0},
        UnitCase{"PROCEDURE ROM; ABSOLUTE $100;", "PROCEDURE ROM; BEGIN END;", 43},
        UnitCase{"PROCEDURE ROM; ABSOLUTE $100", "", 1},
        UnitCase{"PROCEDURE INIT;", "PROCEDURE INIT; BEGIN END;\r\nPROCEDURE INIT; BEGIN END;", 43},
        // Routines of the implementation part alone, FORWARD ones included.
        UnitCase{"", "PROCEDURE Q; FORWARD;\r\nPROCEDURE R; BEGIN END;\r\nPROCEDURE Q; BEGIN END;", 0},
        UnitCase{"", "PROCEDURE Q; EXTERNAL;", 0}));

// The interface heading defines the plain name as a jump to the body, whose
// label is the name and the heading's declaration number.
TEST(InterfaceRoutine, BodyCarriesTheLabelTheStubNames)
{
    // Here the heading's declaration number is 3, so both the stub and the body use INIT.3.
    const CompileOutcome outcome =
        CompileSource(Unit("PROCEDURE INIT(A: INTEGER);", "PROCEDURE INIT(A: INTEGER);\r\nBEGIN\r\nEND;"));
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    EXPECT_NE(outcome.asmText.find("\r\nINIT:\t\tjmp\tINIT.3\r\n"), std::string::npos)
        << outcome.asmText;
    // The body label must open the routine's first instruction, so the label sits on the code that
    // the stub's jmp reaches.
    EXPECT_NE(outcome.asmText.find("\r\nINIT.3:\tmov.b\t#1,r0\r\n\tbsr\t\\slset\r\n"), std::string::npos)
        << outcome.asmText;
}

TEST(InterfaceRoutine, AbsoluteHeadingWritesAnEquLineAndNoJump)
{
    // The $100 address is written in decimal, 256, in an equ line that comes right after a comment
    // echoing the heading.
    const CompileOutcome outcome = CompileSource(Unit("PROCEDURE ROM(A: INTEGER); ABSOLUTE $100;", ""));
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    EXPECT_NE(outcome.asmText.find("; PROCEDURE ROM(A: INTEGER); ABSOLUTE $100;\r\nROM.3\t\tequ\t256\r\n"),
              std::string::npos)
        << outcome.asmText;
    // No jmp may appear anywhere, since an ABSOLUTE heading gets no stub.
    EXPECT_EQ(outcome.asmText.find("jmp"), std::string::npos) << outcome.asmText;
}

// The routine is placed right after the variable's storage rounded to even.
TEST(InterfaceRoutine, AbsoluteNextOfAVariableFollowsItsStorage)
{
    // V, a STRING[4], takes a length byte plus four characters, which is five bytes, and rounding
    // to even gives V+6.
    const CompileOutcome outcome =
        CompileSource(Unit("VAR V: STRING[4];\r\nPROCEDURE Q; ABSOLUTE NEXTOF V;", ""));
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    EXPECT_NE(outcome.asmText.find("\r\nQ.4\t\tequ\tV+6\r\n"), std::string::npos) << outcome.asmText;
}

}  // namespace
