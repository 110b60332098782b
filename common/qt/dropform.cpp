/*
 * Registers itself as the message parent when constructed, and routes drag and drop events through
 * the shared file-drop helpers.
 */
#include "dropform.h"

#include "qtmessage.h"

TDropForm::TDropForm(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    SetMainForm(this);
}

void TDropForm::dragEnterEvent(QDragEnterEvent* event)
{
    AcceptFileDrag(event);
}

void TDropForm::dropEvent(QDropEvent* event)
{
    const QString name = AcceptFileDrop(event);
    if (!name.isEmpty())
        WMDropfiles(name);
}
