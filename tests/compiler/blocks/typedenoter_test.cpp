// TYPE sections and type denoters: the descriptors they make and the
// errors of malformed denoters.

#include <gtest/gtest.h>

#include <string>

#include "blocks_harness.h"
#include "typedenoter.h"

namespace {

// Parses "TYPE ..." up to its end; the error number, 0 for none.
int ParseTypes(SourceSession& session)
{
    return session.Run([] {
        NextToken();    // past TYPE
        ParseTypeSection();
    });
}

// Looks the name up among the type-name kinds across every scope level, and gives null when it is
// absent.
TTypeDesc* TypeNamed(std::string_view name)
{
    TSymbol* symbol = LookupScopeLevels(KindsTypeName, name);
    return symbol ? symbol->SymType : nullptr;
}

// A denoter with the kind and the size in bytes that its descriptor must have.
struct DenoterCase {
    const char* denoter;
    TTypeKind kind;
    int size;
    friend void PrintTo(const DenoterCase& c, std::ostream* os) { *os << c.denoter; }
};

class TypeDenoter : public ::testing::TestWithParam<DenoterCase> {};

TEST_P(TypeDenoter, MakesADescriptorOfKindAndSize)
{
    const DenoterCase& c = GetParam();
    // COLOR is declared first so that denoters can use RED..BLUE, ARRAY [COLOR] and OF COLOR.
    SourceSession session(std::string("TYPE COLOR = (RED, GREEN, BLUE); T = ") + c.denoter + "; BEGIN");
    ASSERT_EQ(ParseTypes(session), 0);
    const TTypeDesc* type = TypeNamed("T");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->Kind, c.kind);
    EXPECT_EQ(type->Size, c.size);
}

// Sizes traced: STRING[20] is one byte plus 20, and ARRAY [1..3] OF STRING[4] is 3 times 5. ARRAY
// [1..3, 1..4] OF INTEGER is 3 times 4 times 2, and ARRAY [COLOR] OF LONGINT is 3 members times 4.
// An ARRAY [1..3] OF CHAR element counts 4 bytes, giving 8 for two, while ARRAY [1..3] OF BOOLEAN
// alone is 3. The two largest cases reach 16777216 exactly, for example 4096 times 2048 times 2.
INSTANTIATE_TEST_SUITE_P(
    Blocks, TypeDenoter,
    ::testing::Values(DenoterCase{"(A, B, C, D)", tyEnum, 1},
                      DenoterCase{"1..10", tySubrange, 2},
                      DenoterCase{"1..2+3", tySubrange, 2},
                      DenoterCase{"RECORD X: INTEGER END", tyRecord, 2},
                      DenoterCase{"RED..BLUE", tySubrange, 2},
                      DenoterCase{"STRING[20]", tyString, 21},
                      DenoterCase{"STRING", tyString, 256},
                      DenoterCase{"^INTEGER", tyPointer, 4},
                      DenoterCase{"ARRAY [1..3] OF STRING[4]", tyArray, 15},
                      DenoterCase{"ARRAY [1..3] OF REAL", tyArray, 18},
                      DenoterCase{"ARRAY [1..3] OF BOOLEAN", tyArray, 3},
                      DenoterCase{"ARRAY [1..3, 1..4] OF INTEGER", tyArray, 24},
                      DenoterCase{"ARRAY [-5..5] OF BYTE", tyArray, 11},
                      DenoterCase{"ARRAY [+1..5] OF BYTE", tyArray, 5},
                      DenoterCase{"ARRAY [COLOR] OF LONGINT", tyArray, 12},
                      DenoterCase{"ARRAY [1..3] OF COLOR", tyArray, 3},
                      DenoterCase{"ARRAY [1..2] OF ARRAY [1..3] OF CHAR", tyArray, 8},
                      // the whole address space, and no more (errors below)
                      DenoterCase{"ARRAY [0..16777215] OF BYTE", tyArray, 16777216},
                      DenoterCase{"ARRAY [1..4096, 1..2048] OF INTEGER", tyArray, 16777216},
                      DenoterCase{"FILE", tyFileOf, 532},
                      DenoterCase{"FILE OF INTEGER", tyFileOf, 532},
                      DenoterCase{"FILE OF CHAR", tyText, 532},
                      DenoterCase{"TEXT", tyText, 532}));

TEST(TypeSection, EnumerationMembersAreConstantsInSourceOrder)
{
    SourceSession session("TYPE COLOR = (RED, GREEN, BLUE); BEGIN");
    ASSERT_EQ(ParseTypes(session), 0);
    const TTypeDesc* color = TypeNamed("COLOR");
    ASSERT_NE(color, nullptr);
    const char* names[] = {"RED", "GREEN", "BLUE"};
    for (int i = 0; i < 3; ++i) {
        // Each member is looked up as a constant of the COLOR type, and its integer value must be
        // its position counted from 0.
        const TSymbol* member = LookupScopeLevels(KindBit(skConstant), names[i]);
        ASSERT_NE(member, nullptr) << names[i];
        EXPECT_EQ(member->SymType, color);
        EXPECT_EQ(member->Value.Kind, ckInteger);
        EXPECT_EQ(member->Value.IntValue, i);
    }
    ASSERT_NE(color->BaseSymbol, nullptr);
    // The type's BaseSymbol list runs newest first, so BLUE heads it and GREEN follows.
    EXPECT_EQ(color->BaseSymbol->Name, "BLUE");
    EXPECT_EQ(color->BaseSymbol->Next->Name, "GREEN");
}

// Builds an enumeration with the given count of members, named M0, M1 and so on.
std::string EnumerationOf(int members)
{
    std::string text = "TYPE E = (";
    for (int i = 0; i < members; ++i)
        text += (i ? ",\r\nM" : "M") + std::to_string(i);   // one per line: lines hold 255 characters
    return text + "); BEGIN";
}

TEST(TypeSection, EnumerationHoldsAtMost256Members)
{
    SourceSession fits(EnumerationOf(256));
    // 256 members fit, and a 257th gives 45.
    EXPECT_EQ(ParseTypes(fits), 0);
    SourceSession tooMany(EnumerationOf(257));
    EXPECT_EQ(ParseTypes(tooMany), 45);
}

TEST(TypeSection, SubrangeKeepsItsBoundsAndBaseType)
{
    SourceSession session("TYPE T = 1..300; BEGIN");
    ASSERT_EQ(ParseTypes(session), 0);
    const TTypeDesc* t = TypeNamed("T");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Low.IntValue, 1);
    EXPECT_EQ(t->High.IntValue, 300);
    EXPECT_EQ(t->BaseType, Work.ByteType);
}

TEST(TypeSection, NegatedConstantBoundLeavesTheConstantAlone)
{
    SourceSession session("TYPE A = ARRAY [-N..N] OF BYTE; BEGIN");
    // N is declared at level 1 with value 5 before the parse, so -N..N spans -5 to 5, which is 11
    // one-byte elements.
    TSymbol* n = DeclareTestSymbol("N", skConstant, 1);
    n->SymType = Work.IntegerType;
    n->Value.IntValue = 5;
    ASSERT_EQ(ParseTypes(session), 0);
    EXPECT_EQ(TypeNamed("A")->Size, 11);
    EXPECT_EQ(TypeNamed("A")->IndexType->Low.IntValue, -5);
    // The negation applies to the bound only and is not written back, so N keeps its value of 5.
    EXPECT_EQ(n->Value.IntValue, 5);
}

TEST(TypeSection, StringTypeHasACharElementAndAnIndexFromZero)
{
    SourceSession session("TYPE S = STRING[20]; BEGIN");
    ASSERT_EQ(ParseTypes(session), 0);
    const TTypeDesc* s = TypeNamed("S");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->BaseType, Work.CharType);
    // The index of STRING[20] is a one-byte subrange running from 0 to 20, and its elements are
    // CHAR.
    ASSERT_NE(s->IndexType, nullptr);
    EXPECT_EQ(s->IndexType->Kind, tySubrange);
    EXPECT_EQ(s->IndexType->Size, 1);
    EXPECT_EQ(s->IndexType->Low.IntValue, 0);
    EXPECT_EQ(s->IndexType->High.IntValue, 20);
}

TEST(TypeSection, ArrayOfTwoIndexesIsAnArrayOfArrays)
{
    SourceSession session("TYPE A = ARRAY [1..3, 1..4] OF INTEGER; BEGIN");
    ASSERT_EQ(ParseTypes(session), 0);
    const TTypeDesc* a = TypeNamed("A");
    ASSERT_NE(a, nullptr);
    // The second index makes the element type: an 8-byte array over 1..4 of INTEGER. The outer
    // array keeps the index 1..3.
    const TTypeDesc* inner = a->BaseType;
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Kind, tyArray);
    EXPECT_EQ(inner->Size, 8);
    EXPECT_EQ(inner->BaseType, Work.IntegerType);
    EXPECT_EQ(a->IndexType->High.IntValue, 3);
    EXPECT_EQ(inner->IndexType->High.IntValue, 4);
}

TEST(TypeSection, FileAloneIsAFileOfBytes)
{
    SourceSession session("TYPE F = FILE; G = FILE OF CHAR; BEGIN");
    ASSERT_EQ(ParseTypes(session), 0);
    EXPECT_EQ(TypeNamed("F")->BaseType, Work.ByteType);
    // FILE OF CHAR gives back the very TEXT descriptor, not a new one of the same shape.
    EXPECT_EQ(TypeNamed("G"), Work.TextType);
}

TEST(TypeSection, PointerToALaterTypeIsCompletedByItsDeclaration)
{
    SourceSession session("TYPE P = ^NODE; NODE = INTEGER; BEGIN");
    ASSERT_EQ(ParseTypes(session), 0);
    const TTypeDesc* p = TypeNamed("P");
    TSymbol* node = LookupScopeLevels(KindsTypeName, "NODE");
    ASSERT_NE(p, nullptr);
    ASSERT_NE(node, nullptr);
    // P's BaseSymbol is the NODE symbol itself. The later declaration completes that symbol with
    // SubCode 0 and the INTEGER type.
    EXPECT_EQ(p->BaseSymbol, node);
    EXPECT_EQ(node->SubCode, 0);
    EXPECT_EQ(node->SymType, Work.IntegerType);
}

TEST(TypeSection, PointerToAnUndeclaredNameLeavesAForwardTarget)
{
    SourceSession session("TYPE P = ^NODE; BEGIN");
    ASSERT_EQ(ParseTypes(session), 0);
    const TSymbol* node = LookupScopeLevels(KindsTypeName, "NODE");
    ASSERT_NE(node, nullptr);
    // With no later declaration, NODE stays a type name with SubCode 1 and the pointer type.
    EXPECT_EQ(node->SubCode, 1);
    EXPECT_EQ(node->SymType, Work.PointerType);
}

TEST(TypeSection, LevelOutsideTheTablesIsReported)
{
    // The levels -1 and MaxScopeLevels both lie outside the tables and give 96.
    for (const int level : {-1, MaxScopeLevels}) {
        SourceSession session("TYPE T = 1..2; BEGIN", level);
        EXPECT_EQ(ParseTypes(session), 96) << level;
        // The level is set back to 1 before the next session.
        Work.ScopeLevel = 1;
    }
}

TEST(TypeSection, NestingTooDeepIsReported)
{
    const auto nested = [](int depth) {
        std::string text = "TYPE T =";
        for (int i = 0; i < depth; ++i)
            text += "\r\nARRAY [1..1] OF";     // one per line: lines hold 255 characters
        return text + " BYTE; BEGIN";
    };
    // 1023 nested arrays fit and 1024 give 98. 1023 then fits again, so the depth count does not
    // carry over from the failed parse.
    SourceSession fits(nested(1023));
    EXPECT_EQ(ParseTypes(fits), 0);
    SourceSession tooDeep(nested(1024));
    EXPECT_EQ(ParseTypes(tooDeep), 98);
    SourceSession stillFits(nested(1023));
    EXPECT_EQ(ParseTypes(stillFits), 0);
}

// A whole TYPE section source and the error it must give, with 0 where it must parse.
struct ErrorCase {
    const char* source;
    int error;
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.source; }
};

class TypeSectionError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(TypeSectionError, IsReported)
{
    SourceSession session(GetParam().source);
    EXPECT_EQ(ParseTypes(session), GetParam().error) << GetParam().source;
}

// The largest subrange bound accepted is 32767, and 32768 or more gives 45, yet an array index up
// to 40000 is accepted. Array sizes are caught even when 32-bit arithmetic wraps. Both
// -2147483648..2147483647 of BYTE and 65536 by 65536 of BYTE come to 2^32 bytes, which is 0 modulo
// 2^32, and both still give 45. Likewise 4096 by 2048 by 3 is 25165824, which is past 16777216.
INSTANTIATE_TEST_SUITE_P(
    Blocks, TypeSectionError,
    ::testing::Values(ErrorCase{"TYPE 5 = 1..2;", 58},
                      ErrorCase{"TYPE T 1..2;", 6},
                      ErrorCase{"TYPE T = 1..2 X", 1},
                      ErrorCase{"TYPE T = ;", 30},
                      ErrorCase{"TYPE T = -5..5;", 30},
                      ErrorCase{"TYPE T = 'A'..'Z';", 30},
                      ErrorCase{"TYPE T = 10..1;", 52},
                      // a subrange is a 2-byte signed integer
                      ErrorCase{"TYPE T = 0..70000;", 45},
                      ErrorCase{"TYPE T = 0..40000;", 45},
                      ErrorCase{"TYPE T = 0..32768;", 45},
                      ErrorCase{"TYPE T = 0..32767; BEGIN", 0},
                      ErrorCase{"TYPE R = RECORD F: 1..65535 END;", 45},
                      ErrorCase{"TYPE A = ARRAY [0..40000] OF BYTE; BEGIN", 0},
                      ErrorCase{"TYPE T = 1 10;", 11},
                      ErrorCase{"TYPE T = 1..'Z';", 44},
                      ErrorCase{"TYPE T = NOSUCH;", 41},
                      ErrorCase{"TYPE T = ^5;", 41},
                      ErrorCase{"TYPE T = (A, B;", 5},
                      ErrorCase{"TYPE T = (A, 5);", 41},
                      ErrorCase{"TYPE T = (A, B); U = (B, C);", 43},
                      ErrorCase{"TYPE T = 1..2; T = 3..4;", 43},
                      ErrorCase{"TYPE P = ^N; N = BYTE; N = CHAR;", 43},
                      ErrorCase{"TYPE T = STRING 20];", 8},
                      ErrorCase{"TYPE T = STRING[20;", 9},
                      ErrorCase{"TYPE T = STRING['A'];", 44},
                      ErrorCase{"TYPE T = STRING[256];", 45},
                      ErrorCase{"TYPE T = FILE INTEGER;", 15},
                      ErrorCase{"TYPE T = FILE OF WORD;", 30},
                      ErrorCase{"TYPE T = FILE OF 5;", 30},
                      ErrorCase{"TYPE T = FILE OF NOSUCH;", 41},
                      ErrorCase{"TYPE T = ARRAY 1..2] OF BYTE;", 8},
                      ErrorCase{"TYPE T = ARRAY [1..2 OF BYTE;", 9},
                      ErrorCase{"TYPE T = ARRAY [1..2] BYTE;", 15},
                      ErrorCase{"TYPE T = ARRAY [INTEGER] OF BYTE;", 30},
                      ErrorCase{"TYPE C = (A, B); T = ARRAY [-C] OF BYTE;", 30},
                      ErrorCase{"TYPE T = ARRAY ['A'..'B'] OF BYTE;", 30},
                      ErrorCase{"TYPE T = ARRAY [NOSUCH] OF BYTE;", 41},
                      // sizes the target cannot hold, those that wrap 32 bits included
                      ErrorCase{"TYPE T = ARRAY [0..16777216] OF BYTE;", 45},
                      ErrorCase{"TYPE T = ARRAY [1..2147483647] OF BOOLEAN;", 45},
                      ErrorCase{"TYPE T = ARRAY [-2147483647-1..2147483647] OF BYTE;", 45},
                      ErrorCase{"TYPE T = ARRAY [1..65536] OF ARRAY [1..65536] OF BYTE;", 45},
                      ErrorCase{"TYPE T = ARRAY [1..65536, 1..65537] OF LONGINT;", 45},
                      ErrorCase{"TYPE T = ARRAY [1..4096, 1..2048, 1..3] OF BYTE;", 45}));

}  // namespace
