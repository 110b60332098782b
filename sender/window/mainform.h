#pragma once
// The sender's window: tool bar, send and abort buttons, progress bar, the
// editor with the text to send and a two-panel status bar.

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QToolBar>
#include <QToolButton>

#include "aboutdlg.h"
#include "auxdlg.h"
#include "comend.h"
#include "dropform.h"
#include "sendfile.h"
#include "sendlines.h"

// The editor, with a margin of its own left and right of the text.  Each
// line loaded from a file keeps the file's bytes, so that a line the user
// did not edit goes out as the file has it, also where its bytes are no
// CP932 and show as U+FFFD.
class TSendEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;
    void SetSideMargins(int pixels) { setViewportMargins(pixels, 0, pixels, 0); }
    // Shows the file's bytes (CP932) as text and keeps each line's bytes.
    void LoadFileBytes(std::string_view bytes);
    // The text as a send takes it: the file's bytes for every line that
    // still reads as loaded, the CP932 form of the others.
    TSendText SendText() const;

private:
    TLoadedFile file_;
};

// Gives the application its title, "TALBROOK", as its name.  It is never
// made the display name, which the platform appends to every window's title
// ("AUX 送信 — TALBROOK").
void SetApplicationTitle();

class QFileDialog;

class TMainForm : public TDropForm {
    Q_OBJECT
public:
    // `parameters` are the command-line parameters after the program name.
    explicit TMainForm(const QStringList& parameters, QWidget* parent = nullptr);
    ~TMainForm() override;

    QToolBar* StandardToolBar;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QWidget* Splitter1;
    QWidget* Splitter3;
    QPushButton* Button1;
    QPushButton* Button3;
    QProgressBar* ProgressBar1;
    TSendEditor* Editor;
    QStatusBar* StatusBar;
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;
    QFileDialog* OpenDialog;
    TAboutBoxDlg* AboutBoxDlg1;
    Tauxdlg auxdlg1;

    TSendFlags Flags;
    TSendTiming Timing;

    void LoadSendFile(const QString& name);
    // Loads the dropped file, also while a send runs.
    void WMDropfiles(const QString& name) override;
    void ShowCaretPosition();
    void SetEditorFont();
    void SetEditorMargins();
    bool IsSending() const { return Flags.Sending; }
    // The worker of the current or last send, while it exists.
    comend* Worker() const { return worker_; }

    // Run on the window's thread for the worker.
    std::string OpenPortForSend();
    void ClosePortAfterSend(bool discardOutput);
    void ShowSendingLine(int lineNumber, const std::string& line);
    void AdvanceProgress(int bytes);
    // Shows the result; a port that did not open is a warning, the results
    // of a send are information.
    void ShowSendResult(TSendResult result, const std::string& message);

public slots:
    // The tool bar's buttons, named by their place: open a file, port
    // settings, about box.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void FileExit();
    void Button1Click();
    void Button3Click();
    void EditorSelectionChange();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void MakeToolBar();
    void MakeEditor();
    void MakeStatusBar();
    void MakeOpenDialog();
    // The command-line file is loaded once the window is up, so that a
    // file that cannot be read is reported over the window.
    void LoadCommandLineFile(const QString& name);
    // True (after telling the user) while a send runs.
    bool RefusedWhileSending();

    QPointer<comend> worker_;
    bool portOpenFailed_ = false;
};
