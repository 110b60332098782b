// Comparisons and IN tests as the lines they leave in the buffer: the form
// chosen by the operand types, the relation the caller branches on, the
// single-bit rewrites and the compare chains over the runs of a set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare.h"
#include "designator_harness.h"
#include "emitter.h"
#include "expr_harness.h"
#include "exprparser.h"
#include "fold.h"
#include "intest.h"
#include "regpool.h"
#include "workdef.h"

namespace {

using Lines = std::vector<std::string>;

struct Outcome {
    int error = 0;
    Lines lines;
    std::string relation;
};

// The names of the snippets besides the designator ones: globals (level 1,
// absolute addresses), a second string, reals and a string at an odd slot.
void DeclareMore()
{
    Declare("GB", skVariable, "BYTE", 1, 0);
    Declare("GL", skVariable, "LONGINT", 1, 0);
    Declare("NB", skNamedVar, "BYTE", 1, 0);
    Declare("NL", skNamedVar, "LONGINT", 1, 0);
    Declare("NW", skNamedVar, "WORD", 1, 0);
    Declare("L", skVariable, "LONGINT", 3, -8);
    Declare("W", skVariable, "WORD", 3, -12);
    Declare("T", skVariable, "S10", 3, -137);
    Declare("RV", skVariable, "REAL", 3, -150);
    Declare("RV2", skVariable, "REAL", 3, -156);
    Declare("PB", skVariable, "PR", 3, -160);
}

// Lines given as "opcode|operand1|operand2", emitted before the snippet.
void EmitBefore(const Lines& before)
{
    for (const std::string& line : before) {
        const std::size_t a = line.find('|');
        const std::size_t b = line.find('|', a + 1);
        EmitInstruction(line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1));
    }
}

template <typename Step>
Outcome CompileWith(std::string_view expression, Step step, bool cpu2000 = false,
                    const Lines& before = {})
{
    SourceSession session(std::string(DesignatorTypes) + std::string(expression) + " ;", 3);
    Outcome o;
    o.error = OpenDesignatorNames(session);
    if (o.error != 0)
        return o;
    DeclareMore();
    ClearRegisterPool();
    Work.CpuIs2000 = cpu2000;
    o.error = session.Run([&] {
        EmitBefore(before);
        TExprNode* tree = nullptr;
        ParseExpression(tree);
        FoldExpression(tree);
        step(tree, o);
        DisposeExpression(tree);
    });
    o.lines = BufferedLineTexts();
    return o;
}

Outcome Compare(std::string_view expression, bool cpu2000 = false, const Lines& before = {})
{
    return CompileWith(
        expression,
        [](TExprNode*& tree, Outcome& o) {
            TCompareResult result;
            CompileComparison(tree, result);
            EXPECT_EQ(result.ResultKind, omFlags);
            o.relation = OperatorText(result.BranchOp);
        },
        cpu2000, before);
}

Outcome InTest(std::string_view expression, bool fallThrough, const Lines& before = {})
{
    return CompileWith(
        expression,
        [&](TExprNode*& tree, Outcome&) { CompileInTest(tree, "$1", "$2", fallThrough); }, false,
        before);
}

std::string Joined(const Lines& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

struct CompareCase {
    const char* expression;
    const char* relation;
    Lines lines;
};

template <std::size_t N>
void ExpectCompares(const CompareCase (&cases)[N])
{
    for (const CompareCase& c : cases) {
        const Outcome o = Compare(c.expression);
        ASSERT_EQ(o.error, 0) << c.expression;
        EXPECT_EQ(o.relation, c.relation) << c.expression;
        EXPECT_EQ(Joined(o.lines), Joined(c.lines)) << c.expression;
    }
}

TEST(Comparisons, IntegerFormsAndSingleBitTests)
{
    const CompareCase cases[] = {
        // A constant on the left is swapped and the relation mirrored.
        {"5 < I", ">", {"mov.w @(-2,fp),r0", "cmp.w #5,r0"}},
        {"I <= X", "<=", {"mov.w @(-2,fp),r0", "mov.l @(-8,fp),r1", "mov.w @(-6,r1),r2", "cmp.w r2,r0"}},
        // A bit of a byte in the frame: tested in the loaded register.
        {"(BV AND 8) <> 0", "<>", {"mov.b @(-3,fp),r0", "btst #3,r0"}},
        // Through a displacement: tested in the register; through a plain
        // register: in memory, and the load goes.
        {"(P^.B AND 4) = 0", "=", {"mov.l @(-104,fp),r0", "mov.b @(2,r0),r1", "btst #2,r1"}},
        {"(GB AND 8) <> 0", "<>", {"mov.l @(-4,fp),r0", "nop", "btst #3,@r0"}},
        // A long in memory: the load is cut to the byte or word of the bit.
        {"(GL AND 8) <> 0", "<>", {"mov.l @(-4,fp),r0", "mov.l @r0,r1", "btst #3,r1"}},
        {"(GL AND 1024) <> 0", "<>", {"mov.l @(-4,fp),r0", "mov.b @(2,r0),r1", "btst #2,r1"}},
        {"(GL AND $20000) <> 0", "<>", {"mov.l @(-4,fp),r0", "mov.w @r0,r1", "btst #1,r1"}},
        {"(GL AND $1000000) = 0", "=", {"mov.l @(-4,fp),r0", "nop", "btst #0,@r0"}},
        // An absolute address: it goes into the register and the byte that
        // holds the bit is tested in memory.
        {"(NB AND 8) <> 0", "<>", {"mov.l #NB,r0", "btst #3,@r0"}},
        {"(NW AND 8) <> 0", "<>", {"mov.l #NW+1,r0", "btst #3,@r0"}},
        {"(NW AND 512) <> 0", "<>", {"mov.l #NW,r0", "btst #1,@r0"}},
        {"(NL AND 8) <> 0", "<>", {"mov.l #NL+3,r0", "btst #3,@r0"}},
        {"(NL AND 1024) <> 0", "<>", {"mov.l #NL+2,r0", "btst #2,@r0"}},
        // btst sets Z alone: an ordering relation keeps the "and".
        {"(BV AND 8) > 0", ">", {"mov.b @(-3,fp),r0", "and.b #8,r0"}},
    };
    ExpectCompares(cases);
}

// Only a BYTE compare folds at the edge of its values: an INTEGER, a
// subrange or a WORD at its own edge is compared.
TEST(Comparisons, AnIntegerOrWordAtTheEdgeOfItsValues)
{
    const CompareCase cases[] = {
        {"I <= 32767", "<=", {"mov.w @(-2,fp),r0", "cmp.w #32767,r0"}},
        {"32767 >= I", "<=", {"mov.w @(-2,fp),r0", "cmp.w #32767,r0"}},
        {"SI <= 32767", "<=", {"mov.w @(-342,fp),r0", "cmp.w #32767,r0"}},
        // the load sets the flags the compare with 0 would
        {"W >= 0", ">=", {"mov.w @(-12,fp),r0"}},
    };
    ExpectCompares(cases);
}

TEST(Comparisons, RealStringAndCharForms)
{
    const CompareCase cases[] = {
        {"S = ''", "=", {"mov.b @(-124,fp),r0"}},
        {"'' <> S", "<>", {"mov.b @(-124,fp),r0"}},
        // Length and first character in one word from an even frame slot.
        {"C = S", "=", {"mov.w @(-124,fp),r0", "mov.b @(-4,fp),r1", "extu.w r1", "or.w #h'0100,r1", "cmp.w r1,r0"}},
        {"'A' = S", "=", {"mov.w @(-124,fp),r0", "cmp.w #65+256,r0"}},
        {"S <> 'A'", "<>", {"mov.w @(-124,fp),r0", "cmp.w #65+256,r0"}},
        // An odd slot: two byte loads.
        {"C = T", "=",
         {"mov.b @(-137,fp),r0", "shll.w #1,r0", "shll.w #1,r0", "shll.w #1,r0", "shll.w #1,r0",
          "shll.w #1,r0", "shll.w #1,r0", "shll.w #1,r0", "shll.w #1,r0", "mov.b @(-137+1,fp),r0",
          "mov.b @(-4,fp),r1", "extu.w r1", "or.w #h'0100,r1", "cmp.w r1,r0"}},
        // Both strings as temporaries, the routine's Z flag answers.
        {"S < T", "<>",
         {"lea @(-124,fp),r0", "mov.l r0,@-sp", "bsr \\lods", "lea @(-137,fp),r0", "mov.l r0,@-sp",
          "bsr \\lods", "bsr \\xltys"}},
        {"RV >= RV2", "<>",
         {"lea @(-150,fp),r0", "mov.l r0,@-sp", "bsr \\loadr", "lea @(-156,fp),r0", "mov.l r0,@-sp",
          "bsr \\loadr", "bsr \\xgey"}},
    };
    ExpectCompares(cases);
}

TEST(Comparisons, BooleanLeavesAndErrors)
{
    auto test = [](std::string_view expression) {
        return CompileWith(expression, [](TExprNode*& tree, Outcome&) { TestLeaf(tree); });
    };
    EXPECT_EQ(Joined(test("TRUE").lines), Joined({"mov.w #1,r0"}));
    EXPECT_EQ(Joined(test("FALSE").lines), Joined({"xor.w r0,r0"}));
    // A call's result sets its own flags.
    EXPECT_EQ(Joined(test("FB").lines), Joined({"bsr FB.7", "and.b r0,r0"}));
    // The operands of a record comparison are not comparable.
    const Outcome o = CompileWith("I = I", [](TExprNode*& tree, Outcome&) {
        tree->Left->ExprType = TypeNamed("R");
        TCompareResult result;
        CompileComparison(tree, result);
    });
    EXPECT_EQ(o.error, 41);
}

struct InCase {
    const char* expression;
    bool fallThrough;
    Lines lines;
};

TEST(InTests, ChainsOverTheRunsOfTheSet)
{
    const InCase cases[] = {
        {"C IN ['A'..'Z']", true, {"mov.b @(-4,fp),r0", "cmp.b #65,r0", "bcs $2", "cmp.b #90,r0", "bhi $2"}},
        {"C IN ['A'..'Z']", false, {"mov.b @(-4,fp),r0", "cmp.b #65,r0", "bcs $2", "cmp.b #90,r0", "bls $1"}},
        {"I IN [1, 3, 5]", true,
         {"mov.w @(-2,fp),r0", "cmp.w #1,r0", "beq $1", "cmp.w #3,r0", "beq $1", "cmp.w #5,r0", "bne $2"}},
        {"I IN [1, 3, 5]", false,
         {"mov.w @(-2,fp),r0", "cmp.w #1,r0", "beq $1", "cmp.w #3,r0", "beq $1", "cmp.w #5,r0", "beq $1"}},
        {"I IN [2, 3, 7..9]", true,
         {"mov.w @(-2,fp),r0", "cmp.w #2,r0", "beq $1", "cmp.w #3,r0", "beq $1", "cmp.w #7,r0", "blt $2",
          "cmp.w #9,r0", "bgt $2"}},
        // From 0 at one byte: nothing lies below, no compare with 0.
        {"BV IN [0..3]", true, {"mov.b @(-3,fp),r0", "cmp.b #3,r0", "bhi $2"}},
        {"BV IN [0..3]", false, {"mov.b @(-3,fp),r0", "cmp.b #3,r0", "bls $1"}},
        // The load's flags stand in for the compare with 0.
        {"I IN [0..3]", true, {"mov.w @(-2,fp),r0", "blt $2", "cmp.w #3,r0", "bgt $2"}},
        {"NOT (I IN [2, 3])", true, {"mov.w @(-2,fp),r0", "cmp.w #2,r0", "beq $2", "cmp.w #3,r0", "beq $2"}},
        // A constant on the left is compared from a register.
        {"5 IN [1..7]", true, {"mov.b #5,r0", "cmp.b #1,r0", "bcs $2", "cmp.b #7,r0", "bhi $2"}},
    };
    for (const InCase& c : cases) {
        const Outcome o = InTest(c.expression, c.fallThrough);
        ASSERT_EQ(o.error, 0) << c.expression;
        EXPECT_EQ(Joined(o.lines), Joined(c.lines)) << c.expression << " " << c.fallThrough;
    }
}

// A value found in a register that an earlier line loaded carries no flags
// of its own: the compare with 0 stays.
TEST(InTests, ReusedRegisterIsComparedWithZero)
{
    const Lines before = {"mov.w|r2|r3", "mov.w|@(-2,fp)|r0", "mov.w|r1|@(-20,fp)"};
    const Lines earlier = {"mov.w r2,r3", "mov.w @(-2,fp),r0", "mov.w r1,@(-20,fp)"};
    const Outcome in = InTest("I IN [0, 1]", true, before);
    ASSERT_EQ(in.error, 0);
    EXPECT_EQ(Joined(in.lines), Joined(earlier) + Joined({"cmp.w #0,r0", "beq $1", "cmp.w #1,r0", "bne $2"}));
    const Outcome compare = Compare("I > 0", false, before);
    ASSERT_EQ(compare.error, 0);
    EXPECT_EQ(Joined(compare.lines), Joined(earlier) + Joined({"cmp.w #0,r0"}));
}

// The empty set has no members: the member path is never reached.
TEST(InTests, EmptySetBranchesToTheNonMemberLabel)
{
    const Outcome o = CompileWith("I IN [1]", [](TExprNode*& tree, Outcome&) {
        // The parser turns I IN [] into FALSE: the set is emptied here.
        ASSERT_EQ(tree->Op, tkIn);
        tree->Right->Value.SetBits = {};
        CompileInTest(tree, "$1", "$2", true);
    });
    ASSERT_EQ(o.error, 0);
    EXPECT_EQ(Joined(o.lines), Joined({"mov.w @(-2,fp),r0", "bra $2"}));
}

} // namespace
