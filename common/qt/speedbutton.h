#pragma once
// The tool buttons of the three windows' speed bars.

#include <QStyle>

class QToolButton;
class QWidget;

// A flat tool button on `bar` named `name`, showing the style's `glyph`.  The
// hint is "tip|status": the text before the bar is the tool tip, the text
// after it the long hint shown as the status tip; a hint without a bar is all
// tool tip.
QToolButton* NewSpeedButton(QWidget* bar, const char* name, QStyle::StandardPixmap glyph, const char* hint);
