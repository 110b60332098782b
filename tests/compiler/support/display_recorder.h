#pragma once
// Records what the compiler shows (progress pairs and status line) while it
// lives; the display that was installed before comes back at its end.

#include <string>
#include <vector>

#include "progress.h"

class DisplayRecorder : public TCompileDisplay {
public:
    DisplayRecorder();
    ~DisplayRecorder() override;
    DisplayRecorder(const DisplayRecorder&) = delete;
    DisplayRecorder& operator=(const DisplayRecorder&) = delete;

    void ShowFileProgress(int depth, std::string_view caption, std::int64_t size) override;
    void StepFileProgress(int depth, int bytes) override;
    void HideFileProgress(int depth) override;
    void ShowStatusLine(std::string_view text) override;

    // Events in order: "show D CAPTION SIZE", "step D BYTES", "hide D",
    // "status TEXT".
    const std::vector<std::string>& Events() const { return events_; }
    // The same without the step and status events.
    std::vector<std::string> PairEvents() const;

private:
    std::vector<std::string> events_;
    TCompileDisplay* previous_;
};
