// The scanner: source snippets against the tokens and values they give,
// comments and Shift-JIS text, and the errors of malformed tokens.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "compile_helper.h"
#include "errors.h"
#include "scan_helper.h"
#include "scanner.h"
#include "typedef.h"
#include "workdef.h"

namespace {

using Tokens = std::vector<std::string>;

std::string Code(TToken t)
{
    return "tok " + std::to_string(t);
}

struct TokenCase {
    const char* what;
    std::string source;
    Tokens tokens;
};

TEST(Scanner, SnippetsGiveTheirTokens)
{
    const std::string id30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD";
    const TokenCase cases[] = {
        {"statement on one line", "a := b;", {"id A", Code(tkAssign), "id B", Code(tkSemicolon)}},
        {"statement over lines", "a\r\n  :=\r\n\tb\r\n;", {"id A", Code(tkAssign), "id B", Code(tkSemicolon)}},
        {"underscore inside a name", "x1_y", {"id X1_Y"}},
        {"23 significant characters", id30 + " " + id30.substr(0, 23) + "Q", {"id " + id30.substr(0, 23), "id " + id30.substr(0, 23)}},
        {"reserved words in any case", "begin Begin BEGIN end", {Code(tkBegin), Code(tkBegin), Code(tkBegin), Code(tkEnd)}},
        {"longest reserved word", "implementation implementations", {Code(tkImplementation), "id IMPLEMENTATIONS"}},
        {"one letter is a name", "x", {"id X"}},
        {"largest integer", "2147483647", {"int 2147483647"}},
        {"beyond it a real", "2147483648", {"real a0 00 00 00 00 00"}},
        {"exponent", "1E5", {"real 91 00 00 00 50 43"}},
        {"fraction", "0.5", {"real 80 00 00 00 00 00"}},
        {"fraction with a signed exponent", "1.5e-3", {"real 77 54 e3 a5 9b 44"}},
        {"pi rounds to nearest", "3.14159265358979", {"real 82 21 a2 da 0f 49"}},
        {"too small becomes zero", "1E-300", {"real 00 00 00 00 00 00"}},
        {"range", "1..10", {"int 1", Code(tkDotDot), "int 10"}},
        {"number then name", "12AB", {"int 12", "id AB"}},
        {"hexadecimal", "$1F $ff", {"int 31", "int 255"}},
        {"eight hex digits", "$FFFFFFFF", {"int -1"}},
        {"character constant", "'a'", {"char a"}},
        {"doubled quote", "'It''s'", {"str It's"}},
        {"empty string", "''", {"str "}},
        {"long string in pieces", "'abcdefghijklmnopq'", {"str abcdefghijklmnopq"}},
        {"Shift-JIS in a string", "'\x82\xa0\x82\xa2'", {"str \x82\xa0\x82\xa2"}},
        {"comments of three kinds", "a {one} b (* two *) c // three\r\nd", {"id A", "id B", "id C", "id D"}},
        {"comment over lines", "a { one\r\ntwo } b", {"id A", "id B"}},
        {"paren-star needs star and paren", "a (* ) * *) b", {"id A", "id B"}},
        {"Shift-JIS in a comment", "a {\x82\xa0\x83\x7d} b", {"id A", "id B"}},
        {"brace after a lead byte does not close", "a {\x94}} b", {"id A", "id B"}},
        {"brace after other bytes closes", "a {\x85} b", {"id A", "id B"}},
        {"operators",
         "+ - * / := = <> < <= > >= . , ; : ^ .. ( ) [ ] @ } *)",
         {Code(tkPlus), Code(tkMinus), Code(tkStar), Code(tkSlash), Code(tkAssign), Code(tkEqual),
          Code(tkNotEqual), Code(tkLess), Code(tkLessEqual), Code(tkGreater), Code(tkGreaterEqual),
          Code(tkPeriod), Code(tkComma), Code(tkSemicolon), Code(tkColon), Code(tkCaret), Code(tkDotDot),
          Code(tkLParen), Code(tkRParen), Code(tkLBracket), Code(tkRBracket), Code(tkAt), Code(tkRBrace),
          Code(tkStarRParen)}},
        {"operators without blanks", "a:=b<>c", {"id A", Code(tkAssign), "id B", Code(tkNotEqual), "id C"}},
    };
    for (const TokenCase& c : cases) {
        const ScanOutcome outcome = ScanText(c.source);
        EXPECT_EQ(outcome.tokens, c.tokens) << c.what;
        EXPECT_EQ(outcome.error, 91) << c.what;
    }
}

// The last byte of ト in UTF-8 (E3 83 88) is a Shift-JIS lead byte: in a
// UTF-8 source the "}" after it closes the comment all the same.  One byte
// that is no UTF-8 makes the whole file Shift-JIS.
TEST(Scanner, BraceCommentsEndAsTheFileIsEncoded)
{
    const TokenCase cases[] = {
        {"UTF-8", "a {テスト} b {ト}\r\nc", {"id A", "id B", "id C"}},
        {"no UTF-8", "a {ト\x94} b } c", {"id A", "id C"}},
    };
    for (const TokenCase& c : cases) {
        const ScanOutcome outcome = ScanText(c.source);
        EXPECT_EQ(outcome.tokens, c.tokens) << c.what;
        EXPECT_EQ(outcome.error, 91) << c.what;
    }
}

TEST(Scanner, RegisterNamesOnlyWhereAllowed)
{
    for (const char* name : {"R0", "r7", "FP", "sp"})
        EXPECT_EQ(ScanText(name).error, 68) << name;
    EXPECT_EQ(ScanText("R8 SPX").tokens, (Tokens{"id R8", "id SPX"}));
}

// Sets LC_NUMERIC to a locale whose decimal point is ",", as the window's
// toolkit does for a user with such a locale; builds one with localedef
// into the folder when none is installed.  False when there is none.
bool UseCommaDecimalLocale(const TempFolder& folder)
{
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8"})
        if (std::setlocale(LC_NUMERIC, name) != nullptr)
            return true;
    const std::string command = "localedef -i de_DE -f UTF-8 " + folder.Path() + "de_DE.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    setenv("LOCPATH", folder.Path().c_str(), 1);
    const bool set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return set;
}

TEST(Scanner, RealsReadTheSameInEveryLocale)
{
    TempFolder locales;
    if (!UseCommaDecimalLocale(locales))
        GTEST_SKIP() << "no locale with a decimal comma";
    const ScanOutcome outcome = ScanText("0.5 1.5E3");
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(outcome.tokens, (Tokens{"real 80 00 00 00 00 00", "real 8b 00 00 00 80 3b"}));
    EXPECT_EQ(outcome.error, 91);
}

TEST(Scanner, ResetWithNoSourceOpenTouchesNoEntry)
{
    Work.FileDepth = -1;
    Work.SourceFiles[0].Rest = "x";
    InitScanner();
    EXPECT_EQ(Work.SourceFiles[0].Rest, "x");
    EXPECT_EQ(Work.CurChar, ' ');
}

struct ErrorCase {
    const char* what;
    std::string source;
    int error;
    Tokens before;
};

TEST(Scanner, MalformedTokensAreErrors)
{
    const ErrorCase cases[] = {
        {"name starting with underscore", "_x", 102, {}},
        {"exclamation mark", "a ! b", 102, {"id A"}},
        {"full-width character outside comments", "a \x82\xa0", 102, {"id A"}},
        {"backslash", "\\", 102, {}},
        {"exponent without digits", "1E ", 45, {}},
        {"ninth hex digit", "$123456789", 45, {}},
        {"dollar without digit", "$ x", 45, {}},
        {"number longer than its buffer", std::string(33, '1'), 45, {}},
        {"32 digits still fit", std::string(32, '1') + " !", 102, {"real e8 ee b1 ef 3d 0c"}},
        {"real beyond the format", "1E39", 45, {}},
        {"string past the line end", "'abc\r\n'", 55, {}},
        {"invalid character in a switched-off region", "{$IFDEF X} ! {$ENDIF}", 102, {}},
    };
    for (const ErrorCase& c : cases) {
        const ScanOutcome outcome = ScanText(c.source);
        EXPECT_EQ(outcome.error, c.error) << c.what;
        EXPECT_EQ(outcome.tokens, c.before) << c.what;
    }
}

// A REAL literal longer than the number buffer: fraction digits after the
// first 20 significant ones are dropped (also to make room for an exponent);
// any other digit that would be lost is error 45.
TEST(Scanner, LongRealLiteralsDropOnlySurplusFractionDigits)
{
    const std::string pi = "3.1415926535897932384626433832795";   // 33 characters
    const std::string pi48 = "real 82 21 a2 da 0f 49";
    const ErrorCase cases[] = {
        {"surplus fraction digits", pi, 91, {pi48}},
        {"surplus fraction digits before an exponent", pi + "E0", 91, {pi48}},
        {"fraction digits making room for an exponent", "1." + std::string(35, '0') + "E5", 91,
         {"real 91 00 00 00 50 43"}},
        {"long integer part with a fraction", "12345678901234567890123456789.123456", 91,
         {"real de 1b c9 6c 90 1f"}},
        {"the number ends where the digits end", pi + "0000 x", 91, {pi48, "id X"}},
        {"significant fraction digits", "0." + std::string(30, '0') + "1234", 45, {}},
        {"integer digits", std::string(40, '1') + ".5", 45, {}},
        {"exponent digits", "1E" + std::string(40, '0') + "5", 45, {}},
        {"exponent beside significant fraction digits", "1.5E" + std::string(28, '0') + "1", 45, {}},
    };
    for (const ErrorCase& c : cases) {
        const ScanOutcome outcome = ScanText(c.source);
        EXPECT_EQ(outcome.error, c.error) << c.what;
        EXPECT_EQ(outcome.tokens, c.before) << c.what;
    }
}

TEST(Scanner, LinesOfAnyLengthAreReadWhole)
{
    const std::string line = "B" + std::string(250, ' ') + "CDEF";   // 255 characters
    const ScanOutcome outcome = ScanText(line + "G\r\nH");
    EXPECT_EQ(outcome.tokens, (Tokens{"id B", "id CDEFG", "id H"}));
    const ScanOutcome huge = ScanText(std::string(100000, 'x') + " y\r\nH");
    EXPECT_EQ(huge.tokens, (Tokens{"id " + std::string(23, 'X'), "id Y", "id H"}));
    const ScanOutcome crAfterFullLine = ScanText(std::string(255, 'y') + "\r\nH");
    EXPECT_EQ(crAfterFullLine.tokens, (Tokens{"id " + std::string(23, 'Y'), "id H"}));
    const ScanOutcome commentClosedLate = ScanText("a {" + std::string(300, ' ') + "} b\r\nc");
    EXPECT_EQ(commentClosedLate.tokens, (Tokens{"id A", "id B", "id C"}));
}

TEST(Scanner, SourceLinesBecomeCommentsCutTo48)
{
    const std::string longLine = "  a" + std::string(60, ' ') + "b";
    const ScanOutcome outcome = ScanText("x\r\n" + longLine + "\r\n", true);
    const std::string expected = "; x\r\n; " + std::string("a" + std::string(60, ' ')).substr(0, 46) + "\r\n";
    EXPECT_EQ(outcome.asmText.substr(0, expected.size()), expected);
}

std::vector<TErrorReport> shownReports;

void RecordReport(const TErrorReport& report)
{
    shownReports.push_back(report);
}

struct ControlByteCase {
    const char* what;
    std::string line;   // the fourth line of the program
    int column;         // of the refused byte, from 1, in the line as written
};

// A NUL (the scanner's own end of line), a CR that ends no line and a CTRL-Z
// would each cut the line short for some reader of it, so that the rest of
// the line, or the next one, would mean something else without a word:
// each is error 102 at its own line and column, wherever it stands.
TEST(Scanner, BytesThatWouldEndTheLineEarlyAreRefusedWhereTheyStand)
{
    using namespace std::string_literals;
    const ControlByteCase cases[] = {
        {"NUL in a brace comment", "  I := 1; { x\0 }"s, 14},
        {"NUL in a string", "I := ORD('a\0b'[1]);"s, 12},
        {"NUL first after the indent", "\t\0I := 1;"s, 2},
        {"CR in a line comment", "I := 1; // x\r I := 2;"s, 13},
        {"CR in a brace comment", "I := 1; {\r} I := 2;"s, 10},
        {"CTRL-Z in a comment", "I := 1; { \x1A }"s, 11},
        {"NUL in a switched-off region", "{$IFDEF X} { \0 } {$ENDIF}"s, 14},
    };
    SetErrorDisplay(RecordReport);
    for (const ControlByteCase& c : cases) {
        shownReports.clear();
        const CompileOutcome outcome = CompileSource("PROGRAM T;\r\nVAR I: INTEGER;\r\nBEGIN\r\n" + c.line +
                                                     "\r\nI := 2; { two }\r\nEND.\r\n");
        EXPECT_FALSE(outcome.finished) << c.what;
        EXPECT_EQ(ErrorNumberIn(outcome.asmText), 102) << c.what;
        ASSERT_EQ(shownReports.size(), 1u) << c.what;
        EXPECT_EQ(shownReports[0].LineNumber, 4) << c.what;
        EXPECT_EQ(shownReports[0].Column, c.column) << c.what;
    }
    SetErrorDisplay(nullptr);
    // The other control bytes keep their meaning: a TAB is a blank, the rest
    // may stand in comments and strings.
    EXPECT_TRUE(CompileSource("PROGRAM T;\tVAR S: STRING[5];\r\nBEGIN { \x01\x1B\x7F\f } S := 'a\x1B\x01' END.\r\n")
                    .finished);
    // The CTRL-Z that DOS editors put at the end of a file is no text.
    for (const char* end : {"END.\x1A", "END.\x1A\x1A", "END.\r\n\x1A"})
        EXPECT_TRUE(CompileSource(std::string("PROGRAM T;\r\nBEGIN\r\n") + end).finished) << end;
}

}  // namespace
