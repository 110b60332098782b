#pragma once
// The compiler's window: open, exit and about buttons, one label and
// progress bar per open source file, the status line, the open dialog and
// the timer that compiles the command-line file.

#include <QMainWindow>
#include <QString>
#include <array>
#include <string>

#include "progress.h"

class QDragEnterEvent;
class QDropEvent;
class QFileDialog;
class QLabel;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolButton;
class QWindow;
class TAboutBoxDlg;

class TMainForm : public QMainWindow, public TCompileDisplay {
    Q_OBJECT
public:
    // commandLineFile: the first command-line parameter, empty when none.
    explicit TMainForm(const std::string& commandLineFile, QWidget* parent = nullptr);
    ~TMainForm() override;

    QWidget* SpeedBar;
    QToolButton* SpeedButton1;     // open
    QToolButton* SpeedButton2;     // exit
    QToolButton* SpeedButton3;     // version information
    std::array<QLabel*, 8> Labels;             // Label1 .. Label8
    std::array<QProgressBar*, 8> ProgressBars; // ProgressBar1 .. ProgressBar8
    QStatusBar* StatusLine;
    QFileDialog* OpenDialog;
    QTimer* Timer1;
    TAboutBoxDlg* AboutBoxDlg1;

    void FormActivate();
    void Timer1Timer();
    void FileOpen();
    void WMDropfiles(const QDropEvent* event);
    void FileExit();
    void HelpAbout();

    // The focus moved to the window (nullptr: away from the application).
    // The form counts as activated only when the focus comes from outside,
    // not back from one of the application's own message boxes or dialogs.
    void ApplicationFocusChanged(QWindow* focusWindow);

    void ShowFileProgress(int depth, std::string_view caption, std::int64_t size) override;
    void StepFileProgress(int depth, int bytes) override;
    void HideFileProgress(int depth) override;
    void ShowStatusLine(std::string_view text) override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildSpeedBar();
    void BuildFilePairs(QWidget* area);
    // Remembers the folder and compiles; no exception leaves here.
    void CompileNamedFile(const std::string& fileName);

    std::string commandLineFile_;
    bool focusOutside_ = true;
    TCompileDisplay* previousDisplay_;
};
