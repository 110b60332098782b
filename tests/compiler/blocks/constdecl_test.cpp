// CONST sections: untyped constants, the data lines of typed constants of
// every supported type, their labels, and the errors of malformed
// declarations.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks_harness.h"
#include "constdecl.h"
#include "data_items.h"
#include "error_table.h"

namespace {

using Items = std::vector<std::string>;

// The data the declarations write in a program: the items between the
// start-up code and the program's entry.
Items DataOf(const std::string& declarations, std::string& asmText)
{
    // The declarations go into an otherwise empty program, so only their data lies between the
    // sixteen-byte alignment line and the entry label "\P:"; any padding written before that label
    // is part of the returned items.
    const CompileOutcome outcome = CompileSource("PROGRAM P;\r\n" + declarations + "\r\nBEGIN\r\nEND.\r\n");
    // EXPECT rather than ASSERT, so the items are still returned and compared, with the whole
    // listing printed beside the failing declarations.
    EXPECT_TRUE(outcome.finished) << declarations << "\n" << outcome.asmText;
    asmText = outcome.asmText;
    return AsmItemsBetween(outcome.asmText, "org ($+15)/16*16", "\\P:");
}

// One parameter of the typed-constant table: the declarations and the exact data items they must
// give, labels included.
struct DataCase {
    const char* declarations;
    Items items;
    // Without this, gtest would print a failing parameter as raw bytes; the declaration text names
    // the case instead.
    friend void PrintTo(const DataCase& c, std::ostream* os) { *os << c.declarations; }
};

class TypedConstData : public ::testing::TestWithParam<DataCase> {};

// DataOf fills asmText, so a mismatch shows the full assembly next to the two item lists.
TEST_P(TypedConstData, WritesTheLabelAndItems)
{
    std::string asmText;
    EXPECT_EQ(DataOf(GetParam().declarations, asmText), GetParam().items) << asmText;
}

// Each scalar gives its label and then items of its size. INTEGER -1 is written as h'ffff, its
// 16-bit two's complement. BYTE 300 keeps 300 - 256 = 44, and -1 becomes 255. LONGINT -2 is
// h'fffffffe. A REAL takes six byte items.
INSTANTIATE_TEST_SUITE_P(
    Scalars, TypedConstData,
    ::testing::Values(
        DataCase{"CONST T: INTEGER = 5;", {"\\T:", "dw h'0005"}},
        DataCase{"CONST T: INTEGER = -1;", {"\\T:", "dw h'ffff"}},
        // the data ends odd: the program's entry label is padded
        DataCase{"CONST C: CHAR = 'A';", {"\\C:", "db  65", "db   0"}},
        DataCase{"CONST B: BOOLEAN = TRUE; F: BOOLEAN = FALSE;", {"\\B:", "db   1", "db   0", "\\F:", "db   0", "db   0"}},
        // a byte item holds the value's low byte, as a store of it would
        DataCase{"CONST B: BYTE = 300; M: BYTE = -1;", {"\\B:", "db  44", "db   0", "\\M:", "db 255", "db   0"}},
        DataCase{"CONST L: LONGINT = 100000;", {"\\L:", "dl h'000186a0"}},
        DataCase{"CONST L: LONGINT = -2;", {"\\L:", "dl h'fffffffe"}},
        DataCase{"CONST R: REAL = 1;", {"\\R:", "db 129", "db   0", "db   0", "db   0", "db   0", "db   0"}},
        DataCase{"CONST R: REAL = -1.5;", {"\\R:", "db 129", "db 192", "db   0", "db   0", "db   0", "db   0"}},
        DataCase{"CONST N = 3 * 4 + 1; T: INTEGER = -N;", {"\\T:", "dw h'fff3"}},
        DataCase{"CONST NP: POINTER = NIL; NQ: ^INTEGER = NIL;", {"\\NP:", "dl h'00000000", "\\NQ:", "dl h'00000000"}},
        DataCase{"TYPE COLOR = (RED, GREEN, BLUE); CONST E: COLOR = BLUE;", {"\\E:", "db   2", "db   0"}},
        // a word after a byte: the label of the word is padded to even
        DataCase{"CONST B: BYTE = 7; W: INTEGER = 1;", {"\\B:", "db   7", "db   0", "\\W:", "dw h'0001"}},
        // every label is even, also that of a byte
        DataCase{"CONST B: BYTE = 7; C: CHAR = 'x';", {"\\B:", "db   7", "db   0", "\\C:", "db 120", "db   0"}}));

// A STRING[n] takes n + 1 bytes: a length byte, then the text padded with blanks to n. For 'it''s'
// the doubled quote is one character. Cut to three characters it is "it'", which is written
// between double quotes because it holds a single quote.
INSTANTIATE_TEST_SUITE_P(
    Strings, TypedConstData,
    ::testing::Values(
        // n = 5: six bytes, the data ends even
        DataCase{"CONST S: STRING[5] = 'A'; W: INTEGER = 2;", {"\\S:", "db   1", "db 'A    '", "\\W:", "dw h'0002"}},
        // n = 4: five bytes, the next word is padded
        DataCase{"CONST S: STRING[4] = 'A'; W: INTEGER = 2;",
                 {"\\S:", "db   1", "db 'A   '", "db   0", "\\W:", "dw h'0002"}},
        DataCase{"CONST S: STRING[5] = 'AB';", {"\\S:", "db   2", "db 'AB   '"}},
        // cut to the length of the type
        DataCase{"CONST S: STRING[2] = 'ABCD';", {"\\S:", "db   2", "db 'AB'", "db   0"}},
        DataCase{"CONST S: STRING[3] = 'it''s';", {"\\S:", "db   3", "db \"it'\""}}));

// Arrays are written in row order, so ((1, 2), (3, 4)) gives 1, 2, 3, 4. With the empty record X =
// (), the data is the record's full size of zeros: two bytes, the size of its INTEGER variant.
INSTANTIATE_TEST_SUITE_P(
    Structured, TypedConstData,
    ::testing::Values(
        DataCase{"CONST A: ARRAY [1..3] OF BYTE = (1, 2, 3);", {"\\A:", "db   1", "db   2", "db   3", "db   0"}},
        DataCase{"CONST A: ARRAY [1..2, 1..2] OF INTEGER = ((1, 2), (3, 4));",
                 {"\\A:", "dw h'0001", "dw h'0002", "dw h'0003", "dw h'0004"}},
        // a word element after a byte element of a record starts even
        DataCase{"TYPE R = RECORD A: BYTE; B: INTEGER END; CONST X: R = (A: 1; B: 2);",
                 {"\\X:", "db   1", "db   0", "dw h'0002"}},
        // a record within a record fills its own size: Q sits at offset 2
        DataCase{"TYPE INNER = RECORD C: CHAR END; OUTER = RECORD P: INNER; Q: CHAR END; "
                 "CONST X: OUTER = (P: (C: 'A'); Q: 'B');",
                 {"\\X:", "db  65", "db   0", "db  66", "db   0"}},
        // variant records: only the fixed part has data, the rest of the
        // size is zero, so the second element starts at offset 8
        DataCase{"TYPE V = RECORD A: BYTE; CASE T: BYTE OF 0: (I: INTEGER); 1: (L: LONGINT; C: CHAR) END; "
                 "CONST X: ARRAY [1..2] OF V = ((A: 1; T: 0), (A: 2; T: 1));",
                 {"\\X:", "db   1", "db   0", "db   0", "db   0", "db   0", "db   0", "db   0", "db   0",
                  "db   2", "db   1", "db   0", "db   0", "db   0", "db   0", "db   0", "db   0"}},
        // a record without fixed fields
        DataCase{"TYPE V = RECORD CASE INTEGER OF 0: (I: INTEGER) END; CONST X: V = ();",
                 {"\\X:", "db   0", "db   0"}}));

TEST(TypedConst, ARoutineLevelConstantIsLabelledWithItsDeclarationNumber)
{
    // The label is the name, a dot and a declaration number, not the "\T" form that a global
    // constant gets.
    SourceSession session("CONST\r\n\r\n  T: INTEGER = 5;\r\nBEGIN", 2);
    ASSERT_EQ(session.Run([] {
        NextToken();
        ParseConstSection();
    }), 0);
    // BufferedItems shows only what the section wrote: the label and its one word.
    EXPECT_EQ(BufferedItems(), (Items{"T.3:", "dw h'0005"}));
}

// TypedConstLabel picks the form by the sign of DeclNumber. A negative number gives the global
// "\T". A positive one gives "T.12". A 23-character name with an eight-digit number, 32 characters
// in all, comes back uncut.
TEST(TypedConst, LabelsAreGlobalAtLevelOneAndKeptWhole)
{
    TSymbol symbol;
    symbol.Name = "T";
    symbol.DeclNumber = -3;
    TOperandText label;
    TypedConstLabel(&symbol, label);
    EXPECT_EQ(label, "\\T");
    symbol.DeclNumber = 12;
    TypedConstLabel(&symbol, label);
    EXPECT_EQ(label, "T.12");
    symbol.Name = std::string(23, 'N');
    symbol.DeclNumber = 12345678;
    TypedConstLabel(&symbol, label);
    EXPECT_EQ(label, std::string(23, 'N') + ".12345678");
}

// The leaf "@" makes for an object: a pointer type whose target symbol
// carries the object's constant offset.
struct AddressLeaf {
    // The members are declared in this order because pointer refers to target and leaf to pointer.
    // A copy of the struct would leave its leaf pointing at the original's members.
    TSymbol target;
    TTypeDesc pointer;
    TExprNode leaf;

    // The leaf asks for an address, and its type is a four-byte pointer whose base symbol is a
    // constant holding the offset. AddressDataOperand reads the offset from that constant.
    AddressLeaf(TOperandMode mode, std::string_view name, std::int32_t offset)
    {
        target.Kind = skConstant;
        target.Value.IntValue = offset;
        pointer.Kind = tyPointer;
        pointer.Size = 4;
        pointer.BaseSymbol = &target;
        leaf.IsLeaf = 1;
        leaf.AddressWanted = 1;
        leaf.ExprType = &pointer;
        leaf.Mode = mode;
        leaf.Name = name;
    }
};

TEST(TypedConst, AnAddressOperandAddsTheFieldOrElementOffsetToTheLabel)
{
    struct Case {
        std::int32_t declNumber;
        std::int32_t offset;
        const char* operand;
    };
    // The label is formed as in TypedConstLabel, and the offset is added with its sign. Offset 0
    // adds nothing ("\T"), 4 gives "\T+4", -2 gives "\T-2". DeclNumber 0 gives the bare name
    // "T+6".
    const Case cases[] = {{-3, 0, "\\T"}, {-3, 4, "\\T+4"}, {12, 2, "T.12+2"}, {0, 6, "T+6"},
                          {-3, -2, "\\T-2"}};
    for (const Case& c : cases) {
        AddressLeaf address(omLabel, "T", c.offset);
        address.leaf.DeclNumber = c.declNumber;
        String48 operand;
        AddressDataOperand(&address.leaf, operand);
        EXPECT_EQ(operand, c.operand) << c.declNumber << " " << c.offset;
    }
}

// The same session runs three times, and each Run returns the reported error number. A level-1
// variable with a non-empty StackText gives "V+2". Level 2, or level 1 with StackText cleared,
// reports 25.
TEST(TypedConst, AVariableAddressNeedsALevelOneVariableOfAProgramWithAStack)
{
    SourceSession session("BEGIN");
    AddressLeaf address(omVariable, "V", 2);
    address.leaf.Level = 1;
    String48 operand;
    Work.StackText = "h'fff00'";
    EXPECT_EQ(session.Run([&] { AddressDataOperand(&address.leaf, operand); }), 0);
    EXPECT_EQ(operand, "V+2");
    address.leaf.Level = 2;
    EXPECT_EQ(session.Run([&] { AddressDataOperand(&address.leaf, operand); }), 25);
    address.leaf.Level = 1;
    Work.StackText.clear();
    EXPECT_EQ(session.Run([&] { AddressDataOperand(&address.leaf, operand); }), 25);
}

// FormatEquLine follows the name with two tabs when it is shorter than eight characters and with
// one tab otherwise. So the seven-letter SEVENCH gets two and the eight-letter EIGHTCHR gets one.
// An empty name starts the line with the tab, and a 32-character name is kept whole.
TEST(EquLines, PutTheValueInTheOperandColumn)
{
    const struct {
        const char* name;
        std::int32_t value;
        const char* line;
    } cases[] = {
        {"V", -17, "V\t\tequ\t-17"},
        {"SEVENCH", 4, "SEVENCH\t\tequ\t4"},
        {"EIGHTCHR", 4, "EIGHTCHR\tequ\t4"},
        {"COUNT.57", 0, "COUNT.57\tequ\t0"},
        {"", 1, "\tequ\t1"},
        {"ABCDEFGHIJKLMNOPQRSTUVW.12345678", 2, "ABCDEFGHIJKLMNOPQRSTUVW.12345678\tequ\t2"},
    };
    for (const auto& c : cases) {
        String64 line;
        FormatEquLine(c.name, c.value, line);
        EXPECT_EQ(line, c.line) << c.name;
    }
}

// Each constant is named only after its value is read. So B = A takes A's 7, and M = -N takes -(3
// * 4 + 1) = -13. K keeps its kind ckChar. D gets the REAL type with a six-byte value, and the
// section stops on BEGIN.
TEST(UntypedConst, NamesItsValueAfterTheValueIsRead)
{
    SourceSession session("CONST A = 7; B = A; K = 'Z'; N = 3 * 4 + 1; M = -N; D = 1.5; BEGIN");
    ASSERT_EQ(session.Run([] {
        NextToken();
        ParseConstSection();
    }), 0);
    const TSymbol* b = LookupScopeLevels(KindBit(skConstant), "B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Value.IntValue, 7);
    const TSymbol* k = LookupScopeLevels(KindBit(skConstant), "K");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Value.Kind, ckChar);
    EXPECT_EQ(k->Value.Ord, 'Z');
    const TSymbol* m = LookupScopeLevels(KindBit(skConstant), "M");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Value.IntValue, -13);
    const TSymbol* d = LookupScopeLevels(KindBit(skConstant), "D");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->SymType, Work.RealType);
    EXPECT_EQ(d->Value.RealValue, (TReal48{129, 0, 0, 0, 0, 0x40}));
    EXPECT_EQ(Work.Token, tkBegin);
}

// XOR is computed by the code only, so it makes no constant.
TEST(UntypedConst, XorIsNotWorkedOutAtCompileTime) { ExpectProgramError({"CONST K = 5 XOR 3;", "", 25}); }

// EXTERNAL gives T a type and a symbol but writes nothing: LineCount stays 0.
TEST(ExternalConst, WritesNoDataAndIsReachedByName)
{
    SourceSession session("CONST T: INTEGER; EXTERNAL; BEGIN");
    ASSERT_EQ(session.Run([] {
        NextToken();
        ParseConstSection();
    }), 0);
    const TSymbol* t = LookupScopeLevels(KindsExternalConst, "T");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->SymType, Work.IntegerType);
    EXPECT_EQ(Work.LineCount, 0);
}

// One malformed declaration section and the error number it must report; 0 means the program
// compiles.
struct ErrorCase {
    const char* declarations;
    int error;
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.declarations; }
};

class ConstError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ConstError, IsReported)
{
    // The empty second argument is passed as it stands to ExpectProgramError, with the
    // declarations and the expected number.
    ExpectProgramError({GetParam().declarations, "", GetParam().error});
}

// The three cases with P show when a name clashes. Only the global typed constant P reports 43.
// The untyped P and the P declared inside procedure Q compile with 0. The record cases fail on a
// non-list value, fields out of order, a missing field, a missing colon and an unclosed list.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ConstError,
    ::testing::Values(
        ErrorCase{"CONST 5 = 1;", 58},
        ErrorCase{"CONST A 1;", 6},
        ErrorCase{"CONST A = 1 B = 2;", 1},
        ErrorCase{"CONST A = A;", 41},
        ErrorCase{"CONST K = 'AB';", 32},
        ErrorCase{"CONST K = 'A' + 'B';", 32},
        ErrorCase{"CONST T: INTEGER 5;", 6},
        ErrorCase{"CONST T: INTEGER; 5;", 6},
        ErrorCase{"CONST T: INTEGER; EXTERNAL; T: INTEGER; EXTERNAL;", 43},
        // the program's block is labelled "\P"; only a global typed constant
        // would get that label too
        ErrorCase{"CONST P: BYTE = 1;", 43},
        ErrorCase{"CONST P = 1;", 0},
        ErrorCase{"PROCEDURE Q; CONST P: BYTE = 1; BEGIN END;", 0},
        ErrorCase{"CONST T: INTEGER = 'A';", 44},
        ErrorCase{"CONST W: WORD = 1;", 1},
        ErrorCase{"TYPE SUB = 1..5; CONST S: SUB = 1;", 1},
        ErrorCase{"CONST F: TEXT = 1;", 1},
        ErrorCase{"CONST S: STRING[3] = 5;", 33},
        ErrorCase{"CONST PI: ^INTEGER = 5;", 78},
        ErrorCase{"CONST T: INTEGER = 1; PC: ^CHAR = @T;", 78},
        ErrorCase{"CONST T: INTEGER = 1; L: INTEGER = @T;", 44},
        ErrorCase{"CONST A: ARRAY [1..3] OF BYTE = 1;", 4},
        ErrorCase{"CONST A: ARRAY [1..3] OF BYTE = (1, 2, 3, 4);", 5},
        ErrorCase{"CONST A: ARRAY [1..3] OF BYTE = (1, 2);", 3},
        ErrorCase{"TYPE R = RECORD A: BYTE; B: INTEGER END; CONST X: R = 1;", 4},
        ErrorCase{"TYPE R = RECORD A: BYTE; B: INTEGER END; CONST X: R = (B: 2; A: 1);", 69},
        ErrorCase{"TYPE R = RECORD A: BYTE; B: INTEGER END; CONST X: R = (A: 1);", 1},
        ErrorCase{"TYPE R = RECORD A: BYTE; B: INTEGER END; CONST X: R = (A 1; B: 2);", 2},
        ErrorCase{"TYPE R = RECORD A: BYTE; B: INTEGER END; CONST X: R = (A: 1; B: 2;", 5}));

}  // namespace
