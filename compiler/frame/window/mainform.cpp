/*
 * The compiler's main window: a bar of open, exit and about buttons, eight label and progress-bar
 * pairs and a status line. While it lives it is also the compile display. A file reaches
 * CompileNamedFile by one of three paths: the open dialog, a drop, or the command-line file, which
 * a single-shot timer compiles after an activation. Each path first saves the file's folder and
 * then hands the result to NoteWorkResult. The constructor installs the form as the compile
 * display and the destructor puts back the display it replaced.
 */
#include "mainform.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "aboutdlg.h"
#include "activation.h"
#include "console.h"
#include "formparts.h"
#include "lastfolder.h"
#include "namedfile.h"
#include "qtmessage.h"
#include "version.h"

namespace {

// The single-shot timer restarts on each activation, so activations that come within this delay
// lead to one compilation.
constexpr int TimerInterval = 250;  // ms after an activation
constexpr int LabelLength = 28;     // characters of a file name on its label

}  // namespace

TMainForm::TMainForm(const std::string& commandLineFile, QWidget* parent)
    : TDropForm(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      commandLineFile_(commandLineFile)
{
    setObjectName("MainForm");
    setWindowTitle(CompilerTitle);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    BuildSpeedBar();
    layout->addWidget(SpeedBar);
    BuildFilePairs(central);
    setCentralWidget(central);

    StatusLine = NewStatusLine(this);
    OpenDialog = NewOpenDialog(this, {QString::fromUtf8("パスカルファイル  (.*.PAS) (*.PAS *.pas)"),
                                      QString::fromUtf8("すべてのファイル  (*.*) (*)")});

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);

    AboutBoxDlg1 = new TAboutBoxDlg(this);
    AboutBoxDlg1->Version = QString::fromUtf8(TarvelVersion.data(), TarvelVersion.size());
    AboutBoxDlg1->ProductDate = QString::fromUtf8(TarvelProductDate.data(), TarvelProductDate.size());

    // FormCreate: the window takes dropped files.
    setAcceptDrops(true);
    // The watcher calls FormActivate only for activations from outside the program, so closing the
    // about box or the open dialog compiles nothing.
    Activation = new TActivationWatcher(this, [this] { FormActivate(); });
    // The display that was installed before is kept so that the destructor can restore it.
    previousDisplay_ = SetCompileDisplay(this);
    // The size hint is taken after every widget is built. Hidden pairs keep their size, so the
    // hint already includes all eight pairs.
    setFixedSize(sizeHint());
}

TMainForm::~TMainForm()
{
    SetCompileDisplay(previousDisplay_);
}

void TMainForm::BuildSpeedBar()
{
    SpeedBar = new QWidget(this);
    SpeedBar->setObjectName("SpeedBar");
    SpeedButton1 = NewSpeedButton(SpeedBar, "SpeedButton1", QStyle::SP_DialogOpenButton, "開く|");
    SpeedButton2 = NewSpeedButton(SpeedBar, "SpeedButton2", QStyle::SP_DialogCloseButton, "終了|");
    SpeedButton3 = NewSpeedButton(SpeedBar, "SpeedButton3", QStyle::SP_MessageBoxInformation, "バージョン情報|");
    auto* row = new QHBoxLayout(SpeedBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(SpeedButton1);
    row->addWidget(SpeedButton2);
    row->addWidget(SpeedButton3);
    row->addStretch();
    connect(SpeedButton1, &QToolButton::clicked, this, &TMainForm::FileOpen);
    connect(SpeedButton2, &QToolButton::clicked, this, &TMainForm::FileExit);
    connect(SpeedButton3, &QToolButton::clicked, this, &TMainForm::HelpAbout);
}

void TMainForm::BuildFilePairs(QWidget* area)
{
    auto* grid = new QGridLayout;
    for (int d = 0; d < 8; ++d) {
        Labels[d] = new QLabel(area);
        Labels[d]->setObjectName(QString("Label%1").arg(d + 1));
        // Room for the longest name a label shows: 28 characters, upper case.
        Labels[d]->setMinimumWidth(fontMetrics().horizontalAdvance(QString(LabelLength, 'W')));
        Labels[d]->setTextFormat(Qt::PlainText);
        ProgressBars[d] = new QProgressBar(area);
        ProgressBars[d]->setObjectName(QString("ProgressBar%1").arg(d + 1));
        ProgressBars[d]->setTextVisible(false);
        ProgressBars[d]->setMinimumWidth(200);
        // Hidden pairs keep their place, so the fixed window does not change.
        for (QWidget* w : {static_cast<QWidget*>(Labels[d]), static_cast<QWidget*>(ProgressBars[d])}) {
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            w->setSizePolicy(policy);
            w->hide();
        }
        grid->addWidget(Labels[d], d, 0);
        grid->addWidget(ProgressBars[d], d, 1);
    }
    static_cast<QVBoxLayout*>(area->layout())->addLayout(grid);
}

void TMainForm::FormActivate()
{
    if (commandLineFile_.empty())
        return;
    // The compilation runs later from the event loop, not inside the activation. commandLineFile_
    // is never cleared, so each outside activation compiles the file again.
    Timer1->start(TimerInterval);
}

void TMainForm::Timer1Timer()
{
    Timer1->stop();
    if (commandLineFile_.empty())
        return;
    SaveLastFolder(commandLineFile_);
    NoteWorkResult(CompileNamedFile(commandLineFile_));
}

void TMainForm::FileOpen()
{
    OpenDialog->setDirectory(OpenDialogStartFolder());
    if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty())
        return;
    const std::string fileName = ToLocalName(OpenDialog->selectedFiles().constFirst());
    SaveLastFolder(fileName);
    NoteWorkResult(CompileNamedFile(fileName));
}

void TMainForm::WMDropfiles(const QString& name)
{
    // The drop completes first; the compilation follows from the event loop.
    const std::string fileName = ToLocalName(name);
    SaveLastFolder(fileName);
    // The lambda captures the name by value because the local string is gone once the drop handler
    // returns.
    QTimer::singleShot(0, this, [fileName] { NoteWorkResult(CompileNamedFile(fileName)); });
}

void TMainForm::FileExit()
{
    close();
}

void TMainForm::HelpAbout()
{
    AboutBoxDlg1->Execute();
}

void TMainForm::ShowFileProgress(int depth, std::string_view caption, std::int64_t size)
{
    Labels[depth]->setText(FromLocalName(std::string(caption)));
    Labels[depth]->show();
    QProgressBar* bar = ProgressBars[depth];
    // The range is at least 0..1, because a zero-byte file would give a range of 0..0, which Qt
    // draws as a busy bar. Sizes past INT_MAX are capped to fit the int range.
    bar->setRange(0, static_cast<int>(std::clamp<std::int64_t>(size, 1, INT_MAX)));
    bar->setValue(0);
    bar->show();
    // Compilation runs on this thread without returning to the event loop, so the widgets are
    // painted now rather than queued.
    repaint();
}

void TMainForm::StepFileProgress(int depth, int bytes)
{
    QProgressBar* bar = ProgressBars[depth];
    // The sum is formed in 64 bits and capped at the maximum, so steps that overshoot leave the
    // bar full. For example, with maximum 100, value 90 and 30 bytes, the value becomes 100, not
    // 120.
    bar->setValue(static_cast<int>(std::min<std::int64_t>(std::int64_t{bar->value()} + bytes, bar->maximum())));
}

void TMainForm::HideFileProgress(int depth)
{
    // The pair keeps its place when hidden, so the window's fixed size still fits it.
    Labels[depth]->hide();
    ProgressBars[depth]->hide();
    repaint();
}

void TMainForm::ShowStatusLine(std::string_view text)
{
    StatusLine->showMessage(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}
