// The folding driver: operands re-associated so that constants meet, with
// the shapes that must stay as they are.

#include "fold_harness.h"

namespace {

using ReassociationTest = FoldTest;

// Worked cases: ((i + 3) - 5) folds 3 - 5 to -2 and moves it left. (6 * i) DIV 3 divides 6 by 3,
// and (2 * i) DIV 6 divides 6 by 2. (4 * i) DIV 6 stays, because neither constant divides the
// other.
TEST_F(ReassociationTest, ConstantsMeetAcrossOperatorsOfOneFamily)
{
    const struct {
        const char* tree;
        const char* folded;
    } cases[] = {
        {"(3 + (i + 4))", "(7 + i)"},
        {"((i + 3) - 5)", "(-2 + i)"},
        {"((3 + i) - 5)", "(-2 + i)"},
        {"(10 - (i - 2))", "(12 - i)"},
        {"(10 - (i + 2))", "(8 - i)"},
        {"((i - 3) + 5)", "(2 + i)"},
        {"((3 - i) + 5)", "(8 - i)"},
        {"((9 - i) - 4)", "(5 - i)"},
        {"((i - 3) - 4)", "(i - 7)"},
        {"((2 * i) * 3)", "(6 * i)"},
        {"((i AND 12) AND 10)", "(8 AND i)"},
        {"((i OR 1) OR 2)", "(3 OR i)"},
        {"((6 * i) DIV 3)", "(i * 2)"},
        {"((2 * i) DIV 6)", "(i DIV 3)"},
        {"((4 * i) DIV 6)", "((4 * i) DIV 6)"},
        {"(12 DIV (i DIV 2))", "(12 DIV (i DIV 2))"},
        {"(12 DIV (3 * i))", "(4 DIV i)"},
        {"(12 DIV (5 * i))", "(12 DIV (5 * i))"},
        {"(12 DIV (i * 4))", "(3 DIV i)"},
        {"((12 DIV i) DIV 4)", "(3 DIV i)"},
        {"((12 DIV i) DIV 5)", "((12 DIV i) DIV 5)"},
        {"((i DIV 4) DIV 8)", "(i DIV 32)"},
        {"(12.0 / (r / 2.0))", "(24R / r)"},
        {"(12.0 / (r * 2.0))", "(6R / r)"},
        {"((r / 2.0) * 4.0)", "(2R * r)"},
        {"((2.0 / r) * 4.0)", "(8R / r)"},
        {"((r / 2.0) / 4.0)", "(r / 8R)"},
        {"((8.0 / r) / 4.0)", "(2R / r)"},
        {"((2.0 * r) / 4.0)", "(0.5R * r)"},
        {"((2 * i) / 4)", "(0.5R * i)"},
        {"((i AND 15) OR -16)", "(i OR -16)"},
        {"((i AND 15) OR 240)", "((i AND 15) OR 240)"},
        {"((b AND 4) = 4)", "((b AND 4) <> 0)"},
        {"((b AND 4) <> 4)", "((b AND 4) = 0)"},
        {"((b AND 6) = 6)", "((b AND 6) = 6)"},
        {"((i OR 3) = 0)", "FALSE"},
        {"((3 OR i) <> 0)", "TRUE"},
        {"(0 = (i OR 3))", "FALSE"},
        {"((i OR 3) = 5)", "((i OR 3) = 5)"},
        {"((i + 1) + j)", "((i + j) + 1)"},
        {"((1 + i) + (j + 2))", "((1 + i) + (j + 2))"},
        {"(i - -(j + l))", "(i - -(j + l))"},
        {"(-(i + 2) + 3)", "(-(i + 2) + 3)"},
        {"(('AB' + s) + 'CD')", "(('AB' + s) + 'CD')"},
        {"((s + 'AB') + 'CD')", "(s + 'ABCD')"},
        {"((s + 'A') + 'B')", "(s + 'AB')"},
        {"((s + 'AB') + '')", "(s + 'AB')"},
        {"('A' + ('B' + s))", "('AB' + s)"},
        {"(s + (u + 'C'))", "((s + u) + 'C')"},
        {"(p AND (q AND TRUE))", "(p AND q)"},
        {"((p AND TRUE) OR (FALSE OR q))", "(p OR q)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Folded(c.tree), c.folded) << c.tree;
}

// Constants that would meet in a node of another type, or a divisor that
// no longer fits, leave the tree as it is.
TEST_F(ReassociationTest, ShapesThatWouldChangeTheValueStay)
{
    // Worked divisors: 65536 * 65536 = 2^32 and 65536 * 32768 = 2^31 do not fit, so those DIVs
    // stay. 65536 * 32767 = 2147418112 fits and folds.
    const struct {
        const char* tree;
        const char* folded;
    } cases[] = {
        {"((i DIV 65536) DIV 65536)", "((i DIV 65536) DIV 65536)"},
        {"((l DIV $10000) DIV $8000)", "((l DIV 65536) DIV 32768)"},
        {"((l DIV $10000) DIV $7FFF)", "(l DIV 2147418112)"},
        {"((i * 2) * 3.5)", "((i * 2) * 3.5R)"},
        {"((i + 1) - 0.5)", "((i + 1) - 0.5R)"},
        {"((i DIV 2) / 4)", "((i DIV 2) / 4)"},
        // a / (x DIV y) is not (a * y) / x: the DIV truncates
        {"(12.0 / (i DIV 2))", "(12R / (i DIV 2))"},
        {"(12 / (l DIV 13))", "(12 / (l DIV 13))"},
        {"(r / (b DIV d))", "(r / (b DIV d))"},
        {"(r / (w DIV 2))", "(r / (w DIV 2))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Folded(c.tree), c.folded) << c.tree;
}

// The new inner node of a rotation, or one that takes a variable in, holds
// the type of the whole, not a narrower or integer one.
TEST_F(ReassociationTest, ReshapedInnerNodesTakeTheTypeOfTheWhole)
{
    // slot_ holds the folded tree, and its Left is the new inner node, which must carry REAL,
    // LONGINT or INTEGER as the whole does.
    EXPECT_EQ(Folded("(1.5 / (i * j))"), "((1.5R / j) / i)");
    EXPECT_EQ(TypeName(slot_->Left->ExprType), "REAL");
    EXPECT_EQ(Folded("(l - (b + d))"), "((l - d) - b)");
    EXPECT_EQ(TypeName(slot_->Left->ExprType), "LONGINT");
    EXPECT_EQ(Folded("((b + 1) + i)"), "((b + i) + 1)");
    EXPECT_EQ(TypeName(slot_->Left->ExprType), "INTEGER");
}

TEST_F(ReassociationTest, DivisionByZeroMetWhileReassociating)
{
    // Each shape meets DIV 0 while reassociating and must report error 54, not fold.
    for (const char* tree : {"((2 * i) DIV 0)", "((12 DIV i) DIV 0)", "((i DIV 2) DIV 0)"})
        EXPECT_EQ(FoldError(tree), 54) << tree;
}

TEST_F(ReassociationTest, OperatorFamiliesAndInversion)
{
    // / and DIV share family 3; XOR and < both get 9.
    const struct {
        TToken op;
        int family;
    } families[] = {{tkPlus, 0}, {tkMinus, 1}, {tkStar, 2}, {tkSlash, 3}, {tkDiv, 3},
                    {tkMod, 4},  {tkAnd, 5},   {tkOr, 6},   {tkXor, 9},   {tkLess, 9}};
    for (const auto& f : families)
        EXPECT_EQ(OperatorFamily(f.op), f.family) << int(f.op);

    // InvertOperator swaps * with DIV for integers and with / for reals, and + with -. MOD has no
    // inverse and raises error 913.
    const auto invert = [](TExprNode*& s) { InvertOperator(s); };
    EXPECT_EQ(After("(i * j)", invert), "(i DIV j)");
    EXPECT_EQ(After("(r * t)", invert), "(r / t)");
    EXPECT_EQ(After("(r / t)", invert), "(r * t)");
    EXPECT_EQ(After("(i DIV j)", invert), "(i * j)");
    EXPECT_EQ(After("(i + j)", invert), "(i - j)");
    EXPECT_EQ(After("(i - j)", invert), "(i + j)");
    int error = 0;
    After("(i MOD j)", invert, &error);
    EXPECT_EQ(error, 913);
}

} // namespace
