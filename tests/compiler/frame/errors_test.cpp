// The error report: its exact bytes in the ".asm" file, the message box,
// and the message table's texts in CP932.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "compile_helper.h"
#include "cp932.h"
#include "errors.h"
#include "workdef.h"

namespace {

// The expected tail of an error report: a blank line, the source line, "column" spaces then a
// caret, the message, "end" and a blank line. For example, column 10 puts the caret under the
// eleventh character.
std::string Report(const std::string& line, int column, const std::string& message)
{
    return "\r\n" + line + "\r\n" + std::string(column, ' ') + "^\r\n" + message + "\r\n\tend\r\n\r\n";
}

// The source line is first echoed as a "; " comment. The caret then sits in column 0 under
// "BEGIN", the token that broke the rule, and the box uses the warning icon.
TEST(ErrorReport, FirstTokenOfTheLineHasTheCaretInColumnOne)
{
    const CompileOutcome outcome = CompileSource("BEGIN END.");
    const std::string message = "Error:77  " + std::string(ErrorMessage(77));
    EXPECT_FALSE(outcome.finished);
    EXPECT_EQ(outcome.asmText, "; BEGIN END.\r\n" + Report("BEGIN END.", 0, message));
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].caption, "Koldan");
    EXPECT_EQ(outcome.messages[0].text, "Error:77  PROGRAM が必要です !");
    EXPECT_EQ(outcome.messages[0].icon, MessageIcon::Warning);
}

// The leading blank and tab are dropped from both the echo and the report line. The caret column
// counts from the remaining text: "PROGRAM  a!" puts "!" at offset 10.
TEST(ErrorReport, IndentedLineLosesItsIndentationAndTheCaretCountsFromItsText)
{
    const CompileOutcome outcome = CompileSource(" \t PROGRAM  a!");
    const std::string message = "Error:102  " + std::string(ErrorMessage(102));
    EXPECT_EQ(outcome.asmText, "; PROGRAM  a!\r\n" + Report("PROGRAM  a!", 10, message));
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text, "Error:102  無効な文字が入っています（全角文字)");
}

// The "; " echo holds only "PROGRAM" and 39 blanks, while the report repeats the whole
// 309-character line. The caret lands at 308, that is 7 + 300 + 1, under the "!".
TEST(ErrorReport, LineBeyond255CharactersIsShownWholeWithTheCaretUnderTheToken)
{
    const std::string line = "PROGRAM" + std::string(300, ' ') + "a!";
    const CompileOutcome outcome = CompileSource(line);
    const std::string message = "Error:102  " + std::string(ErrorMessage(102));
    EXPECT_EQ(outcome.asmText, "; PROGRAM" + std::string(39, ' ') + "\r\n" + Report(line, 308, message));
}

// The table returns raw CP932 bytes, and the comments mark where full-width characters sit among
// them. The loop shows that negative numbers, unused slots and numbers past the table all share
// one fallback text.
TEST(ErrorReport, MessageTableHoldsShiftJisBytes)
{
    EXPECT_EQ(ErrorMessage(1), "';' \x82\xaa\x95K\x97v\x82\xc5\x82\xb7");
    EXPECT_EQ(ErrorMessage(70), "uses\x81\x40\x82\xcd\x8eg\x82\xa6\x82\xdc\x82\xb9\x82\xf1");  // full-width blank
    EXPECT_EQ(ErrorMessage(54), "\x82O\x82\xc5\x8a\x84\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7");  // full-width 0
    EXPECT_EQ(ErrorMessage(102), "\x96\xb3\x8c\xf8\x82\xc8\x95\xb6\x8e\x9a\x82\xaa\x93\xfc\x82\xc1\x82\xc4"
                                 "\x82\xa2\x82\xdc\x82\xb7\x81i\x91S\x8ap\x95\xb6\x8e\x9a)");  // full-width "(", ASCII ")"
    EXPECT_EQ(Cp932ToUtf8(ErrorMessage(71)), "implementation　が必要です");
    EXPECT_EQ(Cp932ToUtf8(ErrorMessage(54)), "０で割っています");
    EXPECT_EQ(Cp932ToUtf8(ErrorMessage(79)), "@xxxx はレベル１のProc/Func以外は使えません");
    EXPECT_EQ(Cp932ToUtf8(ErrorMessage(82)), "{$m heap,stack,pc } でstackを定義してください ");
    EXPECT_EQ(Cp932ToUtf8(ErrorMessage(98)), "Nestが多すぎます");
    EXPECT_EQ(Cp932ToUtf8(ErrorMessage(100)), "ファイルが見つかりません");
    for (int n : {0, 38, 39, 40, 47, 56, 57, 83, 90, 94, 99, -1, 103, 906, 990})
        EXPECT_EQ(ErrorMessage(n), "Need more debug") << n;
}

// Numbers 1 to 102: a text of its own, every character of it encoded (a
// character without a Shift-JIS form would become "?"), or the gap text.
TEST(ErrorReport, EveryMessageEncodesWhole)
{
    // These numbers within 1 to 102 have no text of their own. Every other number in that range
    // must have its own text.
    const int gaps[] = {38, 39, 40, 47, 56, 57, 83, 84, 85, 86, 87, 88, 89, 90, 94, 99};
    for (int n = 1; n <= 102; ++n) {
        const std::string_view text = ErrorMessage(n);
        if (std::find(std::begin(gaps), std::end(gaps), n) != std::end(gaps)) {
            EXPECT_EQ(text, "Need more debug") << n;
            continue;
        }
        EXPECT_NE(text, "Need more debug") << n;
        // A '?' in a message would mean a character lost in encoding, so none may appear.
        EXPECT_EQ(text.find('?'), std::string_view::npos) << n;
    }
}

// Before any source file is open, a report is only a message box.
struct NoFileOpen : ::testing::Test {
    // FileDepth of -1 means no source is open, and with no output file the report goes only to the
    // box. ErrorDetail is cleared so a previous test's detail cannot leak in.
    void SetUp() override
    {
        Work.FileDepth = -1;
        Work.OutputFile = nullptr;
        Work.ErrorDetail.clear();
    }
};

// The detail is appended after the message's two spaces, and a trailing blank is added.
TEST_F(NoFileOpen, NameDetailFollowsTheMessage)
{
    MessageRecorder recorder;
    EXPECT_THROW(CompileErrorWithName(ecForwardBodyMissing, " ( P )"), tokeninvalid);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, "Error:59  Forward proc/func本体がありません  ( P ) ");
    // ErrorDetail persists in the shared state, so it is cleared for the tests that follow.
    Work.ErrorDetail.clear();
}

// The second error's box shows only its own message, so the earlier detail is not carried over to
// it.
TEST_F(NoFileOpen, DetailShowsWithItsOwnMessageOnly)
{
    MessageRecorder recorder;
    EXPECT_THROW(CompileErrorWithName(ecForwardBodyMissing, " ( P )"), tokeninvalid);
    EXPECT_THROW(CompileError(ecFileNotFound), tokeninvalid);
    ASSERT_EQ(recorder.messages().size(), 2u);
    EXPECT_EQ(recorder.messages()[1].text, "Error:100  ファイルが見つかりません");
}

// A number outside the table still raises tokeninvalid, and its box shows the fallback text.
TEST_F(NoFileOpen, InternalErrorsNeedMoreDebug)
{
    MessageRecorder recorder;
    EXPECT_THROW(CompileError(static_cast<TErrorCode>(906)), tokeninvalid);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, "Error:906  Need more debug");
}

}  // namespace
