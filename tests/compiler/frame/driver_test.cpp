// The compile driver: which names it takes, what a refused name leaves
// behind, and the closing lines of a finished compilation.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "compile_helper.h"
#include "cp932.h"
#include "display_recorder.h"
#include "driver.h"
#include "errors.h"
#include "workdef.h"

namespace {

// Builds the message text a refused name or error is expected to show: "Error:", the number, two
// spaces and the table text are joined as CP932 bytes, then converted to UTF-8 so they compare
// with what the recorder captured.
std::string Utf8Message(int n)
{
    return Cp932ToUtf8("Error:" + std::to_string(n) + "  " + std::string(ErrorMessage(n)));
}

// A file that is there but cannot be read is named in the box with the
// system's reason; a missing one is only the message.
TEST(OpenSourceFile, RefusedNamesShowOnlyTheMessageBox)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    folder.Write("test.txt", "PROGRAM P; BEGIN END.");
    // Writing a file inside "dir.pas" makes "dir.pas" itself a directory, so the name exists but
    // cannot be opened as source.
    folder.Write("dir.pas/x", "");
    ASSERT_EQ(::mkfifo((folder.Path() + "fifo.pas").c_str(), 0600), 0);
    // The link points at its own name, so resolving it loops until the system gives up with "Too
    // many levels of symbolic links".
    ASSERT_EQ(::symlink("loop.pas", (folder.Path() + "loop.pas").c_str()), 0);
    const std::string locked = folder.Write("locked.pas", "PROGRAM P; BEGIN END.");
    ::chmod(locked.c_str(), 0);
    // Pads the full path to 260 characters before ".pas" is added. With a 20-character folder
    // path, 240 'a's follow, giving 264 characters. This assumes the folder path is shorter than
    // 260.
    const std::string longName = folder.Path() + std::string(260 - folder.Path().size(), 'a') + ".pas";
    struct Case {
        std::string name;
        int error;
        std::string reason;
    };
    // "missing" without an extension gets the same error as "missing.pas", while "test.txt" gets a
    // different number. An empty reason means the box holds only the message. A reason adds a line
    // with the name and the system's text.
    std::vector<Case> cases = {
        {folder.Path() + "missing.pas", 100, ""},
        {folder.Path() + "missing", 100, ""},
        {folder.Path() + "test.txt", 101, ""},
        {folder.Path() + "dir.pas", 100, "Is a directory"},
        {folder.Path() + "fifo.pas", 100, "not a regular file"},
        {folder.Path() + "loop.pas", 100, "Too many levels of symbolic links"},
        {longName, 101, ""},
    };
    // Whoever may read every file (root) reads this one.
    if (::access(locked.c_str(), R_OK) != 0)
        cases.push_back({locked, 100, "Permission denied"});
    // Each name gets a fresh recorder, so the size check counts only the boxes that one refused
    // name produced.
    for (const Case& c : cases) {
        MessageRecorder recorder;
        EXPECT_FALSE(CompileFile(c.name)) << c.name;
        ASSERT_EQ(recorder.messages().size(), 1u) << c.name;
        // Example: for "dir.pas" the expected text is the error line, a newline, then
        // "<folder>dir.pas: Is a directory".
        const std::string reason = c.reason.empty() ? "" : "\n" + c.name + ": " + c.reason;
        EXPECT_EQ(recorder.messages()[0].text, Utf8Message(c.error) + reason) << c.name;
        EXPECT_EQ(recorder.messages()[0].caption, "Koldan");
    }
    // A refused source never leaves an output file, whichever way it was refused.
    for (const char* asmFile : {"test.asm", "missing.asm", "dir.asm", "fifo.asm", "loop.asm", "locked.asm"})
        EXPECT_FALSE(folder.Exists(asmFile)) << asmFile;
}

}  // namespace

namespace {

// Three CRLF lines, which is where the "(pas lines) 3" of the closing lines comes from.
const std::string EmptyProgram = "PROGRAM P;\r\nBEGIN\r\nEND.\r\n";

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size test comes first, so the offset passed to compare never goes below zero.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A name with no extension finds "TEST.pas", and a mixed-case ".Pas" is accepted as given. In both
// cases the output takes the base name with ".asm".
TEST(CompileFile, NamesWithoutOrWithAnyCaseOfPasCompile)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    folder.Write("TEST.pas", EmptyProgram);
    folder.Write("other.Pas", EmptyProgram);
    MessageRecorder recorder;
    EXPECT_TRUE(CompileFile(folder.Path() + "TEST"));
    EXPECT_TRUE(CompileFile(folder.Path() + "other.Pas"));
    EXPECT_TRUE(folder.Exists("TEST.asm"));
    EXPECT_TRUE(folder.Exists("other.asm"));
}

TEST(CompileFile, FinishedProgramEndsWithItsClosingLinesAndTheEndMessage)
{
    const CompileOutcome outcome = CompileSource(EmptyProgram);
    ASSERT_TRUE(outcome.finished);
    // The last lines are the "\eoc" equate rounding "$" up to an even address, the source line
    // count, the assembler line count written as a subtraction with its result, then "end".
    EXPECT_TRUE(EndsWith(outcome.asmText, "\r\n\\eoc\tequ\t($+1)/2*2\r\n; (pas lines) 3\r\n"
                                          "; (asm lines) 15-1=14\r\n\tend\r\n"));
    // The warning count line is absent unless {$U+} asked for it.
    EXPECT_EQ(outcome.asmText.find("; (# Warning)"), std::string::npos);
    ASSERT_EQ(outcome.messages.size(), 1u);
    // The time the compilation took, whatever it was.
    EXPECT_THAT(outcome.messages[0].text, ::testing::MatchesRegex("コンパイル終了  [0-9]+:[0-9][0-9]:[0-9][0-9]"));
    EXPECT_EQ(outcome.messages[0].caption, "Pelmar");
    // A finished compilation ends with an information box, whereas an error box carries the
    // warning icon.
    EXPECT_EQ(outcome.messages[0].icon, MessageIcon::Information);
}

TEST(CompileFile, ListingUnusedAlwaysWritesTheWarningLine)
{
    // With {$U+} the warning line is written even when its count is 0, just before the source line
    // count.
    const CompileOutcome outcome = CompileSource("{$U+}" + EmptyProgram);
    ASSERT_TRUE(outcome.finished);
    EXPECT_NE(outcome.asmText.find("\r\n; (# Warning) 0\r\n; (pas lines) 3\r\n"), std::string::npos);
}

TEST(CompileFile, TextAfterTheFinalPeriodIsIgnored)
{
    // Arbitrary bytes and lines after "END." are never read as source, so they raise no error.
    EXPECT_TRUE(CompileSource("PROGRAM P; BEGIN END. ! \x82\xa0\r\n_ junk").finished);
}

TEST(CompileFile, UnitHasItsMemoryLinesAndWorkAreaButNoEndOfCode)
{
    const CompileOutcome outcome =
        CompileSource("UNIT Lcd;\r\n{$M $FFE000,$FFEF00,$1000}\r\nINTERFACE\r\nIMPLEMENTATION\r\nEND.\r\n");
    ASSERT_TRUE(outcome.finished);
    // The three {$M} values become the \ram, \stack and \rom equates as eight hex digits. For
    // example, $FFE000 gives h'00ffe000, and code is placed at \rom.
    EXPECT_NE(outcome.asmText.find("; INTERFACE\r\n\\ram\tequ\th'00ffe000\r\n\\stack\tequ\th'00ffef00\r\n"
                                   "\\rom\tequ\th'00001000\r\n\torg\t\\rom\r\n"),
              std::string::npos);
    // The unit's work area is named after the unit in upper case and sits at \stack.
    EXPECT_NE(outcome.asmText.find("\r\nLCD.WORK\tequ\t\\stack\r\n"), std::string::npos);
    EXPECT_EQ(outcome.asmText.find("\\eoc"), std::string::npos);
    EXPECT_TRUE(EndsWith(outcome.asmText, "\tend\r\n"));
}

// Each source is cut short by a structural error. Exactly one box is shown, the finished flag
// stays false, and the output ends with the error report's "end" and a blank line.
TEST(CompileFile, StructuralErrorsEndTheCompilationWithoutTheEndMessage)
{
    struct Case {
        const char* source;
        int error;
    } cases[] = {
        {"BEGIN END.", 77},
        {"PROGRAM P; USES Crt; BEGIN END.", 70},
        {"PROGRAM P; BEGIN END;", 10},
        {"PROGRAM P; BEGIN END", 91},
        {"UNIT U; IMPLEMENTATION END.", 73},
    };
    for (const Case& c : cases) {
        const CompileOutcome outcome = CompileSource(c.source);
        EXPECT_FALSE(outcome.finished) << c.source;
        ASSERT_EQ(outcome.messages.size(), 1u) << c.source;
        EXPECT_EQ(outcome.messages[0].text, Utf8Message(c.error)) << c.source;
        EXPECT_TRUE(EndsWith(outcome.asmText, "\r\n\tend\r\n\r\n")) << c.source;
    }
}

TEST(CompileFile, NextCompilationStartsFromTheDefaults)
{
    const CompileOutcome fresh = CompileSource(EmptyProgram);
    // Every directive here moves a setting away from the value checked below. The source breaks
    // off inside the body, so this compilation fails with that state left behind.
    CompileSource("{$C-}{$V-}{$I+}{$U+}{$CPU 2000}{$M 1,2,3}{$DEFINE X} PROGRAM P; BEGIN x");
    const CompileOutcome again = CompileSource(EmptyProgram);
    // Identical output proves that no switch, label counter or buffered line survived into the
    // next compilation.
    EXPECT_EQ(again.asmText, fresh.asmText);
    EXPECT_TRUE(Work.CpuIs300H);
    EXPECT_FALSE(Work.CpuIs2000);
    EXPECT_TRUE(Work.SourceAsComments);
    EXPECT_TRUE(Work.SwitchV);
    EXPECT_FALSE(Work.SwitchI || Work.ListUnused);
    EXPECT_EQ(Work.LineCount, 0);
    EXPECT_TRUE(Work.PendingLabel.empty());
    EXPECT_EQ(Work.WithCount, 0);
}

TEST(CompileFile, MainFileLabelShowsTheNameCutTo28CharactersInUpperCase)
{
    struct Case {
        const char* name;
        const char* caption;
    } cases[] = {
        {"short.pas", "SHORT.PAS"},
        {"averyveryverylongsourcename_abcdef.pas", "AVERYVERYVERYLONGSOURCENAME_"},
        // 30 characters of three bytes each, then the extension
        {"あいうえおかきくけこさしすせそ"
         "たちつてとなにぬねのはひふへほ.pas",
         "あいうえおかきくけこさしすせそ"
         "たちつてとなにぬねのはひふ"},
        {"あb.pas", "あB.PAS"},
    };
    for (const Case& c : cases) {
        DisplayRecorder display;
        // The source is handed over under this file name, and the display's first pair event
        // carries the label built from it.
        ASSERT_TRUE(CompileSources({{c.name, EmptyProgram}}).finished) << c.name;
        ASSERT_FALSE(display.PairEvents().empty()) << c.name;
        // Example: "averyveryverylongsourcename_abcdef.pas" keeps its first 28 characters,
        // "AVERYVERYVERYLONGSOURCENAME_". The limit counts characters, not bytes, so 30 three-byte
        // characters keep 28 of them. Upper-casing touches only ASCII letters.
        EXPECT_EQ(display.PairEvents()[0], std::string("show 0 ") + c.caption + " 25") << c.name;
    }
}

// The final "END." is read from the included file. After finishing, every source entry, both the
// main file and the include, must have its handle cleared.
TEST(CompileFile, ProgramEndingInsideAnIncludeLeavesNoFileOpen)
{
    const CompileOutcome outcome = CompileSources({
        {"main.pas", "PROGRAM P;\r\n{$I body}\r\n"},
        {"body.pas", "BEGIN\r\nEND.\r\n"},
    });
    ASSERT_TRUE(outcome.finished);
    for (const TSourceFile& source : Work.SourceFiles)
        EXPECT_EQ(source.SrcFile, nullptr);
}

TEST(CompileFile, OutputThatCannotBeCreatedPassesOutWithTheSourceClosed)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    folder.Write("test.pas", EmptyProgram);
    // Writing a file inside "test.asm" makes that name a directory, so the output cannot be
    // created there.
    folder.Write("test.asm/blocker", "");
    MessageRecorder recorder;
    // This failure is thrown as EInOutError instead of being shown in a box. The recorder stays
    // empty, yet the source and output handles are still cleared.
    EXPECT_THROW(CompileFile(folder.Path() + "test.pas"), EInOutError);
    EXPECT_EQ(Work.SourceFiles[0].SrcFile, nullptr);
    EXPECT_EQ(Work.OutputFile, nullptr);
    EXPECT_TRUE(recorder.messages().empty());
}

}  // namespace
