// Operand conversion: immediate texts of constants, the register conversion
// table with pending minus and NOT, values on the stack and labels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert.h"
#include "expr_harness.h"

namespace {

// What one conversion left behind: the compile error number (0 for none), the operand text
// ConvertOperand returned, and the code lines it buffered, compared in order with the expected
// instructions.
struct Converted {
    int error = 0;
    std::string text;
    std::vector<std::string> lines;
};

// Finishes the leaf for the target type.
Converted Convert(ExprSession& s, TExprNode* leaf, std::string_view target)
{
    Converted c;
    TTypeDesc* type = s.Type(target);
    // Run returns the compile error raised inside the lambda, 0 for none; text is assigned only if
    // ConvertOperand returns, so a failing case keeps an empty text.
    c.error = s.Session().Run([&] { c.text = ConvertOperand(leaf, type).str(); });
    c.lines = BufferedLineTexts();
    // A conversion that succeeds disposes the leaf itself, which is why OtherConstantKinds clears
    // its pointer afterwards; after an error the helper frees it, so no case leaves a leaf behind.
    if (c.error != 0)
        DisposeExpression(leaf);
    return c;
}

// Builds an integer constant leaf of the named type with a pending unary flag (ufNegate, ufNot or
// 0), which the conversion then applies.
TExprNode* IntegerConstant(ExprSession& s, std::string_view type, std::int32_t value, TByte pending = 0)
{
    TExprNode* leaf = nullptr;
    // NewConstLeaf sets leaf through its reference parameter and also returns it, so the value can
    // be stored in the same statement.
    NewConstLeaf(leaf, ckInteger, s.Type(type))->Value.IntValue = value;
    leaf->Pending = pending;
    return leaf;
}

// A value of the type in register n, held at regSize bytes (0: the type's size).
TExprNode* RegisterOperand(ExprSession& s, std::string_view type, int n, TByte pending = 0, int regSize = 0)
{
    TExprNode* leaf = nullptr;
    TOperandText reg;
    // RegisterName writes the name of register n into reg; with n = 1 every expected text in the
    // table is "r1".
    RegisterName(n, reg);
    MakeRegisterLeaf(leaf, reg.view(), s.Type(type));
    leaf->Pending = pending;
    // A nonzero regSize marks a value already held wider than its type. For example, a BYTE with
    // NOT held in 2 bytes needs only not.b for an INTEGER, with no extu.w.
    if (regSize != 0)
        leaf->RegSize = regSize;
    return leaf;
}

TEST(ConvertOperand, IntegerConstantsGiveImmediatesOfTheTargetsWidth)
{
    struct Case {
        std::int32_t value;
        TByte pending;
        const char* target;
        const char* text;   // empty: error 45
    } cases[] = {
        {-5, 0, "INTEGER", "#-5"},
        {-5, 0, "WORD", "#65531"},
        {-5, 0, "LONGINT", "#-5"},
        {70000, 0, "LONGINT", "#70000"},
        {70000, 0, "INTEGER", ""},
        {65535, 0, "INTEGER", "#65535"},
        {-32768, 0, "INTEGER", "#-32768"},
        {-32769, 0, "INTEGER", ""},     // below the range of every 2-byte type
        {-40000, 0, "WORD", ""},
        {300, 0, "BYTE", "#44"},        // masked before the range test
        {-1, 0, "BYTE", "#255"},
        {5, ufNegate, "INTEGER", "#-5"},
        {5, ufNot, "WORD", "#65530"},
        {5, ufNot, "BYTE", "#250"},
        {0x123456, 0, "PINT", "#1193046"},  // a pointer constant is a long
        {70000, 0, "ADDRESS", "#70000"},
    };
    // Each case gets a fresh session and an INTEGER constant; only the target varies. For example,
    // -5 for WORD gives #65531, which is 65536 - 5.
    for (const Case& c : cases) {
        ExprSession s;
        const Converted got = Convert(s, IntegerConstant(s, "INTEGER", c.value, c.pending), c.target);
        SCOPED_TRACE(std::to_string(c.value) + " for " + c.target);
        // An empty expected text marks a case that must fail with ecConstantOutOfRange. Every
        // case, failing or not, must buffer no code, because a constant only becomes an immediate.
        if (*c.text == 0) {
            EXPECT_EQ(got.error, ecConstantOutOfRange);
        } else {
            EXPECT_EQ(got.error, 0);
            EXPECT_EQ(got.text, c.text);
        }
        EXPECT_TRUE(got.lines.empty());
    }
}

TEST(ConvertOperand, OtherConstantKinds)
{
    ExprSession s;
    TExprNode* leaf = nullptr;
    // The character's ordinal is the immediate: 'A' is 65, giving "#65".
    NewConstLeaf(leaf, ckChar, s.Type("CHAR"))->Value.Ord = 'A';
    EXPECT_EQ(Convert(s, leaf, "CHAR").text, "#65");
    leaf = nullptr;     // disposed by the conversion

    NewConstLeaf(leaf, ckBoolean, s.Type("BOOLEAN"))->Value.Ord = 1;
    // ConstantOperandText is called directly, so the BOOLEAN leaf survives both calls and is
    // disposed by hand below.
    EXPECT_EQ(ConstantOperandText(leaf), "#1");
    leaf->Value.Ord = 0;
    EXPECT_EQ(ConstantOperandText(leaf), "#0");
    DisposeExpression(leaf);

    // A set constant has no immediate form; the error path in Convert frees this leaf.
    NewConstLeaf(leaf, ckSet, s.Type("INTEGER"));
    EXPECT_EQ(Convert(s, leaf, "INTEGER").error, ecNoImmediate);
}

TEST(ConvertOperand, AnIntegerConstantForARealIsLoadedOntoTheStack)
{
    ExprSession s;
    const Converted got = Convert(s, IntegerConstant(s, "INTEGER", 3), "REAL");
    EXPECT_EQ(got.error, 0);
    // No operand text: the constant becomes a REAL pushed by a call to \lodri, followed by the
    // value's six bytes.
    EXPECT_EQ(got.text, "");
    // 3.0: exponent 129 + 2, mantissa .1 after the hidden bit.
    EXPECT_EQ(got.lines, (std::vector<std::string>{"bsr \\lodri", "db 130, 64,  0,  0,  0,  0"}));
}

TEST(ConvertOperand, RegisterConversionTable)
{
    struct Case {
        const char* from;
        TByte pending;
        // 0 uses the type's own size; 2 marks a one-byte value already widened in its register.
        int regSize;
        const char* target;
        // For a REAL target the value ends on the stack through \int2r, so the expected text is
        // empty.
        std::vector<std::string> lines;
        const char* text;
    } cases[] = {
        // one-byte values: the pending operator after the widening, but the
        // byte's own NOT before it for an INTEGER
        {"BYTE", ufNegate, 0, "LONGINT", {"and.l #255,r1", "neg.l r1"}, "r1"},
        {"BYTE", ufNegate, 0, "INTEGER", {"extu.w r1", "neg.w r1"}, "r1"},
        {"BYTE", ufNot, 0, "INTEGER", {"not.b r1", "extu.w r1"}, "r1"},
        {"BYTE", ufNot, 2, "INTEGER", {"not.b r1"}, "r1"},
        {"BYTE", ufNot, 0, "LONGINT", {"and.l #255,r1", "not.l r1"}, "r1"},
        {"BYTE", 0, 2, "INTEGER", {}, "r1"},
        {"BYTE", ufNegate, 0, "BYTE", {"neg.b r1"}, "r1"},
        {"CHAR", ufNot, 0, "BYTE", {"not.b r1"}, "r1"},
        {"BYTE", ufNegate, 0, "WORD", {"extu.w r1", "neg.w r1"}, "r1"},
        {"BYTE", 0, 0, "ADDRESS", {"and.l #255,r1"}, "r1"},
        {"BYTE", ufNegate, 0, "REAL", {"and.l #255,r1", "neg.l r1", "mov.l r1,@-sp", "bsr \\int2r"}, ""},
        {"BYTE", 0, 0, "SUB", {"extu.w r1"}, "r1"},
        // INTEGER values
        {"INTEGER", 0, 0, "REAL", {"exts.l r1", "mov.l r1,@-sp", "bsr \\int2r"}, ""},
        {"INTEGER", ufNegate, 0, "LONGINT", {"neg.w r1", "exts.l r1"}, "r1"},
        {"INTEGER", 0, 0, "ADDRESS", {"extu.l r1"}, "r1"},
        {"INTEGER", ufNegate, 0, "WORD", {"neg.w r1"}, "r1"},
        {"INTEGER", ufNot, 0, "BYTE", {"not.w r1"}, "r1"},
        {"INTEGER", 0, 0, "PINT", {}, "r1"},
        // WORD values
        {"WORD", ufNegate, 0, "REAL", {"extu.l r1", "neg.l r1", "mov.l r1,@-sp", "bsr \\int2r"}, ""},
        {"WORD", 0, 0, "LONGINT", {"extu.l r1"}, "r1"},
        {"WORD", ufNegate, 0, "BYTE", {"neg.w r1"}, "r1"},
        // LONGINT values
        {"LONGINT", ufNegate, 0, "WORD", {"neg.l r1"}, "r1"},
        {"LONGINT", ufNot, 0, "INTEGER", {"not.l r1"}, "r1"},
        {"LONGINT", 0, 0, "REAL", {"mov.l r1,@-sp", "bsr \\int2r"}, ""},
        {"LONGINT", ufNegate, 0, "SUB", {"neg.l r1"}, "r1"},
        // 2-byte subranges convert as INTEGER values
        {"SUB", 0, 0, "REAL", {"exts.l r1", "mov.l r1,@-sp", "bsr \\int2r"}, ""},
        {"SUB", 0, 0, "LONGINT", {"exts.l r1"}, "r1"},
        {"SUB", 0, 0, "BYTE", {}, "r1"},
        // enumerations, widened as bytes for casts to wider types
        {"COLOR", 0, 0, "INTEGER", {"extu.w r1"}, "r1"},
        {"COLOR", 0, 0, "BYTE", {}, "r1"},
        {"COLOR", 0, 0, "WORD", {"extu.w r1"}, "r1"},
        {"COLOR", 0, 0, "LONGINT", {"and.l #255,r1"}, "r1"},
        {"BYTE", 0, 0, "COLOR", {}, "r1"},
        // both flags: neither applies here
        {"INTEGER", ufNegate | ufNot, 0, "INTEGER", {}, "r1"},
        // addresses and pointers stay as they are
        {"ADDRESS", 0, 0, "LONGINT", {}, "r1"},
        {"PINT", 0, 0, "PINT2", {}, "r1"},
    };
    // Every row converts register 1 and must succeed. For example, BYTE 5 with ufNegate for
    // INTEGER gives extu.w, then neg.w, so -5; with ufNot the not.b comes before extu.w, giving
    // 250.
    for (const Case& c : cases) {
        ExprSession s;
        SCOPED_TRACE(std::string(c.from) + " -> " + c.target + " pending " + std::to_string(c.pending));
        const Converted got = Convert(s, RegisterOperand(s, c.from, 1, c.pending, c.regSize), c.target);
        EXPECT_EQ(got.error, 0);
        EXPECT_EQ(got.lines, c.lines);
        EXPECT_EQ(got.text, c.text);
    }
}

TEST(ConvertOperand, PairsWithoutAConversionAreInternalError929)
{
    const char* const pairs[][2] = {
        {"REAL", "INTEGER"}, {"PINT", "BYTE"}, {"PINT", "REAL"}, {"ADDRESS", "REAL"},
        {"LONGINT", "ARR"}, {"COLOR", "REAL"}, {"COLOR", "PINT"},
    };
    // Each pair converts a value in register 2 and must fail with ecNoConversion.
    for (const auto& pair : pairs) {
        ExprSession s;
        SCOPED_TRACE(std::string(pair[0]) + " -> " + pair[1]);
        EXPECT_EQ(Convert(s, RegisterOperand(s, pair[0], 2), pair[1]).error, ecNoConversion);
    }
}

TEST(ConvertOperand, ValuesOnTheStackLabelsAndOtherLeaves)
{
    {
        ExprSession s;
        TExprNode* leaf = nullptr;
        MakeStackedLeaf(leaf, s.Type("REAL"));
        // A REAL on the stack wanted as an INTEGER is converted by a call to \r2int, and the
        // result is read from r0.
        const Converted got = Convert(s, leaf, "INTEGER");
        EXPECT_EQ(got.lines, std::vector<std::string>{"bsr \\r2int"});
        EXPECT_EQ(got.text, "r0");
        EXPECT_EQ(Work.RegPool[0].InUse, 1);   // the call freed it; it holds the value now
    }
    {
        ExprSession s;
        TExprNode* leaf = nullptr;
        MakeStackedLeaf(leaf, s.Type("REAL"));
        // A REAL wanted as a WORD gives no code and no operand text here; the error number is not
        // checked.
        const Converted got = Convert(s, leaf, "WORD");
        EXPECT_TRUE(got.lines.empty());
        EXPECT_EQ(got.text, "");
    }
    {
        ExprSession s;
        // A label leaf keeps its name as the operand text, here "#T.12", with no conversion code.
        TExprNode* leaf = VariableOperand(nullptr);
        leaf->Mode = omLabel;
        leaf->Name = "#T.12";
        EXPECT_EQ(Convert(s, leaf, "ADDRESS").text, "#T.12");
    }
    {
        ExprSession s;
        // A variable leaf that was never finished into an operand is refused with
        // ecUnfinishedLeaf.
        EXPECT_EQ(Convert(s, VariableOperand(s.Type("INTEGER")), "INTEGER").error, ecUnfinishedLeaf);
    }
}

TEST(ConvertOperand, SizeClassesOfTheTypeKinds)
{
    // SizeClass looks only at the type kind, so the boolean and subrange kinds fall in scOther,
    // while pointers get scPointer.
    EXPECT_EQ(SizeClass(tyChar), scByte);
    EXPECT_EQ(SizeClass(tyByte), scByte);
    EXPECT_EQ(SizeClass(tyBoolean), scOther);
    EXPECT_EQ(SizeClass(tySubrange), scOther);
    EXPECT_EQ(SizeClass(tyPointer), scPointer);
    ExprSession s;
    // TypeSizeClass looks at the declared type, so SUB counts as scInteger, matching the table
    // rows where SUB converts as an INTEGER; COLOR stays scOther.
    EXPECT_EQ(TypeSizeClass(s.Type("SUB")), scInteger);
    EXPECT_EQ(TypeSizeClass(s.Type("COLOR")), scOther);
}

} // namespace
