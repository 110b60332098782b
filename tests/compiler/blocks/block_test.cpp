// Declaration parts of blocks.

#include <gtest/gtest.h>

#include <string>

#include "compile_helper.h"
#include "error_table.h"

namespace {

// One declaration part with the number of the error it must raise (0 for none); PrintTo prints the
// declarations, so a failing parameter is named by its source text.
struct DeclarationCase {
    const char* declarations;
    int error;
    friend void PrintTo(const DeclarationCase& c, std::ostream* os) { *os << c.declarations; }
};

class DeclarationPart : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(DeclarationPart, DispatchesEachSection)
{
    ExpectProgramError({GetParam().declarations, "", GetParam().error});
}

// Each case opens a different section or a stray token: a repeated TYPE section and the other
// sections compile cleanly, a bare identifier raises 12, and USES CRT raises 70.
INSTANTIATE_TEST_SUITE_P(
    Blocks, DeclarationPart,
    ::testing::Values(DeclarationCase{"TYPE A = 1..2;\r\nTYPE B = ^A;\r\nTYPE C = (X, Y);", 0},
                      DeclarationCase{"X", 12},
                      DeclarationCase{"USES CRT;", 70},
                      DeclarationCase{"CONST C = 1;", 0},
                      DeclarationCase{"PROCEDURE Q; BEGIN END;", 0},
                      DeclarationCase{"FUNCTION F: INTEGER; BEGIN END;", 0},
                      DeclarationCase{"VAR X: INTEGER;", 0}));

TEST(DeclarationPart, BeginExpectedIsReportedUnderTheFollowingToken)
{
    // The expected text puts the caret two columns in, under Y, the token after the stray X, not
    // under X itself.
    const CompileOutcome outcome = CompileSource("PROGRAM P;\r\nX Y\r\nBEGIN\r\nEND.\r\n");
    EXPECT_NE(outcome.asmText.find("\r\nX Y\r\n  ^\r\nError:12  "), std::string::npos) << outcome.asmText;
}

}  // namespace
