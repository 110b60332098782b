/*
 * Carries a send that runs on the worker thread back to the window. Each report the send makes
 * through TSendHost is queued to the window's thread, and the worker blocks until that report has
 * run there. run builds this host and passes RunSend the window's port component, flags and
 * timing, so the window must outlive the thread.
 */
#include "comend.h"

#include <QMetaObject>

#include "mainform.h"

namespace {

// Runs each report of the send on the window's thread and waits for it.
class TWindowHost : public TSendHost {
public:
    explicit TWindowHost(TMainForm* form) : form_(form) {}

    std::string OpenPort() override
    {
        std::string reason;
        OnWindow([&] { reason = form_->OpenPortForSend(); });
        return reason;
    }
    void ClosePort(bool discardOutput) override
    {
        OnWindow([&] { form_->ClosePortAfterSend(discardOutput); });
    }
    void ShowLine(int lineNumber, const std::string& line) override
    {
        OnWindow([&] { form_->ShowSendingLine(lineNumber, line); });
    }
    void Advance(int bytes) override
    {
        OnWindow([&] { form_->AdvanceProgress(bytes); });
    }
    void ShowResult(TSendResult result, const std::string& message) override
    {
        OnWindow([&] { form_->ShowSendResult(result, message); });
    }

private:
    template <typename Call>
    void OnWindow(Call call)
    {
        // BlockingQueuedConnection waits until the lambda has run, which keeps the callers'
        // by-reference captures valid; calling it from the window's own thread would deadlock.
        QMetaObject::invokeMethod(form_, call, Qt::BlockingQueuedConnection);
    }

    TMainForm* form_;
};

}  // namespace

comend::comend(TMainForm* form, TSendText text) : form_(form), text_(std::move(text))
{
}

void comend::run()
{
    TWindowHost host(form_);
    RunSend(form_->auxdlg1, text_, form_->Flags, host, form_->Timing);
}
