#include "sendlines.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

#include "clock.h"
#include "cp932.h"
#include "ptypair.h"
#include "recordinghost.h"
#include "tempconfig.h"

using namespace std::chrono_literals;

namespace {

TEST(SendText, SplitsAtEveryKindOfLineEnd)
{
    using Lines = std::vector<std::string>;
    const std::pair<std::string, Lines> table[] = {
        {"", {}},
        {"a\nb\nc", {"a", "b", "c"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"\n", {""}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"S1\r\n\r\n", {"S1", ""}},
    };
    for (const auto& [text, lines] : table)
        EXPECT_EQ(TSendText::FromBytes(text).Lines, lines) << '"' << text << '"';
}

// The count of the lines taken apart, and the one a file is measured by
// before it is taken apart, agree.
TEST(SendText, CountsTheBytesThatGoDownTheLine)
{
    const std::pair<std::string, std::int64_t> table[] = {
        {"", 0},           {"a\nb\nc", 9},  {"\n", 2},
        {"a\r\nb\r\n", 6}, {"a\rb\r\r", 8}, {Utf8ToCp932("あい\nう"), 4 + 2 + 2 + 2},
    };
    for (const auto& [text, count] : table) {
        EXPECT_EQ(TSendText::FromBytes(text).ByteCount(), count) << '"' << text << '"';
        EXPECT_EQ(TSendText::ByteCountOf(text), count) << '"' << text << '"';
    }
}

TEST(SendResultMessages, OneTextForEachResult)
{
    const TSendReport threeLines{"", 3};
    const TSendReport noLine{"/dev/x: busy", 0};
    EXPECT_EQ(SendResultMessage(srDone, threeLines), "送信が完了しました");
    EXPECT_EQ(SendResultMessage(srAborted, threeLines), "送信を中止しました");
    // A send that stopped on its own says how far it came.
    EXPECT_EQ(SendResultMessage(srTimeout, threeLines), "タイムアウトです\n3 行目まで送りました");
    EXPECT_EQ(SendResultMessage(srTimeout, {}), "タイムアウトです\n送った行はありません");
    EXPECT_EQ(SendResultMessage(srUnknown, threeLines), "不明なエラーです\n3 行目まで送りました");
    EXPECT_EQ(SendResultMessage(static_cast<TSendResult>(7), threeLines), "不明なエラーです\n3 行目まで送りました");
    EXPECT_EQ(SendResultMessage(srUnknown, noLine), "不明なエラーです\n/dev/x: busy\n送った行はありません");
    EXPECT_EQ(LinePanelText(1), "Line:   1");
    EXPECT_EQ(LinePanelText(1234), "Line: 1234");
}

// A send over a pseudo-terminal, run on a thread of its own as the window's
// worker would run it.
class PtySend : public ::testing::Test {
protected:
    void Start(const std::string& bytes)
    {
        text = TSendText::FromBytes(bytes);
        port.Settings = {pty.SlavePath(), 38400, TByteSize::bs7, TParity::paEven, TStopBits::sb1};
        ASSERT_TRUE(PrepareSend(flags, text));
        worker = std::thread([this] { result = RunSend(port, text, flags, host, timing); });
    }
    TSendResult Finish()
    {
        worker.join();
        return result;
    }
    // Returns once the line is shown and its bytes have begun to reach the
    // reader, so that the worker waits on the line's write.
    void WaitForLine(int lineNumber)
    {
        while (host.linesShown < lineNumber || pty.Pending() == 0)
            std::this_thread::sleep_for(1ms);
    }
    void TearDown() override
    {
        if (worker.joinable()) {
            flags.AbortRequested = true;
            worker.join();
        }
    }

    TempConfig config;
    PtyPair pty;
    TComm port;
    TSendFlags flags;
    TSendText text;
    TSendTiming timing;  // the program's own
    RecordingHost host{port};
    TSendResult result = srUnknown;
    std::thread worker;
};

// More than a pseudo-terminal holds, so a reader that does not read stalls it.
const std::string BigLine(256 * 1024, 'x');

TEST_F(PtySend, ThreeLinesWithoutFinalLineEnd)
{
    Start("a\nb\nc");
    EXPECT_EQ(pty.ReadAtLeast(9), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(Finish(), srDone);
    EXPECT_EQ(host.panels, (std::vector<std::string>{"Line:   1", "Line:   2", "Line:   3"}));
    EXPECT_EQ(host.message, "送信が完了しました");
    EXPECT_EQ(host.advanced, 9);
    EXPECT_EQ(flags.BytesLeft, 0);
    EXPECT_TRUE(host.closed);
    EXPECT_FALSE(host.discarded);
    EXPECT_FALSE(flags.Sending);
    EXPECT_FALSE(port.IsOpen());
}

TEST_F(PtySend, CountsInCp932BytesSoNoLineIsLost)
{
    const std::string bytes = Utf8ToCp932("送信\n\nＳ１０\n");
    Start(bytes);
    const std::string expected = Utf8ToCp932("送信\r\n\r\nＳ１０\r\n");
    EXPECT_EQ(pty.ReadAtLeast(expected.size()), expected);
    EXPECT_EQ(Finish(), srDone);
    EXPECT_EQ(host.panels.size(), 3u);
    EXPECT_EQ(host.advanced, static_cast<int>(expected.size()));
}

// Numbered lines of 1000 bytes, far more than a pseudo-terminal holds.
std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += std::to_string(i) + ":" + std::string(995, 'S') + "\n";
    return text;
}

// The bytes of the first `count` lines as they go down the line.
std::string WholeLines(const TSendText& text, size_t count)
{
    std::string bytes;
    for (size_t i = 0; i < count && i < text.Lines.size(); ++i)
        bytes += text.Lines[i] + "\r\n";
    return bytes;
}

// The reader has stopped, so the terminal is full and the worker holds part
// of a line.  After the abort a slow reader gets the rest of that line and
// nothing more: only whole lines reach the board.
TEST_F(PtySend, AbortLetsTheLineBeingWrittenGoOutWhole)
{
    Start(NumberedLines(300));
    WaitForLine(2);
    std::this_thread::sleep_for(100ms);  // the terminal fills up
    const int shown = host.linesShown;
    flags.AbortRequested = true;
    const std::string received = pty.ReadSlowlyUntilHangUp(512, 500us);
    EXPECT_EQ(Finish(), srAborted);
    EXPECT_EQ(host.message, "送信を中止しました");
    EXPECT_FALSE(host.discarded) << "nothing is left to drop";
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(host.linesShown, shown) << "no later line was started";
    EXPECT_EQ(received, WholeLines(text, static_cast<size_t>(shown)));
}

// Nobody reads, so the line cannot go out whole: the abort waits for it no
// longer than the line's time-out, and the rest of it is dropped.
TEST_F(PtySend, AbortWithNobodyReadingEndsAtTheTimeOut)
{
    timing.WaitBudget = 300ms;
    Start("first\n" + BigLine + "\nlast\n");
    WaitForLine(2);
    const ElapsedTimer sinceAbort;
    flags.AbortRequested = true;
    EXPECT_EQ(Finish(), srTimeout);
    EXPECT_LT(sinceAbort.elapsed(), 5s);
    EXPECT_TRUE(host.discarded);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(host.panels.size(), 2u);
    const std::string received = pty.ReadUntilHangUp();
    EXPECT_EQ(received.rfind("first\r\n", 0), 0u);
    EXPECT_EQ(received.find("last"), std::string::npos);
}

// The message names the last line that went out whole: what a reader that
// comes back later still finds is exactly those lines and part of the next.
TEST_F(PtySend, ReaderThatNeverReadsTimesOut)
{
    timing.WaitBudget = 300ms;
    ElapsedTimer elapsed;
    Start("a\nb\nc\n" + BigLine + "\nnext\n");
    EXPECT_EQ(Finish(), srTimeout);
    EXPECT_GE(elapsed.elapsed(), 300ms);
    EXPECT_EQ(host.message, "タイムアウトです\n3 行目まで送りました");
    EXPECT_EQ(host.panels.size(), 4u) << "the rest of the text is not sent";
    EXPECT_TRUE(host.discarded);
    EXPECT_FALSE(flags.Sending);
    const std::string received = pty.ReadUntilHangUp();
    EXPECT_EQ(received.rfind("a\r\nb\r\nc\r\nxxx", 0), 0u);
    EXPECT_LT(received.size(), 9 + BigLine.size() + 2);
}

// The timing the window and the console face send with: a 40 ms pause after
// the port opens, and 10 seconds for each line to leave the port.  How a
// time-out ends a send is shown above with a short budget.
TEST(SendTiming, DefaultsArePauseFortyMillisecondsAndTenSecondsALine)
{
    const TSendTiming timing;
    EXPECT_EQ(timing.OpenPause, 40ms);
    EXPECT_EQ(timing.WaitBudget, 10s);
}

TEST_F(PtySend, ReaderGoneSaysThePortWasClosedByTheOtherSide)
{
    Start("S0\n" + BigLine + "\nnext\n");
    WaitForLine(2);
    pty.CloseMaster();
    EXPECT_EQ(Finish(), srUnknown);
    EXPECT_EQ(host.message, "不明なエラーです\nポートは相手側で閉じられました\n1 行目まで送りました");
    EXPECT_EQ(host.panels.size(), 2u);
}

TEST_F(PtySend, AbortBeforeTheSendIsClearedByIt)
{
    flags.AbortRequested = true;
    Start("a\n");
    EXPECT_EQ(Finish(), srDone);
}

TEST_F(PtySend, OpenFailureWritesNothingAndEndsTheSend)
{
    text = TSendText::FromBytes("a\nb\n");
    ASSERT_TRUE(PrepareSend(flags, text));
    port.Settings.CommName = "/dev/no-such-tty";
    EXPECT_EQ(RunSend(port, text, flags, host, timing), srUnknown);
    EXPECT_EQ(host.message, std::string("ポートを開けません\n/dev/no-such-tty: ") + std::strerror(ENOENT));
    EXPECT_TRUE(host.panels.empty());
    EXPECT_FALSE(host.closed);
    EXPECT_FALSE(flags.Sending);
}

TEST(PrepareSend, RefusesAnEmptyTextAndASecondSend)
{
    TSendFlags flags;
    EXPECT_FALSE(PrepareSend(flags, TSendText::FromBytes("")));
    EXPECT_FALSE(flags.Sending);
    flags.AbortRequested = true;
    EXPECT_TRUE(PrepareSend(flags, TSendText::FromBytes("ab")));
    EXPECT_TRUE(flags.Sending);
    EXPECT_FALSE(flags.AbortRequested);
    EXPECT_EQ(flags.BytesLeft, 4);
    EXPECT_FALSE(PrepareSend(flags, TSendText::FromBytes("cd")));
    EXPECT_EQ(flags.BytesLeft, 4);
}

}  // namespace
