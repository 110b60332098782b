// The branch mnemonics of the jumping code by relation and signedness, and
// the errors of a condition.

#include <gtest/gtest.h>

#include <string>

#include "condition.h"
#include "expr_harness.h"

namespace {

// Both = and <> use the same mnemonic signed or unsigned. Unsigned orderings branch on carry, so <
// is bcs and <= is bls, and XOR branches like <>. Each inverse is the mnemonic of the negated
// relation.
TEST(BranchMnemonic, EachRelationSignedAndUnsignedWithItsInverse)
{
    const struct {
        TToken relation;
        const char* isSigned;
        const char* isUnsigned;
        const char* inverseSigned;
        const char* inverseUnsigned;
    } cases[] = {
        {tkEqual, "beq", "beq", "bne", "bne"},
        {tkNotEqual, "bne", "bne", "beq", "beq"},
        {tkLess, "blt", "bcs", "bge", "bcc"},
        {tkLessEqual, "ble", "bls", "bgt", "bhi"},
        {tkGreater, "bgt", "bhi", "ble", "bls"},
        {tkGreaterEqual, "bge", "bcc", "blt", "bcs"},
        {tkXor, "bne", "bne", "beq", "beq"},
    };
    ExprSession s;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.relation));
        // Slots in order: signed, unsigned, inverse signed, inverse unsigned.
        std::string got[4];
        ASSERT_EQ(s.Session().Run([&] {
            got[0] = BranchMnemonic(c.relation, false).str();
            got[1] = BranchMnemonic(c.relation, true).str();
            got[2] = InverseBranchMnemonic(c.relation, false).str();
            got[3] = InverseBranchMnemonic(c.relation, true).str();
        }), 0);
        EXPECT_EQ(got[0], c.isSigned);
        EXPECT_EQ(got[1], c.isUnsigned);
        EXPECT_EQ(got[2], c.inverseSigned);
        EXPECT_EQ(got[3], c.inverseUnsigned);
    }
}

// Neither + nor AND is a relation, so both calls fail with ecNoBranchMnemonic inside the session.
TEST(BranchMnemonic, AnOperatorThatIsNoRelationIsAnInternalError)
{
    ExprSession s;
    EXPECT_EQ(s.Session().Run([] { BranchMnemonic(tkPlus, false); }), ecNoBranchMnemonic);
    EXPECT_EQ(s.Session().Run([] { InverseBranchMnemonic(tkAnd, true); }), ecNoBranchMnemonic);
}

// The integer constant 1 is refused with ecBooleanExpressionNeeded; the tree is disposed
// afterwards because the failed call leaves it in place.
TEST(CompileCondition, AConditionThatIsNotBooleanIsRefused)
{
    ExprSession s;
    TExprNode* tree = nullptr;
    MakeIntegerConst(tree, 1);
    EXPECT_EQ(s.Session().Run([&] { CompileCondition(tree, "$1", "$2"); }), ecBooleanExpressionNeeded);
    DisposeExpression(tree);
}

} // namespace
