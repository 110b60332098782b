#pragma once
// A window that acts whenever it is activated must not act again when the
// focus merely comes back from one of the program's own boxes or dialogs:
// closing the end message of a run would start the next run.  The watcher
// follows the program's focus window and calls back only when the window
// gets the focus from outside the program (or at its first activation).

#include <QObject>
#include <functional>

class QWidget;
class QWindow;

class TActivationWatcher : public QObject {
public:
    // Watches `window` (a top-level widget, also the watcher's owner).
    TActivationWatcher(QWidget* window, std::function<void()> activated);

    // The program's focus moved to `focusWindow`; nullptr: away from the
    // program, to another one.
    void FocusChanged(QWindow* focusWindow);

private:
    QWidget* window_;
    std::function<void()> activated_;
    bool focusOutside_ = true;
};
