#pragma once
// A send host that opens the port itself and records what the send reports.

#include <atomic>
#include <string>
#include <vector>

#include "sendlines.h"

class RecordingHost : public TSendHost {
public:
    explicit RecordingHost(TComm& port) : port_(port) {}

    std::string OpenPort() override
    {
        try {
            port_.Open();
            return {};
        } catch (const ECommsError& error) {
            return error.what();
        }
    }
    void ClosePort(bool discardOutput) override
    {
        discarded = discardOutput;
        if (discardOutput)
            port_.DiscardOutput();
        port_.Close();
        closed = true;
    }
    void ShowLine(int lineNumber, const std::string&) override
    {
        panels.push_back(LinePanelText(lineNumber));
        ++linesShown;
    }
    void Advance(int bytes) override { advanced += bytes; }
    void ShowResult(TSendResult shown, const std::string& text) override
    {
        result = shown;
        message = text;
    }

    std::vector<std::string> panels;
    std::atomic<int> linesShown{0};
    int advanced = 0;
    bool closed = false;
    bool discarded = false;
    TSendResult result = srUnknown;
    std::string message;

private:
    TComm& port_;
};
