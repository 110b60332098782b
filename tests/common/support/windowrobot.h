#pragma once
// Drives a program's window face from inside its own event loop.  The face
// makes its own application object, so the robot starts with it (a start-up
// routine of the application) and then does what the test planned: one step
// once the main window is shown, answers every message box with OK and
// records it, hands any other modal dialog to the test, and closes the main
// window when the test says the work is over.  Include it in one source file
// of a test program.

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

struct TRobotBox {
    std::string text;
    QMessageBox::Icon icon;
};

struct TRobotPlan {
    // Once, when the main window is visible.
    std::function<void(QMainWindow&)> onShown;
    // Every modal dialog that is not a message box; it must close it.
    std::function<void(QWidget&)> onDialog;
    // Asked while nothing modal is up; true closes the main window.
    std::function<bool(const std::vector<TRobotBox>&)> closeWhen = [](const std::vector<TRobotBox>& boxes) {
        return !boxes.empty();
    };
};

inline TRobotPlan robotPlan;
inline std::vector<TRobotBox> robotBoxes;

// The robot gives up after this long, so that a window that never ends its
// work fails the test with status 99 instead of hanging it.
inline constexpr int RobotPatienceMs = 30000;
inline constexpr int RobotExitWhenStuck = 99;

inline QMainWindow* VisibleMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget); window != nullptr && window->isVisible())
            return window;
    return nullptr;
}

inline void RobotTick(bool& shownDone, const QElapsedTimer& since)
{
    if (since.elapsed() > RobotPatienceMs) {
        QCoreApplication::exit(RobotExitWhenStuck);
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            robotBoxes.push_back({box->text().toStdString(), box->icon()});
            box->done(QMessageBox::Ok);
        } else if (robotPlan.onDialog) {
            robotPlan.onDialog(*modal);
        }
        return;
    }
    QMainWindow* window = VisibleMainWindow();
    if (window == nullptr)
        return;
    if (!shownDone) {
        shownDone = true;
        // A step of its own: it may open a modal dialog, whose loop must not
        // hold up this timer.
        if (robotPlan.onShown)
            QTimer::singleShot(0, window, [window] { robotPlan.onShown(*window); });
        return;
    }
    // A step of its own too: a window that refuses to close shows a message
    // box, which this timer must stay free to answer.
    if (robotPlan.closeWhen(robotBoxes))
        QTimer::singleShot(0, window, [window] { window->close(); });
}

inline void StartRobot()
{
    robotBoxes.clear();
    auto* timer = new QTimer(QCoreApplication::instance());
    auto shownDone = std::make_shared<bool>(false);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(timer, &QTimer::timeout, [shownDone, since] { RobotTick(*shownDone, *since); });
    timer->start(10);
}

Q_COREAPP_STARTUP_FUNCTION(StartRobot)

// Runs the face on a command line of the program's name and the parameters.
inline int RunFace(const char* program, const std::vector<std::string>& parameters)
{
    std::vector<std::string> args{program};
    args.insert(args.end(), parameters.begin(), parameters.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return RunWindowFace(static_cast<int>(args.size()), argv.data());
}
