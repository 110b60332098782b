// Integer operators and leaf operands: expressions over the designator
// names compiled for a target type, checked as the lines they emit and the
// text that says where the value is.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compileexpr.h"
#include "emitter.h"
#include "designator_harness.h"
#include "expr_harness.h"
#include "exprparser.h"
#include "exprtree.h"
#include "regload.h"
#include "intops.h"
#include "leafops.h"
#include "regpool.h"

namespace {

using Lines = std::vector<std::string>;

struct Compiled {
    int error = 0;
    std::string text;
    Lines lines;
};

// The designator names and a few more locals of the routine.
int OpenNames(SourceSession& session)
{
    const int error = OpenDesignatorNames(session);
    Declare("J", skVariable, "INTEGER", 3, -20);
    Declare("L", skVariable, "LONGINT", 3, -24);
    Declare("W", skVariable, "WORD", 3, -26);
    Declare("L2", skVariable, "LONGINT", 3, -30);
    Declare("RV", skVariable, "REAL", 3, -40);
    ClearRegisterPool();
    return error;
}

// Parses the expression over the names (a routine of level 3) and
// compiles it for the target type, after the lines given as
// "opcode|operand1|operand2" have been emitted.
Compiled CompileFor(std::string_view expression, std::string_view target, const Lines& before = {})
{
    SourceSession session(std::string(DesignatorTypes) + std::string(expression) + " ;", 3);
    Compiled c;
    c.error = OpenNames(session);
    if (c.error != 0)
        return c;
    TTypeDesc* type = TypeNamed(target);
    c.error = session.Run([&] {
        for (const std::string& line : before) {
            const std::size_t a = line.find('|');
            const std::size_t b = line.find('|', a + 1);
            EmitInstruction(line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1));
        }
        TExprNode* tree = nullptr;
        ParseExpression(tree);
        c.text = CompileExpression(tree, type).str();
    });
    c.lines = BufferedLineTexts();
    return c;
}

// Does the parsed expression make a call?  -1 when it does not parse.
int HasCall(std::string_view expression)
{
    SourceSession session(std::string(DesignatorTypes) + std::string(expression) + " ;", 3);
    if (OpenNames(session) != 0)
        return -1;
    int result = -1;
    TExprNode* tree = nullptr;
    if (session.Run([&] { ParseExpression(tree); }) != 0)
        return -1;
    result = TreeHasCall(tree) ? 1 : 0;
    DisposeExpression(tree);
    return result;
}

TEST(TreeHasCall, CallsOfTheRuntimeAndOfFunctions)
{
    const struct {
        const char* expression;
        int calls;
    } cases[] = {
        {"I + X * J", 0},
        {"RA1[I].A", 0},
        {"I DIV J", 1},
        {"I MOD J", 1},
        {"L * J", 1},
        {"J * L", 1},
        {"I + L", 0},
        {"M1[1, I DIV J]", 1},
        {"P^.A + 1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasCall(c.expression), c.calls) << c.expression;
}

TExprNode* Leaf(TOperandMode mode, std::string_view name = "")
{
    TExprNode* leaf = nullptr;
    NewExprNode(leaf);
    leaf->IsLeaf = 1;
    leaf->Mode = mode;
    leaf->Name = name;
    leaf->ExprType = Work.IntegerType;
    return leaf;
}

TEST(TreeHasCall, CallLeavesWhereverTheySit)
{
    SourceSession session("BEGIN ;", 3);
    auto sum = [](TExprNode* left) {
        TExprNode* node = nullptr;
        NewExprNode(node);
        node->Op = tkPlus;
        node->Left = left;
        MakeIntegerConst(node->Right, 1);
        node->ExprType = Work.IntegerType;
        return node;
    };
    auto call = [](std::string_view name, TExprNode* args = nullptr) {
        TExprNode* leaf = Leaf(omCall, name);
        leaf->Args = args;
        return leaf;
    };
    auto withOffset = [](TOperandMode mode, TExprNode* offset) {
        TExprNode* leaf = Leaf(mode);
        leaf->Offset = offset;
        return leaf;
    };
    auto throughPointer = [&](TExprNode* offset) {
        TExprNode* leaf = Leaf(omVariable);
        leaf->Indirect = withOffset(omVariable, offset);
        return leaf;
    };
    auto cast = [](TExprNode* inner) {
        TExprNode* leaf = Leaf(omTypeCast);
        leaf->Inner = inner;
        return leaf;
    };
    const struct {
        const char* name;
        TExprNode* tree;
        bool calls;
    } cases[] = {
        {"ORD(c) + 1", sum(call("ORD", Leaf(omVariable))), false},
        {"ORD(READKEY) + 1", sum(call("ORD", call("READKEY"))), true},
        {"f + 1", sum(call("F")), true},
        {"a[f]", withOffset(omVariable, call("F")), true},
        {"a parameter's index", withOffset(omParameter, call("F")), true},
        {"a symbol's index", withOffset(omSymbol, call("F")), true},
        {"a label's offset", withOffset(omLabel, call("F")), true},
        {"p^[f]", throughPointer(call("F")), true},
        {"p^[i]", throughPointer(Leaf(omVariable)), false},
        {"a cast of f", cast(call("F")), true},
        {"a register", Leaf(omRegister), false},
        {"nil", nullptr, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TreeHasCall(c.tree), c.calls) << c.name;
        TExprNode* tree = c.tree;
        DisposeExpression(tree);
    }
}

struct OperatorCase {
    const char* expression;
    const char* target;
    Lines lines;
    const char* text;
    Lines before = {};
    friend void PrintTo(const OperatorCase& c, std::ostream* os) { *os << c.expression << " for " << c.target; }
};

class IntegerOperators : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(IntegerOperators, LinesAndResultRegister)
{
    const OperatorCase& c = GetParam();
    const Compiled compiled = CompileFor(c.expression, c.target, c.before);
    EXPECT_EQ(compiled.error, 0);
    EXPECT_EQ(compiled.lines, c.lines);
    EXPECT_EQ(compiled.text, c.text);
}

const Lines LoadI = {"mov.w @(-2,fp),r0"};

INSTANTIATE_TEST_SUITE_P(
    Forms, IntegerOperators,
    ::testing::Values(
        OperatorCase{"I + 3", "INTEGER", {"mov.w @(-2,fp),r0", "add.w #3,r0"}, "r0"},
        // A constant on the left is swapped to the right.
        OperatorCase{"3 + I", "INTEGER", {"mov.w @(-2,fp),r0", "add.w #3,r0"}, "r0"},
        OperatorCase{"I XOR 5", "WORD", {"mov.w @(-2,fp),r0", "xor.w #5,r0"}, "r0"},
        OperatorCase{"I OR J", "INTEGER", {"mov.w @(-2,fp),r0", "mov.w @(-20,fp),r1", "or.w r1,r0"}, "r0"},
        OperatorCase{"I - J", "INTEGER", {"mov.w @(-2,fp),r0", "mov.w @(-20,fp),r1", "sub.w r1,r0"}, "r0"},
        // A constant left operand of a subtraction is loaded after the right one.
        OperatorCase{"5 - I", "INTEGER", {"mov.w @(-2,fp),r0", "mov.w #5,r1", "sub.w r0,r1"}, "r1"},
        // No byte subtract of an immediate: the word form on the byte.
        OperatorCase{"BV - 5", "BYTE", {"mov.b @(-3,fp),r0", "sub.w #5,r0"}, "r0"},
        OperatorCase{"BV - 300", "BYTE", {"mov.b @(-3,fp),r0", "extu.w r0", "sub.w #300,r0"}, "r0"},
        OperatorCase{"BV + 5", "BYTE", {"mov.b @(-3,fp),r0", "add.b #5,r0"}, "r0"},
        // Widened to the target: b - 5 with b = 3 is -2, b + 5 with b = 255 is 260.
        OperatorCase{"BV - 5", "INTEGER", {"mov.b @(-3,fp),r0", "extu.w r0", "sub.w #5,r0"}, "r0"},
        OperatorCase{"BV + 5", "INTEGER", {"mov.b @(-3,fp),r0", "extu.w r0", "add.w #5,r0"}, "r0"},
        OperatorCase{"I + 3", "LONGINT", {"mov.w @(-2,fp),r0", "exts.l r0", "add.l #3,r0"}, "r0"},
        // The widths of two operands for a target: the smaller of the widened types.
        OperatorCase{"L + I", "INTEGER", {"mov.l @(-24,fp),r0", "mov.w @(-2,fp),r1", "add.w r1,r0"}, "r0"},
        OperatorCase{"L + L2", "INTEGER", {"mov.l @(-24,fp),r0", "mov.l @(-30,fp),r1", "add.l r1,r0"}, "r0"},
        OperatorCase{"I + J", "LONGINT",
                     {"mov.w @(-2,fp),r0", "exts.l r0", "mov.w @(-20,fp),r1", "exts.l r1", "add.l r1,r0"}, "r0"},
        OperatorCase{"I AND 6", "BYTE", {"mov.w @(-2,fp),r0", "and.b #6,r0"}, "r0"},
        // A mask wider than the target: at the operands' width (no error 45).
        OperatorCase{"L AND $10000", "INTEGER", {"mov.l @(-24,fp),r0", "and.l #65536,r0"}, "r0"},
        // A minus over the operator stays on its result.
        OperatorCase{"-(I + J)", "INTEGER",
                     {"mov.w @(-2,fp),r0", "mov.w @(-20,fp),r1", "add.w r1,r0", "neg.w r0"}, "r0"},
        // Leaves: a byte for a long target widened at once, for INTEGER by the conversion.
        OperatorCase{"BV", "LONGINT", {"mov.b @(-3,fp),r0", "and.l #255,r0"}, "r0"},
        OperatorCase{"BV", "INTEGER", {"mov.b @(-3,fp),r0", "extu.w r0"}, "r0"},
        OperatorCase{"RA1[I].B + 1", "LONGINT",
                     {"mov.w @(-2,fp),r0", "mov.w #4,r1", "mulxs.w r0,r1", "add.l fp,r1", "mov.b @(-62,r1),r0",
                      "and.l #255,r0", "inc.l #1,r0"},
                     "r0"},
        OperatorCase{"CA1[GREEN] + BV", "LONGINT",
                     {"mov.w @(-338,fp),r0", "extu.l r0", "mov.b @(-3,fp),r1", "and.l #255,r1", "add.l r1,r0"}, "r0"},
        OperatorCase{"C", "CHAR", {"mov.b @(-4,fp),r0"}, "r0"},
        // Type casts: the inner value in a register of the cast's type, the minus kept.
        OperatorCase{"INTEGER(C) + 1", "INTEGER", {"mov.b @(-4,fp),r0", "extu.w r0", "inc.w #1,r0"}, "r0"},
        OperatorCase{"-INTEGER(C)", "INTEGER", {"mov.b @(-4,fp),r0", "extu.w r0", "neg.w r0"}, "r0"},
        OperatorCase{"BYTE(I)", "BYTE", {"mov.w @(-2,fp),r0"}, "r0"},
        OperatorCase{"P", "POINTER", {"mov.l @(-104,fp),r0"}, "r0"},
        // Addresses: an immediate one stays a label, a computed one is a register.
        OperatorCase{"@TC", "POINTER", {}, "#TC.7"},
        OperatorCase{"@TC[2, 1]", "POINTER", {}, "#TC.7+20"},
        OperatorCase{"@M1[I, 1]", "POINTER",
                     {"mov.w @(-2,fp),r0", "mov.w #14,r1", "mulxs.w r0,r1", "add.l fp,r1", "lea @(-108,r1),r0"}, "r0"},
        OperatorCase{"@I", "POINTER", {"lea @(-2,fp),r0"}, "r0"},
        OperatorCase{"RV", "REAL", {"lea @(-40,fp),r0", "mov.l r0,@-sp", "bsr \\loadr"}, ""},
        // The sign of a real is bit 7 of its second byte on the stack.
        OperatorCase{"-RV", "REAL",
                     {"lea @(-40,fp),r0", "mov.l r0,@-sp", "bsr \\loadr", "mov.b @(1,sp),r0", "bnot #7,r0",
                      "mov.b r0,@(1,sp)"},
                     ""},
        // The right operand calls: it is compiled first.
        OperatorCase{"I + (J DIV X)", "INTEGER",
                     {"mov.w @(-20,fp),r0", "exts.l r0", "mov.l r0,@-sp", "mov.l @(-8,fp),r0", "mov.w @(-6,r0),r1",
                      "exts.l r1", "mov.l r1,@-sp", "bsr \\div", "mov.w @(-2,fp),r1", "add.w r0,r1"},
                     "r1"},
        // Both call: the right value is saved across the left one's call, as
        // a long when the operation has four bytes.
        OperatorCase{"(I DIV J) + (X DIV J)", "INTEGER",
                     {"mov.l @(-8,fp),r0", "mov.w @(-6,r0),r1", "exts.l r1", "mov.l r1,@-sp", "mov.w @(-20,fp),r1",
                      "exts.l r1", "mov.l r1,@-sp", "bsr \\div", "mov.w r0,@-sp", "mov.w @(-2,fp),r0", "exts.l r0",
                      "mov.l r0,@-sp", "mov.w @(-20,fp),r0", "exts.l r0", "mov.l r0,@-sp", "bsr \\div",
                      "mov.w @sp+,r1", "add.w r1,r0"},
                     "r0"},
        OperatorCase{"(I DIV J) + (X DIV J)", "LONGINT",
                     {"mov.l @(-8,fp),r0", "mov.w @(-6,r0),r1", "exts.l r1", "mov.l r1,@-sp", "mov.w @(-20,fp),r1",
                      "exts.l r1", "mov.l r1,@-sp", "bsr \\div", "mov.l r0,@-sp", "mov.w @(-2,fp),r0", "exts.l r0",
                      "mov.l r0,@-sp", "mov.w @(-20,fp),r0", "exts.l r0", "mov.l r0,@-sp", "bsr \\div",
                      "mov.l @sp+,r1", "add.l r1,r0"},
                     "r0"},
        // The left operand's first line overwrites r0, which the store left
        // holding I: I is reloaded into r0 and the left operand uses r1.
        // The reload copies back what the store wrote, with nothing between
        // changing r0 or I, and goes.
        OperatorCase{"(J XOR 3) + I", "INTEGER",
                     {"mov.w r0,@(-2,fp)", "mov.w @(-20,fp),r1", "xor.w #3,r1", "nop", "add.w r0,r1"},
                     "r1",
                     {"mov.w|r0|@(-2,fp)"}},
        // After a load of I into r0, the left operand's first line
        // overwrites it unread and the load goes: I is then in no register,
        // as for another slot.
        OperatorCase{"(J XOR 3) + I", "INTEGER",
                     {"nop", "mov.w @(-20,fp),r0", "xor.w #3,r0", "mov.w @(-2,fp),r1", "add.w r1,r0"},
                     "r0",
                     {"mov.w|@(-2,fp)|r0"}},
        // The left operand leaves P's address cached in r0: renaming would
        // give the cached text a register that then holds I.
        OperatorCase{"(P^.A XOR 3) + I", "INTEGER",
                     {"mov.w r0,@(-2,fp)", "mov.l @(-104,fp),r0", "mov.w @r0,r1", "xor.w #3,r1", "mov.w @(-2,fp),r2",
                      "add.w r2,r1"},
                     "r1",
                     {"mov.w|r0|@(-2,fp)"}},
        // Another slot: nothing is renamed.
        OperatorCase{"(J XOR 3) + I", "INTEGER",
                     {"mov.w r0,@(-26,fp)", "mov.w @(-20,fp),r0", "xor.w #3,r0", "mov.w @(-2,fp),r1", "add.w r1,r0"},
                     "r0",
                     {"mov.w|r0|@(-26,fp)"}}));

TEST(IntegerOperatorForms, AByteSubtractOfAnImmediateIsAWordSubtract)
{
    // The register-immediate form at one byte: there is no "sub.b" of an immediate.
    SourceSession session("BEGIN ;", 3);
    ClearRegisterPool();
    TExprNode* node = nullptr;
    NewExprNode(node);
    node->Op = tkMinus;
    MakeRegisterLeaf(node->Left, "r1", Work.ByteType);
    NewConstLeaf(node->Right, ckInteger, Work.ByteType)->Value.IntValue = 300;
    node->ExprType = Work.ByteType;
    EXPECT_EQ(session.Run([&] { CompileRegImmOp("sub", node); }), 0);
    EXPECT_EQ(BufferedLineTexts(), Lines{"sub.w #44,r1"});
    EXPECT_EQ(node->Mode, omRegister);
    EXPECT_EQ(node->RegNumber, 1);
    DisposeExpression(node);
}

TEST(IntegerOperatorErrors, InternalErrorsEndTheCompilation)
{
    SourceSession session("BEGIN ;", 3);
    TTypeDesc odd{};
    odd.Kind = tyInteger;
    odd.Size = 3;
    TTypeDesc variant{};
    variant.Kind = tyVariant;
    variant.Size = 2;
    auto leafOf = [](TOperandMode mode, TTypeDesc* type) {
        TExprNode* leaf = Leaf(mode);
        leaf->ExprType = type;
        return leaf;
    };
    const struct {
        const char* name;
        std::function<void(TExprNode*&)> step;
        TExprNode* tree;
        int error;
    } cases[] = {
        {"an operator without integer code",
         CompileIntegerOp,
         [] {
             TExprNode* node = nullptr;
             NewExprNode(node);
             node->Op = tkSlash;
             node->Left = Leaf(omVariable);
             node->Right = Leaf(omVariable);
             node->ExprType = Work.IntegerType;
             return node;
         }(),
         ecNoIntegerOperator},
        {"a leaf without a loader", CompileLeaf, leafOf(omVariable, &variant), ecNoLeafLoader},
        {"a string type cast", CompileLeaf, leafOf(omTypeCast, Work.StringType), ecStringTypeCast},
        {"a byte marked as a word result", CompileLeaf,
         [&] {
             TExprNode* leaf = leafOf(omVariable, Work.ByteType);
             leaf->WordResult = 1;
             return leaf;
         }(),
         ecByteWordResult},
        {"an immediate of three bytes", [&](TExprNode*& slot) { CompileToRegister(slot, &odd); },
         [&] {
             TExprNode* leaf = nullptr;
             NewConstLeaf(leaf, ckInteger, &odd)->Value.IntValue = 5;
             return leaf;
         }(),
         ecNoRegisterSize},
    };
    for (const auto& c : cases) {
        TExprNode* tree = c.tree;
        EXPECT_EQ(session.Run([&] { c.step(tree); }), c.error) << c.name;
        DisposeExpression(tree);
    }
}

} // namespace
