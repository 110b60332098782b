// Multiplication, division, MOD and shifts on trees of register and
// constant leaves: the lines each form emits, the register the result is
// left in, and the errors of constant divisors.

#include <gtest/gtest.h>

#include <string>

#include "expr_harness.h"

namespace {

// The buffered lines as "label:opcode operand1,operand2", joined by "; ".
std::string Listing()
{
    // The lines are read back in buffer order, from 0 up to Work.LineCount. A line labelled "$2"
    // with opcode "shar.w" and operands "#1" and "r1" reads "$2:shar.w #1,r1", and the lines are
    // joined by "; ".
    std::string text;
    for (int i = 0; i < Work.LineCount; ++i) {
        const TAsmLine& line = ReadLine(i);
        // The separator goes only between lines, so an empty buffer gives "" and the expected
        // texts have no trailing "; ".
        if (!text.empty())
            text += "; ";
        if (!line.Label.empty())
            text += line.Label.str() + ":";
        text += line.Opcode.str();
        if (!line.Operand1.empty())
            text += " " + line.Operand1.str();
        if (!line.Operand2.empty())
            text += "," + line.Operand2.str();
    }
    return text;
}

// A value of the type already in the register ("r1").
TExprNode* Reg(const char* reg, TTypeDesc* type)
{
    TExprNode* leaf = nullptr;
    // The leaf is created by MakeRegisterLeaf through its first argument, and the caller receives
    // it as the new leaf.
    MakeRegisterLeaf(leaf, reg, type);
    return leaf;
}

// The results of one compile: the error code, the operand text the value was left in, and the
// buffered lines.
struct Compiled {
    int error = 0;
    std::string text;       // where CompileExpression left the value
    std::string lines;
};

Compiled Compile(ExprSession& s, TExprNode* tree, TTypeDesc* target)
{
    Compiled c;
    c.error = CompileInSession(s, tree, target, c.text);
    // The listing is read only after CompileInSession returns, so it holds the lines that compile
    // buffered.
    c.lines = Listing();
    return c;
}

// One operator node over two leaves, compiled for a target.
struct Case {
    const char* what;
    TToken op;
    const char* leftType;   // a register leaf in r1 of this type, or "" for a constant
    std::int32_t leftValue;
    const char* rightType;  // a register leaf in r2, or "" for a constant
    std::int32_t rightValue;
    // The type given to the operator node, which may differ from the target. "w * 4 as a LONGINT
    // for a WORD" has node type LONGINT and target WORD, and its expected lines start with a
    // "nop".
    const char* nodeType;
    const char* target;
    const char* lines;
    const char* result;
};

TExprNode* Operand(ExprSession& s, const char* type, const char* reg, std::int32_t value)
{
    // An empty type name makes a constant leaf of the value. Otherwise the leaf is a register and
    // the value is not used.
    return *type ? Reg(reg, s.Type(type)) : IntegerLeaf(value);
}

void RunCases(std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own session, made before the leaves because their types are looked up
        // through it.
        ExprSession s;
        // The left operand is always r1 and the right always r2. That is why "8 * i", whose
        // register is the right operand, expects r2.
        TExprNode* tree = OperatorNode(c.op, Operand(s, c.leftType, "r1", c.leftValue),
                               Operand(s, c.rightType, "r2", c.rightValue), s.Type(c.nodeType));
        const Compiled got = Compile(s, tree, s.Type(c.target));
        EXPECT_EQ(got.error, 0);
        EXPECT_EQ(got.lines, c.lines);
        EXPECT_EQ(got.text, c.result);
    }
}

// Three one-bit arithmetic shifts of r1, the lines expected for an INTEGER in r1 times 8.
constexpr const char* Shal3 = "shal.w #1,r1; shal.w #1,r1; shal.w #1,r1";

TEST(CompileMultiply, ShiftsHardwareMultipliesAndTheRoutine)
{
    // The expected lines show where each product is made: by shifts, by the 16-bit hardware
    // multiplies, or, for "l * i", by pushing both operands as 32 bits and calling \mul, which
    // leaves the product in r0.
    RunCases({
        {"i * 8 for an INTEGER", tkStar, "INTEGER", 0, "", 8, "INTEGER", "INTEGER", Shal3, "r1"},
        {"8 * i is swapped", tkStar, "", 8, "INTEGER", 0, "INTEGER", "INTEGER",
         "shal.w #1,r2; shal.w #1,r2; shal.w #1,r2", "r2"},
        {"i * 8 for a LONGINT", tkStar, "INTEGER", 0, "", 8, "INTEGER", "LONGINT",
         "mov.w #8,r0; mulxs.w r1,r0", "r0"},
        {"l * 8 for a LONGINT", tkStar, "LONGINT", 0, "", 8, "LONGINT", "LONGINT",
         "shal.l #1,r1; shal.l #1,r1; shal.l #1,r1", "r1"},
        {"w * 4 as a LONGINT for a WORD drops the extension", tkStar, "WORD", 0, "", 4, "LONGINT", "WORD",
         "nop; shal.w #1,r1; shal.w #1,r1", "r1"},
        {"b1 * b2", tkStar, "BYTE", 0, "BYTE", 0, "INTEGER", "INTEGER",
         "extu.w r1; extu.w r2; mulxu.w r1,r2", "r2"},
        {"i * j", tkStar, "INTEGER", 0, "INTEGER", 0, "INTEGER", "INTEGER", "mulxs.w r1,r2", "r2"},
        {"i * j for an address", tkStar, "BYTE", 0, "WORD", 0, "WORD", "ADDRESS",
         "extu.w r1; mulxu.w r1,r2", "r2"},
        {"l * i", tkStar, "LONGINT", 0, "INTEGER", 0, "LONGINT", "LONGINT",
         "mov.l r1,@-sp; exts.l r2; mov.l r2,@-sp; bsr \\mul", "r0"},
    });
}

// A 32-bit use of a product reads each word as what it is: a WORD above
// 32767 is not negative, an INTEGER index may be.
TEST(CompileMultiply, WideProductsReadWordsByTheirSign)
{
    // The extension of each word follows its type. In "w * i" r1 gets extu.l and r2 gets exts.l
    // before \mul, while "w1 * w2" stays an unsigned 16-bit multiply.
    RunCases({
        {"w1 * w2 for a LONGINT", tkStar, "WORD", 0, "WORD", 0, "WORD", "LONGINT", "mulxu.w r1,r2",
         "r2"},
        {"w * b for a LONGINT", tkStar, "WORD", 0, "BYTE", 0, "WORD", "LONGINT",
         "extu.w r2; mulxu.w r1,r2", "r2"},
        {"w * i for a LONGINT", tkStar, "WORD", 0, "INTEGER", 0, "INTEGER", "LONGINT",
         "extu.l r1; mov.l r1,@-sp; exts.l r2; mov.l r2,@-sp; bsr \\mul", "r0"},
        {"i * 40000 for a LONGINT", tkStar, "INTEGER", 0, "", 40000, "INTEGER", "LONGINT",
         "exts.l r1; mov.l r1,@-sp; mov.l #40000,r0; mov.l r0,@-sp; bsr \\mul", "r0"},
        {"w * i for an INTEGER", tkStar, "WORD", 0, "INTEGER", 0, "INTEGER", "INTEGER",
         "mulxs.w r1,r2", "r2"},
        {"an index times 4 for an address", tkStar, "INTEGER", 0, "", 4, "LONGINT", "ADDRESS",
         "mov.w #4,r0; mulxs.w r1,r0", "r0"},
    });
}

TEST(CompileDiv, PowersOfTwoShiftAndRoundTowardZero)
{
    // "i DIV 4" adds 3 to a negative dividend before shifting, so that the result rounds toward
    // zero. For -7 the bpl is not taken, the add gives -4, and two arithmetic shifts give -1.
    // Without the add, -7 shifted twice would give -2.
    RunCases({
        {"i DIV 4", tkDiv, "INTEGER", 0, "", 4, "INTEGER", "INTEGER",
         "cmp.w #0,r1; bpl $2; add.w #3,r1; $2:shar.w #1,r1; shar.w #1,r1", "r1"},
        {"w DIV 4", tkDiv, "WORD", 0, "", 4, "WORD", "WORD", "shlr.w #1,r1; shlr.w #1,r1", "r1"},
        {"b DIV 2 at the byte's width", tkDiv, "BYTE", 0, "", 2, "BYTE", "BYTE", "shlr.b #1,r1",
         "r1"},
        {"i DIV 2 as a LONGINT keeps the extension", tkDiv, "INTEGER", 0, "", 2, "LONGINT", "LONGINT",
         "exts.l r1; and.l r1,r1; bpl $2; inc.l #1,r1; $2:shar.l #1,r1", "r1"},
        {"i DIV 2 as a LONGINT for an INTEGER drops it", tkDiv, "INTEGER", 0, "", 2, "LONGINT",
         "INTEGER", "nop; cmp.w #0,r1; bpl $2; inc.w #1,r1; $2:shar.w #1,r1", "r1"},
        {"w DIV 2 as a LONGINT for a WORD", tkDiv, "WORD", 0, "", 2, "LONGINT", "WORD",
         "nop; shlr.w #1,r1", "r1"},
        {"i DIV 3", tkDiv, "INTEGER", 0, "", 3, "INTEGER", "INTEGER",
         "exts.l r1; mov.l r1,@-sp; mov.l #3,r0; mov.l r0,@-sp; bsr \\div", "r0"},
    });
}

TEST(CompileMod, MasksForValuesThatAreNeverNegativeAndTheRoutines)
{
    // A mask appears only where the dividend's type cannot be negative. For an INTEGER, -7 AND 7
    // would give 1, while -7 MOD 8 is -7, so the \mod routine is called.
    RunCases({
        {"w MOD 8", tkMod, "WORD", 0, "", 8, "WORD", "WORD", "and.l #7,r1", "r1"},
        {"b MOD 512 keeps the byte", tkMod, "BYTE", 0, "", 512, "INTEGER", "INTEGER",
         "and.l #255,r1", "r1"},
        {"i MOD 8 keeps the dividend's sign", tkMod, "INTEGER", 0, "", 8, "INTEGER", "INTEGER",
         "exts.l r1; mov.l r1,@-sp; mov.w #8,r0; mov.w r0,@-sp; bsr \\mod", "r0"},
        {"i MOD 10", tkMod, "INTEGER", 0, "", 10, "INTEGER", "INTEGER",
         "exts.l r1; mov.l r1,@-sp; mov.w #10,r0; mov.w r0,@-sp; bsr \\mod", "r0"},
        {"i MOD j", tkMod, "INTEGER", 0, "INTEGER", 0, "INTEGER", "INTEGER",
         "exts.l r1; mov.l r1,@-sp; mov.w r2,@-sp; bsr \\mod", "r0"},
        // x - (x DIV y) * y, each evaluated once.
        {"l MOD l2", tkMod, "LONGINT", 0, "LONGINT", 0, "LONGINT", "LONGINT",
         "mov.l r1,@-sp; mov.l r2,@-sp; mov.l @(4,sp),r0; mov.l r0,@-sp; mov.l r2,@-sp; bsr \\div; "
         "mov.l r0,@-sp; bsr \\mul; mov.l @sp+,r1; sub.l r0,r1",
         "r1"},
    });
}

TEST(CompileDivMod, ConstantDivisorsThatCannotDivide)
{
    struct ErrorCase {
        const char* what;
        TToken op;
        std::int32_t divisor;
        int error;
        // The text that must be in the written file, for the cases whose error comes after the
        // call line was emitted.
        const char* call;   // written to the file before the error, or ""
    } cases[] = {
        {"i DIV 0", tkDiv, 0, 54, "\tbsr\t\\div\r\n"},
        {"i MOD 0", tkMod, 0, 54, "\tbsr\t\\mod\r\n"},
        {"i MOD 65536", tkMod, 65536, 45, ""},
        {"i MOD -65536", tkMod, -65536, 45, ""},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        ExprSession s;
        TExprNode* tree =
            OperatorNode(c.op, Reg("r1", Work.IntegerType), IntegerLeaf(c.divisor), Work.IntegerType);
        const Compiled got = Compile(s, tree, Work.IntegerType);
        EXPECT_EQ(got.error, c.error);
        // The call is looked for in the session's written file, not in the buffered listing.
        const std::string file = s.Session().Asm();
        // A "bsr" must appear exactly when the case names a call. The zero divisors write their
        // call before error 54, while 65536 and -65536 write none before error 45.
        EXPECT_EQ(file.find("bsr") == std::string::npos, *c.call == 0) << file;
        if (*c.call) {
            EXPECT_NE(file.find(c.call), std::string::npos) << file;
        }
    }
}

// The copies are joined with the same "; " that Listing uses, so the result compares directly with
// a listing. A count of 0 gives "".
std::string Repeat(const char* line, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += std::string(i ? "; " : "") + line;
    return text;
}

TEST(CompileShift, ConstantCounts)
{
    // A WORD SHR by 100000 and a BYTE SHL by 9 are expected as one single-bit shift per bit of the
    // width: 16 and 8 lines.
    const std::string shlr16 = Repeat("shlr.w #1,r1", 16);
    const std::string shll8 = Repeat("shll.b #1,r1", 8);
    // On the H8/300H, a WORD SHL by 8 or by 3 multiplies by 256 or by 8 through r0, while a SHL by
    // 2 stays two shifts.
    RunCases({
        {"w SHL 8 multiplies", tkShl, "WORD", 0, "", 8, "WORD", "WORD",
         "mov.w #256,r0; mulxu.w r0,r1", "r1"},
        {"w SHL 3 multiplies on the H8/300H", tkShl, "WORD", 0, "", 3, "WORD", "WORD",
         "mov.w #8,r0; mulxu.w r0,r1", "r1"},
        {"w SHL 16 clears", tkShl, "WORD", 0, "", 16, "WORD", "WORD", "xor.w r1,r1", "r1"},
        {"w SHL 2 shifts", tkShl, "WORD", 0, "", 2, "WORD", "WORD", "shll.w #1,r1; shll.w #1,r1",
         "r1"},
        {"l SHL 2", tkShl, "LONGINT", 0, "", 2, "LONGINT", "LONGINT", "shll.l #1,r1; shll.l #1,r1",
         "r1"},
        {"i SHR 1", tkShr, "INTEGER", 0, "", 1, "INTEGER", "INTEGER", "shlr.w #1,r1", "r1"},
        // Counts beyond the width shift every bit out, in as many lines as the width.
        {"w SHL 40 clears", tkShl, "WORD", 0, "", 40, "WORD", "WORD", "xor.w r1,r1", "r1"},
        {"w SHL -1 clears", tkShl, "WORD", 0, "", -1, "WORD", "WORD", "xor.w r1,r1", "r1"},
        {"w SHR 100000", tkShr, "WORD", 0, "", 100000, "WORD", "WORD", shlr16.c_str(), "r1"},
        {"b SHL 9", tkShl, "BYTE", 0, "", 9, "BYTE", "BYTE", shll8.c_str(), "r1"},
    });
}

// The multiply form leaves a 32-bit product: the leaf is a LONGINT.
TEST(CompileShift, TheWordMultiplyFormMakesALongint)
{
    ExprSession s;
    TExprNode* tree = OperatorNode(tkShl, Reg("r1", Work.WordType), IntegerLeaf(8), Work.WordType);
    // CompileTree runs inside the session with no target, so the tree itself can be inspected
    // afterwards.
    ASSERT_EQ(s.Session().Run([&] { CompileTree(tree); }), 0);
    // The node was built as a WORD and is changed by the compile into a LONGINT register leaf.
    EXPECT_EQ(tree->ExprType, Work.LongintType);
    EXPECT_EQ(tree->Mode, omRegister);
    DisposeExpression(tree);
}

TEST(CompileShift, TheH8SShiftsWordsByThreeAndFour)
{
    ExprSession s;
    // The flag is set on Work after the session exists and before the compile. A count of 3 then
    // becomes a one-bit shift followed by a two-bit shift.
    Work.CpuIs2000 = true;
    TExprNode* tree = OperatorNode(tkShl, Reg("r1", Work.WordType), IntegerLeaf(3), Work.WordType);
    const Compiled got = Compile(s, tree, Work.WordType);
    EXPECT_EQ(got.lines, "shll.w #1,r1; shll.w #2,r1");
}

TEST(CompileShift, ARunTimeCountIsTestedBeforeTheFirstPass)
{
    // The count is tested before any shift. "cmp #0" sets the flags, and "bra $3" reaches "bne",
    // so a count of 0 leaves r1 unchanged. A count of 2 shifts, decrements to 1, branches back,
    // shifts again, and falls out at 0. A BYTE count uses the byte forms of cmp and dec.
    RunCases({
        {"w SHL n", tkShl, "WORD", 0, "INTEGER", 0, "WORD", "WORD",
         "cmp.w #0,r2; bra $3; $2:shll.w #1,r1; dec.w #1,r2; $3:bne $2", "r1"},
        {"l SHR b", tkShr, "LONGINT", 0, "BYTE", 0, "LONGINT", "LONGINT",
         "cmp.b #0,r2; bra $3; $2:shlr.l #1,r1; dec.b #1,r2; $3:bne $2", "r1"},
    });
}

} // namespace
