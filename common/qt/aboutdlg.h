#pragma once
// The about box all three programs show: product name, version and date.

#include <QDialog>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QString>

// The modal about form.  Execute overwrites its three label captions.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProductName;
    QLabel* Version;
    QLabel* ProductDate;
    QLabel* ProgramIcon;
    QPushButton* OKButton;
};

// The non-visual component a window holds; it owns no form between calls.
class TAboutBoxDlg : public QObject {
    Q_OBJECT
public:
    explicit TAboutBoxDlg(QObject* owner = nullptr) : QObject(owner) {}

    QString ProductName;
    QString Version;
    QString ProductDate;

    // Shows the box modally; true when it was closed with OK.  An empty
    // ProductName takes the application's title first.
    bool Execute();

    // Tests look at the form while it is shown.
    static TAboutBox* CurrentForm() { return current_; }

private:
    static TAboutBox* current_;
};
