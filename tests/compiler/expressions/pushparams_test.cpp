// The code that passes arguments to the program's own functions: string
// temporaries of the formal's size, one-byte values as words, structured
// values copied, addresses of VAR arguments and the size check of a VAR
// string.  Whole programs are compiled and the lines looked for in the
// ".asm" text.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compile_helper.h"
#include "data_items.h"
#include "expr_harness.h"
#include "pushparams.h"

namespace {

constexpr const char* Declarations =
    "TYPE S20 = STRING[20]; S10 = STRING[10]; R10 = RECORD A, B: INTEGER; C: LONGINT; D: INTEGER END;\r\n"
    "A40 = ARRAY [1..20] OF INTEGER; PA40 = ^A40;\r\n"
    "VAR X: INTEGER; B: BYTE; L: LONGINT; C: CHAR; T: STRING; T10: S10; R: R10; A: A40;\r\n"
    "PA: PA40;\r\n";

// A program with one function of the formal list whose result the main
// program stores.
std::string Program(const std::string& formals, const std::string& call, const std::string& switches = "")
{
    return switches + "PROGRAM P;\r\n" + Declarations + "FUNCTION F(" + formals +
           "): INTEGER;\r\nBEGIN\r\nF := 1\r\nEND;\r\nBEGIN\r\nX := X + 1; X := " + call + "\r\nEND.\r\n";
}

// The main program's lines.
std::vector<std::string> MainItems(const std::string& asmText)
{
    return AsmItemsBetween(asmText, "\\P:", "");
}

bool ContainsRun(const std::vector<std::string>& items, const std::vector<std::string>& run)
{
    return std::search(items.begin(), items.end(), run.begin(), run.end()) != items.end();
}

struct PushCase {
    const char* name;
    const char* formals;
    const char* call;
    std::vector<std::string> run;
};

class PushLines : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushLines, PushesTheArgument)
{
    const PushCase& c = GetParam();
    const CompileOutcome outcome = CompileSource(Program(c.formals, c.call));
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    const std::vector<std::string> items = MainItems(outcome.asmText);
    EXPECT_TRUE(ContainsRun(items, c.run)) << ::testing::PrintToString(items);
}

// The main program's variables lie in its frame: X at -6, B at -7, L at
// -12, C at -13, T at -270, T10 at -282, R at -292, A at -332, PA at -336.
INSTANTIATE_TEST_SUITE_P(
    Arguments, PushLines,
    ::testing::Values(
        // One character in a temporary of the formal's size (21 made even):
        // one word holds the length 1 and the character.
        PushCase{"CharConstantToShortString", "S: S20", "F('A')",
                 {"sub.l #22,sp", "mov.w #65+256,r0", "mov.w r0,@sp", "bsr F.6"}},
        PushCase{"CharConstantToFullString", "S: STRING", "F('A')",
                 {"bsr \\lodsi", "db   1", "db 'A'", "bsr F.6"}},
        PushCase{"CharVariableToFullString", "S: STRING", "F(C)",
                 {"mov.b @(-13,fp),r0", "mov.w r0,@-sp", "bsr \\lodc", "bsr F.6"}},
        // The empty string: a cleared register gives the length byte.
        PushCase{"EmptyString", "S: STRING", "F('')",
                 {"sub.l #256,sp", "xor.w r0,r0", "mov.b r0,@sp", "bsr F.6"}},
        PushCase{"StringConstantToShortString", "S: S10", "F('ABC')",
                 {"sub.l #12,sp", "bsr \\ldsil", "db   3", "db 'ABC'", "bsr F.6"}},
        // No area is reserved: "\lodsl" makes it from the maximum length.
        PushCase{"StringVariableToShortString", "S: S10", "F(T)",
                 {"mov.w r0,@(-6,fp)", "mov.w #10,r0", "mov.w r0,@-sp", "lea @(-270,fp),r0", "mov.l r0,@-sp",
                  "bsr \\lodsl", "bsr F.6"}},
        PushCase{"StringVariableToFullString", "S: STRING", "F(T10)",
                 {"mov.w r0,@(-6,fp)", "lea @(-282,fp),r0", "mov.l r0,@-sp", "bsr \\lods", "bsr F.6"}},
        // A concatenation is built in a full temporary above the area, then
        // cut into it.
        PushCase{"ConcatenationToShortString", "S: S10", "F(T + 'X')",
                 {"sub.l #12,sp", "lea @(-270,fp),r0", "mov.l r0,@-sp", "bsr \\lods", "bsr \\addsi", "db   1", "db 'X'", "lea @(256,sp),r0", "mov.w #10,r1",
                  "mov.w r1,@-sp", "mov.l r0,@-sp", "bsr \\saves", "bsr F.6"}},
        PushCase{"ConcatenationToFullString", "S: STRING", "F(T + 'X')",
                 {"lea @(-270,fp),r0", "mov.l r0,@-sp", "bsr \\lods", "bsr \\addsi", "db   1", "db 'X'", "bsr F.6"}},
        // One-byte values go as words.
        PushCase{"ByteToInteger", "I: INTEGER", "F(B)",
                 {"mov.b @(-7,fp),r0", "extu.w r0", "mov.w r0,@-sp", "bsr F.6"}},
        PushCase{"ByteFormal", "I: BYTE", "F(B)", {"mov.b @(-7,fp),r0", "extu.w r0", "mov.w r0,@-sp", "bsr F.6"}},
        PushCase{"IntegerToLongint", "I: LONGINT", "F(X)",
                 {"mov.w r0,@(-6,fp)", "exts.l r0", "mov.l r0,@-sp", "bsr F.6"}},
        PushCase{"VarInteger", "VAR I: INTEGER", "F(X)", {"lea @(-6,fp),r0", "mov.l r0,@-sp", "bsr F.6"}},
        PushCase{"VarString", "VAR S: STRING", "F(T)", {"lea @(-270,fp),r0", "mov.l r0,@-sp", "bsr F.6"}},
        // Ten bytes: a word from offset 8, then long words from 4 and 0.
        PushCase{"RecordOfTenBytes", "Q: R10", "F(R)",
                 {"lea @(-292,fp),r0", "mov.w @(8,r0),r1", "mov.w r1,@-sp", "mov.l @(4,r0),r1", "mov.l r1,@-sp",
                  "mov.l @r0,r1", "mov.l r1,@-sp", "bsr F.6"}},
        // Forty bytes: twenty words from the end (-332 + 40) down.
        PushCase{"ArrayOfFortyBytes", "Q: A40", "F(A)",
                 {"lea @(-292,fp),r0", "mov.w #20,r1", "$2:", "dec.l #2,r0", "mov.w @r0,r2", "mov.w r2,@-sp",
                  "dec.w #1,r1", "bne $2", "bsr F.6"}},
        // Reached through a pointer: the end lies 40 bytes past the target;
        // the pointer's register is free once lea has made the address.
        PushCase{"ArrayThroughPointer", "Q: A40", "F(PA^)",
                 {"mov.l @(-336,fp),r0", "lea @(40,r0),r1", "mov.w #20,r0", "$2:", "dec.l #2,r1",
                  "mov.w @r1,r2", "mov.w r2,@-sp", "dec.w #1,r0", "bne $2", "bsr F.6"}}),
    [](const ::testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

// A structured value without bytes pushes nothing (no copy loop that
// counts down from 0 through 65536 words).
TEST(PushLinesStructured, ValueOfSizeZeroPushesNothing)
{
    ExprSession s;
    ASSERT_EQ(s.SetupError(), 0);
    TTypeDesc* empty = nullptr;
    NewTypeDesc(empty);
    empty->Kind = tyRecord;
    TExprNode* leaf = VariableOperand(empty);
    const int error = s.Session().Run([&] { PushStructuredValue(leaf); });
    ASSERT_EQ(error, 0);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->Mode, omStacked);
    EXPECT_TRUE(BufferedLineTexts().empty());
    DisposeExpression(leaf);
}

// The end of a value reached through a pointer lies past the pointer's
// target: the size goes to the last link, also when the root has no
// offset of its own.
TEST(PushLinesStructured, EndOfValueGoesToTheLastLink)
{
    ExprSession s;
    ASSERT_EQ(s.SetupError(), 0);
    TExprNode* leaf = VariableOperand(s.Type("ARR"));
    NewExprNode(leaf->Indirect);
    leaf->Indirect->IsLeaf = 1;
    leaf->Indirect->Mode = omVariable;
    leaf->Indirect->ExprType = s.Type("INTEGER");
    ASSERT_EQ(s.Session().Run([&] { AddToOffset(leaf, 40); }), 0);
    EXPECT_EQ(leaf->Offset, nullptr);
    ASSERT_TRUE(IsIntegerConst(leaf->Indirect->Offset));
    EXPECT_EQ(leaf->Indirect->Offset->Value.IntValue, 40);
    ASSERT_EQ(s.Session().Run([&] { AddToOffset(leaf, 6); }), 0);
    EXPECT_EQ(leaf->Indirect->Offset->Value.IntValue, 46);
    DisposeExpression(leaf);
}

// A string type cast has no temporary of its own to be loaded into.
TEST(PushLinesStructured, StringTypeCastIsInternalError)
{
    ExprSession s;
    ASSERT_EQ(s.SetupError(), 0);
    TExprNode* cast = VariableOperand(s.Type("STRING"));
    cast->Mode = omTypeCast;
    cast->Inner = VariableOperand(s.Type("ARRB"));
    cast->TargetType = s.Type("STRING");
    EXPECT_EQ(s.Session().Run([&] { PushStringArgument(cast); }), 997);
    DisposeExpression(cast);
}

// A character for a short string writes its length byte through a
// register: the target has no move of an immediate to memory.
TEST(PushLinesChar, CharVariableToShortStringStoresThroughRegisters)
{
    const CompileOutcome outcome = CompileSource(Program("S: S20", "F(C)"));
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    const std::vector<std::string> items = MainItems(outcome.asmText);
    EXPECT_TRUE(ContainsRun(items, {"sub.l #22,sp", "mov.b @(-13,fp),r0", "mov.b #1,r1", "mov.b r1,@sp",
                                    "mov.b r0,@(1,sp)"}))
        << ::testing::PrintToString(items);
    for (const std::string& item : items)
        EXPECT_EQ(item.find("#1,@sp"), std::string::npos) << item;
}

// A VAR string of another size is refused only when both the formal's
// declaration and the call are under {$V+}.
TEST(PushLinesVarString, SizeCheckFollowsTheSwitch)
{
    struct Row {
        const char* formalSwitch;
        const char* callSwitch;
        int error;
    };
    for (const Row& row : {Row{"{$V+}", "{$V+}", 44}, Row{"{$V-}", "{$V+}", 0}, Row{"{$V+}", "{$V-}", 0}}) {
        const std::string source = std::string("PROGRAM P;\r\n") + Declarations + row.formalSwitch +
                                   "FUNCTION F(VAR S: S20): INTEGER;\r\nBEGIN\r\nF := 1\r\nEND;\r\n" +
                                   row.callSwitch + "BEGIN\r\nX := F(T10); X := F(T10)\r\nEND.\r\n";
        const CompileOutcome outcome = CompileSource(source);
        EXPECT_EQ(ReportedErrorNumber(outcome.messages, 0), row.error) << row.formalSwitch << row.callSwitch;
    }
}

} // namespace
