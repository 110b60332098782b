#include "dropform.h"

#include "qtmessage.h"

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
