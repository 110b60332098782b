// Folding of one node at a time: constants computed on 32 bits with
// wrap-around, reals, strings and BOOLEANs; the identities of 0, 1 and -1,
// of the same operand twice and of a BYTE against an unreachable constant.

#include <cstdint>

#include "fold_harness.h"
#include "exprparser.h"

namespace {

struct FoldCase {
    const char* tree;
    const char* folded;
    const char* type;   // of the folded root
};

void ExpectFolds(FoldTest& test, const FoldCase* begin, const FoldCase* end)
{
    for (const FoldCase* c = begin; c != end; ++c) {
        EXPECT_EQ(test.Folded(c->tree), c->folded) << c->tree;
        EXPECT_EQ(TypeName(test.slot_->ExprType), c->type) << c->tree;
    }
}

using FoldNodeTest = FoldTest;

TEST_F(FoldNodeTest, IntegerConstantsWrapAt32BitsAsTheTargetDoes)
{
    const FoldCase cases[] = {
        {"(7 DIV -2)", "-3", "INTEGER"},
        {"(7 MOD -2)", "1", "INTEGER"},
        {"(-7 DIV 2)", "-3", "INTEGER"},
        {"(-7 MOD 2)", "-1", "INTEGER"},
        {"(1 SHL 33)", "2", "INTEGER"},
        {"(-1 SHR 28)", "15", "INTEGER"},
        {"(1 SHL -1)", "-2147483648", "LONGINT"},
        {"(-8 SHR 1)", "2147483644", "LONGINT"},
        {"($80000000 DIV -1)", "-2147483648", "LONGINT"},
        {"($80000000 MOD -1)", "0", "INTEGER"},
        {"(5 MOD -1)", "0", "INTEGER"},
        {"($7FFFFFFF + 1)", "-2147483648", "LONGINT"},
        {"($80000000 - 1)", "2147483647", "LONGINT"},
        {"(65535 * 65535)", "-131071", "LONGINT"},
        {"($10000 * $10000)", "0", "INTEGER"},
        {"(-$80000000 * -1)", "-2147483648", "LONGINT"},
        {"(12 AND 10)", "8", "INTEGER"},
        {"(12 OR 3)", "15", "INTEGER"},
        // XOR is left to the code, between constants too
        {"(12 XOR 10)", "(12 XOR 10)", "BYTE"},
        {"((3 * 4) + 1)", "13", "INTEGER"},
        {"(1000 * 70)", "70000", "LONGINT"},
    };
    ExpectFolds(*this, std::begin(cases), std::end(cases));
}

TEST_F(FoldNodeTest, IntegerIdentities)
{
    const FoldCase cases[] = {
        {"(i DIV 1)", "i", "INTEGER"},
        {"(i DIV -1)", "-i", "INTEGER"},
        {"(i MOD 1)", "(i MOD 1)", "INTEGER"},
        {"(b DIV 300)", "0", "BYTE"},
        {"(b DIV -256)", "0", "BYTE"},
        {"(b DIV 200)", "(b DIV 200)", "BYTE"},
        {"(i DIV 300)", "(i DIV 300)", "INTEGER"},
        // INTEGER * INTEGER is a LONGINT: i is cast to it so that -(-32768)
        // is 32768.
        {"(i * -1)", "-CAST(i)", "LONGINT"},
        {"(-1 * i)", "-CAST(i)", "LONGINT"},
        {"(1 * l)", "l", "LONGINT"},
        {"(i AND i)", "i", "INTEGER"},
        {"(i AND -i)", "(-i AND i)", "INTEGER"},
        {"(f AND f)", "(F AND F)", "INTEGER"},
        {"(-1 AND i)", "i", "INTEGER"},
        {"(0 OR i)", "i", "INTEGER"},
        {"(NOT i AND NOT j)", "NOT (i OR j)", "INTEGER"},
        {"-(NOT i AND NOT j)", "-(NOT i AND NOT j)", "INTEGER"},
        {"(i + -j)", "(-j + i)", "INTEGER"},
        {"(i XOR 5)", "(i XOR 5)", "INTEGER"},
        // Two constants fold as constants, in the type of the value.
        {"(0 * 5)", "0", "BYTE"},
        {"(1 * 5)", "5", "BYTE"},
    };
    ExpectFolds(*this, std::begin(cases), std::end(cases));
}

// The operand an identity keeps stands for the node and takes its type:
// the parent was typed from the node, and NOT, ABS and the compares read
// the type.  A known value of a node with a variable operand is a
// constant of the node's type, which it keeps also as an INTEGER of 0..255
// (such a constant is otherwise read as a BYTE).
TEST_F(FoldNodeTest, IdentitiesKeepTheNodesType)
{
    const FoldCase cases[] = {
        // a WORD in an INTEGER node
        {"(w * 1)", "CAST(w)", "INTEGER"},
        {"(1 * w)", "CAST(w)", "INTEGER"},
        {"(w DIV 1)", "CAST(w)", "INTEGER"},
        {"(w AND -1)", "CAST(w)", "INTEGER"},
        {"(w OR 0)", "CAST(w)", "INTEGER"},
        {"(0 OR w)", "CAST(w)", "INTEGER"},
        {"(w AND w)", "CAST(w)", "INTEGER"},
        {"(w DIV -1)", "-CAST(w)", "INTEGER"},
        // a BYTE in an INTEGER node, an INTEGER in a LONGINT node
        {"(b * 1)", "CAST(b)", "INTEGER"},
        {"(b OR 0)", "b", "BYTE"},
        {"((i * 256) DIV 256)", "CAST(i)", "LONGINT"},
        // the absorbing constants
        {"(0 * l)", "0", "LONGINT"},
        {"(l * 0)", "0", "LONGINT"},
        {"(l AND 0)", "0", "LONGINT"},
        {"(l OR -1)", "-1", "LONGINT"},
        {"(l AND NOT l)", "0", "LONGINT"},
        {"(l OR NOT l)", "-1", "LONGINT"},
        {"(0 * b)", "0", "INTEGER"},
        {"(0 * f)", "0", "INTEGER"},
        {"(f * 0)", "0", "INTEGER"},
        {"(i AND 0)", "0", "INTEGER"},
        {"(0 AND w)", "0", "INTEGER"},
        {"(i AND NOT i)", "0", "INTEGER"},
        {"(i OR -1)", "-1", "INTEGER"},
        {"(i OR NOT i)", "-1", "INTEGER"},
        {"(b AND 0)", "0", "BYTE"},
        {"(b AND NOT b)", "0", "BYTE"},
        {"(b OR NOT b)", "255", "BYTE"},
        {"NOT (l AND NOT l)", "-1", "LONGINT"},
    };
    ExpectFolds(*this, std::begin(cases), std::end(cases));
}

// A REAL identity keeps a REAL result: an integer operand that would be
// the result stays inside the node, an integer constant becomes a real.
TEST_F(FoldNodeTest, RealConstantsAndIdentities)
{
    const FoldCase cases[] = {
        {"(3 / 2)", "1.5R", "REAL"},
        {"(1.5 + 2.25)", "3.75R", "REAL"},
        {"(1 + 0.5)", "1.5R", "REAL"},
        {"(0.5 - 2)", "-1.5R", "REAL"},
        {"(1.0 * r)", "r", "REAL"},
        {"(2.0 * r)", "(2R * r)", "REAL"},
        {"(r * 1)", "r", "REAL"},
        {"(r * -1)", "-r", "REAL"},
        {"(-1.0 * r)", "-r", "REAL"},
        {"(r + 0)", "r", "REAL"},
        {"(0.0 - r)", "-r", "REAL"},
        {"(r / -1)", "-r", "REAL"},
        {"(1.0 * i)", "(1R * i)", "REAL"},
        {"(i / 1)", "(i / 1)", "REAL"},
        {"(i + 0.0)", "(i + 0R)", "REAL"},
        {"(r * 0)", "0R", "REAL"},
        {"(0 * r)", "0R", "REAL"},
        {"(i * 0.0)", "0R", "REAL"},
        {"(1.0 * 3)", "3R", "REAL"},
    };
    ExpectFolds(*this, std::begin(cases), std::end(cases));
}

TEST_F(FoldNodeTest, StringConstantsJoinAndCompare)
{
    const FoldCase cases[] = {
        {"('AB' + 'C')", "'ABC'", "STRING"},
        {"('A' + 'B')", "'AB'", "STRING"},
        {"('ABCDEFGH' + 'IJ')", "'ABCDEFGHIJ'", "STRING"},
        {"('' + s)", "s", "STRING"},
        {"(s + '')", "s", "STRING"},
        {"(s + 'AB')", "(s + 'AB')", "STRING"},
        {"('AB' < 'ABC')", "TRUE", "BOOLEAN"},
        {"('BA' > 'AB')", "TRUE", "BOOLEAN"},
        {"('AB' = 'A')", "FALSE", "BOOLEAN"},
        {"('ab' > 'AB')", "TRUE", "BOOLEAN"},
        {"('AB' <> 'AB')", "FALSE", "BOOLEAN"},
        {"('' <= 'A')", "TRUE", "BOOLEAN"},
        {"(s = 'AB')", "(s = 'AB')", "BOOLEAN"},
    };
    ExpectFolds(*this, std::begin(cases), std::end(cases));
}

TEST_F(FoldNodeTest, ComparisonsOfConstantsAndOfAByteWithAnUnreachableConstant)
{
    const FoldCase cases[] = {
        {"(2 < 3)", "TRUE", "BOOLEAN"},
        {"(-1 > 65535)", "FALSE", "BOOLEAN"},
        {"($80000000 < 0)", "TRUE", "BOOLEAN"},
        {"(1.5 = 1.5)", "TRUE", "BOOLEAN"},
        {"(2.5 > 1)", "TRUE", "BOOLEAN"},
        // a real constant on the right is compared as a real, never read
        // as an integer or by the range rule
        {"(1 < 2.5)", "TRUE", "BOOLEAN"},
        {"(b < 2.5)", "(b < 2.5R)", "BOOLEAN"},
        {"(b < 0)", "FALSE", "BOOLEAN"},
        {"(b >= 0)", "TRUE", "BOOLEAN"},
        {"(b <= 255)", "TRUE", "BOOLEAN"},
        {"(b > 255)", "FALSE", "BOOLEAN"},
        {"(b = 256)", "FALSE", "BOOLEAN"},
        {"(b <> -1)", "TRUE", "BOOLEAN"},
        {"(b < 1)", "(b < 1)", "BOOLEAN"},
        {"(b < 100)", "(b < 100)", "BOOLEAN"},
        {"(300 > b)", "TRUE", "BOOLEAN"},
        {"(100 > b)", "(b < 100)", "BOOLEAN"},
        {"(i < 0)", "(i < 0)", "BOOLEAN"},
        // a BYTE constant is its low byte: NOT 5 is 250, -6 of INTEGER is not
        {"(b = NOT 5)", "(b = -6)", "BOOLEAN"},
        {"(b <> NOT 5)", "(b <> -6)", "BOOLEAN"},
        {"(b = -6)", "FALSE", "BOOLEAN"},
        {"(b < NOT 0)", "(b < -1)", "BOOLEAN"},
        {"(b <= NOT 0)", "TRUE", "BOOLEAN"},
    };
    ExpectFolds(*this, std::begin(cases), std::end(cases));
}

// One range rule for BYTE, INTEGER and WORD.  A constant beyond the values
// the type holds settles the outcome: a 16-bit compare would cut it to its
// low word, 33333 against an INTEGER read as -32203, -1 against a WORD as
// 65535.  A constant at their edge settles it only for a BYTE: an INTEGER
// or WORD there is compared at run time.
TEST_F(FoldNodeTest, AWordOrIntegerAgainstTheEdgesOfItsValues)
{
    const FoldCase cases[] = {
        {"(33333 <= i)", "FALSE", "BOOLEAN"},
        {"(i < 32768)", "TRUE", "BOOLEAN"},
        {"((i + 1) >= 65535)", "FALSE", "BOOLEAN"},
        {"(i > -32769)", "TRUE", "BOOLEAN"},
        {"(-32769 = i)", "FALSE", "BOOLEAN"},
        {"(i <> 100000)", "TRUE", "BOOLEAN"},
        {"(f < 40000)", "TRUE", "BOOLEAN"},
        {"(w > -1)", "TRUE", "BOOLEAN"},
        {"(-1 >= w)", "FALSE", "BOOLEAN"},
        {"(w <= 65536)", "TRUE", "BOOLEAN"},
        {"(w = -32768)", "FALSE", "BOOLEAN"},
        // the edges stay compares
        {"(i <= 32767)", "(i <= 32767)", "BOOLEAN"},
        {"(i > 32767)", "(i > 32767)", "BOOLEAN"},
        {"(i >= -32768)", "(i >= -32768)", "BOOLEAN"},
        {"(i < -32768)", "(i < -32768)", "BOOLEAN"},
        {"(32767 >= i)", "(32767 >= i)", "BOOLEAN"},
        {"(-32768 > i)", "(-32768 > i)", "BOOLEAN"},
        {"(w >= 0)", "(w >= 0)", "BOOLEAN"},
        {"(w < 0)", "(w < 0)", "BOOLEAN"},
        {"(w <= 65535)", "(w <= 65535)", "BOOLEAN"},
        {"(w > 65535)", "(w > 65535)", "BOOLEAN"},
        {"(0 <= w)", "(0 <= w)", "BOOLEAN"},
        {"(i < 32767)", "(i < 32767)", "BOOLEAN"},
        {"(-32768 < i)", "(-32768 < i)", "BOOLEAN"},
        {"(i = 32767)", "(i = 32767)", "BOOLEAN"},
        {"(w < 65535)", "(w < 65535)", "BOOLEAN"},
        {"(w > 0)", "(w > 0)", "BOOLEAN"},
        {"(w = 0)", "(w = 0)", "BOOLEAN"},
        {"(w > 33333)", "(w > 33333)", "BOOLEAN"},
        // a BYTE constant is its low byte, which every INTEGER and WORD can be
        {"(w = NOT 5)", "(w = -6)", "BOOLEAN"},
        {"(l < 100000)", "(l < 100000)", "BOOLEAN"},
    };
    ExpectFolds(*this, std::begin(cases), std::end(cases));
}

TEST_F(FoldNodeTest, BooleanConstantsAndIdentities)
{
    const FoldCase cases[] = {
        {"(TRUE XOR FALSE)", "TRUE", "BOOLEAN"},
        {"(FALSE < TRUE)", "TRUE", "BOOLEAN"},
        {"(TRUE <= FALSE)", "FALSE", "BOOLEAN"},
        {"(TRUE AND FALSE)", "FALSE", "BOOLEAN"},
        {"(p AND NOT p)", "FALSE", "BOOLEAN"},
        {"(p OR NOT p)", "TRUE", "BOOLEAN"},
        {"(p AND p)", "p", "BOOLEAN"},
        {"(TRUE XOR p)", "NOT p", "BOOLEAN"},
        {"(p XOR FALSE)", "p", "BOOLEAN"},
        {"(p = TRUE)", "p", "BOOLEAN"},
        {"(FALSE = p)", "NOT p", "BOOLEAN"},
        {"(p <> TRUE)", "NOT p", "BOOLEAN"},
        {"(TRUE < p)", "FALSE", "BOOLEAN"},
        {"(FALSE < p)", "p", "BOOLEAN"},
        {"(p < TRUE)", "NOT p", "BOOLEAN"},
        {"(p <= FALSE)", "NOT p", "BOOLEAN"},
        {"(FALSE <= p)", "TRUE", "BOOLEAN"},
        {"(p > FALSE)", "p", "BOOLEAN"},
        {"(TRUE > p)", "NOT p", "BOOLEAN"},
        {"(p >= TRUE)", "p", "BOOLEAN"},
        {"(FALSE >= p)", "NOT p", "BOOLEAN"},
        {"(p AND TRUE)", "p", "BOOLEAN"},
        {"(FALSE AND g)", "FALSE", "BOOLEAN"},
        {"(p OR FALSE)", "p", "BOOLEAN"},
        {"(TRUE OR q)", "TRUE", "BOOLEAN"},
        {"(p = q)", "(p = q)", "BOOLEAN"},
        {"(g AND g)", "(G AND G)", "BOOLEAN"},
    };
    ExpectFolds(*this, std::begin(cases), std::end(cases));
}

TEST_F(FoldNodeTest, DivisionByAConstantZeroAndARealBeyondTheFormat)
{
    const struct {
        const char* tree;
        int error;
    } cases[] = {
        {"(i DIV 0)", 54}, {"(i MOD 0)", 54}, {"(7 DIV 0)", 54}, {"(r / 0)", 54},
        {"(r / 0.0)", 54}, {"(1E30 * 1E30)", 45}, {"(1E20 * -1E20)", 45},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldError(c.tree), c.error) << c.tree;
}

TEST_F(FoldNodeTest, FoldOperatorNodeLeavesLeavesAndDeeperOperandsAlone)
{
    EXPECT_EQ(Node("i"), "i");
    EXPECT_EQ(Node("((1 + 2) + 3)"), "((1 + 2) + 3)");
    TExprNode* empty = nullptr;
    FoldOperatorNode(empty);
    FoldExpression(empty);
    SimplifyBooleanOp(empty);
    EXPECT_EQ(empty, nullptr);
}

// SimplifyBooleanOp alone, as the parser calls it on each node it builds:
// only a node with a BOOLEAN left operand is touched, and IN never.
TEST_F(FoldNodeTest, SimplifyBooleanOpTouchesOnlyBooleanLeftOperands)
{
    const auto simplify = [](TExprNode*& s) { SimplifyBooleanOp(s); };
    EXPECT_EQ(After("(p AND TRUE)", simplify), "p");
    EXPECT_EQ(After("((p AND TRUE) AND TRUE)", simplify), "p");
    EXPECT_EQ(After("((i < j) AND TRUE)", simplify), "(i < j)");
    EXPECT_EQ(After("(NOT (i < j) = FALSE)", simplify), "(i < j)");
    EXPECT_EQ(After("(2 < 3)", simplify), "(2 < 3)");
    EXPECT_EQ(After("(i AND 0)", simplify), "(i AND 0)");
    EXPECT_EQ(After("(p IN p)", simplify), "(p IN p)");
}

TEST(TruncWrapTest, KeepsTheLow32BitsOfTheTruncatedValue)
{
    const struct {
        long double value;
        std::int32_t result;
    } cases[] = {
        {2.5, 2}, {-2.5, -2}, {0.0, 0}, {2147483647.0, 2147483647},
        {2147483648.0, INT32_MIN}, {-2147483649.0, 2147483647}, {4294967298.7L, 2},
        {-4294967296.0, 0}, {1e20, 1661992960}, {-1e20, -1661992960},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TruncWrap(c.value), c.result) << c.value;
}

// Constant expressions as the parser reads them, folded on the way.
class ParsedConstantTest : public ::testing::Test {
protected:
    std::string Parsed(const char* source, std::string* type)
    {
        SourceSession session(std::string(source) + " ;");
        TExprNode* tree = nullptr;
        const int error = session.Run([&] { ParseExpression(tree); });
        std::string text = error != 0 ? "error " + std::to_string(error) : TreeText(tree);
        *type = error == 0 && tree != nullptr ? TypeName(tree->ExprType) : "none";
        DisposeExpression(tree);
        return text;
    }
};

TEST_F(ParsedConstantTest, EveryConstantExpressionFoldsToOneConstant)
{
    const FoldCase cases[] = {
        {"1024*4", "4096", "INTEGER"},
        {"3*4+1", "13", "INTEGER"},
        {"-(3*4+1)", "-13", "INTEGER"},
        {"2*8", "16", "INTEGER"},
        {"$7FFFFFFF+1", "-2147483648", "LONGINT"},
        {"$80000000 DIV -1", "-2147483648", "LONGINT"},
        {"7 MOD -1", "0", "INTEGER"},
        {"1 SHL 33", "2", "INTEGER"},
        {"-1 SHR 28", "15", "INTEGER"},
        {"NOT 0", "-1", "BYTE"},
        // SUCC and PRED that take a BYTE out of 0..255 give the INTEGER of
        // the value; NOT 5 steps from its low byte 250
        {"PRED(0)", "-1", "INTEGER"},
        {"SUCC(255)", "256", "INTEGER"},
        {"SUCC(254)", "255", "BYTE"},
        {"PRED(NOT 5)", "249", "BYTE"},
        {"SUCC(NOT 0)", "256", "INTEGER"},
        {"5 AND NOT 1", "4", "INTEGER"},
        {"200", "200", "BYTE"},
        {"65536", "65536", "LONGINT"},
        {"3/2", "1.5R", "REAL"},
        {"1.5*2", "3R", "REAL"},
        {"-1.5", "-1.5R", "REAL"},
        {"'AB'+'C'", "'ABC'", "STRING"},
        {"'X'", "'X'", "CHAR"},
        {"2 < 3", "TRUE", "BOOLEAN"},
        {"(1 < 2) AND NOT (3 > 4)", "TRUE", "BOOLEAN"},
        {"TRUE XOR TRUE", "FALSE", "BOOLEAN"},
        {"'AB' < 'ABC'", "TRUE", "BOOLEAN"},
        {"1 < 2.5", "TRUE", "BOOLEAN"},
        {"10 - 3 - 2", "5", "INTEGER"},
        {"100 DIV 7 MOD 3", "2", "INTEGER"},
        {"7 DIV 0", "error 54", "none"},
    };
    for (const auto& c : cases) {
        std::string type;
        EXPECT_EQ(Parsed(c.tree, &type), c.folded) << c.tree;
        EXPECT_EQ(type, c.type) << c.tree;
    }
}

// Expressions over variables as the parser reads them.
class ParsedVariableTest : public ::testing::Test {
protected:
    std::string Parsed(const char* expression)
    {
        SourceSession session(std::string(expression) + " ;");
        const struct {
            const char* name;
            TTypeDesc* type;
        } variables[] = {{"I", Work.IntegerType}, {"J", Work.IntegerType}, {"B", Work.ByteType},
                         {"L", Work.LongintType}, {"R", Work.RealType}};
        std::int32_t offset = 0;
        for (const auto& v : variables) {
            TSymbol* symbol = DeclareTestSymbol(v.name, skVariable, 1);
            symbol->SymType = v.type;
            symbol->Level = 1;
            offset -= 6;
            symbol->Offset = offset;
        }
        TExprNode* tree = nullptr;
        const int error = session.Run([&] { ParseExpression(tree); });
        std::string text = error != 0 ? "error " + std::to_string(error) : TreeText(tree) + ":" + TypeName(tree->ExprType);
        DisposeExpression(tree);
        return text;
    }
};

TEST_F(ParsedVariableTest, FoldedTreesOfTheParser)
{
    const struct {
        const char* expression;
        const char* folded;
    } cases[] = {
        {"1.0*I", "(1R * I):REAL"},
        {"I/1", "(I / 1):REAL"},
        {"R*0", "0R:REAL"},
        {"R*1 + 0", "R:REAL"},
        {"B = NOT 5", "(B = -6):BOOLEAN"},
        {"B < 2.5", "(B < 2.5R):BOOLEAN"},
        {"B > 255", "FALSE:BOOLEAN"},
        {"B DIV 300", "0:BYTE"},
        // the constant an identity leaves is one of the node's type, which a
        // parent of constants folds and a parent of variables is typed from
        {"I * 0", "0:INTEGER"},
        {"L AND NOT L", "0:LONGINT"},
        {"((I * 0) AND 32767) + 5", "5:INTEGER"},
        {"(0 * B) - B", "(0 - B):INTEGER"},
        {"(L DIV 65536) DIV 65536", "((L DIV 65536) DIV 65536):LONGINT"},
        {"(L DIV 256) DIV 256", "(L DIV 65536):LONGINT"},
        {"3 + (I + 4)", "(7 + I):INTEGER"},
        {"(6 * I) DIV 3", "(I * 2):INTEGER"},
        {"(B AND 4) = 4", "((B AND 4) <> 0):BOOLEAN"},
        {"I - -(J + 2)", "(I - -(J + 2)):INTEGER"},
        {"I DIV 0", "error 54"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parsed(c.expression), c.folded) << c.expression;
}

} // namespace
