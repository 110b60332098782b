#pragma once
// The main window of each program takes dropped files: the first local file
// of a drop goes to WMDropfiles, further ones are ignored.  It is also the
// window the program's message boxes stand over.

#include <QMainWindow>
#include <QString>

class QDragEnterEvent;
class QDropEvent;

class TDropForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TDropForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Called with the first local file of a drop, while the drop is handled.
    virtual void WMDropfiles(const QString& name) = 0;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
