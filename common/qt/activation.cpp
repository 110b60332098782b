/*
 * Tracks whether the program's focus last left it entirely. focusOutside_ starts true, so the
 * first activation counts, and a null focus window sets it again.
 */
#include "activation.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

TActivationWatcher::TActivationWatcher(QWidget* window, std::function<void()> activated)
    : QObject(window), window_(window), activated_(std::move(activated))
{
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TActivationWatcher::FocusChanged);
}

void TActivationWatcher::FocusChanged(QWindow* focusWindow)
{
    if (focusWindow == nullptr) {
        focusOutside_ = true;
        return;
    }
    const bool fromOutside = focusOutside_;
    focusOutside_ = false;
    // Focus coming from another of the program's own windows finds the flag false, so nothing is
    // called.
    if (fromOutside && focusWindow == window_->windowHandle())
        activated_();
}
