/*
 * Builds the sender's window and drives a send from it. The constructor lays out the tool bar,
 * editor and status bar, then queues the command-line file so it loads once the event loop runs.
 * The send button starts a comend worker that holds the editor's send text. The worker calls back
 * OpenPortForSend, ShowSendingLine, AdvanceProgress, ShowSendResult and ClosePortAfterSend on this
 * thread. While Flags.Sending is set, opening files, changing settings and closing are refused.
 * Flags.AbortRequested is set by the abort button and by the destructor to ask the send to stop.
 */
#include "mainform.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QStyle>
#include <QTextBlock>

#include "about.h"
#include "console.h"
#include "cp932.h"
#include "formparts.h"
#include "lastfolder.h"
#include "message.h"
#include "qtmessage.h"
#include "sendfile.h"

namespace {

// The notice RefusedWhileSending shows when an action is refused during a send.
const char* const SendingRefusal = "現在データの送信中です";

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// A speed button of 25 by 25 pixels at the end of the tool bar.
QToolButton* AddSpeedButton(QToolBar* bar, const char* name, QStyle::StandardPixmap glyph, const char* hint)
{
    QToolButton* button = NewSpeedButton(bar, name, glyph, hint);
    button->setFixedSize(25, 25);
    bar->addWidget(button);
    return button;
}

QWidget* Spacing(QToolBar* bar)
{
    auto* gap = new QWidget(bar);
    // A 6-pixel gap between groups of tool-bar widgets; the widget is returned so the window can
    // keep it as Splitter1 or Splitter3.
    gap->setFixedWidth(6);
    bar->addWidget(gap);
    return gap;
}

}  // namespace

void TSendEditor::LoadFileBytes(std::string_view bytes)
{
    // The new file replaces the last one, so SendText matches lines against this file's bytes
    // only.
    file_ = TLoadedFile(bytes);
    setPlainText(QString::fromStdString(file_.EditorText()));
}

TSendText TSendEditor::SendText() const
{
    // Lines are taken block by block, without line ends; SendTextOf then picks, per line, the kept
    // file bytes or the CP932 form.
    std::vector<std::string> lines;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        lines.push_back(block.text().toStdString());
    return file_.SendTextOf(lines);
}

void SetApplicationTitle()
{
    QCoreApplication::setApplicationName(SenderTitle);
}

TMainForm::TMainForm(const QStringList& parameters, QWidget* parent) : TDropForm(parent)
{
    setWindowTitle(U("AUX 送信"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    MakeToolBar();
    MakeEditor();
    MakeStatusBar();
    setFixedSize(388, 217);

    AboutBoxDlg1 = new TAboutBoxDlg(this);
    AboutBoxDlg1->ProductName = U(SenderProductName);
    AboutBoxDlg1->Version = U(SenderVersion);
    AboutBoxDlg1->ProductDate = U(SenderProductDate);

    MakeOpenDialog();

    // FormCreate
    setAcceptDrops(true);
    SetEditorFont();
    SetEditorMargins();
    Flags.Sending = false;
    ShowCaretPosition();
    if (!parameters.isEmpty()) {
        const QString name = parameters.first();
        // Queued, so the load and any failure message happen once the event loop runs with the
        // window shown; name is captured by value because the parameter list is only a reference
        // that may not outlive the constructor.
        QMetaObject::invokeMethod(this, [this, name] { LoadCommandLineFile(name); }, Qt::QueuedConnection);
    }
    Editor->setFocus();
}

TMainForm::~TMainForm()
{
    // A send still running is stopped; its queued calls need this thread.
    Flags.AbortRequested = true;
    if (worker_) {
        // Waits in 10 ms steps while processing events, because the worker blocks on queued calls
        // that only this thread can run, so a plain wait could hang forever.
        while (!worker_->wait(10))
            QCoreApplication::processEvents();
        // worker_ is a QPointer, so data() gives the raw object to delete.
        delete worker_.data();
    }
}

void TMainForm::MakeToolBar()
{
    StandardToolBar = new QToolBar(this);
    StandardToolBar->setMovable(false);
    StandardToolBar->setFloatable(false);
    StandardToolBar->setIconSize(QSize(16, 16));
    StandardToolBar->setContentsMargins(4, 2, 2, 2);
    SpeedButton1 = AddSpeedButton(StandardToolBar, "SpeedButton1", QStyle::SP_DialogOpenButton, "送信ファイルを開く");
    SpeedButton2 =
        AddSpeedButton(StandardToolBar, "SpeedButton2", QStyle::SP_FileDialogDetailedView, "通信モードを設定する");
    SpeedButton3 =
        AddSpeedButton(StandardToolBar, "SpeedButton3", QStyle::SP_MessageBoxInformation, "バージョン情報を表示する");
    SpeedButton4 = AddSpeedButton(StandardToolBar, "SpeedButton4", QStyle::SP_DialogCloseButton, "終了する");
    Splitter1 = Spacing(StandardToolBar);
    Button1 = new QPushButton(U("送信"), StandardToolBar);
    Button1->setToolTip(U("下のデータを送信する"));
    Button1->setFixedWidth(48);
    StandardToolBar->addWidget(Button1);
    Button3 = new QPushButton(U("中止"), StandardToolBar);
    Button3->setToolTip(U("送信を中止する"));
    Button3->setFixedWidth(48);
    StandardToolBar->addWidget(Button3);
    Splitter3 = Spacing(StandardToolBar);
    ProgressBar1 = new QProgressBar(StandardToolBar);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    StandardToolBar->addWidget(ProgressBar1);
    addToolBar(StandardToolBar);

    connect(SpeedButton1, &QToolButton::clicked, this, &TMainForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TMainForm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TMainForm::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TMainForm::FileExit);
    connect(Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TMainForm::Button3Click);
}

void TMainForm::MakeEditor()
{
    Editor = new TSendEditor(this);
    Editor->setObjectName("Editor");
    Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = Editor->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    Editor->setPalette(palette);
    // Dropped files go to the window, which loads them, not into the text.
    Editor->setAcceptDrops(false);
    Editor->viewport()->setAcceptDrops(false);
    setCentralWidget(Editor);
    // Both signals refresh the status panel, so it follows selection changes as well as caret
    // moves.
    connect(Editor, &QPlainTextEdit::cursorPositionChanged, this, &TMainForm::EditorSelectionChange);
    connect(Editor, &QPlainTextEdit::selectionChanged, this, &TMainForm::EditorSelectionChange);
}

void TMainForm::MakeStatusBar()
{
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar);
    StatusPanel0->setFixedWidth(120);
    StatusPanel1 = new QLabel(StatusBar);
    StatusPanel1->setMinimumWidth(60);
    StatusBar->addWidget(StatusPanel0);
    StatusBar->addWidget(StatusPanel1, 1);
    setStatusBar(StatusBar);
}

void TMainForm::MakeOpenDialog()
{
    // Lower-case patterns too, as file names here are case-sensitive and the
    // converter writes ".mot".
    OpenDialog = NewOpenDialog(this, {U("HEX Files (*.HEX) (*.HEX *.hex)"), U("S RECORD (*.MOT) (*.MOT *.mot)"),
                                      U("すべてのファイル(*.*) (*)")});
    OpenDialog->setOption(QFileDialog::HideNameFilterDetails);
    // The dialog's filter index is one past its three filters: taken as the
    // last one, all files, so that HEX and S-record files both show.
    OpenDialog->selectNameFilter(OpenDialog->nameFilters().constLast());
}

void TMainForm::LoadCommandLineFile(const QString& name)
{
    LoadSendFile(name);
    ShowCaretPosition();
}

void TMainForm::SetEditorFont()
{
    QFont font;
    // The families are tried in order, and the first one installed is used.
    font.setFamilies({U("ＭＳ ゴシック"), "IPAGothic", "Monospace"});
    font.setPointSize(12);
    Editor->setFont(font);
}

void TMainForm::SetEditorMargins()
{
    Editor->SetSideMargins(6);
}

void TMainForm::LoadSendFile(const QString& name)
{
    const std::string fileName = ToLocalName(name);
    // The folder is remembered before the read, so it is kept even when the read fails.
    SaveLastFolder(fileName);
    std::string bytes;
    // The global ::LoadSendFile does the read; on failure the editor keeps its text and
    // NoteWorkResult(false) is called.
    const bool loaded = ::LoadSendFile(fileName, bytes);
    if (loaded)
        Editor->LoadFileBytes(bytes);
    else
        NoteWorkResult(false);
}

void TMainForm::ShowCaretPosition()
{
    const int start = Editor->textCursor().selectionStart();
    const QTextBlock block = Editor->document()->findBlock(start);
    const int line = block.blockNumber() + 1;
    const int column = start - block.position() + 1;
    StatusPanel0->setText(QString::asprintf("Line: %3d   Col: %3d", line, column));
}

void TMainForm::EditorSelectionChange()
{
    ShowCaretPosition();
}

bool TMainForm::RefusedWhileSending()
{
    if (!Flags.Sending)
        return false;
    ShowMessageBox(SendingRefusal, SenderTitle, MessageIcon::Information);
    return true;
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open while Flags.Sending is set.
    if (RefusedWhileSending())
        event->ignore();
    else
        event->accept();
}

void TMainForm::SpeedButton1Click()
{
    if (RefusedWhileSending())
        return;
    OpenDialog->setDirectory(OpenDialogStartFolder());
    // Cancel, or no file chosen, leaves the editor untouched.
    if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty())
        return;
    const QString name = OpenDialog->selectedFiles().constFirst();
    StandardToolBar->repaint();
    LoadSendFile(name);
    ShowCaretPosition();
}

void TMainForm::SpeedButton2Click()
{
    // While a send runs the dialog shows a copy; the port in use is left alone.
    if (Flags.Sending) {
        // A fresh copy of the stored settings, edited with confirming disabled, so nothing is
        // saved or applied to the port in use.
        TPortSettings copy;
        LoadPortSettings(copy);
        EditPortSettings(*auxdlg1.Form(), copy, false);
        return;
    }
    // The stored settings are loaded into the port component first; only a confirmed edit is
    // written back.
    LoadPortSettings(auxdlg1.Settings);
    if (auxdlg1.EditSettings(true))
        SavePortSettings(auxdlg1.Settings);
}

void TMainForm::SpeedButton3Click()
{
    AboutBoxDlg1->Execute();
}

void TMainForm::FileExit()
{
    if (!RefusedWhileSending())
        close();
}

void TMainForm::Button1Click()
{
    // Ignored while the port is open or a send runs, so only one send runs at a time.
    if (auxdlg1.IsOpen() || Flags.Sending)
        return;
    TSendText text = Editor->SendText();
    // PrepareSend gets the flags and text; on false nothing starts, otherwise Flags.BytesLeft is
    // read for the progress range.
    if (!PrepareSend(Flags, text))
        return;
    // The range is in bytes, e.g. a 1200-byte send gives 0 to 1200, and each AdvanceProgress call
    // adds the bytes just sent.
    ProgressBar1->setRange(0, Flags.BytesLeft);
    ProgressBar1->setValue(0);
    // Reloaded so the send uses the stored settings.
    LoadPortSettings(auxdlg1.Settings);
    // The previous worker may still be finishing after its result was shown; waiting first keeps a
    // running thread from being deleted.
    if (worker_) {
        worker_->wait();
        delete worker_.data();
    }
    worker_ = new comend(this, std::move(text));
    worker_->start();
}

void TMainForm::Button3Click()
{
    // Only sets the flag; nothing here waits for the send to stop.
    Flags.AbortRequested = true;
}

void TMainForm::WMDropfiles(const QString& name)
{
    // Not refused during a send: the editor's text changes, but the running worker keeps its own
    // moved copy of the text.
    LoadSendFile(name);
}

std::string TMainForm::OpenPortForSend()
{
    const std::string reason = OpenSendPort(auxdlg1);
    // Kept so ShowSendResult can show the message as a warning when the port did not open; an
    // empty reason means it opened.
    portOpenFailed_ = !reason.empty();
    return reason;
}

void TMainForm::ClosePortAfterSend(bool discardOutput)
{
    CloseSendPort(auxdlg1, discardOutput);
}

void TMainForm::ShowSendingLine(int lineNumber, const std::string& line)
{
    // Panel 0 shows the line number in place of the caret position; the line's bytes are CP932 and
    // are decoded for the label.
    StatusPanel0->setText(QString::fromStdString(LinePanelText(lineNumber)));
    StatusPanel1->setText(QString::fromStdString(Cp932ToUtf8(line)));
}

void TMainForm::AdvanceProgress(int bytes)
{
    // Adds to the current value, so the bar climbs toward the byte range set when the send
    // started.
    ProgressBar1->setValue(ProgressBar1->value() + bytes);
}

void TMainForm::ShowSendResult(TSendResult result, const std::string& message)
{
    NoteWorkResult(result == srDone);
    ShowMessageBox(message, SenderTitle, portOpenFailed_ ? MessageIcon::Warning : MessageIcon::Information);
    ProgressBar1->setValue(0);
    Editor->setFocus();
    Editor->moveCursor(QTextCursor::Start);
    // Emptied after the caret moved, which would show its position again.
    StatusPanel0->clear();
    // Panel 1 is emptied too, so no line of the finished send stays in view.
    StatusPanel1->clear();
}
