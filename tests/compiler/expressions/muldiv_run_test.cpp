// *, DIV, MOD, SHL and SHR across operand types, run on the simulated
// H8/300H: each result is compared with what the constant folder gives for
// the same expression on the same values, stored in a variable of the same
// type by the same program, and for quotients and remainders with the
// value itself.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "compile_helper.h"
#include "run_helper.h"

namespace {

struct OperatorCase {
    const char* expr;       // over x and y, such as "x DIV y"
    const char* leftType;
    const char* left;       // the value as a literal
    const char* rightType;  // "" for a literal right operand
    const char* right;
    const char* resultType;
    // The value both must give, where the case states it outright rather
    // than taking the folder's word for it.
    const char* expected = nullptr;
};

std::string Literal(const char* value)
{
    return value[0] == '-' ? std::string("(") + value + ")" : value;
}

// The main program's variables after the program ran to its end; none
// (and a failure) when it did not compile or run.
std::map<std::string, std::string> ValuesAfterRun(const std::string& source)
{
    const RunOutcome run = CompileAndDump(source);
    if (!run.ran || run.status != 0) {
        ADD_FAILURE() << source << run.diagnostics << run.compile.asmText;
        return {};
    }
    return DumpedValues(run.diagnostics);
}

// The expression with x and y replaced by the operand texts.
std::string Substitute(const char* expr, const std::string& x, const std::string& y)
{
    std::string text;
    for (const char* p = expr; *p; ++p)
        text += *p == 'x' ? x : *p == 'y' ? y : std::string(1, *p);
    return text;
}

// Case k: the expression on Ak and Bk into Xk; the same on literals into Yk.
void ExpectFolderValues(const std::vector<OperatorCase>& cases)
{
    std::string vars;
    std::string body;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const OperatorCase& c = cases[k];
        const std::string n = std::to_string(k);
        vars += "A" + n + ": " + c.leftType + "; X" + n + ", Y" + n + ": " + c.resultType + ";\r\n";
        body += "A" + n + " := " + c.left + "; ";
        std::string right = Literal(c.right);
        if (*c.rightType) {
            vars += "B" + n + ": " + c.rightType + ";\r\n";
            body += "B" + n + " := " + c.right + "; ";
            right = "B" + n;
        }
        body += "X" + n + " := " + Substitute(c.expr, "A" + n, right) + "; ";
        body += "Y" + n + " := " + Substitute(c.expr, Literal(c.left), Literal(c.right)) + ";\r\n";
    }
    // LO gives a subrange with a negative lower bound.  Stores just before
    // the frame release are dead and dropped: a REAL store (a call) at the
    // end keeps the last case's.
    const std::string source = "PROGRAM P;\r\nCONST LO = -10;\r\nVAR " + vars + "KEEPSTORES: REAL;\r\nBEGIN\r\n" +
                               body + "KEEPSTORES := 0.0\r\nEND.\r\n";
    const auto values = ValuesAfterRun(source);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const OperatorCase& c = cases[k];
        const std::string n = std::to_string(k);
        SCOPED_TRACE(std::string(c.expr) + " on " + c.leftType + " " + c.left + " and " +
                     (*c.rightType ? c.rightType : "literal") + " " + c.right + " as " + c.resultType);
        const auto x = values.find("X" + n);
        const auto y = values.find("Y" + n);
        ASSERT_TRUE(x != values.end() && y != values.end());
        EXPECT_EQ(x->second, y->second);
        if (c.expected) {
            EXPECT_EQ(x->second, c.expected) << "run-time code";
            EXPECT_EQ(y->second, c.expected) << "constant folder";
        }
    }
}

TEST(MulDivRun, Products)
{
    SKIP_WITHOUT_H8RUN();
    ExpectFolderValues({
        {"x * y", "INTEGER", "300", "INTEGER", "-7", "INTEGER"},
        {"x * y", "INTEGER", "-300", "INTEGER", "200", "LONGINT"},
        {"x * y", "WORD", "40000", "WORD", "3", "LONGINT"},
        {"x * y", "WORD", "40000", "INTEGER", "-3", "LONGINT"},
        {"x * y", "INTEGER", "-3", "", "40000", "LONGINT"},
        {"x * y", "BYTE", "200", "BYTE", "200", "LONGINT"},
        {"x * y", "BYTE", "200", "BYTE", "200", "WORD"},
        {"x * y", "BYTE", "200", "INTEGER", "-100", "LONGINT"},
        {"x * y", "LONGINT", "100000", "INTEGER", "-3", "LONGINT"},
        {"x * y", "INTEGER", "-5", "", "8", "INTEGER"},
        {"x * y", "INTEGER", "-5", "", "8", "LONGINT"},
        {"x * y", "LONGINT", "-70000", "", "4", "LONGINT"},
        {"x * y", "WORD", "5000", "", "16", "LONGINT"},
        {"x * y", "BYTE", "7", "", "4", "BYTE"},
    });
}

// Both stated outright: a fault shared by the run-time code and the
// folder would pass a comparison of the two.
TEST(MulDivRun, QuotientsRoundTowardZero)
{
    SKIP_WITHOUT_H8RUN();
    ExpectFolderValues({
        {"x DIV y", "INTEGER", "-7", "", "4", "INTEGER", "-1"},
        {"x DIV y", "INTEGER", "-8", "", "4", "INTEGER", "-2"},
        {"x DIV y", "INTEGER", "7", "", "4", "INTEGER", "1"},
        {"x DIV y", "INTEGER", "-7", "", "4", "LONGINT", "-1"},
        {"x DIV y", "LONGINT", "-100001", "", "16", "LONGINT", "-6250"},
        {"x DIV y", "WORD", "40000", "", "4", "WORD", "10000"},
        {"x DIV y", "WORD", "40000", "", "4", "LONGINT", "10000"},
        {"x DIV y", "BYTE", "200", "", "2", "BYTE", "100"},
        {"x DIV y", "INTEGER", "-7", "", "3", "INTEGER", "-2"},
        {"x DIV y", "WORD", "40000", "INTEGER", "-3", "LONGINT", "-13333"},
        {"x DIV y", "LONGINT", "-100000", "LONGINT", "7", "LONGINT", "-14285"},
        {"x DIV y", "LO..10", "-7", "", "4", "INTEGER", "-1"},
        {"x DIV y", "0..1000", "999", "", "4", "INTEGER", "249"},
        // Every sign of dividend and divisor, the divisor a variable and a
        // literal.
        {"x DIV y", "INTEGER", "-7", "INTEGER", "4", "INTEGER", "-1"},
        {"x DIV y", "INTEGER", "7", "INTEGER", "-4", "INTEGER", "-1"},
        {"x DIV y", "INTEGER", "7", "", "-4", "INTEGER", "-1"},
        {"x DIV y", "INTEGER", "-7", "INTEGER", "-4", "INTEGER", "1"},
        {"x DIV y", "INTEGER", "-7", "", "-4", "INTEGER", "1"},
        {"x DIV y", "LONGINT", "-7", "LONGINT", "4", "LONGINT", "-1"},
        {"x DIV y", "LONGINT", "-7", "", "4", "LONGINT", "-1"},
        {"x DIV y", "LONGINT", "7", "LONGINT", "-4", "LONGINT", "-1"},
        {"x DIV y", "LONGINT", "7", "", "-4", "LONGINT", "-1"},
        {"x DIV y", "LONGINT", "-7", "LONGINT", "-4", "LONGINT", "1"},
        {"x DIV y", "LONGINT", "-7", "", "-4", "LONGINT", "1"},
    });
}

TEST(MulDivRun, RemaindersTakeTheDividendsSign)
{
    SKIP_WITHOUT_H8RUN();
    ExpectFolderValues({
        {"x MOD y", "INTEGER", "-7", "", "4", "INTEGER", "-3"},
        {"x MOD y", "WORD", "40007", "", "8", "WORD", "7"},
        {"x MOD y", "BYTE", "200", "", "512", "INTEGER", "200"},
        {"x MOD y", "INTEGER", "-7", "", "3", "INTEGER", "-1"},
        {"x MOD y", "INTEGER", "-7", "INTEGER", "3", "INTEGER", "-1"},
        {"x MOD y", "LONGINT", "1000000", "LONGINT", "70000", "LONGINT", "20000"},
        {"x MOD y", "LONGINT", "-1000000", "LONGINT", "70000", "LONGINT", "-20000"},
        {"x MOD y", "LONGINT", "100000", "", "7", "LONGINT", "5"},
        {"x MOD y", "LONGINT", "100000", "WORD", "40000", "LONGINT", "20000"},
        {"x MOD y", "LONGINT", "-100000", "", "40000", "LONGINT", "-20000"},
        {"x MOD y", "INTEGER", "-7", "WORD", "5", "INTEGER", "-2"},
        {"x MOD y", "LO..10", "-7", "", "4", "INTEGER", "-3"},
        {"x MOD y", "0..1000", "999", "", "4", "INTEGER", "3"},
        // Every sign of dividend and divisor, the divisor a variable and a
        // literal.
        {"x MOD y", "INTEGER", "-7", "INTEGER", "4", "INTEGER", "-3"},
        {"x MOD y", "INTEGER", "7", "INTEGER", "-4", "INTEGER", "3"},
        {"x MOD y", "INTEGER", "7", "", "-4", "INTEGER", "3"},
        {"x MOD y", "INTEGER", "-7", "INTEGER", "-4", "INTEGER", "-3"},
        {"x MOD y", "INTEGER", "-7", "", "-4", "INTEGER", "-3"},
        {"x MOD y", "LONGINT", "-7", "LONGINT", "4", "LONGINT", "-3"},
        {"x MOD y", "LONGINT", "-7", "", "4", "LONGINT", "-3"},
        {"x MOD y", "LONGINT", "7", "LONGINT", "-4", "LONGINT", "3"},
        {"x MOD y", "LONGINT", "7", "", "-4", "LONGINT", "3"},
        {"x MOD y", "LONGINT", "-7", "LONGINT", "-4", "LONGINT", "-3"},
        {"x MOD y", "LONGINT", "-7", "", "-4", "LONGINT", "-3"},
    });
}

class MulDivShiftRun : public CpuTable {};

TEST_P(MulDivShiftRun, Shifts)
{
    SKIP_WITHOUT_H8RUN();
    ExpectFolderValues({
        {"x SHL y", "WORD", "3", "", "8", "WORD"},
        {"x SHL y", "INTEGER", "1", "", "3", "INTEGER"},
        {"x SHL y", "WORD", "1", "INTEGER", "0", "WORD"},
        {"x SHL y", "WORD", "1", "INTEGER", "5", "WORD"},
        {"x SHL y", "LONGINT", "1", "INTEGER", "20", "LONGINT"},
        {"x SHL y", "BYTE", "1", "BYTE", "3", "BYTE"},
        {"x SHR y", "WORD", "40000", "", "3", "WORD"},
        {"x SHR y", "LONGINT", "-1", "", "28", "LONGINT"},
        {"x SHR y", "WORD", "40000", "INTEGER", "0", "WORD"},
        {"x SHR y", "LONGINT", "-1", "BYTE", "4", "LONGINT"},
    });
}

// Operators over operators: a product's 32 bits shifted, a pending minus,
// operands that call the run-time routines on either side or both.
TEST(MulDivRun, OperatorsOverOperators)
{
    SKIP_WITHOUT_H8RUN();
    ExpectFolderValues({
        {"(x * y) DIV 4", "INTEGER", "300", "INTEGER", "-7", "INTEGER"},
        {"(x * y) DIV 4", "WORD", "40000", "WORD", "3", "LONGINT"},
        {"(x * y) MOD 8", "WORD", "40001", "WORD", "3", "LONGINT"},
        {"x SHL 8", "INTEGER", "-1", "", "0", "LONGINT"},
        {"x SHL 8", "INTEGER", "-1", "", "0", "INTEGER"},
        {"x * 8 + y", "INTEGER", "-5", "INTEGER", "3", "INTEGER"},
        {"x DIV 4 + y", "INTEGER", "-7", "LONGINT", "100000", "LONGINT"},
        {"-(x DIV 4)", "INTEGER", "-7", "", "0", "INTEGER"},
        {"-(x * y)", "WORD", "40000", "INTEGER", "-3", "LONGINT"},
        {"(x MOD y) * (x DIV y)", "INTEGER", "100", "INTEGER", "7", "INTEGER"},
        {"(x DIV 3) SHL (y DIV 2)", "INTEGER", "30", "INTEGER", "6", "INTEGER"},
        {"(x DIV 3) SHL (y DIV 2)", "LONGINT", "30", "INTEGER", "40", "LONGINT"},
        {"x SHL (y DIV 2)", "WORD", "5", "INTEGER", "4", "WORD"},
        {"(x DIV 3) * y", "LONGINT", "300000", "LONGINT", "3", "LONGINT"},
        {"x MOD (y * 2)", "LONGINT", "1000000", "LONGINT", "35000", "LONGINT"},
        {"x MOD y + x DIV y", "LONGINT", "-1000000", "LONGINT", "70000", "LONGINT"},
        {"(-x) DIV 4", "WORD", "40000", "", "0", "LONGINT"},
        {"(-x) DIV 4", "WORD", "1", "", "0", "INTEGER"},
        {"(-x) DIV 4", "INTEGER", "7", "", "0", "INTEGER"},
        {"(-x) DIV 2", "BYTE", "5", "", "0", "BYTE"},
        {"(-x) DIV 2", "BYTE", "5", "", "0", "INTEGER"},
        {"(-x) * y", "BYTE", "5", "INTEGER", "300", "LONGINT"},
        {"(-x) * y", "BYTE", "5", "BYTE", "3", "LONGINT"},
        {"(-x) MOD 8", "WORD", "40001", "", "0", "LONGINT"},
        {"(-x) * y", "WORD", "40000", "BYTE", "3", "LONGINT"},
        {"(NOT x) * y", "INTEGER", "5", "WORD", "40000", "LONGINT"},
    });
}

// x * -1 and x DIV -1 become -x; a BYTE or WORD x is negated in the type of
// the product or quotient, so that compares, NOT and ABS see a value below 0.
TEST(MulDivRun, UnsignedOperandsNegatedByMinusOne)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR W: WORD; B: BYTE; I, J: INTEGER; L: LONGINT;\r\n"
                        "  F0, F1, F2, F3, F4, F5, F6: BOOLEAN;",
                        "W := 5; B := 7;\r\n"
                        "F0 := (W DIV (-1)) > 0; F1 := (W DIV (-1)) < 3; F2 := (W * (-1)) < 0;\r\n"
                        "F3 := (B * (-1)) < 3; F4 := (-1) * W < 0; F5 := (B + B) * (-1) < 0;\r\n"
                        "I := NOT (W DIV (-1)); J := ABS(B * (-1));\r\n"
                        "W := 40000; L := W * (-1); F6 := W * (-1) < 0;",
                        {{"F0", "FALSE"}, {"F1", "TRUE"}, {"F2", "TRUE"}, {"F3", "TRUE"}, {"F4", "TRUE"},
                         {"F5", "TRUE"}, {"I", "4"}, {"J", "7"}, {"L", "-40000"}, {"F6", "TRUE"}});
}

// An index below zero is a negative word: the element's offset is its
// signed product with the element size.
TEST(MulDivRun, NegativeIndexesAddressTheirElements)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("CONST LO = -5;\r\nVAR A: ARRAY [LO..5] OF LONGINT; I: INTEGER; X, Y: LONGINT;",
                        "I := -3; A[I] := 7; A[I + 1] := 9; X := A[-3]; Y := A[I + 1]",
                        {{"A", "[0, 0, 7, 9, 0, 0, 0, 0, 0, 0, 0]"}, {"X", "7"}, {"Y", "9"}});
}

// LENGTH reads a length byte as a call would be compiled: an operator with
// LENGTH on both sides keeps the first operand in its register while the
// second is compiled, and the second must not take that register even
// though it loads the same byte (the count is counted down in place).
TEST(MulDivRun, BothOperandsReadTheSameLength)
{
    SKIP_WITHOUT_H8RUN();
    ExpectProgramValues("VAR S: STRING; B1, B2: BYTE; I1, I2, I3, I4, I5: INTEGER; L: LONGINT;\r\n"
                        "  A: ARRAY [0..9] OF INTEGER;",
                        "S := 'abc';\r\n"
                        "B1 := (LENGTH(S) SHL LENGTH(S)) AND 255; B2 := LENGTH(S) SHR (LENGTH(S) - 2);\r\n"
                        "L := LENGTH(S) SHL (LENGTH(S) AND 7);\r\n"
                        "I1 := (LENGTH(S) + 1) - LENGTH(S); I2 := (LENGTH(S) + 1) * LENGTH(S);\r\n"
                        "I3 := (LENGTH(S) + 10) DIV LENGTH(S); I4 := (LENGTH(S) + 10) MOD LENGTH(S);\r\n"
                        "A[LENGTH(S) + 1] := LENGTH(S); I5 := A[4]",
                        {{"B1", "24"}, {"B2", "1"}, {"L", "24"}, {"I1", "1"}, {"I2", "12"}, {"I3", "4"},
                         {"I4", "1"}, {"I5", "3"}});
}

INSTANTIATE_CPU_TABLE(MulDivShiftRun);

} // namespace
