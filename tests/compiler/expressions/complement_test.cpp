// AND-terms that complement the other operand of a BOOLEAN OR are dropped;
// the complement of comparisons, AND and OR.

#include "fold_harness.h"

namespace {

using ComplementTest = FoldTest;

// After parses the tree text, runs the lambda on it and prints the result. In (A AND B) OR C, A is
// dropped when it is the complement of C: (p AND q) OR NOT p becomes q OR NOT p. Because i < j and
// j > i are the same relation mirrored, that case is kept. XOR and integer AND are never touched.
// A whole AND-term such as (i < j) OR p is dropped by its De Morgan complement (i >= j) AND NOT p.
TEST_F(ComplementTest, DropsAndTermsThatComplementTheOtherOperand)
{
    const struct {
        const char* tree;
        const char* dropped;
    } cases[] = {
        {"((p AND q) OR NOT p)", "(q OR NOT p)"},
        {"(NOT p OR (q AND p))", "(NOT p OR q)"},
        {"(((p AND q) AND z) OR NOT q)", "((p AND z) OR NOT q)"},
        {"(((i < j) AND z) OR (i >= j))", "(z OR (i >= j))"},
        {"(((i < j) AND z) OR (j > i))", "(((i < j) AND z) OR (j > i))"},
        {"(((i < j) AND z) OR NOT (j > i))", "(z OR (j <= i))"},
        {"(((i = j) AND z) OR (j <> i))", "(z OR (j <> i))"},
        {"(((i = j) AND z) OR (j = i))", "(((i = j) AND z) OR (j = i))"},
        {"((p XOR q) OR ((i > 0) AND z))", "((p XOR q) OR ((i > 0) AND z))"},
        {"((((i < j) OR p) AND z) OR ((i >= j) AND NOT p))", "(z OR ((i >= j) AND NOT p))"},
        {"((p AND q) OR (NOT p AND z))", "((p AND q) OR (NOT p AND z))"},
        {"(((p AND q) OR NOT p) AND z)", "((q OR NOT p) AND z)"},
        {"((i AND j) OR NOT i)", "((i AND j) OR NOT i)"},
        {"((g AND q) OR NOT g)", "((G AND q) OR NOT G)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(After(c.tree, [](TExprNode*& s) { DropComplementTerms(s); }), c.dropped) << c.tree;
    // A nil tree stays nil.
    TExprNode* empty = nullptr;
    DropComplementTerms(empty);
    EXPECT_EQ(empty, nullptr);
}

// NegateRelation gives the complement, so < becomes >=, and turns AND into OR. MirrorComparison
// gives the relation with its operands swapped, so < becomes >, and leaves =, <>, AND and OR
// unchanged. An operator outside the table raises internal error 990.
TEST_F(ComplementTest, RelationsAndTheirMirrors)
{
    const struct {
        TToken op, negated, mirrored;
    } cases[] = {
        {tkEqual, tkNotEqual, tkEqual},        {tkNotEqual, tkEqual, tkNotEqual},
        {tkLess, tkGreaterEqual, tkGreater},   {tkLessEqual, tkGreater, tkGreaterEqual},
        {tkGreater, tkLessEqual, tkLess},      {tkGreaterEqual, tkLess, tkLessEqual},
        {tkAnd, tkOr, tkAnd},                  {tkOr, tkAnd, tkOr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NegateRelation(c.op), c.negated) << int(c.op);
        EXPECT_EQ(MirrorComparison(c.op), c.mirrored) << int(c.op);
    }
    EXPECT_EQ(session_.Run([] { NegateRelation(tkXor); }), 990);
    EXPECT_EQ(session_.Run([] { MirrorComparison(tkIn); }), 990);
}

} // namespace
