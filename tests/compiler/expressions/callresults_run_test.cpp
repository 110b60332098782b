// Results of calls used as operands: a sum of two calls at four bytes
// keeps all of the first result over the second call, and a character
// that a call gives is stored into a string.

#include <gtest/gtest.h>

#include <string>

#include "run_helper.h"

namespace {

constexpr const char* Functions =
    "VAR L, M, N: LONGINT; I: INTEGER; S, T: STRING[10]; C: CHAR;\r\n"
    "FUNCTION F(X: INTEGER): INTEGER; BEGIN F := X END;\r\n"
    "FUNCTION G(Y: INTEGER): INTEGER; BEGIN G := Y END;\r\n"
    "FUNCTION FC: CHAR; BEGIN FC := 'x' END;";

TEST(CallResultsRun, BothOperandsCallAtFourBytes)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Functions,
                        "I := 3; L := F(I) + G(-5); M := F(30000) + G(I * 10000); N := G(-1) - F(I)",
                        {{"L", "-2"}, {"M", "60000"}, {"N", "-4"}});
}

// A line with an empty operand would not assemble.
TEST(CallResultsRun, UpcaseIntoAString)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues(Functions, "C := 'q'; S := UPCASE(C); T := UPCASE(FC)", {{"S", "'Q'"}, {"T", "'X'"}});
}

} // namespace
