// Procedure and function headings: parameter layout, the directives that may
// replace a body, repeated headings and their errors.

#include <gtest/gtest.h>

#include <string>

#include "blocks_harness.h"
#include "compile_helper.h"
#include "procdecl.h"
#include "typedenoter.h"

namespace {

// "NAME:offset" of each parameter in declaration order, then "N=" the
// parameter bytes.
std::string Layout(const TSymbol* routine)
{
    // Each parameter adds "NAME:offset " in the order of the Params chain, so the text lists
    // parameters as they were declared. The routine's own Offset closes the line as "N=". For
    // example, the heading Q(A: INTEGER; VAR B: BYTE; C: BYTE) gives "A:14 B:10 C:9 N=8".
    std::string text;
    for (const TSymbol* param = routine->Params; param; param = param->Next)
        text += param->Name.str() + ":" + std::to_string(param->Offset) + " ";
    return text + "N=" + std::to_string(routine->Offset);
}

// One layout row: a heading, the CPU setting to parse it under, and the Layout text the parsed
// routine must produce.
struct LayoutCase {
    const char* types;      // a TYPE section's declarations, may be empty
    // Passed as is to ParseProcDeclaration, which starts at the routine's name; the keyword itself
    // is skipped before the call.
    TToken keyword;
    const char* heading;    // after the keyword, up to the ";" before EXTERNAL
    // Copied into Work.CpuIs300L before the parse, so the offsets are worked out for that CPU.
    bool shortAddresses;
    const char* layout;
    // Lets gtest name a failing row by its heading instead of printing the struct's bytes.
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.heading; }
};

class ParameterLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ParameterLayout, GivesEachParameterItsOffset)
{
    const LayoutCase& c = GetParam();
    // An empty types string adds no TYPE section; otherwise the declarations are wrapped as "TYPE
    // ...", followed by CR LF.
    const std::string types = *c.types ? std::string("TYPE ") + c.types + "\r\n" : "";
    // The heading always ends in "; EXTERNAL;", so no body is parsed. The trailing BEGIN shows
    // where the declaration has to stop.
    SourceSession session(types + "PROCEDURE " + c.heading + "; EXTERNAL;\r\nBEGIN");
    Work.CpuIs300L = c.shortAddresses;
    ASSERT_EQ(session.Run([&] {
        // The type section, when present, is parsed first so that names such as S10 or PC are
        // known to the heading. That parse leaves the token at PROCEDURE.
        if (Work.Token == tkType) {
            NextToken();
            ParseTypeSection();
        }
        // Skips the PROCEDURE keyword; the parse must start at the routine's name.
        NextToken();
        ParseProcDeclaration(c.keyword);
    }),
              0);
    // After the heading the scope is back at level 1. A token of BEGIN shows that EXTERNAL and its
    // ";" were consumed.
    EXPECT_EQ(Work.ScopeLevel, 1);
    EXPECT_EQ(Work.Token, tkBegin);
    // The lookup is made with TokenName set to the routine's name as well as passed, as in each
    // lookup in this file.
    Work.TokenName = "Q";
    const TSymbol* routine = LookupScopeLevels(KindsAnyRoutine, "Q");
    ASSERT_NE(routine, nullptr);
    // The routine is recorded one level below the scope it was declared in, and marked external
    // because of the directive.
    EXPECT_EQ(routine->Level, 2);
    EXPECT_EQ(routine->State, rsExternal);
    EXPECT_EQ(Layout(routine), c.layout);
}

// Parameters are placed downwards in declaration order, so the last one lies lowest. In "A:14 B:10
// C:9 N=8", C is one byte at 9, B's address takes 10 to 13 and A takes 14 and 15. With
// shortAddresses every offset drops by 2 while N stays 8. A function with the same parameters
// raises every offset by 2 and also keeps N=8. In "S:16 L:12 N=260", L takes 4 bytes, so the value
// string makes up the other 256.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ParameterLayout,
    ::testing::Values(
        LayoutCase{"", tkProcedure, "Q", false, "N=0"},
        LayoutCase{"", tkProcedure, "Q(A: INTEGER; VAR B: BYTE; C: BYTE)", false, "A:14 B:10 C:9 N=8"},
        LayoutCase{"", tkFunction, "Q(A: INTEGER; VAR B: BYTE; C: BYTE): INTEGER", false,
                   "A:16 B:12 C:11 N=8"},
        LayoutCase{"", tkProcedure, "Q(A: INTEGER; VAR B: BYTE; C: BYTE)", true, "A:12 B:8 C:7 N=8"},
        LayoutCase{"", tkProcedure, "Q(A, B: CHAR; VAR C, D: LONGINT)", false, "A:19 B:17 C:12 D:8 N=12"},
        LayoutCase{"", tkFunction, "Q(X: REAL): REAL", false, "X:8 N=6"},
        LayoutCase{"S10 = STRING[10];", tkFunction, "Q(S: S10; VAR T: S10): S10", false,
                   "S:12 T:8 N=16"},
        LayoutCase{"", tkFunction, "Q(S: STRING; L: LONGINT): LONGINT", false, "S:16 L:12 N=260"},
        LayoutCase{"", tkFunction, "Q(B: BOOLEAN): POINTER", false, "B:13 N=2"},
        LayoutCase{"C = (RED, GREEN); PC = ^C;", tkFunction, "Q(W: WORD): C", false, "W:10 N=2"},
        LayoutCase{"C = (RED, GREEN); PC = ^C;", tkFunction, "Q(VAR W: WORD; X: C): PC", false,
                   "W:14 X:13 N=6"},
        LayoutCase{"", tkFunction, "Q(C: CHAR): CHAR", false, "C:11 N=2"},
        LayoutCase{"", tkProcedure, "Q(R: REGISTERS); INTERRUPT", false, "R:4 N=28"}));

TEST(ParameterFields, RecordKindVarFlagSwitchAndLevel)
{
    // The source starts at the name, because ParseProcDeclaration is given the keyword. The line
    // break inside the list must not change the fields.
    SourceSession session("Q(A: INTEGER;\r\nVAR B: BYTE); EXTERNAL;\r\nBEGIN");
    // With {$V-} a VAR parameter's Flag is 0; the next test shows that it becomes 1 under {$V+}.
    Work.SwitchV = false;
    ASSERT_EQ(session.Run([] { ParseProcDeclaration(tkProcedure); }), 0);
    Work.TokenName = "Q";
    const TSymbol* routine = LookupScopeLevels(KindsAnyRoutine, "Q");
    ASSERT_NE(routine, nullptr);
    const TSymbol* a = routine->Params;
    const TSymbol* b = a->Next;
    EXPECT_EQ(routine->Kind, skProcedure);
    EXPECT_EQ(routine->DeclNumber, 1);
    EXPECT_EQ(a->Kind, skParameter);
    // SubCode separates value parameters (0) from VAR parameters (1). Both parameters share the
    // routine's Level 2, and each takes the next DeclNumber after the routine's 1.
    EXPECT_EQ(a->SubCode, 0);
    EXPECT_EQ(a->Flag, 0);
    EXPECT_EQ(a->Level, 2);
    EXPECT_EQ(a->SymType, Work.IntegerType);
    EXPECT_EQ(b->SubCode, 1);
    EXPECT_EQ(b->Flag, 0);                  // {$V-} when declared
    EXPECT_EQ(b->DeclNumber, 2);
    EXPECT_EQ(b->Next, nullptr);
}

TEST(ParameterFields, VarParameterKeepsTheVSwitchOn)
{
    SourceSession session("Q(VAR B: BYTE); EXTERNAL;\r\nBEGIN");
    // Flag records the V switch as it stood when the parameter was declared.
    Work.SwitchV = true;
    ASSERT_EQ(session.Run([] { ParseProcDeclaration(tkProcedure); }), 0);
    Work.TokenName = "Q";
    EXPECT_EQ(LookupScopeLevels(KindsAnyRoutine, "Q")->Params->Flag, 1);
}

TEST(SameParameterLists, ComparesNamesTypesAndVarFlags)
{
    // The session gives NewSymbol a compiler state to work in; the source itself is never parsed.
    SourceSession session("BEGIN");
    // Builds a chain back to front: each call's result becomes the Next of the parameter built
    // outside it. SubCode carries the VAR flag.
    auto param = [](const char* name, TTypeDesc* type, int isVar, TSymbol* next) {
        TSymbol* symbol = nullptr;
        NewSymbol(symbol);
        symbol->Name = name;
        symbol->Kind = skParameter;
        symbol->SymType = type;
        symbol->SubCode = static_cast<TByte>(isVar);
        symbol->Next = next;
        return symbol;
    };
    // Each list after "same" differs from "first" in exactly one respect: a name, a type, the VAR
    // flag or the length.
    TSymbol* first = param("A", Work.IntegerType, 0, param("B", Work.ByteType, 1, nullptr));
    TSymbol* same = param("A", Work.IntegerType, 0, param("B", Work.ByteType, 1, nullptr));
    TSymbol* renamed = param("A", Work.IntegerType, 0, param("C", Work.ByteType, 1, nullptr));
    TSymbol* retyped = param("A", Work.WordType, 0, param("B", Work.ByteType, 1, nullptr));
    TSymbol* byValue = param("A", Work.IntegerType, 0, param("B", Work.ByteType, 0, nullptr));
    TSymbol* shorter = param("A", Work.IntegerType, 0, nullptr);
    EXPECT_TRUE(SameParameterLists(first, same));
    // Two empty lists count as equal.
    EXPECT_TRUE(SameParameterLists(nullptr, nullptr));
    EXPECT_FALSE(SameParameterLists(first, renamed));
    EXPECT_FALSE(SameParameterLists(first, retyped));
    EXPECT_FALSE(SameParameterLists(first, byValue));
    // A shorter list is unequal in either argument order, including against an empty list.
    EXPECT_FALSE(SameParameterLists(first, shorter));
    EXPECT_FALSE(SameParameterLists(shorter, first));
    EXPECT_FALSE(SameParameterLists(nullptr, shorter));
    // Every chain built above is released with FreeParameters.
    for (TSymbol* list : {first, same, renamed, retyped, byValue, shorter})
        FreeParameters(list);
}

// A compile that finished counts as error 0, whatever its messages hold. Otherwise the number of
// the reported error is used.
int ErrorOf(const CompileOutcome& outcome)
{
    return outcome.finished ? 0 : ReportedErrorNumber(outcome.messages);
}

// Wraps declarations in a program with an empty main body, so only the declarations can raise an
// error.
std::string Program(const std::string& declarations)
{
    return "PROGRAM P;\r\n" + declarations + "\r\nBEGIN\r\nEND.\r\n";
}

struct HeadingCase {
    const char* declarations;
    int error;
    friend void PrintTo(const HeadingCase& c, std::ostream* os) { *os << c.declarations; }
};

class HeadingError : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingError, IsReported)
{
    const CompileOutcome outcome = CompileSource(Program(GetParam().declarations));
    EXPECT_EQ(ErrorOf(outcome), GetParam().error) << outcome.asmText;
}

// Reserved words, a number or an empty list in place of a name, an unknown or non-type name, an
// inline ARRAY type, or a missing ":" or ")" each give their own error number. Error 45 covers
// parameter areas too large for the target, whether one parameter or several together overflow it.
INSTANTIATE_TEST_SUITE_P(
    Parameters, HeadingError,
    ::testing::Values(HeadingCase{"PROCEDURE Q(A: INTEGER; VAR B: BYTE); BEGIN END;", 0},
                      HeadingCase{"PROCEDURE ; BEGIN END;", 41},
                      HeadingCase{"PROCEDURE Q(BEGIN: INTEGER); BEGIN END;", 53},
                      HeadingCase{"PROCEDURE Q(A: INTEGER; TYPE: INTEGER); BEGIN END;", 53},
                      HeadingCase{"PROCEDURE Q(); BEGIN END;", 58},
                      HeadingCase{"PROCEDURE Q(5: INTEGER); BEGIN END;", 58},
                      HeadingCase{"PROCEDURE Q(IMPLEMENTATION: INTEGER); BEGIN END;", 58},
                      HeadingCase{"PROCEDURE Q(VAR 5: INTEGER); BEGIN END;", 41},
                      HeadingCase{"PROCEDURE Q(A, : INTEGER); BEGIN END;", 41},
                      HeadingCase{"PROCEDURE Q(A INTEGER); BEGIN END;", 2},
                      HeadingCase{"PROCEDURE Q(A: UNKNOWN); BEGIN END;", 41},
                      HeadingCase{"PROCEDURE Q(A: ARRAY [1..2] OF CHAR); BEGIN END;", 41},
                      HeadingCase{"CONST C = 1;\r\nPROCEDURE Q(A: C); BEGIN END;", 41},
                      HeadingCase{"PROCEDURE Q(A: INTEGER BEGIN END;", 5},
                      HeadingCase{"PROCEDURE Q(A: INTEGER)\r\nBEGIN END;", 1},
                      HeadingCase{"PROCEDURE Q(A, A: INTEGER); BEGIN END;", 43},
                      HeadingCase{"PROCEDURE Q; BEGIN END\r\nPROCEDURE R; BEGIN END;", 1},
                      // parameter areas larger than the target's address space
                      HeadingCase{"TYPE T = ARRAY [1..16777215] OF BYTE;\r\nPROCEDURE Q(A: T); BEGIN END;", 45},
                      HeadingCase{"TYPE T = ARRAY [1..10000000] OF BYTE;\r\nPROCEDURE Q(A, B: T); BEGIN END;", 45},
                      HeadingCase{"TYPE T = ARRAY [1..16000000] OF BYTE;\r\n"
                                  "PROCEDURE Q(A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, R, S: T); BEGIN END;", 45},
                      HeadingCase{"TYPE T = ARRAY [1..16777210] OF BYTE;\r\nPROCEDURE Q(VAR A: T; B: T); BEGIN END;", 45}));

// Only simple types pass as results. Arrays, records, REGISTERS, subranges and files give 48,
// while STRING[5] fails earlier with error 1.
INSTANTIATE_TEST_SUITE_P(
    Results, HeadingError,
    ::testing::Values(HeadingCase{"FUNCTION F(A: BYTE): LONGINT; BEGIN END;", 0},
                      HeadingCase{"FUNCTION F INTEGER; BEGIN END;", 2},
                      HeadingCase{"FUNCTION F; BEGIN END;", 2},
                      HeadingCase{"FUNCTION F: X; BEGIN END;", 41},
                      HeadingCase{"FUNCTION F: STRING[5]; BEGIN END;", 1},
                      HeadingCase{"TYPE A = ARRAY [1..2] OF INTEGER;\r\nFUNCTION F: A; BEGIN END;", 48},
                      HeadingCase{"TYPE R = RECORD X: INTEGER END;\r\nFUNCTION F: R; BEGIN END;", 48},
                      HeadingCase{"FUNCTION F: REGISTERS; BEGIN END;", 48},
                      HeadingCase{"TYPE S = 1..5;\r\nFUNCTION F: S; BEGIN END;", 48},
                      HeadingCase{"TYPE DIGIT = 0..9;\r\nFUNCTION F(X: INTEGER): DIGIT; BEGIN F := X END;", 48},
                      HeadingCase{"FUNCTION F: TEXT; BEGIN END;", 48},
                      HeadingCase{"TYPE T = FILE OF BYTE;\r\nFUNCTION F: T; BEGIN END;", 48}));

// A second routine, constant, EXTERNAL or ABSOLUTE of the same name at one level gives 43.
// Redeclaring at an inner level or over a predefined name is accepted.
INSTANTIATE_TEST_SUITE_P(
    Names, HeadingError,
    ::testing::Values(HeadingCase{"PROCEDURE Q; BEGIN END;\r\nPROCEDURE Q; BEGIN END;", 43},
                      HeadingCase{"CONST Q = 1;\r\nPROCEDURE Q; BEGIN END;", 43},
                      HeadingCase{"PROCEDURE Q; EXTERNAL;\r\nPROCEDURE Q; BEGIN END;", 43},
                      HeadingCase{"PROCEDURE Q; ABSOLUTE 100;\r\nPROCEDURE Q; BEGIN END;", 43},
                      // An inner routine may hide an outer one or a predefined one.
                      HeadingCase{"PROCEDURE Q;\r\nPROCEDURE Q; BEGIN END;\r\nBEGIN END;", 0},
                      HeadingCase{"PROCEDURE WRITELN; BEGIN END;", 0}));

// A body after FORWARD must repeat the parameter names, types, VAR flags, result type, routine
// kind and INTERRUPT marking; any difference gives 37. A FORWARD routine that never gets a body
// gives 59.
INSTANTIATE_TEST_SUITE_P(
    Forward, HeadingError,
    ::testing::Values(
        HeadingCase{"PROCEDURE Q(A: INTEGER); FORWARD;\r\nPROCEDURE Q(A: INTEGER); BEGIN END;", 0},
        HeadingCase{"PROCEDURE Q(A: INTEGER); FORWARD;\r\nPROCEDURE Q(B: INTEGER); BEGIN END;", 37},
        HeadingCase{"PROCEDURE Q(A: INTEGER); FORWARD;\r\nPROCEDURE Q(A: WORD); BEGIN END;", 37},
        HeadingCase{"PROCEDURE Q(A: INTEGER); FORWARD;\r\nPROCEDURE Q(VAR A: INTEGER); BEGIN END;", 37},
        HeadingCase{"PROCEDURE Q(A: INTEGER); FORWARD;\r\nPROCEDURE Q; BEGIN END;", 37},
        HeadingCase{"PROCEDURE Q; FORWARD;\r\nPROCEDURE Q(A: INTEGER); BEGIN END;", 37},
        HeadingCase{"FUNCTION F: INTEGER; FORWARD;\r\nFUNCTION F: INTEGER; BEGIN END;", 0},
        HeadingCase{"FUNCTION F: INTEGER; FORWARD;\r\nFUNCTION F: WORD; BEGIN END;", 37},
        HeadingCase{"FUNCTION F: INTEGER; FORWARD;\r\nFUNCTION F; BEGIN END;", 2},
        HeadingCase{"FUNCTION F: INTEGER; FORWARD;\r\nPROCEDURE F; BEGIN END;", 37},
        HeadingCase{"PROCEDURE Q; FORWARD;\r\nFUNCTION Q: INTEGER; BEGIN END;", 37},
        HeadingCase{"PROCEDURE Q; FORWARD;\r\nPROCEDURE Q BEGIN END;", 1},
        HeadingCase{"PROCEDURE Q; FORWARD", 1},
        HeadingCase{"PROCEDURE Q; FORWARD;", 59},
        HeadingCase{"PROCEDURE O;\r\nPROCEDURE Q; FORWARD;\r\nPROCEDURE Q; BEGIN END;\r\nBEGIN END;", 60},
        HeadingCase{"PROCEDURE I(R: REGISTERS); INTERRUPT; FORWARD;\r\n"
                    "PROCEDURE I(R: REGISTERS); INTERRUPT; BEGIN END;",
                    0},
        HeadingCase{"PROCEDURE I(R: REGISTERS); INTERRUPT; FORWARD;\r\n"
                    "PROCEDURE I(R: REGISTERS); BEGIN END;",
                    37},
        HeadingCase{"PROCEDURE I; INTERRUPT; FORWARD;\r\nPROCEDURE I; INTERRUPT BEGIN END;", 1}));

// INTERRUPT is accepted on a procedure with no parameters or with one REGISTERS parameter, by
// value or VAR. A function gives 95, another parameter list gives 97 and nesting inside another
// routine gives 96.
INSTANTIATE_TEST_SUITE_P(
    Interrupt, HeadingError,
    ::testing::Values(HeadingCase{"PROCEDURE I; INTERRUPT; BEGIN END;", 0},
                      HeadingCase{"PROCEDURE I(VAR R: REGISTERS); INTERRUPT; BEGIN END;", 0},
                      HeadingCase{"FUNCTION I: INTEGER; INTERRUPT; BEGIN END;", 95},
                      HeadingCase{"PROCEDURE I(R, S: REGISTERS); INTERRUPT; BEGIN END;", 97},
                      HeadingCase{"PROCEDURE I(R: INTEGER); INTERRUPT; BEGIN END;", 97},
                      HeadingCase{"PROCEDURE O;\r\nPROCEDURE I; INTERRUPT; BEGIN END;\r\nBEGIN END;", 96},
                      HeadingCase{"PROCEDURE I; INTERRUPT BEGIN END;", 1}));

// NEXTOF after a number or a typed constant gives 92. Expressions, non-integer constants,
// parameters, local variables and NEXTOF of a program variable give 22.
INSTANTIATE_TEST_SUITE_P(
    Absolute, HeadingError,
    ::testing::Values(HeadingCase{"PROCEDURE Q; ABSOLUTE $1000;", 0},
                      HeadingCase{"PROCEDURE Q; ABSOLUTE 0 : $1000;", 0},
                      HeadingCase{"PROCEDURE Q; ABSOLUTE $12345678;", 0},
                      HeadingCase{"PROCEDURE Q; ABSOLUTE NEXTOF $1000;", 92},
                      HeadingCase{"CONST T: INTEGER = 1;\r\nPROCEDURE Q; ABSOLUTE NEXTOF T;", 92},
                      HeadingCase{"CONST T: INTEGER = 1;\r\nPROCEDURE Q; ABSOLUTE T + 1;", 22},
                      HeadingCase{"PROCEDURE Q; ABSOLUTE 'A';", 22},
                      HeadingCase{"PROCEDURE Q; ABSOLUTE 1.5;", 22},
                      HeadingCase{"PROCEDURE Q; ABSOLUTE TRUE;", 22},
                      HeadingCase{"PROCEDURE O(X: INTEGER);\r\nPROCEDURE Q; ABSOLUTE X;\r\nBEGIN END;", 22},
                      HeadingCase{"PROCEDURE O;\r\nVAR X: INTEGER;\r\nPROCEDURE Q; ABSOLUTE X;\r\nBEGIN END;", 22},
                      HeadingCase{"VAR X: INTEGER;\r\nPROCEDURE Q; ABSOLUTE NEXTOF X;", 22},
                      HeadingCase{"PROCEDURE Q; ABSOLUTE $1000\r\nBEGIN END.", 1}));

// The lines a declaration writes, from its source comment to the program's
// entry.
std::string LinesOf(const std::string& declarations)
{
    const CompileOutcome outcome = CompileSource(Program(declarations));
    const std::string& text = outcome.asmText;
    // The slice starts after the first listing comment that matches the declaration's first nine
    // characters. With a typed constant first, the constant's own lines and the routine's comment
    // fall inside the slice.
    const std::size_t from = text.find("\r\n", text.find("; " + declarations.substr(0, 9))) + 2;
    // The slice ends at the comment of the main BEGIN, just before the program's \P label.
    const std::size_t to = text.find("; BEGIN\r\n\\P:");
    if (!outcome.finished || from == std::string::npos || to == std::string::npos || to < from)
        return "not compiled:\r\n" + text;
    return text.substr(from, to - from);
}

struct LinesCase {
    const char* declarations;
    const char* lines;
    friend void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.declarations; }
};

class DirectiveLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(DirectiveLines, AreWritten)
{
    EXPECT_EQ(LinesOf(GetParam().declarations), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, DirectiveLines,
    ::testing::Values(
        LinesCase{"PROCEDURE Q; EXTERNAL;", ""},
        LinesCase{"PROCEDURE Q; ABSOLUTE $1000;", "Q.2\t\tequ\t4096\r\n"},
        LinesCase{"FUNCTION LONGNAMED(A: INTEGER): BYTE; ABSOLUTE 1 : 70000;",
                  "LONGNAMED.2\tequ\t70000\r\n"},
        LinesCase{"CONST T: INTEGER = 5;\r\nPROCEDURE Q; ABSOLUTE T;",
                  "\\T:\tdw\th'0005\r\n; PROCEDURE Q; ABSOLUTE T;\r\nQ.3\t\tequ\t\\T\r\n"},
        LinesCase{"PROCEDURE Q; ABSOLUTE IORESULT;", "Q.2\t\tequ\t\\ram+16\r\n"},
        LinesCase{"PROCEDURE Q; ABSOLUTE NEXTOF IORESULT;", "Q.2\t\tequ\t\\ram+16+2\r\n"},
        LinesCase{"PROCEDURE Q; EXTERNAL;\r\nPROCEDURE R; ABSOLUTE 2;", "; PROCEDURE R; ABSOLUTE 2;\r\nR.3\t\tequ\t2\r\n"}));

struct ForwardCase {
    const char* name;
    const char* jumpLine;
    friend void PrintTo(const ForwardCase& c, std::ostream* os) { *os << c.name; }
};

class ForwardRoutine : public ::testing::TestWithParam<ForwardCase> {};

// The jump line gives the plain name to the body's label; the body is
// entered with the frame set-up of a FORWARD routine.
TEST_P(ForwardRoutine, JumpLineNamesTheBodyLabel)
{
    const std::string name = GetParam().name;
    // The heading is declared FORWARD with A: INTEGER, then given its body with an identical
    // heading, so no error should stop the compile.
    const CompileOutcome outcome = CompileSource(Program("PROCEDURE " + name + "(A: INTEGER); FORWARD;\r\n"
                                                         "PROCEDURE " + name + "(A: INTEGER);\r\nBEGIN END;"));
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    // The jump line must follow the FORWARD heading's comment directly. Names of up to six letters
    // get two tabs after the colon, seven letters get one.
    const std::string jump = "; PROCEDURE " + name + "(A: INTEGER); FORWARD;\r\n" + GetParam().jumpLine + "\r\n";
    EXPECT_NE(outcome.asmText.find(jump), std::string::npos) << outcome.asmText;
    // The body carries the ".2" label at the start of a line, unlike the plain name used by the
    // jump.
    const std::size_t body = outcome.asmText.find("\r\n" + name + ".2:");
    ASSERT_NE(body, std::string::npos) << outcome.asmText;
    // The first mov.l after the body label must start the entry sequence: save fp, set fp from sp,
    // then load \ram+12 into r0.
    EXPECT_EQ(outcome.asmText.find("mov.l\tfp,@-sp\r\n\tmov.l\tsp,fp\r\n\tmov.l\t\\ram+12,r0\r\n", body),
              outcome.asmText.find("mov.l", body))
        << outcome.asmText;
}

INSTANTIATE_TEST_SUITE_P(Blocks, ForwardRoutine,
                         ::testing::Values(ForwardCase{"Q", "Q:\t\tjmp\tQ.2"},
                                           ForwardCase{"ABCDEF", "ABCDEF:\t\tjmp\tABCDEF.2"},
                                           ForwardCase{"ABCDEFG", "ABCDEFG:\tjmp\tABCDEFG.2"}));

TEST(InterruptRoutine, IsMarkedAndEnteredWithRegisterSaves)
{
    // The interrupt routine is labelled with its plain name, and its first instruction pushes r0.
    const CompileOutcome outcome = CompileSource(Program("PROCEDURE TICK(R: REGISTERS); INTERRUPT;\r\nBEGIN END;"));
    ASSERT_TRUE(outcome.finished) << outcome.asmText;
    EXPECT_NE(outcome.asmText.find("\r\nTICK:\tmov.l\tr0,@-sp\r\n"), std::string::npos) << outcome.asmText;
    // The routine returns with rte rather than an ordinary return.
    EXPECT_NE(outcome.asmText.find("\r\n\trte\r\n"), std::string::npos) << outcome.asmText;
}

}  // namespace
