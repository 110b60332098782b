#pragma once
// Qt glue shared by the three windows.

#include <QString>
#include <string>

class QDropEvent;
class QDragEnterEvent;
class QWidget;

// Installs the message function that shows a QMessageBox with an OK button,
// over MessageParent().
void InstallQtMessageFunction();

// The program's main form registers itself here when it is made.
void SetMainForm(QWidget* form);
// The window a message box stands over: the main form while it lives, else
// the active window.  (No window is active right after a file dialog closes;
// a box without a parent comes up in the middle of the screen.)
QWidget* MessageParent();

// The first local file of a drop, or an empty text when it holds none.
QString FirstDroppedLocalFile(const QDropEvent* event);
// Accepts a drag that carries at least one local file.
void AcceptFileDrag(QDragEnterEvent* event);
// The first local file of a drop, the drop accepted; an empty text (and the
// drop left unaccepted) when it holds none.
QString AcceptFileDrop(QDropEvent* event);

// Local file names are byte strings to the cores.
std::string ToLocalName(const QString& name);
QString FromLocalName(const std::string& name);
