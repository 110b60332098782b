/*
 * Records the compiler's display calls as text events while it is installed. The constructor
 * installs the recorder through SetCompileDisplay and keeps the display that call returns, and the
 * destructor puts that display back, so recorders restore in reverse order of creation.
 */
#include "display_recorder.h"

DisplayRecorder::DisplayRecorder() : previous_(SetCompileDisplay(this)) {}

DisplayRecorder::~DisplayRecorder()
{
    SetCompileDisplay(previous_);
}

void DisplayRecorder::ShowFileProgress(int depth, std::string_view caption, std::int64_t size)
{
    events_.push_back("show " + std::to_string(depth) + " " + std::string(caption) + " " + std::to_string(size));
}

void DisplayRecorder::StepFileProgress(int depth, int bytes)
{
    events_.push_back("step " + std::to_string(depth) + " " + std::to_string(bytes));
}

void DisplayRecorder::HideFileProgress(int depth)
{
    events_.push_back("hide " + std::to_string(depth));
}

void DisplayRecorder::ShowStatusLine(std::string_view text)
{
    events_.push_back("status " + std::string(text));
}

std::vector<std::string> DisplayRecorder::PairEvents() const
{
    std::vector<std::string> pairs;
    // rfind(..., 0) == 0 is a prefix test; show and hide events keep their order.
    for (const std::string& event : events_)
        if (event.rfind("show ", 0) == 0 || event.rfind("hide ", 0) == 0)
            pairs.push_back(event);
    return pairs;
}
