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

std::string Report(const std::string& line, int column, const std::string& message)
{
    return "\r\n" + line + "\r\n" + std::string(column, ' ') + "^\r\n" + message + "\r\n\tend\r\n\r\n";
}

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

TEST(ErrorReport, IndentedLineLosesItsIndentationAndTheCaretCountsFromItsText)
{
    const CompileOutcome outcome = CompileSource(" \t PROGRAM  a!");
    const std::string message = "Error:102  " + std::string(ErrorMessage(102));
    EXPECT_EQ(outcome.asmText, "; PROGRAM  a!\r\n" + Report("PROGRAM  a!", 10, message));
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0].text, "Error:102  無効な文字が入っています（全角文字)");
}

TEST(ErrorReport, MessageTableHoldsShiftJisBytes)
{
    EXPECT_EQ(ErrorMessage(1), "';' \x82\xaa\x95K\x97v\x82\xc5\x82\xb7");
    EXPECT_EQ(ErrorMessage(70), "uses\x81\x40\x82\xcd\x8eg\x82\xa6\x82\xdc\x82\xb9\x82\xf1");  // full-width blank
    EXPECT_EQ(Cp932ToUtf8(ErrorMessage(71)), "implementation　が必要です");
    EXPECT_EQ(Cp932ToUtf8(ErrorMessage(54)), "０で割っています");
    EXPECT_EQ(Cp932ToUtf8(ErrorMessage(79)), "@xxxx はレベル１のProc/Func以外は使えません");
    EXPECT_EQ(Cp932ToUtf8(ErrorMessage(82)), "{$m heap,stack,pc } でstackを定義してください ");
    EXPECT_EQ(Cp932ToUtf8(ErrorMessage(98)), "Nestが多すぎます");
    EXPECT_EQ(Cp932ToUtf8(ErrorMessage(100)), "ファイルが見つかりません");
    for (int n : {0, 38, 39, 40, 47, 56, 57, 83, 90, 94, 99, -1, 103, 906, 990})
        EXPECT_EQ(ErrorMessage(n), "Need more debug") << n;
}

// Every message as it reads, against the Shift-JIS bytes of the table.
TEST(ErrorReport, EveryMessageReadsAsWritten)
{
    const std::pair<int, const char*> messages[] = {
        {1, "';' が必要です"},
        {2, "':' が必要です"},
        {3, "',' が必要です"},
        {4, "'(' が必要です"},
        {5, "')' が必要です"},
        {6, "'=' が必要です"},
        {7, "':=' が必要です"},
        {8, "'[' が必要です"},
        {9, "']' が必要です"},
        {10, "'.' が必要です"},
        {11, "'..' が必要です"},
        {12, "BEGIN が必要です"},
        {13, "DO が必要です"},
        {14, "END or ';' が必要です"},
        {15, "OF が必要です"},
        {16, "UNTIL が必要です"},
        {17, "THEN が必要です"},
        {18, "TO or DOWNTO が必要です"},
        {19, "CASE selector が必要です"},
        {20, "Boolean式が必要です"},
        {21, "Absolute変数が必要です"},
        {22, "Integer定数が必要です"},
        {23, "Integer式が必要です"},
        {24, "Integer変数が必要です"},
        {25, "Integer or real定数が必要です"},
        {26, "Integer or real式が必要です"},
        {27, "Integer or real変数が必要です"},
        {28, "Pointer変数が必要です"},
        {29, "Record変数が必要です"},
        {30, "Simple 型が必要です"},
        {31, "Simple 式が必要です"},
        {32, "String 定数 は許されていません"},
        {33, "String 式が必要です"},
        {34, "String 変数が必要です"},
        {35, "Typed const は許されていません"},
        {36, "Type identifier が必要です"},
        {37, "前の定義と一致していません"},
        {41, "未定義のidentifierです"},
        {42, "未定義のpointer型です"},
        {43, "identifierの二重定義です"},
        {44, "型があっていません"},
        {45, "定数が範囲を超えています"},
        {46, "TRY はネストできません"},
        {48, "結果の型が未定義です"},
        {49, "文字列の長さが未定義です"},
        {50, "無効な変数への参照です"},
        {51, "Case tagsがぶつかっています"},
        {52, "上限と下限が逆転してます"},
        {53, "予約語です"},
        {54, "０で割っています"},
        {55, "文字列が１行を超えています"},
        {58, "無効な文字があります"},
        {59, "Forward proc/func本体がありません"},
        {60, "Forward は入れ子に出来ません"},
        {61, "自分自身への参照をしています"},
        {62, "奇数アドレスに割り当てしています"},
        {63, "変数名か型名が必要です"},
        {64, "無効なコンパイラ指令です"},
        {65, "サポートされていないCPUです"},
        {66, "関数呼び出しが無効です"},
        {67, "ローカル変数が必要です"},
        {68, "CPUのレジスタ名はつかえません"},
        {69, "fieldsの順番が間違っています"},
        {70, "uses　は使えません"},
        {71, "implementation　が必要です"},
        {72, "変数は許されていません"},
        {73, "interface が必要です"},
        {74, "PCを決めてください"},
        {75, "SP and Heapを決めてください"},
        {76, "よけいな @ が付いています"},
        {77, "PROGRAM が必要です !"},
        {78, "Pointerは許されていません( except @XXXX )"},
        {79, "@xxxx はレベル１のProc/Func以外は使えません"},
        {80, "@xxxx は引数無しのProc/Func以外は使えません"},
        {81, "無効なポインタです"},
        {82, "{$m heap,stack,pc } でstackを定義してください "},
        {91, "end. がファイルの最後にありません"},
        {92, "ここでは NEXTOF は使用できません"},
        {93, "データのアドレスが未定義です"},
        {95, "Procedureのみが許されています"},
        {96, "Procedureのレベルが多すぎます"},
        {97, "パラメータは許されていません"},
        {98, "Nestが多すぎます"},
        {100, "ファイルが見つかりません"},
        {101, "無効なファイル名です"},
        {102, "無効な文字が入っています（全角文字)"},
    };
    for (const auto& [n, text] : messages)
        EXPECT_EQ(Cp932ToUtf8(ErrorMessage(n)), text) << n;
    for (int n = 0; n <= 102; ++n) {
        if (std::none_of(std::begin(messages), std::end(messages), [n](const auto& m) { return m.first == n; })) {
            EXPECT_EQ(ErrorMessage(n), "Need more debug") << n;
        }
    }
}

// Before any source file is open, a report is only a message box.
struct NoFileOpen : ::testing::Test {
    void SetUp() override
    {
        Work.FileDepth = -1;
        Work.OutputFile = nullptr;
        Work.ErrorDetail.clear();
    }
};

TEST_F(NoFileOpen, NameDetailFollowsTheMessage)
{
    MessageRecorder recorder;
    EXPECT_THROW(CompileErrorWithName(59, " ( P )"), tokeninvalid);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, "Error:59  Forward proc/func本体がありません  ( P ) ");
    Work.ErrorDetail.clear();
}

TEST_F(NoFileOpen, DetailShowsWithItsOwnMessageOnly)
{
    MessageRecorder recorder;
    EXPECT_THROW(CompileErrorWithName(59, " ( P )"), tokeninvalid);
    EXPECT_THROW(CompileError(100), tokeninvalid);
    ASSERT_EQ(recorder.messages().size(), 2u);
    EXPECT_EQ(recorder.messages()[1].text, "Error:100  ファイルが見つかりません");
}

TEST_F(NoFileOpen, InternalErrorsNeedMoreDebug)
{
    MessageRecorder recorder;
    EXPECT_THROW(CompileError(906), tokeninvalid);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text, "Error:906  Need more debug");
}

}  // namespace
