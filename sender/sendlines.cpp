#include "sendlines.h"

#include <cstdio>
#include <thread>

#include "clock.h"

namespace {

// Waits until the line written last has left the port.  The first look
// comes before any wait: a line that has already left (a short line, a fast
// port) costs none.  After that the worker waits on the port until it has
// drained or taken more, or until the line's time is up.  The abort flag is
// not looked at here: an abort lets the line go out whole, so that the board
// is never left with part of one.
TSendResult WaitUntilSent(TComm& port, std::chrono::milliseconds budget, std::string& reason)
{
    const ElapsedTimer waited;
    for (;;) {
        if (port.SendDataEmpty())
            return srDone;
        if (!port.WriteError().empty()) {
            reason = port.WriteError();
            return srUnknown;
        }
        const auto left = budget - std::chrono::duration_cast<std::chrono::nanoseconds>(waited.elapsed());
        if (left <= std::chrono::nanoseconds::zero())
            return srTimeout;
        port.WaitWhileDraining(left);
    }
}

// "3 行目まで送りました": the last line that went out whole, where a send
// that stopped half-way may be taken up again.
std::string LinesSentText(int linesSent)
{
    if (linesSent <= 0)
        return "送った行はありません";
    return std::to_string(linesSent) + " 行目まで送りました";
}

// Calls `take` with each line of the text, without its line end: lines end
// at CR LF, LF or CR, and a line end at the very end starts no line.
template <typename Take>
void ForEachLine(std::string_view text, Take take)
{
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            take(text.substr(start));
            return;
        }
        take(text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

}  // namespace

TSendText TSendText::FromBytes(std::string_view text)
{
    TSendText result;
    ForEachLine(text, [&](std::string_view line) { result.Lines.emplace_back(line); });
    return result;
}

std::int64_t TSendText::ByteCountOf(std::string_view text)
{
    std::int64_t count = 0;
    ForEachLine(text, [&](std::string_view line) { count += static_cast<std::int64_t>(line.size()) + 2; });
    return count;
}

std::int64_t TSendText::ByteCount() const
{
    std::int64_t count = 0;
    for (const std::string& line : Lines)
        count += static_cast<std::int64_t>(line.size()) + 2;
    return count;
}

bool PrepareSend(TSendFlags& flags, const TSendText& text)
{
    const std::int64_t bytes = text.ByteCount();
    if (flags.Sending || bytes == 0 || bytes > LargestSend)
        return false;
    flags.BytesLeft = static_cast<std::int32_t>(bytes);
    flags.AbortRequested = false;
    flags.Sending = true;
    return true;
}

TSendResult SendEditorLines(TComm& port, const TSendText& text, TSendFlags& flags, TSendHost& host,
                            const TSendTiming& timing, TSendReport& report)
{
    for (size_t i = 0; flags.BytesLeft > 0 && i < text.Lines.size(); ++i) {
        if (flags.AbortRequested)
            return srAborted;
        host.ShowLine(static_cast<int>(i + 1), text.Lines[i]);
        const std::string bytes = text.Lines[i] + "\r\n";
        const int n = static_cast<int>(bytes.size());
        port.Write(bytes);
        const TSendResult waited = WaitUntilSent(port, timing.WaitBudget, report.Reason);
        if (waited != srDone)
            return waited;
        host.Advance(n);
        flags.BytesLeft -= n;
        report.LinesSent = static_cast<int>(i + 1);
    }
    return srDone;
}

TSendResult RunSend(TComm& port, const TSendText& text, TSendFlags& flags, TSendHost& host,
                    const TSendTiming& timing)
{
    const std::string openFailure = host.OpenPort();
    if (!openFailure.empty()) {
        host.ShowResult(srUnknown, PortOpenFailureMessage(openFailure));
        flags.Sending = false;
        return srUnknown;
    }
    std::this_thread::sleep_for(timing.OpenPause);
    TSendReport report;
    const TSendResult result = SendEditorLines(port, text, flags, host, timing, report);
    // Only a line that did not go out leaves bytes behind.
    host.ClosePort(result == srTimeout || result == srUnknown);
    host.ShowResult(result, SendResultMessage(result, report));
    flags.Sending = false;
    return result;
}

std::string SendResultMessage(TSendResult result, const TSendReport& report)
{
    switch (result) {
    case srDone: return "送信が完了しました";
    case srAborted: return "送信を中止しました";
    case srTimeout: return "タイムアウトです\n" + LinesSentText(report.LinesSent);
    default:
        return "不明なエラーです\n" + (report.Reason.empty() ? "" : report.Reason + "\n") +
               LinesSentText(report.LinesSent);
    }
}

std::string PortOpenFailureMessage(const std::string& reason)
{
    return "ポートを開けません\n" + reason;
}

std::string LinePanelText(int lineNumber)
{
    char text[32];
    std::snprintf(text, sizeof text, "Line: %3d", lineNumber);
    return text;
}

std::string OpenSendPort(TComm& port)
{
    try {
        port.Open();
        return {};
    } catch (const ECommsError& error) {
        return error.what();
    }
}

void CloseSendPort(TComm& port, bool discardOutput)
{
    if (discardOutput)
        port.DiscardOutput();
    port.Close();
}

std::string TOwnPortHost::OpenPort()
{
    return OpenSendPort(port_);
}

void TOwnPortHost::ClosePort(bool discardOutput)
{
    CloseSendPort(port_, discardOutput);
}
