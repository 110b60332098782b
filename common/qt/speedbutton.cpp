/*
 * Creates a flat auto-raise tool button owned by bar, and splits the hint at its first "|" into a
 * tool tip and a status tip.
 */
#include "speedbutton.h"

#include <QToolButton>

QToolButton* NewSpeedButton(QWidget* bar, const char* name, QStyle::StandardPixmap glyph, const char* hint)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setIcon(bar->style()->standardIcon(glyph));
    button->setAutoRaise(true);
    const QString text = QString::fromUtf8(hint);
    button->setToolTip(text.section('|', 0, 0));
    button->setStatusTip(text.section('|', 1));
    return button;
}
