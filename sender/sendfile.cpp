#include "sendfile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sys/stat.h>

#include "lastfolder.h"
#include "message.h"
#include "sendlines.h"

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

int RunConsoleSend(const std::string& fileName)
{
    SaveLastFolder(fileName);
    std::string bytes, reason;
    if (!ReadSendFile(fileName, bytes, reason)) {
        ShowMessageBox(reason, SenderTitle, MessageIcon::Error);
        return 1;
    }
    const TSendText text = TSendText::FromBytes(bytes);
    TSendFlags flags;
    if (!PrepareSend(flags, text))
        return 1;
    TComm port;
    LoadPortSettings(port.Settings);
    TConsoleHost host(port);
    return RunSend(port, text, flags, host, TSendTiming{}) == srDone ? 0 : 1;
}
