/*
 * Loads a send file from disk with size checks, maps its CP932 lines to the editor's UTF-8 text
 * and back, and runs a send from the console. ReadSendFile checks the path with stat before
 * reading, and LoadSendFile turns a failure into a warning box. TLoadedFile keeps each line's
 * original bytes, indexed by its UTF-8 text, so that SendTextOf can send unedited lines unchanged.
 * RunConsoleSend reads the file, sets the flags, loads the port settings and hands everything to
 * RunSend. It uses a host that prints line numbers and a guard that turns SIGINT or SIGTERM into
 * an abort request.
 */
#include "sendfile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sys/stat.h>

#include "cp932.h"
#include "message.h"

namespace {

// Prints the line numbers in place of the status panel; nothing to abort.
class TConsoleHost : public TOwnPortHost {
public:
    explicit TConsoleHost(TComm& port) : TOwnPortHost(port) {}

    // Only the line number is printed; the line's text is not.
    void ShowLine(int lineNumber, const std::string&) override { std::cout << LinePanelText(lineNumber) << '\n'; }
    void Advance(int) override {}
    void ShowResult(TSendResult result, const std::string& message) override
    {
        // Standard output is flushed first so the printed line numbers appear before the result
        // box.
        std::cout.flush();
        // Only srDone gets the information icon; aborted and timed-out sends show the error icon
        // like a failure.
        ShowMessageBox(message, SenderTitle, result == srDone ? MessageIcon::Information : MessageIcon::Error);
    }
};

// Ctrl-C (or SIGTERM) during a console send is taken as the abort button:
// the line being written goes out whole, then the send stops.  The handler
// runs once; a second signal ends the program as it would have.  Only a
// signal left at its default action is taken.
constexpr int AbortSignals[] = {SIGINT, SIGTERM};
static_assert(std::atomic<bool>::is_always_lock_free, "the abort flag is set from a signal handler");
// Points at the running send's abort flag while a TAbortOnSignals exists, and is null otherwise.
// The handler checks it, so a signal taken while it is null stores nothing.
std::atomic<bool>* signalledAbort = nullptr;

extern "C" void RequestAbortOnSignal(int)
{
    if (signalledAbort != nullptr)
        signalledAbort->store(true);
}

class TAbortOnSignals {
public:
    explicit TAbortOnSignals(std::atomic<bool>& abortRequested)
    {
        // The flag's address is published before any handler is installed, so a signal that
        // arrives during installation finds it set.
        signalledAbort = &abortRequested;
        struct sigaction action {};
        action.sa_handler = RequestAbortOnSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND restores the default action on the first delivery.
        action.sa_flags = SA_RESETHAND;
        for (std::size_t i = 0; i < std::size(AbortSignals); ++i) {
            struct sigaction current {};
            // The current action is read first, and the handler is installed only over a default
            // action without SA_SIGINFO. If reading fails, short-circuiting skips the install.
            // installed_ records which signals were changed.
            installed_[i] = sigaction(AbortSignals[i], nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
                            (current.sa_flags & SA_SIGINFO) == 0 &&
                            sigaction(AbortSignals[i], &action, &previous_[i]) == 0;
        }
    }
    ~TAbortOnSignals()
    {
        // Restores saved actions only for the signals that were changed, then clears the pointer.
        for (std::size_t i = 0; i < std::size(AbortSignals); ++i)
            if (installed_[i])
                sigaction(AbortSignals[i], &previous_[i], nullptr);
        signalledAbort = nullptr;
    }
    TAbortOnSignals(const TAbortOnSignals&) = delete;
    TAbortOnSignals& operator=(const TAbortOnSignals&) = delete;

private:
    // Both arrays are indexed like AbortSignals.
    struct sigaction previous_[std::size(AbortSignals)]{};
    bool installed_[std::size(AbortSignals)]{};
};

std::string TooLargeReason(const std::string& fileName)
{
    return fileName + ": ファイルが大きすぎます（一度に送れるのは " + std::to_string(LargestSend) + " バイトまでです）";
}

}  // namespace

bool ReadSendFile(const std::string& fileName, std::string& bytes, std::string& reason)
{
    struct stat info{};
    // stat follows symbolic links, so a link to a regular file passes this check.
    if (stat(fileName.c_str(), &info) != 0) {
        reason = fileName + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        // A directory reports the system's EISDIR text; a device, pipe or socket gets a fixed
        // reason instead.
        reason = fileName + ": " + (S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "通常のファイルではありません");
        return false;
    }
    // Every byte of the file goes down the line, and each line end as CR LF:
    // a send counts at least as many bytes as the file holds.
    if (info.st_size > LargestSend) {
        reason = TooLargeReason(fileName);
        return false;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        reason = fileName + ": " + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The exact count drops line ends and adds 2 for each line's CR LF. Example: "A\nB" holds 3
    // bytes but counts 6. A file that passed the size check can therefore still be too large, and
    // bytes is cleared before returning false.
    if (TSendText::ByteCountOf(bytes) > LargestSend) {
        bytes.clear();
        reason = TooLargeReason(fileName);
        return false;
    }
    return true;
}

std::string LoadFailureMessage(const std::string& fileName, const std::string& reason)
{
    struct stat info{};
    // A fresh stat picks the wording. ENOENT or ENOTDIR means the path is missing; any other case
    // shows the reason from ReadSendFile.
    if (stat(fileName.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR))
        return "ファイルが見つかりません\n" + fileName;
    return "ファイルの読み込みに失敗しました\n" + reason;
}

bool LoadSendFile(const std::string& fileName, std::string& bytes)
{
    std::string reason;
    if (ReadSendFile(fileName, bytes, reason))
        return true;
    ShowMessageBox(LoadFailureMessage(fileName, reason), SenderTitle, MessageIcon::Warning);
    return false;
}

std::string EditorTextOf(std::string_view bytes) { return TLoadedFile(bytes).EditorText(); }

TSendText SnapshotOf(std::string_view editorText) { return TSendText::FromBytes(Utf8ToCp932(editorText)); }

// Line numbers are appended in rising order, which keeps each vector in linesByText_ sorted for
// the lower_bound in SendTextOf. Lines whose bytes decode to the same UTF-8 text share one vector.
TLoadedFile::TLoadedFile(std::string_view bytes) : lineBytes_(TSendText::FromBytes(bytes).Lines)
{
    for (std::size_t i = 0; i < lineBytes_.size(); ++i) {
        if (i > 0)
            editorText_ += '\n';
        std::string text = Cp932ToUtf8(lineBytes_[i]);
        editorText_ += text;
        linesByText_[std::move(text)].push_back(i);
    }
    // As in EditorTextOf: an empty last line keeps a line end after it.
    if (!lineBytes_.empty() && lineBytes_.back().empty())
        editorText_ += '\n';
}

TSendText TLoadedFile::SendTextOf(const std::vector<std::string>& editorLines) const
{
    std::string bytes;
    std::size_t next = 0;  // the first line of the file not yet matched
    for (std::size_t i = 0; i < editorLines.size(); ++i) {
        if (i > 0)
            bytes += '\n';
        const auto found = linesByText_.find(editorLines[i]);
        if (found != linesByText_.end()) {
            const std::vector<std::size_t>& lines = found->second;
            const auto line = std::lower_bound(lines.begin(), lines.end(), next);
            if (line != lines.end()) {
                bytes += lineBytes_[*line];
                next = *line + 1;
                continue;
            }
        }
        bytes += Utf8ToCp932(editorLines[i]);
    }
    return TSendText::FromBytes(bytes);
}

int RunConsoleSend(const std::string& fileName)
{
    std::string bytes;
    if (!LoadSendFile(fileName, bytes))
        return 1;
    // The console sends the file's bytes as split here, with no trip through UTF-8.
    const TSendText text = TSendText::FromBytes(bytes);
    TSendFlags flags;
    // An empty file gives no lines, so its byte count is 0 and PrepareSend refuses it.
    if (!PrepareSend(flags, text)) {
        ShowMessageBox(fileName + ": 送信するデータがありません", SenderTitle, MessageIcon::Error);
        return 1;
    }
    TComm port;
    LoadPortSettings(port.Settings);
    TConsoleHost host(port);
    // The guard is built after every early return and lasts until RunSend returns, so signals keep
    // their default action outside the send.
    const TAbortOnSignals abortOnSignals(flags.AbortRequested);
    return RunSend(port, text, flags, host, TSendTiming{}) == srDone ? 0 : 1;
}
