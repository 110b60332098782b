#include "mainform.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <climits>

#include "about.h"
#include "activation.h"
#include "console.h"
#include "cp932.h"
#include "formparts.h"
#include "lastfolder.h"
#include "qtmessage.h"

namespace {

constexpr int ClientWidth = 329;
constexpr int ClientHeight = 208;
constexpr int SpeedBarHeight = 33;
// The status line and the bar are drawn at most this often while a file is
// converted, so that drawing does not slow the conversion down.
constexpr int DisplayIntervalMs = 100;

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A speed button at `left` in the bar, 25 pixels square.
QToolButton* PlaceSpeedButton(QWidget* bar, const char* name, QStyle::StandardPixmap glyph, const char* hint, int left)
{
    QToolButton* button = NewSpeedButton(bar, name, glyph, hint);
    button->setGeometry(left, 4, 25, 25);
    return button;
}

}  // namespace

TMainForm::TMainForm(std::string commandLineFile, QWidget* parent)
    : TDropForm(parent), commandLineFile_(std::move(commandLineFile))
{
    BuildForm();
    FormCreate();
}

void TMainForm::BuildForm()
{
    setWindowTitle("WENDLOW CONVERTER");
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    QFont formFont(Text("ＭＳ Ｐゴシック"));
    formFont.setPixelSize(16);
    setFont(formFont);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 255, 255));
    setPalette(palette);

    auto* client = new QWidget(this);
    setCentralWidget(client);
    BuildSpeedBar();

    Label1 = new QLabel(client);
    Label1->setObjectName("Label1");
    QFont labelFont(Text("ＭＳ ゴシック"));
    labelFont.setPixelSize(15);
    Label1->setFont(labelFont);
    // A file name is never markup, whatever characters it holds.
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(16, 56, 297, 20);
    Label1->hide();

    ProgressBar1 = new QProgressBar(client);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(16, 88, 297, 20);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();

    StatusLine = NewStatusLine(this);
    // "*.hex" too because file names here are case-sensitive.
    OpenDialog = NewOpenDialog(this, {Text("HEXファイル   (*.HEX (*.HEX *.hex)"), Text("すべてのファイル(*.*) (*)")});
    // Only the descriptions are shown, as the filter gives them.
    OpenDialog->setOption(QFileDialog::HideNameFilterDetails);

    AboutBoxDlg1 = new TAboutBoxDlg(this);
    AboutBoxDlg1->ProductName = ConverterProductName;
    AboutBoxDlg1->Version = ConverterVersion;
    AboutBoxDlg1->ProductDate = ConverterProductDate;

    setFixedSize(ClientWidth, ClientHeight);
}

void TMainForm::BuildSpeedBar()
{
    // A raised panel in the button face colour, as the bar over the aqua form.
    auto* bar = new QFrame(centralWidget());
    bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Button));
    bar->setPalette(palette);
    SpeedBar = bar;
    SpeedBar->setObjectName("SpeedBar");
    SpeedBar->setGeometry(0, 0, ClientWidth, SpeedBarHeight);
    SpeedButton1 = PlaceSpeedButton(SpeedBar, "SpeedButton1", QStyle::SP_DialogOpenButton, "開く|", 4);
    SpeedButton2 = PlaceSpeedButton(SpeedBar, "SpeedButton2", QStyle::SP_DialogCloseButton, "終了|", 29);
    SpeedButton3 = PlaceSpeedButton(SpeedBar, "SpeedButton3", QStyle::SP_MessageBoxInformation, "バージョン情報|", 62);
    connect(SpeedButton1, &QToolButton::clicked, this, &TMainForm::FileOpen);
    connect(SpeedButton2, &QToolButton::clicked, this, &TMainForm::FileExit);
    connect(SpeedButton3, &QToolButton::clicked, this, &TMainForm::HelpAbout);
}

void TMainForm::FormCreate()
{
    setAcceptDrops(true);
    Activation = new TActivationWatcher(this, [this] { FormActivate(); });
}

void TMainForm::FormActivate()
{
    // Converted as soon as the activation has been handled, so that the
    // end message box does not open inside the activation itself.
    if (!commandLineFile_.empty())
        QMetaObject::invokeMethod(this, &TMainForm::ConvertCommandLineFile, Qt::QueuedConnection);
}

void TMainForm::ConvertCommandLineFile()
{
    if (commandLineFile_.empty())
        return;
    SaveLastFolder(commandLineFile_);
    NoteWorkResult(ConvertNamedFile(commandLineFile_, *this));
}

void TMainForm::FileOpen()
{
    OpenDialog->setDirectory(OpenDialogStartFolder());
    if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty())
        return;
    const std::string fileName = ToLocalName(OpenDialog->selectedFiles().first());
    SaveLastFolder(fileName);
    NoteWorkResult(ConvertNamedFile(fileName, *this));
}

void TMainForm::FileExit()
{
    close();
}

void TMainForm::HelpAbout()
{
    AboutBoxDlg1->Execute();
}

void TMainForm::WMDropfiles(const QString& name)
{
    // The drop is finished before the conversion starts, as the drag source
    // waits for it.
    const std::string fileName = ToLocalName(name);
    SaveLastFolder(fileName);
    QMetaObject::invokeMethod(
        this, [this, fileName] { NoteWorkResult(ConvertNamedFile(fileName, *this)); }, Qt::QueuedConnection);
}

void TMainForm::ShowConversionStart(const std::string& label, std::int64_t size)
{
    Label1->setText(FromLocalName(label));
    Label1->show();
    progressShift_ = 0;
    while ((size >> progressShift_) > INT_MAX)
        ++progressShift_;
    // An empty file still gets a maximum of 1: a bar of maximum 0 is a busy
    // indicator that would keep moving after the conversion.
    ProgressBar1->setMaximum(static_cast<int>(std::max<std::int64_t>(size >> progressShift_, 1)));
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    bytesRead_ = 0;
    pendingLine_.clear();
    lastShown_.start();
    repaint();
}

void TMainForm::AdvanceProgress(std::int64_t bytes)
{
    bytesRead_ += bytes;
}

void TMainForm::ShowStatusLine(std::string_view line)
{
    pendingLine_.assign(line);
    if (lastShown_.elapsed() >= DisplayIntervalMs)
        ShowProgressNow();
}

void TMainForm::ShowProgressNow()
{
    const std::int64_t position = std::min<std::int64_t>(bytesRead_ >> progressShift_, ProgressBar1->maximum());
    ProgressBar1->setValue(static_cast<int>(position));
    StatusLine->showMessage(QString::fromStdString(Cp932ToUtf8(pendingLine_)));
    ProgressBar1->repaint();
    StatusLine->repaint();
    lastShown_.restart();
}

void TMainForm::ClearStatusLine()
{
    pendingLine_.clear();
    StatusLine->clearMessage();
}

void TMainForm::RefreshMainForm()
{
    ShowProgressNow();
    repaint();
}
