// Directives: the switches and memory values they set, conditional
// compilation, include files and the assembler's include line.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compile_helper.h"
#include "display_recorder.h"
#include "run_helper.h"
#include "scan_helper.h"
#include "workdef.h"

namespace {

using Tokens = std::vector<std::string>;

// Each case pairs a directive's text with a check on Work that must hold after the directive is
// scanned.
struct SwitchCase {
    const char* directive;
    std::function<bool()> holds;
};

// Every directive is followed by " x", and the only token must be X, so the directive is taken
// whole as a comment. Switch letters ignore case, and "{$C -}" with a blank leaves C on. {$M} and
// {$MEM} values become "h'" plus eight lowercase hex digits, for example $1000 or 4096 gives
// h'00001000. A value of 0 keeps the earlier text, and {$MX} sets nothing.
TEST(Directives, SetTheirWorkVariables)
{
    const SwitchCase cases[] = {
        {"{$C-}", [] { return !Work.SourceAsComments; }},
        {"{$C-}{$C+}", [] { return Work.SourceAsComments; }},
        {"{$c-}", [] { return !Work.SourceAsComments; }},
        {"(*$C-*)", [] { return !Work.SourceAsComments; }},
        {"{$C -}", [] { return Work.SourceAsComments; }},
        {"{$CPU 300L}", [] { return Work.CpuIs300L && !Work.CpuIs300H && !Work.CpuIs2000; }},
        {"{$CPU 2000}", [] { return Work.CpuIs2000 && !Work.CpuIs300H && !Work.CpuIs300L; }},
        {"{$CPU 300L}{$cpu 300h}", [] { return Work.CpuIs300H && !Work.CpuIs300L; }},
        {"{$D+}{$D-}", [] { return Work.SourceAsComments && Work.SwitchV; }},
        {"{$I+}", [] { return Work.SwitchI; }},
        {"{$I+}{$I-}", [] { return !Work.SwitchI; }},
        {"{$U+}", [] { return Work.ListUnused; }},
        {"{$V-}", [] { return !Work.SwitchV; }},
        {"{$X+}{$Z-}", [] { return Work.SwitchV && !Work.SwitchI; }},
        {"{$M $FFE000,$FFEF00,$1000}",
         [] { return Work.HeapText == "h'00ffe000" && Work.StackText == "h'00ffef00" && Work.PcText == "h'00001000"; }},
        {"{$M 0,$FF00}", [] { return Work.HeapText.empty() && Work.StackText == "h'0000ff00" && Work.PcText.empty(); }},
        {"{$MEM 16,32,48}",
         [] { return Work.HeapText == "h'00000010" && Work.StackText == "h'00000020" && Work.PcText == "h'00000030"; }},
        {"{$M 4}{$M 0,2}", [] { return Work.HeapText == "h'00000004" && Work.StackText == "h'00000002"; }},
        {"(*$M 4096*)", [] { return Work.HeapText == "h'00001000"; }},
        {"{$MX 1}", [] { return Work.HeapText.empty(); }},
        {"{$M}{$M 6}", [] { return Work.HeapText == "h'00000006"; }},
        {"{$M $FFFFFE,$FFFFFE,$FFFFFE}",
         [] { return Work.HeapText == "h'00fffffe" && Work.StackText == "h'00fffffe" && Work.PcText == "h'00fffffe"; }},
    };
    for (const SwitchCase& c : cases) {
        const ScanOutcome outcome = ScanText(std::string(c.directive) + " x", true);
        EXPECT_EQ(outcome.tokens, Tokens{"id X"}) << c.directive;
        EXPECT_TRUE(c.holds()) << c.directive;
    }
}

struct TokenCase {
    const char* source;
    Tokens tokens;
};

// Every source here runs out without "END.", so each case also ends in error 91. DEFINE names
// ignore case, and two names alike in their first 23 characters count as the same name. Directives
// inside a skipped branch, even an unknown CPU or a missing include, do nothing.
TEST(Directives, ConditionalsChooseTheTokens)
{
    const TokenCase cases[] = {
        {"{$DEFINE Debug} {$IFDEF DEBUG} a {$ELSE} b {$ENDIF} c", {"id A", "id C"}},
        {"{$IFDEF X} a {$ELSE} b {$ENDIF} c", {"id B", "id C"}},
        {"{$IFNDEF X} a {$ELSE} b {$ENDIF}", {"id A"}},
        {"{$DEFINE X} {$IFNDEF X} a {$ELSE} b {$ENDIF}", {"id B"}},
        {"{$DEFINE A} {$IFDEF A} a1 {$IFDEF B} b1 {$ELSE} b2 {$ENDIF} a2 {$ELSE} c {$ENDIF} d",
         {"id A1", "id B2", "id A2", "id D"}},
        {"{$IFDEF X} {$IFDEF Y} a {$ELSE} b {$ENDIF} c {$ELSE} d {$ENDIF} e", {"id D", "id E"}},
        {"{$DEFINE ABCDEFGHIJKLMNOPQRSTUVWXYZ} {$IFDEF ABCDEFGHIJKLMNOPQRSTUVWQQQ} a {$ENDIF}", {"id A"}},
        {"{$IFDEF X} {$C-} {$CPU 68K} {$DEFINE Y} {$ENDIF} {$IFDEF Y} a {$ENDIF} b", {"id B"}},
        {"(*$DEFINE P*) (*$IFDEF P*) a (*$ENDIF*)", {"id A"}},
        {"{$IFDEF X} {$I MISSING} {$L LIB} {$ENDIF} b", {"id B"}},
        // A token read before the comment is not the comment's end.
        {"} {$C-} x", {"tok 28", "id X"}},
        // The character right after an assembler include is read once.
        {"{$L MATH}x;", {"id X", "tok 19"}},
    };
    for (const TokenCase& c : cases) {
        const ScanOutcome outcome = ScanText(c.source);
        EXPECT_EQ(outcome.tokens, c.tokens) << c.source;
        EXPECT_EQ(outcome.error, 91) << c.source;
    }
    // The {$C-} inside the skipped branch does not hide the error report from the assembler text.
    EXPECT_TRUE(ScanText("{$IFDEF X} {$C-} {$ENDIF} x").asmText.find("Error:91") != std::string::npos);
}

struct ErrorCase {
    std::string source;
    int error;
};

// Seven nested IFNDEFs are still accepted and only reach the end-of-file error 91, while an eighth
// gives 98. An odd {$M} address gives 62, and any address from $1000000 upward, including the even
// 2147483646, gives 45.
TEST(Directives, MalformedDirectivesAreErrors)
{
    std::string sevenDeep, eightDeep;
    for (int i = 0; i < 7; ++i)
        sevenDeep += "{$IFNDEF X}";
    eightDeep = sevenDeep + "{$IFNDEF X}";
    const ErrorCase cases[] = {
        {"{$CPU 68K}", 65},
        {"{$DEFINE X} {$DEFINE x}", 43},
        {"{$IFXDEF X}", 64},
        {"{$ELSE}", 64},
        {"{$ENDIF}", 64},
        {"{$IFDEF X} {$ENDIF} {$ENDIF}", 64},
        {sevenDeep + " a", 91},
        {eightDeep, 98},
        {"{$I}", 64},
        {"{$I }", 64},
        {"{$L}", 64},
        {"{$L \\}", 64},
        {"{$I MISSING}", 100},
        // {$M} addresses: even, and inside the 16 MiB address space
        {"{$M 1}", 62},
        {"{$M 0,$FFEF01}", 62},
        {"{$M 0,0,$1001}", 62},
        {"{$M $1000000}", 45},
        {"{$M 0,$FFFFFFFE}", 45},
        {"{$M 0,0,2147483646}", 45},
    };
    for (const ErrorCase& c : cases)
        EXPECT_EQ(ScanText(c.source).error, c.error) << c.source;
    // {$L} with no name writes no include line.
    EXPECT_EQ(ScanText("{$L}").asmText.find("include"), std::string::npos);
}

const std::string ProgramHead = "PROGRAM P;\r\n";
const std::string ProgramBody = "BEGIN\r\nEND.\r\n";

// Each "show" gives the nesting depth, the file name in upper case with .PAS, and the file's size
// in bytes. For example, main.pas is 12 + 19 + 7 + 6 = 44 bytes and inc1.pas is 9 + 21 = 30. The
// line count 9 is 4 main lines, 2 + 1 include lines and 2 include ends.
TEST(IncludeFiles, TwoLevelsDeepShowAndHideTheirPairs)
{
    DisplayRecorder display;
    const CompileOutcome outcome = CompileSources({
        {"main.pas", ProgramHead + "{$I SUB\\INC1.TXT}\r\n" + ProgramBody},
        {"sub/inc1.pas", "{ one }\r\n{$I inc2} { after }\r\n"},
        {"sub/inc2.pas", "{ two }\r\n"},
    });
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(display.PairEvents(), (Tokens{"show 0 MAIN.PAS 44", "show 1 INC1.PAS 30", "show 2 INC2.PAS 9",
                                            "hide 2", "hide 1"}));
    EXPECT_NE(outcome.asmText.find("; {$I SUB\\INC1.TXT}\r\n; { one }\r\n; {$I inc2} { after }\r\n; { two }\r\n"
                                   "; BEGIN\r\n"),
              std::string::npos);
    // Every line read, and one more for the end of each include file.
    EXPECT_NE(outcome.asmText.find("; (pas lines) 9\r\n"), std::string::npos);
}

// Each line read steps its file's bar by its own byte count with CRLF, so main's 12 + 12 + 7 + 6
// give the 37 shown. The status shows the line number and the line text, indentation kept.
TEST(IncludeFiles, EachLineReadStepsItsBarAndShowsItsNumberAndText)
{
    DisplayRecorder display;
    const CompileOutcome outcome = CompileSources({
        {"main.pas", ProgramHead + "  {$I inc}\r\n" + ProgramBody},
        {"inc.pas", "\t{ one }\r\n"},
    });
    ASSERT_TRUE(outcome.finished);
    EXPECT_EQ(display.Events(),
              (Tokens{"show 0 MAIN.PAS 37", "step 0 12", "status 1:  PROGRAM P;", "step 0 12", "status 2:    {$I inc}",
                      "show 1 INC.PAS 10", "step 1 10", "status 1:  \t{ one }", "hide 1", "step 0 7", "status 3:  BEGIN",
                      "step 0 6", "status 4:  END."}));
}

// The written name uses backslashes, upper case and .INC for the file Lib/X.pas, and it is still
// found. The "BEGIN" right after the closing brace is still read as program text.
TEST(IncludeFiles, AbsoluteNameAndTheCharacterRightAfterTheDirective)
{
    TempFolder library;
    library.Write("Lib/X.pas", "{ x }\r\n");
    std::string absolute;
    for (char c : library.Path() + "LIB/X.INC")
        absolute += c == '/' ? '\\' : c;
    const CompileOutcome outcome = CompileSource(ProgramHead + "{$I " + absolute + "}BEGIN END.");
    EXPECT_TRUE(outcome.finished) << outcome.asmText;
    EXPECT_NE(outcome.asmText.find("; { x }\r\n"), std::string::npos);
}

// Both inc.pas and Inc.pas exist, and each spelling must pick the file written exactly as it is.
TEST(IncludeFiles, NameAsWrittenMatchesBeforeOtherCases)
{
    for (const char* written : {"inc", "Inc"}) {
        const CompileOutcome outcome = CompileSources({
            {"main.pas", ProgramHead + "{$I " + written + ".txt}\r\n" + ProgramBody},
            {"inc.pas", "{ lower }\r\n"},
            {"Inc.pas", "{ mixed }\r\n"},
        });
        const std::string expected = std::string(written) == "Inc" ? "; { mixed }" : "; { lower }";
        EXPECT_NE(outcome.asmText.find(expected), std::string::npos) << written;
        EXPECT_TRUE(outcome.finished) << written;
    }
}

// The report shows the include file's line without its indentation, with the caret under "!" at
// column 2. Afterward no source file may remain open.
TEST(IncludeFiles, ErrorInsideAnIncludeReportsItsLineAndClosesEveryFile)
{
    const CompileOutcome outcome = CompileSources({
        {"main.pas", ProgramHead + "{$I inc}\r\n" + ProgramBody},
        {"inc.pas", "{ fine }\r\n  x !\r\n"},
    });
    EXPECT_NE(outcome.asmText.find("\r\nx !\r\n  ^\r\nError:102  "), std::string::npos);
    for (const TSourceFile& source : Work.SourceFiles)
        EXPECT_EQ(source.SrcFile, nullptr);
}

// After the include ends, the report shows the including line with the caret after nine blanks,
// under "!". The report text must also contain no NUL bytes.
TEST(IncludeFiles, ErrorAfterAnIncludeEndsShowsTheIncludingLine)
{
    const CompileOutcome outcome = CompileSources({
        {"main.pas", ProgramHead + "{$I inc} !\r\n" + ProgramBody},
        {"inc.pas", "{ fine }\r\n"},
    });
    EXPECT_NE(outcome.asmText.find("\r\n{$I inc} !\r\n         ^\r\nError:102  "), std::string::npos);
    EXPECT_EQ(outcome.asmText.find('\0'), std::string::npos);
}

// The self-including file ends with 98, like eight nested conditionals, and a folder named
// folder.pas gives 100. Each case yields exactly one message.
TEST(IncludeFiles, RefusedIncludes)
{
    const ErrorCase cases[] = {
        {"{$I SELF}", 98},      // includes itself until the stack of open files is full
        {"{$I FOLDER}", 100},   // folder.pas is a folder
    };
    for (const ErrorCase& c : cases) {
        const CompileOutcome outcome = CompileSources({
            {"main.pas", ProgramHead + c.source + "\r\n" + ProgramBody},
            {"self.pas", "{$I SELF}\r\n"},
            {"folder.pas/x", ""},
        });
        ASSERT_EQ(outcome.messages.size(), 1u) << c.source;
        EXPECT_EQ(outcome.messages[0].text.rfind("Error:" + std::to_string(c.error) + "  ", 0), 0u) << c.source;
    }
}

// A sign after the blank makes these switch settings rather than includes, so the compile
// finishes.
TEST(IncludeFiles, SignAfterABlankIncludesNothing)
{
    const CompileOutcome outcome = CompileSource(ProgramHead + "{$I +}{$I -}" + ProgramBody);
    EXPECT_TRUE(outcome.finished);
}

// The name, folder included, is upper-cased and its extension is replaced with ".asm", or ".asm"
// is added when there is none: lib\io.obj becomes LIB\IO.asm.
TEST(AssemblerInclude, WritesItsLineWithTheAsmExtension)
{
    const CompileOutcome outcome = CompileSource(ProgramHead + "{$L MATH}{$L lib\\io.obj}\r\n" + ProgramBody);
    ASSERT_TRUE(outcome.finished);
    EXPECT_NE(outcome.asmText.find("\r\n\tinclude\tMATH.asm\r\n\tinclude\tLIB\\IO.asm\r\n"), std::string::npos);
}

// Once the start-up lines are written, {$M} changes nothing: the program
// compiles as with a plain comment in its place, for the variables
// declared before it and after it, and runs.
TEST(MemoryLayoutRun, LateDirectiveChangesNothing)
{
    SKIP_WITHOUT_H8RUN();
    const auto program = [](const std::string& early, const std::string& late) {
        return "{$C-}" + early + "PROGRAM P;\r\nVAR A: INTEGER;\r\n" + late +
               "\r\nVAR B: INTEGER;\r\nBEGIN\r\nA := 1; B := 2; WRITELN(A + B)\r\nEND.\r\n";
    };
    const struct {
        const char* what;
        std::string early;
    } cases[] = {{"no stack before", ""}, {"a stack before", "{$M $FFE000,$FFEF00}"}};
    for (const auto& c : cases) {
        // The same text with the $ removed is a plain comment, and it gives the assembler output
        // that the late {$M} must match byte for byte.
        const CompileOutcome plain = CompileSource(program(c.early, "{ M $FFF000,$FFF000,$1000}"));
        const CompileOutcome late = CompileSource(program(c.early, "{$M $FFF000,$FFF000,$1000}"));
        ASSERT_TRUE(plain.finished) << c.what << plain.asmText;
        EXPECT_EQ(late.asmText, plain.asmText) << c.what;
        const RunOutcome run = CompileAndRun(program(c.early, "{$M $FFF000,$FFF000,$1000}"));
        EXPECT_EQ(run.status, 0) << c.what << run.diagnostics;
        EXPECT_EQ(run.output, "3\r\n") << c.what;
    }
}

}  // namespace
