/*
 * Factory helpers that create widgets with a parent, so Qt's parent ownership deletes them with
 * the window. Also picks the open dialog's start folder from the INI file.
 */
#include "formparts.h"

#include <QDir>
#include <QFileDialog>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolButton>

#include "lastfolder.h"
#include "qtmessage.h"

QToolButton* NewSpeedButton(QWidget* bar, const char* name, QStyle::StandardPixmap glyph, const char* hint)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setIcon(bar->style()->standardIcon(glyph));
    button->setAutoRaise(true);
    const QString text = QString::fromUtf8(hint);
    // With no "|" in the hint, section('|', 0, 0) is the whole text and section('|', 1) is empty,
    // so the status tip stays blank.
    button->setToolTip(text.section('|', 0, 0));
    button->setStatusTip(text.section('|', 1));
    return button;
}

QStatusBar* NewStatusLine(QMainWindow* form)
{
    auto* line = new QStatusBar(form);
    line->setObjectName("StatusLine");
    line->setSizeGripEnabled(false);
    form->setStatusBar(line);
    return line;
}

QFileDialog* NewOpenDialog(QWidget* form, const QStringList& filters)
{
    auto* dialog = new QFileDialog(form);
    dialog->setObjectName("OpenDialog");
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(filters);
    return dialog;
}

QString OpenDialogStartFolder()
{
    const QString lastFolder = FromLocalName(ReadLastFolder());
    // The stored folder is a local byte name. A folder removed since it was saved falls back to
    // the working folder.
    if (!lastFolder.isEmpty() && QDir(lastFolder).exists())
        return lastFolder;
    return QDir::currentPath();
}
