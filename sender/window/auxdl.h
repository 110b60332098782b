#pragma once
// The port-settings dialog: three pages, the first holding the choices of
// port, data bits, stop bits, parity and rate.

#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <string>

#include "portsettings.h"

// A framed group of radio buttons with one item chosen, or none (-1).
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

    int ItemIndex() const;
    void SetItemIndex(int index);
    QString ItemText(int index) const;
    // The text of the chosen item, or empty.
    QString SelectedText() const;

private:
    QButtonGroup* buttons_;
};

// The port-settings dialog ("AUX" is the name of the board's serial line).
class Taux : public QDialog {
    Q_OBJECT
public:
    explicit Taux(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    TRadioGroup* RadioGroup1;  // port
    TRadioGroup* RadioGroup2;  // data bits
    TRadioGroup* RadioGroup3;  // stop bits
    TRadioGroup* RadioGroup4;  // parity
    QLabel* Label1;
    QComboBox* ComboBox1;      // rate
    QPushButton* OkButton;
    QPushButton* CanButton;

    void ShowBaudRate(const TPortSettings& settings);
    void ShowStopBits(const TPortSettings& settings);
    void ShowByteSize(const TPortSettings& settings);
    void ShowParity(const TPortSettings& settings);
    void ShowPortName(const TPortSettings& settings);

    void ReadBaudRate(TPortSettings& settings) const;
    void ReadStopBits(TPortSettings& settings) const;
    void ReadByteSize(TPortSettings& settings) const;
    void ReadParity(TPortSettings& settings) const;
    void ReadPortName(TPortSettings& settings) const;

private:
    QWidget* MakeHardwarePage();

    // The port name last shown and the item it selected (-2 before any):
    // a port the user did not change is read back as it was, so that a
    // name without an item of its own (a device path) survives the dialog
    // when only the speed or the framing was changed.
    std::string shownPortName_;
    int shownPortIndex_ = -2;
};

// Shows `settings` in the dialog and runs it modally; on OK (possible only
// when `canConfirm`) the choices are read back into `settings` and the
// result is true.  Any other end leaves `settings` as it was.
bool EditPortSettings(Taux& form, TPortSettings& settings, bool canConfirm);
