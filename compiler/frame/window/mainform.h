#pragma once
// The compiler's window: open, exit and about buttons, one label and
// progress bar per open source file, the status line, the open dialog and
// the timer that compiles the command-line file.

#include <QString>
#include <array>
#include <string>

#include "dropform.h"
#include "progress.h"

class QFileDialog;
class QLabel;
class QProgressBar;
class QStatusBar;
class QTimer;
class QToolButton;
class TAboutBoxDlg;
class TActivationWatcher;

class TMainForm : public TDropForm, public TCompileDisplay {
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
    // Calls FormActivate when the window is activated from outside the
    // program, not when the focus comes back from one of its own boxes.
    TActivationWatcher* Activation;

    void FormActivate();
    void Timer1Timer();
    void FileOpen();
    // Compiles the dropped file once the drop is over.
    void WMDropfiles(const QString& name) override;
    void FileExit();
    void HelpAbout();

    void ShowFileProgress(int depth, std::string_view caption, std::int64_t size) override;
    void StepFileProgress(int depth, int bytes) override;
    void HideFileProgress(int depth) override;
    void ShowStatusLine(std::string_view text) override;

private:
    void BuildSpeedBar();
    void BuildFilePairs(QWidget* area);

    std::string commandLineFile_;
    TCompileDisplay* previousDisplay_;
};
