// CompileExpression and the REAL operators, on trees of constant and
// register leaves built by hand: the lines emitted, the text returned and
// the current target type around a compilation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compileexpr.h"
#include "expr_harness.h"
#include "real48.h"
#include "realops.h"

namespace {

// Builds an operator node through OperatorNode and sets its Pending byte, which carries unary
// flags such as ufNegate; the default 0 leaves none pending.
TExprNode* Node(TToken op, TExprNode* left, TExprNode* right, TTypeDesc* type, TByte pending = 0)
{
    TExprNode* node = OperatorNode(op, left, right, type);
    node->Pending = pending;
    return node;
}

// MakeIntegerConst fills the null slot passed by reference, so the leaf comes back through the
// local pointer.
TExprNode* IntegerConstant(std::int32_t value)
{
    TExprNode* leaf = nullptr;
    MakeIntegerConst(leaf, value);
    return leaf;
}

// The integer is converted to the 48-bit real before the leaf is made, so RealConstant(3) is the
// leaf whose data line is Real3.
TExprNode* RealConstant(std::int32_t value)
{
    TExprNode* leaf = nullptr;
    MakeRealConst(leaf, IntegerToReal48(value));
    return leaf;
}

// The data lines expected right after each "bsr \lodri" for RealConstant(2) and RealConstant(3),
// compared as whole texts.
constexpr const char* Real2 = "db 130,  0,  0,  0,  0,  0";
constexpr const char* Real3 = "db 130, 64,  0,  0,  0,  0";

// The session's error code, the operand text CompileExpression returned, and every line left in
// the buffer.
struct Compiled {
    int error = 0;
    std::string text;
    std::vector<std::string> lines;
};

// CompileExpression runs inside the session, so an error unwinds to Run and lands in c.error; the
// lines are gathered afterwards either way, so a failed case still shows what was emitted before
// the error.
Compiled Compile(ExprSession& s, TExprNode* tree, TTypeDesc* target)
{
    Compiled c;
    c.error = s.Session().Run([&] { c.text = CompileExpression(tree, target).str(); });
    c.lines = BufferedLineTexts();
    DisposeExpression(tree);    // left only by an error
    return c;
}

TEST(CompileExpression, ANilTreeEmitsNothing)
{
    ExprSession s;
    const Compiled c = Compile(s, nullptr, Work.IntegerType);
    EXPECT_EQ(c.error, 0);
    EXPECT_EQ(c.text, "");
    EXPECT_TRUE(c.lines.empty());
}

// -5 finished for a WORD target gives 65536 - 5 = 65531, its 16-bit two's complement; the slot is
// set to nullptr, so the caller has nothing left to dispose.
TEST(CompileExpression, ALeafIsFinishedForTheTargetAndTheSlotIsEmptied)
{
    ExprSession s;
    TExprNode* tree = IntegerConstant(-5);
    TOperandText text;
    ASSERT_EQ(s.Session().Run([&] { text = CompileExpression(tree, Work.WordType); }), 0);
    EXPECT_EQ(text, "#65531");
    EXPECT_EQ(tree, nullptr);
}

// CurrentTarget is WORD before the LONGINT compilation and must be WORD again after it. 70000
// exceeds INTEGER's 32767, which raises error 45 inside CompileExpression.
TEST(CompileExpression, TheCurrentTargetIsTheInnermostAndComesBack)
{
    ExprSession s;
    Work.CurrentTarget = Work.WordType;
    EXPECT_EQ(Compile(s, IntegerConstant(1), Work.LongintType).error, 0);
    EXPECT_EQ(Work.CurrentTarget, Work.WordType);
    // An error unwinding through CompileExpression restores it too.
    EXPECT_EQ(Compile(s, IntegerConstant(70000), Work.IntegerType).error, 45);
    EXPECT_EQ(Work.CurrentTarget, Work.WordType);
}

// Each case gets a fresh session; DIV and "/" both call div40. The text is empty because the
// result stays on the stack, which the pending-minus test edits through @(1,sp).
TEST(CompileRealOp, EachOperatorCallsItsRoutineOnTwoStackedReals)
{
    struct Case {
        TToken op;
        const char* routine;
    } cases[] = {
        {tkPlus, "bsr \\add40"}, {tkMinus, "bsr \\sub40"}, {tkStar, "bsr \\mul40"},
        {tkSlash, "bsr \\div40"}, {tkDiv, "bsr \\div40"},
    };
    for (const Case& c : cases) {
        ExprSession s;
        SCOPED_TRACE(OperatorText(c.op));
        // 3.0 op 2: the integer right operand becomes a real after the left one.
        const Compiled got =
            Compile(s, Node(c.op, RealConstant(3), IntegerConstant(2), Work.RealType), Work.RealType);
        EXPECT_EQ(got.error, 0);
        EXPECT_EQ(got.text, "");
        EXPECT_EQ(got.lines,
                  (std::vector<std::string>{"bsr \\lodri", Real3, "bsr \\lodri", Real2, c.routine}));
    }
}

// With ufNegate pending on the sum, add40 runs first, then bit 7 of the byte at offset 1 of the
// stacked result is flipped with bnot and stored back.
TEST(CompileRealOp, APendingMinusFlipsTheSignOfTheResult)
{
    ExprSession s;
    const Compiled got = Compile(
        s, Node(tkPlus, RealConstant(3), RealConstant(2), Work.RealType, ufNegate), Work.RealType);
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.lines, (std::vector<std::string>{"bsr \\lodri", Real3, "bsr \\lodri", Real2,
                                                   "bsr \\add40", "mov.b @(1,sp),r0", "bnot #7,r0",
                                                   "mov.b r0,@(1,sp)"}));
}

// A leaf already held in the named register, with the given type.
TExprNode* RegisterOperand(TTypeDesc* type, const char* reg)
{
    TExprNode* leaf = nullptr;
    MakeRegisterLeaf(leaf, reg, type);
    return leaf;
}

// An integer operator wanted as a REAL works at its own width, then the
// register becomes a real.
TEST(CompileExpression, AnIntegerOperatorForARealTargetWorksInItsOwnType)
{
    ExprSession s;
    TExprNode* sum = Node(tkPlus, RegisterOperand(Work.IntegerType, "r1"),
                          RegisterOperand(Work.IntegerType, "r2"), Work.IntegerType);
    // ExprType stays INTEGER while the target is REAL: the add runs at word width, exts.l widens
    // r1 to a long, and int2r converts the pushed long.
    sum->TargetType = Work.RealType;
    const Compiled got = Compile(s, sum, Work.RealType);
    EXPECT_EQ(got.error, 0);
    EXPECT_EQ(got.text, "");
    EXPECT_EQ(got.lines, (std::vector<std::string>{"add.w r2,r1", "exts.l r1", "mov.l r1,@-sp",
                                                   "bsr \\int2r"}));
}

// AND has no REAL routine, so compiling it on two reals fails with ecNoRealOperator.
TEST(CompileRealOp, AnOperatorWithoutARealRoutineIsInternalError928)
{
    ExprSession s;
    EXPECT_EQ(Compile(s, Node(tkAnd, RealConstant(3), RealConstant(2), Work.RealType), Work.RealType).error,
              ecNoRealOperator);
}

// RestoreIntegerTypes returns the type it restores for the tree and rewrites inner nodes too: the
// BYTE + BYTE sum gets BYTE back, and so does the DIV above it.
TEST(CompileRealOp, IntegerOperatorsWidenedToRealGetTheirOwnTypesBack)
{
    ExprSession s;
    // (b1 + b2) DIV i retyped as REAL, as a REAL assignment widens its source.
    TExprNode* sum = Node(tkPlus, VariableOperand(Work.ByteType), VariableOperand(Work.ByteType), Work.RealType);
    TExprNode* tree = Node(tkDiv, sum, VariableOperand(Work.IntegerType), Work.RealType);
    EXPECT_EQ(RestoreIntegerTypes(tree), Work.ByteType);
    EXPECT_EQ(sum->ExprType, Work.ByteType);
    DisposeExpression(tree);
    // A REAL operand keeps the REAL type.
    tree = Node(tkDiv, VariableOperand(Work.RealType), VariableOperand(Work.IntegerType), Work.RealType);
    EXPECT_EQ(RestoreIntegerTypes(tree), Work.RealType);
    DisposeExpression(tree);
}

} // namespace
