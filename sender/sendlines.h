#pragma once
// One send: the text's lines go to the port one at a time, each followed by
// CR LF, and each must have left the port before the next is written.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "comm.h"

enum TSendResult : int { srUnknown = 0, srDone = 1, srAborted = 2, srTimeout = 3 };

// Shared by the window (or console) and the worker that sends.
struct TSendFlags {
    std::atomic<bool> Sending{false};
    std::atomic<std::int32_t> BytesLeft{0};
    std::atomic<bool> AbortRequested{false};
};

// The most bytes one send can count: the count of bytes left is a signed
// 32-bit number.
inline constexpr std::int64_t LargestSend = INT32_MAX;

// The text of one send, taken when it starts, so that a text replaced during
// the send does not mix into it: CP932 lines without their line ends.
struct TSendText {
    std::vector<std::string> Lines;

    // Splits at CR LF, LF or CR; a line end at the very end starts no line.
    static TSendText FromBytes(std::string_view text);
    // The bytes that go down the line: every line with its CR LF.
    std::int64_t ByteCount() const;
    // The same count for the text that FromBytes would split.
    static std::int64_t ByteCountOf(std::string_view text);
};

struct TSendTiming {
    std::chrono::milliseconds OpenPause{40};
    // How long one line may take to leave the port.
    std::chrono::milliseconds WaitBudget{10000};
};

// What a send reports to the one who started it.  The window runs these on
// its own thread; the console face prints.
class TSendHost {
public:
    virtual ~TSendHost() = default;
    // Opens the port; an empty text when it is open, else the reason.
    virtual std::string OpenPort() = 0;
    virtual void ClosePort(bool discardOutput) = 0;
    virtual void ShowLine(int lineNumber, const std::string& line) = 0;
    virtual void Advance(int bytes) = 0;
    // Shows the result message and puts the display back to rest.
    virtual void ShowResult(TSendResult result, const std::string& message) = 0;
};

// Opens the port for a send: an empty text when it is open, else the reason.
std::string OpenSendPort(TComm& port);
// Closes the port after a send, dropping first what it still holds when
// `discardOutput` is set.
void CloseSendPort(TComm& port, bool discardOutput);

// A host that opens and closes its port itself, on the thread that sends:
// the console face, tests and benchmarks.
class TOwnPortHost : public TSendHost {
public:
    explicit TOwnPortHost(TComm& port) : port_(port) {}
    std::string OpenPort() override;
    void ClosePort(bool discardOutput) override;

protected:
    TComm& port_;
};

// Sets the flags for a send of `text`; false (and nothing set) when a send
// runs, there is nothing to send or more than one send can count.
bool PrepareSend(TSendFlags& flags, const TSendText& text);

// How far a send came: the lines that went out whole, and why the port
// failed (for srUnknown).
struct TSendReport {
    std::string Reason;
    int LinesSent = 0;
};

// Writes the lines until the byte count is used up.  While a line goes out
// the worker waits on the port (for room in the driver, or for the time its
// queue needs at the line's speed) and then looks at the queue again.  An
// abort is taken between two lines: the line being written goes out whole
// (within its time-out) and nothing of a later line is written.
TSendResult SendEditorLines(TComm& port, const TSendText& text, TSendFlags& flags, TSendHost& host,
                            const TSendTiming& timing, TSendReport& report);

// The whole send after PrepareSend: open, pause, send, close (discarding what
// is left of a line after a time-out or a failure), show the result, and end
// the sending state.
TSendResult RunSend(TComm& port, const TSendText& text, TSendFlags& flags, TSendHost& host,
                    const TSendTiming& timing);

// "送信が完了しました" and the others.  A send that stopped on its own (a
// time-out, a failure) also says how far it came; an unknown error gives
// the reason on its own line before that when there is one.
std::string SendResultMessage(TSendResult result, const TSendReport& report = {});

// The message of a send whose port did not open: what failed, then the
// reason on its own line.
std::string PortOpenFailureMessage(const std::string& reason);

// "Line: %3d".
std::string LinePanelText(int lineNumber);
