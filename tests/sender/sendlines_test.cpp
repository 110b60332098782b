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
        {"", 0},
        {"a\nb\nc", 9},
        {"\n", 2},
        {"a\r\nb\r\n", 6},
        {"a\rb\r\r", 8},
        {Utf8ToCp932("あい\nう"), 4 + 2 + 2 + 2},
    };
    for (const auto& [text, count] : table) {
        EXPECT_EQ(TSendText::FromBytes(text).ByteCount(), count) << '"' << text << '"';
        EXPECT_EQ(TSendText::ByteCountOf(text), count) << '"' << text << '"';
    }
}

TEST(SendResultMessages, OneTextForEachResult)
{
    EXPECT_EQ(SendResultMessage(srDone), "送信が完了しました");
    EXPECT_EQ(SendResultMessage(srAborted), "送信を中止しました");
    EXPECT_EQ(SendResultMessage(srTimeout), "タイムアウトです");
    EXPECT_EQ(SendResultMessage(srUnknown), "不明なエラーです");
    EXPECT_EQ(SendResultMessage(static_cast<TSendResult>(7)), "不明なエラーです");
    EXPECT_EQ(SendResultMessage(srUnknown, "/dev/x: busy"), "不明なエラーです\n/dev/x: busy");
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

TEST_F(PtySend, AbortWhileTheReaderStopsReading)
{
    Start("first\n" + BigLine + "\nlast\n");
    std::string received = pty.ReadAtLeast(7);
    EXPECT_EQ(received.substr(0, 7), "first\r\n");
    WaitForLine(2);
    // The queued rest of the big line would need a minute at 38400 baud:
    // the worker still looks at the abort flag between short sleeps.
    const ElapsedTimer sinceAbort;
    flags.AbortRequested = true;
    EXPECT_EQ(Finish(), srAborted);
    EXPECT_LT(sinceAbort.elapsed(), 5s);
    EXPECT_EQ(host.message, "送信を中止しました");
    EXPECT_TRUE(host.discarded);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(host.panels.size(), 2u);

    // What the terminal had passed on before the abort may still be read,
    // up to the hang-up once every writer has closed; the rest was
    // discarded and the last line never went.
    received += pty.ReadUntilHangUp();
    EXPECT_LT(received.size(), 7 + BigLine.size());
    EXPECT_EQ(received.find("last"), std::string::npos);
}

TEST_F(PtySend, ReaderThatNeverReadsTimesOut)
{
    timing.WaitBudget = 300ms;
    ElapsedTimer elapsed;
    Start(BigLine + "\nnext\n");
    EXPECT_EQ(Finish(), srTimeout);
    EXPECT_GE(elapsed.elapsed(), 300ms);
    EXPECT_EQ(host.message, "タイムアウトです");
    EXPECT_EQ(host.panels.size(), 1u) << "the rest of the text is not sent";
    EXPECT_TRUE(host.discarded);
    EXPECT_FALSE(flags.Sending);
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

TEST_F(PtySend, ReaderGoneEndsWithTheReason)
{
    Start(BigLine + "\nnext\n");
    WaitForLine(1);
    pty.CloseMaster();
    EXPECT_EQ(Finish(), srUnknown);
    EXPECT_EQ(host.message.rfind("不明なエラーです\n", 0), 0u) << host.message;
    EXPECT_GT(host.message.size(), std::string("不明なエラーです\n").size());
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
