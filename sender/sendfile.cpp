#include "sendfile.h"

#include <cerrno>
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

    void ShowLine(int lineNumber, const std::string&) override { std::cout << LinePanelText(lineNumber) << '\n'; }
    void Advance(int) override {}
    void ShowResult(TSendResult result, const std::string& message) override
    {
        std::cout.flush();
        ShowMessageBox(message, SenderTitle, result == srDone ? MessageIcon::Information : MessageIcon::Error);
    }
};

}  // namespace

bool ReadSendFile(const std::string& fileName, std::string& bytes, std::string& reason)
{
    struct stat info{};
    if (stat(fileName.c_str(), &info) != 0) {
        reason = fileName + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = fileName + ": " + (S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "通常のファイルではありません");
        return false;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        reason = fileName + ": " + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string LoadFailureMessage(const std::string& fileName, const std::string& reason)
{
    struct stat info{};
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

std::string EditorTextOf(std::string_view bytes)
{
    const TSendText text = TSendText::FromBytes(bytes);
    std::string editorText;
    for (std::size_t i = 0; i < text.Lines.size(); ++i) {
        if (i > 0)
            editorText += '\n';
        editorText += Cp932ToUtf8(text.Lines[i]);
    }
    if (!text.Lines.empty() && text.Lines.back().empty())
        editorText += '\n';
    return editorText;
}

TSendText SnapshotOf(std::string_view editorText)
{
    return TSendText::FromBytes(Utf8ToCp932(editorText));
}

int RunConsoleSend(const std::string& fileName)
{
    std::string bytes;
    if (!LoadSendFile(fileName, bytes))
        return 1;
    const TSendText text = TSendText::FromBytes(bytes);
    TSendFlags flags;
    if (!PrepareSend(flags, text)) {
        ShowMessageBox(fileName + ": 送信するデータがありません", SenderTitle, MessageIcon::Error);
        return 1;
    }
    TComm port;
    LoadPortSettings(port.Settings);
    TConsoleHost host(port);
    return RunSend(port, text, flags, host, TSendTiming{}) == srDone ? 0 : 1;
}
