// Calls named in expressions at parse time: SIZEOF answered at once, the
// standard functions of a constant argument folded to their constant, the
// others left as call leaves, and the errors of each.  The snippets are
// parsed as factors, so the results are those of the call before the
// folder narrows a small constant.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "exprparser.h"
#include "expr_harness.h"
#include "real48.h"

namespace {

struct FoldCase {
    const char* source;
    const char* tree;       // TreeText of the result
    int error = 0;
    friend void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.source; }
};

// The names the snippets use: constants, variables and a VAR parameter.
void DeclareFoldNames(ExprSession& s)
{
    s.DeclareConstant("K", "INTEGER", 7);
    s.DeclareConstant("B0", "BYTE", 0);
    s.DeclareConstant("MINI", "LONGINT", INT_MIN);
    DeclareTestSymbol("V", skVariable, 1)->SymType = s.Type("INTEGER");
    DeclareTestSymbol("VS", skVariable, 1)->SymType = s.Type("STRING");
    DeclareTestSymbol("VR", skVariable, 1)->SymType = s.Type("REAL");
    TSymbol* param = DeclareTestParameter("VP", 1);
    param->SymType = s.Type("ARR");
    param->Flag = 1;
    DeclareTestParameter("UNTYPED", 1)->Flag = 1;
}

int ParseInSession(ExprSession& s, TExprNode*& tree)
{
    return s.Session().Run([&] { ParseFactor(tree); });
}

class StandardFunctionFold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(StandardFunctionFold, FoldsOrStaysACall)
{
    const FoldCase& c = GetParam();
    ExprSession s(c.source);
    ASSERT_EQ(s.SetupError(), 0);
    DeclareFoldNames(s);
    TExprNode* tree = nullptr;
    EXPECT_EQ(ParseInSession(s, tree), c.error);
    if (c.error == 0) {
        EXPECT_EQ(TreeText(s, tree), c.tree);
        EXPECT_EQ(Work.Token, tkSemicolon);
        DisposeExpression(tree);
    }
}

INSTANTIATE_TEST_SUITE_P(SizeOf, StandardFunctionFold, ::testing::Values(
    FoldCase{"SIZEOF(VS)", "256:INTEGER"},
    FoldCase{"SIZEOF(VR)", "6:INTEGER"},
    FoldCase{"SIZEOF(BYTE)", "1:INTEGER"},
    // A VAR parameter gives its type's size, not that of its address.
    FoldCase{"SIZEOF(VP)", "6:INTEGER"},
    // The token after SIZEOF is not examined.
    FoldCase{"SIZEOF[VR)", "6:INTEGER"},
    FoldCase{"SIZEOF(3)", "", 63},
    FoldCase{"SIZEOF(K)", "", 63},
    FoldCase{"SIZEOF(VS[1])", "", 5},
    FoldCase{"SIZEOF(VR", "", 5},
    // An untyped VAR parameter has no size.
    FoldCase{"SIZEOF(UNTYPED)", "", 44}));

INSTANTIATE_TEST_SUITE_P(OrdinalFolds, StandardFunctionFold, ::testing::Values(
    FoldCase{"CHR(65)", "'A':CHAR"},
    FoldCase{"CHR(321)", "'A':CHAR"},
    FoldCase{"ORD('A')", "65:INTEGER"},
    FoldCase{"ORD(TRUE)", "", 44},
    FoldCase{"ODD(7)", "TRUE:BOOLEAN"},
    FoldCase{"ODD(-2)", "FALSE:BOOLEAN"},
    FoldCase{"UPCASE('q')", "'Q':CHAR"},
    FoldCase{"UPCASE('{')", "'{':CHAR"},
    FoldCase{"UPCASE('Z')", "'Z':CHAR"},
    FoldCase{"SUCC('a')", "'b':CHAR"},
    // out of the bytes: the INTEGER of the value, not the byte 255
    FoldCase{"PRED(B0)", "-1:INTEGER"},
    // The argument was narrowed to BYTE by the folder: the type is kept.
    FoldCase{"SUCC(K)", "8:BYTE"},
    FoldCase{"PRED(TRUE)", "FALSE:BOOLEAN"},
    FoldCase{"SUCC(2147483647)", "-2147483648:LONGINT"},
    FoldCase{"ABS(-5)", "5:INTEGER"},
    FoldCase{"ABS(MINI)", "-2147483648:LONGINT"},
    FoldCase{"ABS('x')", "", 44},
    FoldCase{"TRUNC(-2.75)", "-2:INTEGER"},
    FoldCase{"TRUNC(K)", "7:INTEGER"}));

INSTANTIATE_TEST_SUITE_P(LengthFolds, StandardFunctionFold, ::testing::Values(
    FoldCase{"LENGTH('abc')", "3:INTEGER"},
    FoldCase{"LENGTH('')", "0:INTEGER"},
    FoldCase{"LENGTH('a')", "1:INTEGER"},
    FoldCase{"LENGTH('abcdefghijklmnop')", "16:INTEGER"}));

// Arguments that are no constant leave the call for code generation, with
// the argument's type where the function has no type of its own.
INSTANTIATE_TEST_SUITE_P(Calls, StandardFunctionFold, ::testing::Values(
    FoldCase{"ABS(V)", "leaf6:INTEGER"},
    FoldCase{"SUCC(VR)", "leaf6:REAL"},
    FoldCase{"ODD(V)", "leaf6:BOOLEAN"},
    FoldCase{"LENGTH(VS)", "leaf6:BYTE"},
    FoldCase{"TRUNC(VR)", "leaf6:INTEGER"},
    FoldCase{"SQRT(V)", "leaf6:INTEGER"},
    FoldCase{"POS('a', VS)", "leaf6:INTEGER"},
    FoldCase{"READKEY", "leaf6:CHAR"},
    FoldCase{"ABS", "", 4}));

// Real results: the value after rounding to a REAL.
TEST(StandardFunctionFold, RealFunctionsOfConstants)
{
    const struct {
        const char* source;
        long double value;
    } cases[] = {
        {"SQRT(-4)", 2.0L},
        {"SQRT(2.25)", 1.5L},
        {"ABS(-2.5)", 2.5L},
        {"SIN(0)", 0.0L},
        {"COS(0)", 1.0L},
        {"SIN(1E30)", 0.0L},
    };
    for (const auto& c : cases) {
        ExprSession s(c.source);
        ASSERT_EQ(s.SetupError(), 0);
        TExprNode* tree = nullptr;
        ASSERT_EQ(ParseInSession(s, tree), 0) << c.source;
        ASSERT_TRUE(IsConstLeaf(tree)) << c.source;
        EXPECT_EQ(tree->Value.Kind, ckReal) << c.source;
        EXPECT_EQ(tree->ExprType, Work.RealType) << c.source;
        EXPECT_EQ(Real48ToFloat(tree->Value.RealValue), c.value) << c.source;
        DisposeExpression(tree);
    }
}

// The call's I/O check is the routine's I/O mark under {$I+}.
TEST(StandardFunctionFold, IoCheckFollowsTheSwitch)
{
    for (const bool switchI : {false, true}) {
        ExprSession s("READKEY");
        ASSERT_EQ(s.SetupError(), 0);
        Work.SwitchI = switchI;
        TExprNode* tree = nullptr;
        ASSERT_EQ(ParseInSession(s, tree), 0);
        EXPECT_EQ(tree->IoCheck, switchI ? 1 : 0);
        DisposeExpression(tree);
    }
}

} // namespace
