#pragma once
// Pieces that the programs' windows build alike: speed buttons, the status
// line, the open dialog and the folder it starts in.

#include <QStringList>
#include <QStyle>

class QFileDialog;
class QMainWindow;
class QStatusBar;
class QToolButton;
class QWidget;

// A flat tool button on `bar` named `name`, showing the style's `glyph`.  The
// hint is "tip|status": the text before the bar is the tool tip, the text
// after it the long hint shown as the status tip; a hint without a bar is all
// tool tip.
QToolButton* NewSpeedButton(QWidget* bar, const char* name, QStyle::StandardPixmap glyph, const char* hint);

// The window's status line "StatusLine", without a size grip.
QStatusBar* NewStatusLine(QMainWindow* form);

// The window's dialog "OpenDialog" for choosing one existing file; Qt's own
// dialog, so that it behaves the same everywhere.  Each filter is a
// description followed by its patterns in parentheses.
QFileDialog* NewOpenDialog(QWidget* form, const QStringList& filters);

// The folder an open dialog starts in: the last folder from the INI file
// while it still exists, else the working folder.
QString OpenDialogStartFolder();
