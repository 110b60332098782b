#pragma once
// The worker of one send.  It reaches the window only through blocking
// queued calls, so every widget and the port's open and close are handled
// on the window's thread.

#include <QThread>

#include "sendlines.h"

class TMainForm;

// The send worker thread; the name is the one the window and its tests know.
class comend : public QThread {
    Q_OBJECT
public:
    comend(TMainForm* form, TSendText text);

protected:
    void run() override;

private:
    TMainForm* form_;
    TSendText text_;
};
