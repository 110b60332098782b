// The console's form of a compile error: "FILE:LINE:COL: Error:N  message",
// the source line and a caret under the token, FILE being the include file
// when the error stands in one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compile_helper.h"
#include "driver.h"
#include "errors.h"

namespace {

std::vector<TErrorReport> shownReports;

void RecordReport(const TErrorReport& report)
{
    shownReports.push_back(report);
}

// Shows errors through RecordReport while it lives.
class ConsoleReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        shownReports.clear();
        SetErrorDisplay(RecordReport);
    }
    void TearDown() override { SetErrorDisplay(nullptr); }

    // The console text of the one report shown, the temporary folder written
    // as "@/".
    static std::string ShownText(const std::string& folder)
    {
        EXPECT_EQ(shownReports.size(), 1u);
        if (shownReports.empty())
            return {};
        std::string text = ConsoleErrorText(shownReports.front());
        for (std::size_t at; (at = text.find(folder)) != std::string::npos;)
            text.replace(at, folder.size(), "@/");
        return text;
    }
};

struct ReportCase {
    const char* name;
    std::vector<SourceText> files;
    const char* expected;
};

class ConsoleReportOfSources : public ConsoleReport, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ConsoleReportOfSources, NamesFileLineAndColumnAndPutsTheCaretUnderTheToken)
{
    const CompileOutcome outcome = CompileSources(GetParam().files);
    EXPECT_FALSE(outcome.finished);
    EXPECT_EQ(ShownText(outcome.folder), GetParam().expected);
}

// 日本 in CP932: two double-byte characters, four bytes, four columns.
const std::string Nihon = "\x93\xfa\x96\x7b";

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleReportOfSources,
    ::testing::Values(
        // The column counts the indentation, which the shown line drops like
        // the ".asm" report; a TAB before the token stays a TAB under it.
        ReportCase{"MainFile",
                   {{"test.pas", "PROGRAM P;\r\nVAR s: STRING[9];\r\nBEGIN\r\n  s := '" + Nihon + "';\tq := 1\r\nEND.\r\n"}},
                   "@/test.pas:4:16: Error:41  未定義のidentifierです\n"
                   "s := '日本';\tq := 1\n"
                   "            \t^\n"},
        ReportCase{"IncludeFile",
                   {{"test.pas", "PROGRAM P;\r\n{$I inc\\decl.inc}\r\nBEGIN\r\nEND.\r\n"},
                    {"inc/decl.pas", "VAR a: INTEGER;\r\n\tb: BYTE;\r\n\tc: Nothing;\r\n"}},
                   "@/inc/decl.pas:3:5: Error:41  未定義のidentifierです\n"
                   "c: Nothing;\n"
                   "   ^\n"},
        // The include rule reads "none.pas" for "none.inc": the message says so.
        ReportCase{"IncludeNotFound",
                   {{"test.pas", "PROGRAM P;\r\n  {$I none.inc}\r\nBEGIN\r\nEND.\r\n"}},
                   "@/test.pas:2:3: Error:100  ファイルが見つかりません: @/none.pas\n"
                   "{$I none.inc}\n"
                   "^\n"},
        // At the end of the file the last line read is the one shown.
        ReportCase{"EndOfFile",
                   {{"test.pas", "PROGRAM P;\r\nBEGIN\r\nEND"}},
                   "@/test.pas:3:1: Error:91  end. がファイルの最後にありません\n"
                   "END\n"
                   "^\n"}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    MoreCases, ConsoleReportOfSources,
    ::testing::Values(
        // A UTF-8 source's line is shown as it stands; its Japanese
        // characters, three bytes each, are two columns wide.
        ReportCase{"Utf8MainFile",
                   {{"test.pas", "PROGRAM P;\r\nVAR s: STRING[9];\r\nBEGIN\r\n  s := '日本';\tq := 1\r\nEND.\r\n"}},
                   "@/test.pas:4:18: Error:41  未定義のidentifierです\n"
                   "s := '日本';\tq := 1\n"
                   "            \t^\n"},
        // An include file that is there but cannot be read: the system's reason.
        ReportCase{"IncludeThatIsAFolder",
                   {{"test.pas", "PROGRAM P;\r\n  {$I sub}\r\nBEGIN\r\nEND.\r\n"}, {"sub.pas/x", ""}},
                   "@/test.pas:2:3: Error:100  ファイルが見つかりません: @/sub.pas: Is a directory\n"
                   "{$I sub}\n"
                   "^\n"}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// Before the main file is open there is no line: the report names the file.
TEST_F(ConsoleReport, MainFileThatIsNotThereIsNamedWithItsExtension)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    EXPECT_FALSE(CompileFile(folder.Path() + "missing"));
    EXPECT_EQ(ShownText(folder.Path()), "@/missing.pas: Error:100  ファイルが見つかりません\n");
}

TEST_F(ConsoleReport, MainFileThatCannotBeReadIsNamedWithTheReason)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    folder.Write("dir.pas/x", "");
    EXPECT_FALSE(CompileFile(folder.Path() + "dir.pas"));
    EXPECT_EQ(ShownText(folder.Path()), "@/dir.pas: Error:100  ファイルが見つかりません: Is a directory\n");
}

TEST_F(ConsoleReport, RefusedFileNameIsNamed)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    folder.Write("prog.txt", "PROGRAM P;\r\nBEGIN\r\nEND.\r\n");
    EXPECT_FALSE(CompileFile(folder.Path() + "prog.txt"));
    EXPECT_EQ(ShownText(folder.Path()), "@/prog.txt: Error:101  無効なファイル名です\n");
}

// The file named for one error is not named again by the next.
TEST_F(ConsoleReport, NamedFileBelongsToItsOwnErrorOnly)
{
    PrepareCompileEnvironment();
    TempFolder folder;
    folder.Write("bad.pas", "BEGIN END.\r\n");
    CompileFile(folder.Path() + "missing");
    CompileFile(folder.Path() + "bad.pas");
    ASSERT_EQ(shownReports.size(), 2u);
    EXPECT_EQ(shownReports[1].LookedFor, "");
    EXPECT_EQ(shownReports[1].FileName, folder.Path() + "bad.pas");
}

}  // namespace
