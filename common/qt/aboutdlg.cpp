/*
 * Builds and shows the about box. TAboutBox lays out a raised white panel with a computer icon
 * beside three labels, and a centred default OK button that accepts the dialog. TAboutBoxDlg holds
 * the three texts. Each Execute makes a fresh form on the stack, copies the texts into its labels,
 * fixes its size and runs it modally, exposing the form through current_ only while exec runs.
 */
#include "aboutdlg.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

// Null except during Execute's exec, so CurrentForm returns null whenever no box is shown.
TAboutBox* TAboutBoxDlg::current_ = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("バージョン情報"));
    // CustomizeWindowHint with only WindowTitleHint asks for a title bar without the usual window
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* panel = new QFrame(this);
    panel->setObjectName("Panel1");
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Without auto fill the frame would not paint the white Window colour set just below.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);

    ProgramIcon = new QLabel(panel);
    ProgramIcon->setObjectName("ProgramIcon");
    ProgramIcon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    ProductName = new QLabel(panel);
    ProductName->setObjectName("ProductName");
    Version = new QLabel(panel);
    Version->setObjectName("Version");
    ProductDate = new QLabel(panel);
    ProductDate->setObjectName("ProductDate");

    auto* texts = new QVBoxLayout;
    texts->addWidget(ProductName);
    texts->addWidget(Version);
    texts->addWidget(ProductDate);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(ProgramIcon);
    panelLayout->addLayout(texts);

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
}

bool TAboutBoxDlg::Execute()
{
    if (ProductName.isEmpty())
        ProductName = QApplication::applicationDisplayName();
    // When the component's owner is a widget, it becomes the form's parent; an owner that is not a
    // widget gives a form without a parent.
    TAboutBox form(qobject_cast<QWidget*>(parent()));
    form.ProductName->setText(ProductName);
    form.Version->setText(Version);
    form.ProductDate->setText(ProductDate);
    // Sized only now that it holds its texts; a size fixed any earlier would
    // cut them off.
    form.setFixedSize(form.sizeHint());
    current_ = &form;
    const bool ok = form.exec() == QDialog::Accepted;
    // Cleared before returning, because the form is destroyed when this function ends.
    current_ = nullptr;
    return ok;
}
