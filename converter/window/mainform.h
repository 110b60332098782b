#pragma once
// The converter's one window: open, exit and about buttons, a file-name label
// and progress bar, and a status line showing the line being converted.  A
// file named on the command line is converted whenever the window is
// activated from outside; every dropped or opened file at once.

#include <QElapsedTimer>
#include <QString>
#include <string>

#include "aboutdlg.h"
#include "dropform.h"
#include "hex2srec.h"

class QFileDialog;
class QLabel;
class TActivationWatcher;
class QProgressBar;
class QStatusBar;
class QToolButton;
class QWidget;

class TMainForm : public TDropForm, private TConversionView {
    Q_OBJECT
public:
    // commandLineFile: the first command-line parameter (empty for none).
    explicit TMainForm(std::string commandLineFile = {}, QWidget* parent = nullptr);

    QWidget* SpeedBar;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QLabel* Label1;
    QProgressBar* ProgressBar1;
    QStatusBar* StatusLine;
    QFileDialog* OpenDialog;
    TAboutBoxDlg* AboutBoxDlg1;
    // Calls FormActivate when the window is activated from outside the
    // program, not when the focus comes back from one of its own boxes.
    TActivationWatcher* Activation;

public slots:
    void FileOpen();
    void FileExit();
    void HelpAbout();
    void ConvertCommandLineFile();
    // Converts the dropped file once the drop is over.
    void WMDropfiles(const QString& name) override;

private:
    void BuildForm();
    void BuildSpeedBar();
    void FormCreate();
    void FormActivate();

    void ShowConversionStart(const std::string& label, std::int64_t size) override;
    void AdvanceProgress(std::int64_t bytes) override;
    void ShowStatusLine(std::string_view line) override;
    void ClearStatusLine() override;
    void RefreshMainForm() override;
    void ShowProgressNow();

    std::string commandLineFile_;
    // The progress bar counts in units of 2^progressShift bytes, so that a
    // file beyond the range of int still fits.
    int progressShift_ = 0;
    std::int64_t bytesRead_ = 0;
    std::string pendingLine_;
    QElapsedTimer lastShown_;
};
