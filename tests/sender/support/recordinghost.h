/*
 * Wraps the own-port host so that each report of a send is kept in a public field, while the base
 * class still closes the port.
 */
#pragma once
// A send host that opens the port itself and records what the send reports.

#include <atomic>
#include <string>
#include <vector>

#include "sendlines.h"

class RecordingHost : public TOwnPortHost {
public:
    explicit RecordingHost(TComm& port) : TOwnPortHost(port) {}

    void ClosePort(bool discardOutput) override
    {
        discarded = discardOutput;
        TOwnPortHost::ClosePort(discardOutput);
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
    // Atomic because the test thread polls it while the worker thread counts lines; the other
    // fields are read after the worker is joined.
    std::atomic<int> linesShown{0};
    int advanced = 0;
    bool closed = false;
    bool discarded = false;
    TSendResult result = srUnknown;
    std::string message;

};
