// The expression parser: tree shapes and types of the levels, pending signs
// and NOTs, type casts, set constructors, relations, the address operator
// and the errors of each, as a table of source snippets.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "exprparser.h"
#include "expr_harness.h"
#include "regpool.h"

namespace {

// Which level a snippet is parsed with: the whole expression (folded), or
// a simple expression, whose operator nodes stay as parsed.
enum class Entry { Expression, Simple };

// Rows are checked by the error number and, only on success, by the tree text and the token that
// follows. An empty tree skips the shape check. The next token defaults to the semicolon because
// ExprSession appends " ;" after each snippet, so a parse that consumes the whole snippet stops on
// it.
struct ParseCase {
    Entry entry;
    const char* source;
    const char* tree;           // TreeText of the result, "" for any tree
    int error = 0;
    TToken next = tkSemicolon;  // the token after the expression
    // Prints the source text, so a failing row is named by its snippet rather than by raw bytes.
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.source; }
};

// The constants and routines the snippets name.
void DeclareSnippetNames(ExprSession& s)
{
    // Pointer, array, record and address constants hold 0 only to give operators and casts an
    // operand of that type. MINI holds INT_MIN, so "-MINI" shows that negating the lowest LONGINT
    // stays at -2147483648. The table expects K, declared INTEGER, to parse as 7:BYTE.
    s.DeclareConstant("W", "WORD", 7);
    s.DeclareConstant("MINI", "LONGINT", INT_MIN);
    s.DeclareConstant("S1", "SUB", 5);
    s.DeclareConstant("AD", "ADDRESS", 0);
    s.DeclareConstant("AC", "ARR", 0);
    s.DeclareConstant("RC", "REC", 0);
    s.DeclareConstant("PB", "PBYTE", 0);
    s.DeclareConstant("PS", "PSUB", 0);
    s.DeclareConstant("PW", "PWORD", 0);
    s.DeclareConstant("PI2", "PINT2", 0);
    s.DeclareConstant("K", "INTEGER", 7);
    // Declares REC as a type name so that "REC(AC)" parses as a cast. Its descriptor is the
    // hand-made four-byte record from ExprSession.
    DeclareTestSymbol("REC", skType, 1)->SymType = s.Type("REC");
    // TOP and NESTED differ only in level; the address-operator rows expect different error
    // numbers for @NESTED and @TOP(.
    DeclareTestSymbol("TOP", skProcedure, 1)->Level = 2;
    DeclareTestSymbol("NESTED", skProcedure, 1)->Level = 3;
}

class ExpressionSnippet : public ::testing::TestWithParam<ParseCase> {};

// Setup must succeed before the names are declared, so they are entered after the TYPE section has
// been parsed. Run returns the error number the parse raised, or 0.
TEST_P(ExpressionSnippet, ParsesToTreeOrError)
{
    const ParseCase& c = GetParam();
    ExprSession s(c.source);
    ASSERT_EQ(s.SetupError(), 0);
    DeclareSnippetNames(s);
    TExprNode* tree = nullptr;
    const int error = s.Session().Run([&] {
        // Expression folds the finished tree, so a whole comparison can become one constant.
        // Simple keeps each operator node as parsed, which lets the rows show types level by
        // level.
        if (c.entry == Entry::Expression)
            ParseExpression(tree);
        else
            ParseSimpleExpression(tree);
    });
    EXPECT_EQ(error, c.error);
    if (error == 0) {
        // Rows such as "[K, 300 DIV 100]" leave the tree empty, because only acceptance is
        // checked.
        if (*c.tree) {
            EXPECT_EQ(TreeText(s, tree), c.tree);
        }
        // Shows where parsing stopped. For "1 = 2 = 3" that is the second "=", since one relation
        // is parsed and the rest is left.
        EXPECT_EQ(Work.Token, c.next);
        DisposeExpression(tree);
    }
}

// One-letter aliases keep each table row on a single line.
constexpr Entry E = Entry::Expression;
constexpr Entry S = Entry::Simple;

// Each node shows its result type. For example, "300 * 300" is LONGINT although both operands are
// INTEGER, and "1 - 2 - 3" groups the left pair first.
INSTANTIATE_TEST_SUITE_P(Levels, ExpressionSnippet, ::testing::Values(
    // Products, shifts and associativity
    ParseCase{S, "2*3 SHL 1", "((2:BYTE * 3:BYTE):LONGINT SHL 1:BYTE):LONGINT"},
    ParseCase{S, "2 * 3 SHR 1 + 1", "(((2:BYTE * 3:BYTE):LONGINT SHR 1:BYTE):LONGINT + 1:BYTE):LONGINT"},
    ParseCase{S, "1 SHL 2 * 3", "((1:BYTE SHL 2:BYTE):BYTE * 3:BYTE):INTEGER"},
    ParseCase{S, "300 * 300", "(300:INTEGER * 300:INTEGER):LONGINT"},
    ParseCase{S, "1 - 2 - 3", "((1:BYTE - 2:BYTE):BYTE - 3:BYTE):BYTE"},
    ParseCase{S, "K DIV 2 MOD 70000", "((7:BYTE DIV 2:BYTE):BYTE MOD 70000:LONGINT):LONGINT"},
    ParseCase{S, "'A' + 'B'", "('A':CHAR + 'B':CHAR):STRING"},
    ParseCase{S, "'A' - 'B'", "", 44},
    ParseCase{S, "1 / 2", "(1:BYTE / 2:BYTE):REAL"},
    // Signs and NOT
    ParseCase{S, "+5", "5:BYTE"},
    ParseCase{S, "-W", "-7:WORD"},
    ParseCase{S, "NOT W", "", 44},
    ParseCase{S, "NOT -5", "4:BYTE"},
    ParseCase{S, "- NOT 5", "", 41},
    ParseCase{S, "--5", "", 41},
    ParseCase{S, "+-5", "", 41},
    ParseCase{S, "NOT NOT 1", "", 41},
    ParseCase{S, "NOT TRUE", "FALSE:BOOLEAN"},
    ParseCase{S, "NOT AD", "-1:ADDRESS"},
    ParseCase{S, "-MINI", "-2147483648:LONGINT"},
    ParseCase{S, "NOT 'A'", "", 44},
    ParseCase{S, "-'A'", "", 44},
    ParseCase{S, "-TRUE", "", 44},
    ParseCase{S, "-RED", "", 44},
    ParseCase{S, "NOT RED", "", 44},
    ParseCase{S, "-S1", "", 44},
    ParseCase{S, "NOT S1", "", 44},
    ParseCase{S, "-AD", "", 44},
    ParseCase{S, "-NIL", "", 44},
    ParseCase{S, "NOT (5 IN [1])", "NOT (5:BYTE IN [1]:BYTE):BOOLEAN"},
    // Operands without a type: set constructors outside IN
    ParseCase{S, "NOT []", "", 44},
    ParseCase{S, "-[]", "", 44},
    ParseCase{S, "[] + 1", "", 44},
    ParseCase{S, "1 + []", "", 44},
    ParseCase{S, "[1] + 1", "", 44},
    ParseCase{S, "NOT [1]", "", 44},
    ParseCase{E, "[] = []", "", 44},
    // Factors
    ParseCase{S, "200", "200:BYTE"},
    ParseCase{S, "300", "300:INTEGER"},
    ParseCase{S, "70000", "70000:LONGINT"},
    ParseCase{S, "'A'", "'A':CHAR"},
    ParseCase{S, "'ABCDEFGHIJ'", "'ABCDEFGHIJ':STRING"},
    ParseCase{S, "NIL", "0:POINTER"},
    ParseCase{S, "K", "7:BYTE"},
    ParseCase{S, "RED", "0:COLOR"},
    ParseCase{S, ")", "", 41},
    ParseCase{S, "UNKNOWN", "", 41},
    ParseCase{S, "WRITELN", "", 41},
    ParseCase{S, "(1", "", 5},
    ParseCase{S, "INTEGER", "", 4}));

// A cast leaf prints as CAST(operand). The rows cover which source and target type pairs are
// accepted, and that enumeration targets range-check constant operands: COLOR(2) passes, COLOR(3)
// is refused.
INSTANTIATE_TEST_SUITE_P(TypeCasts, ExpressionSnippet, ::testing::Values(
    ParseCase{S, "INTEGER('A')", "CAST('A':CHAR):INTEGER"},
    ParseCase{S, "CHAR(65)", "CAST(65:BYTE):CHAR"},
    ParseCase{S, "BYTE(300)", "CAST(300:INTEGER):BYTE"},
    ParseCase{S, "INTEGER(RED)", "CAST(0:COLOR):INTEGER"},
    ParseCase{S, "INTEGER(NIL)", "CAST(0:POINTER):INTEGER"},
    ParseCase{S, "WORD(1)", "", 44},
    ParseCase{S, "LONGINT(1)", "", 44},
    ParseCase{S, "BOOLEAN(1)", "", 44},
    ParseCase{S, "REAL(1)", "", 44},
    ParseCase{S, "SUB(1)", "", 44},
    ParseCase{S, "STRING('A')", "", 44},
    ParseCase{S, "INTEGER(W)", "", 44},
    ParseCase{S, "INTEGER(TRUE)", "", 44},
    ParseCase{S, "INTEGER(1.5)", "", 44},
    ParseCase{S, "INTEGER('AB')", "", 44},
    ParseCase{S, "INTEGER([])", "", 44},
    ParseCase{S, "INTEGER([1])", "", 44},
    // enumerations: a constant must be one of the ordinals
    ParseCase{S, "COLOR(2)", "CAST(2:BYTE):COLOR"},
    ParseCase{S, "COLOR(3)", "", 45},
    ParseCase{S, "COLOR(-1)", "", 45},
    ParseCase{S, "COLOR('A')", "", 45},
    ParseCase{S, "COLOR(DARK)", "CAST(0:SHADE):COLOR"},
    // ... and its operand one or two bytes wide
    ParseCase{S, "COLOR(MINI)", "", 44},
    ParseCase{S, "COLOR(70000)", "", 44},
    ParseCase{S, "COLOR(MINI + 1)", "", 44},
    ParseCase{S, "COLOR(PB)", "", 44},
    // structured operands only for structured targets
    ParseCase{S, "CHAR(AC)", "", 44},
    ParseCase{S, "INTEGER(AC)", "", 44},
    ParseCase{S, "BYTE(RC)", "", 44},
    ParseCase{S, "COLOR(AC)", "", 44},
    ParseCase{S, "PINT(AC)", "", 44},
    // a structured view no larger than its operand
    ParseCase{S, "ARR(RC)", "", 44},
    ParseCase{S, "ARRB(RC)", "CAST(0:REC):ARRB"},
    ParseCase{S, "REC(AC)", "CAST(0:ARR):REC"},
    ParseCase{S, "ARR(5)", "", 44},
    // pointers: integers, the same target, or an array of the target
    ParseCase{S, "PINT(70000)", "CAST(70000:LONGINT):PINT"},
    ParseCase{S, "PINT(PI2)", "CAST(0:PINT2):PINT"},
    ParseCase{S, "PARRB(PB)", "CAST(0:PBYTE):ptr"},
    ParseCase{S, "PARRB(PS)", "CAST(0:ptr):ptr"},
    ParseCase{S, "PINT(PB)", "", 44},
    ParseCase{S, "PINT(PW)", "", 44},
    ParseCase{S, "PARR(PS)", "", 44},
    ParseCase{S, "PINT('A')", "", 44},
    // the parentheses
    ParseCase{S, "INTEGER 5", "", 4},
    ParseCase{S, "INTEGER(5", "", 5}));

// SetMembers prints members as runs, so ['A'..'C', 'X'] shows the ordinals 65..67,88. The empty
// constructor has no element type and prints "none".
INSTANTIATE_TEST_SUITE_P(SetConstructors, ExpressionSnippet, ::testing::Values(
    ParseCase{S, "[]", "[]:none"},
    ParseCase{S, "[1, 3..5]", "[1,3..5]:BYTE"},
    ParseCase{S, "['A'..'C', 'X']", "[65..67,88]:CHAR"},
    ParseCase{S, "[0..255]", "[0..255]:BYTE"},
    ParseCase{S, "[RED, BLUE]", "[0,2]:COLOR"},
    ParseCase{S, "[K, 300 DIV 100]", ""},
    ParseCase{S, "[5..5]", "", 45},
    ParseCase{S, "[6..5]", "", 45},
    ParseCase{S, "[256]", "", 45},
    ParseCase{S, "[300]", "", 45},
    ParseCase{S, "[-1]", "", 45},
    ParseCase{S, "[70000]", "", 45},
    ParseCase{S, "[1, 70000]", "", 44},
    ParseCase{S, "['A', 1]", "", 44},
    ParseCase{S, "[1, 'A']", "", 44},
    ParseCase{S, "[RED, 1]", "", 44},
    ParseCase{S, "[1.5]", "", 22},
    ParseCase{S, "['AB']", "", 22},
    ParseCase{S, "[TRUE]", "", 22},
    ParseCase{S, "[1", "", 9},
    ParseCase{S, "[1 2]", "", 9}));

// These rows go through Expression, so "5 IN []" folds to the constant FALSE, while "5 IN [1..9]"
// keeps its node.
INSTANTIATE_TEST_SUITE_P(Relations, ExpressionSnippet, ::testing::Values(
    ParseCase{E, "5 IN []", "FALSE:BOOLEAN"},
    ParseCase{E, "5 IN [1..9]", "(5:BYTE IN [1..9]:BYTE):BOOLEAN"},
    ParseCase{E, "300 IN [1]", "(300:INTEGER IN [1]:BYTE):BOOLEAN"},
    ParseCase{E, "RED IN [RED]", "(0:COLOR IN [0]:COLOR):BOOLEAN"},
    ParseCase{E, "'A' IN [1]", "", 44},
    ParseCase{E, "DARK IN [RED]", "", 44},
    ParseCase{E, "5 IN 5", "", 44},
    ParseCase{E, "[1] IN [1]", "", 44},
    ParseCase{E, "[] IN [1]", "", 44},
    ParseCase{E, "1 = 2 = 3", "", 0, tkEqual},
    ParseCase{E, "1 < 2 > 3", "", 0, tkGreater},
    ParseCase{E, "1.5 < 300", ""},
    ParseCase{E, "1.5 < 70000", "", 44},
    ParseCase{E, "RED < BLUE", ""},
    ParseCase{E, "RED = DARK", "", 44},
    ParseCase{E, "NIL = NIL", ""},
    ParseCase{E, "NIL < NIL", "", 44},
    ParseCase{E, "1 <> TRUE", "", 44},
    ParseCase{E, "'A' = 'AB'", ""},
    ParseCase{E, "'A' < 'AB'", "", 44}));

// None of these rows succeed. They pin the error number raised for each operand the address
// operator refuses.
INSTANTIATE_TEST_SUITE_P(AddressOperator, ExpressionSnippet, ::testing::Values(
    ParseCase{S, "@UNKNOWN", "", 41},
    ParseCase{S, "@NESTED", "", 79},
    ParseCase{S, "@WRITELN", "", 79},
    ParseCase{S, "@TOP(", "", 80},
    ParseCase{S, "@K", "", 44},
    ParseCase{S, "@INTEGER(5)", "", 44},
    ParseCase{S, "@REC(AC)", "", 44},
    ParseCase{S, "@INTEGER", "", 4}));

// The routine is given a parameter list held in a local symbol. After parsing @TOP, the test
// checks that Params points to the same list. It is reset to nullptr afterwards so the symbol
// keeps no pointer to a local that dies with the test.
TEST(ExpressionParser, AddressOfARoutinePutsItsParameterListBack)
{
    ExprSession s("@TOP");
    ASSERT_EQ(s.SetupError(), 0);
    DeclareSnippetNames(s);
    TSymbol* top = LookupScopeLevels(KindBit(skProcedure), "TOP");
    TSymbol param;
    top->Params = &param;
    TExprNode* tree = nullptr;
    s.Session().Run([&] { ParseExpression(tree); });
    EXPECT_EQ(top->Params, &param);
    top->Params = nullptr;
}

// The leaf must hold its own copies of the constant's pieces: both piece pointers differ from the
// symbol's. After the tree is disposed, the symbol's second piece still reads "IJ", and the test
// frees the symbol's pieces itself.
TEST(ExpressionParser, StringConstantsOwnTheirPieces)
{
    ExprSession s("KS");
    ASSERT_EQ(s.SetupError(), 0);
    TSymbol* ks = DeclareTestSymbol("KS", skConstant, 1);
    ks->SymType = Work.StringType;
    ks->Value.Kind = ckString;
    ks->Value.Pieces = NewStringPiece("ABCDEFGH");
    ks->Value.Pieces->Next = NewStringPiece("IJ");
    TExprNode* tree = nullptr;
    ASSERT_EQ(s.Session().Run([&] { ParseSimpleExpression(tree); }), 0);
    EXPECT_EQ(TreeText(s, tree), "'ABCDEFGHIJ':STRING");
    EXPECT_NE(tree->Value.Pieces, ks->Value.Pieces);
    EXPECT_NE(tree->Value.Pieces->Next, ks->Value.Pieces->Next);
    DisposeExpression(tree);
    EXPECT_EQ(ks->Value.Pieces->Next->Text, "IJ");
    DisposeStringPieces(ks->Value.Pieces);
}

// A literal's pieces move rather than being copied. The leaf takes the scanner's pointer, and
// Work.TokenString is cleared, leaving the tree as the only owner.
TEST(ExpressionParser, StringLiteralPiecesPassFromTheScanner)
{
    ExprSession s("'ABCDEFGHIJ'");
    ASSERT_EQ(s.SetupError(), 0);
    const TStringPiece* scanned = Work.TokenString;
    TExprNode* tree = nullptr;
    ASSERT_EQ(s.Session().Run([&] { ParseSimpleExpression(tree); }), 0);
    EXPECT_EQ(tree->Value.Pieces, scanned);
    EXPECT_EQ(Work.TokenString, nullptr);
    DisposeExpression(tree);
}

TEST(ExpressionParser, DirectiveValuesAreWholeExpressions)
{
    // 1024*4 is 4096, which is 1000 in hex, so the equ line proves the directive value was
    // evaluated as a product and not taken as its first number.
    const CompileOutcome outcome = CompileSource("{$M 1024*4,$FF00}\r\nPROGRAM P;\r\nBEGIN\r\nEND.\r\n");
    ASSERT_TRUE(outcome.finished);
    EXPECT_NE(outcome.asmText.find("\\ram\tequ\th'00001000\r\n"), std::string::npos) << outcome.asmText;
}

// Every register slot is marked in use and slot 2 is also locked. After ForgetRegisterContents,
// only slot 2 may remain in use.
TEST(ExpressionParser, ForgettingRegisterContentsKeepsOnlyLockedRegisters)
{
    ExprSession s;
    for (TRegSlot& reg : Work.RegPool)
        reg.InUse = 1;
    Work.RegPool[2].Locked = 1;
    // Cache entry 0 is given a tree and a text, so the loop below can see that forgetting drops
    // each cached tree.
    MakeIntegerConst(Work.AddrRegCache[0].Tree, 1);
    Work.AddrRegCache[0].Text = "@er4";
    ForgetRegisterContents();
    for (int n = 0; n < WorkRegisters; ++n)
        EXPECT_EQ(Work.RegPool[n].InUse, n == 2 ? 1 : 0) << n;
    for (const TAddrCacheEntry& entry : Work.AddrRegCache)
        EXPECT_EQ(entry.Tree, nullptr);
    ClearRegisterPool();
}

} // namespace
