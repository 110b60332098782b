/*
 * Builds the port-settings dialog and moves the five settings between TPortSettings and its
 * controls. TRadioGroup puts radio buttons in a group box, fills it column by column, and
 * identifies each button by its position. Taux lays out one tab page with four such groups and a
 * rate combo box; its Show and Read methods convert each setting to and from the controls' indexes
 * and texts. EditPortSettings shows the settings, runs the dialog modally and reads the values
 * back only on OK. ShowPortName must run before ReadPortName, because it records the name shown.
 */
#include "auxdl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this))
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->setSpacing(2);
    // rows is the ceiling of items/columns, and buttons fill down each column first. Example: 8
    // items in 4 columns give 2 rows, so AUX1 and AUX2 share column 0. 5 items in 3 columns give 2
    // rows with the last cell empty.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // Button ids are the item positions, which ItemIndex, SetItemIndex and ItemText use as
        // indexes.
        buttons_->addButton(button, i);
        layout->addWidget(button, i % rows, i / rows);
    }
}

int TRadioGroup::ItemIndex() const
{
    // checkedId gives -1 when no button is checked.
    return buttons_->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    // For an index that has a button, checking it makes the exclusive group uncheck the others.
    if (QAbstractButton* button = buttons_->button(index)) {
        button->setChecked(true);
        return;
    }
    // No item: let every button go unchecked.
    buttons_->setExclusive(false);
    for (QAbstractButton* button : buttons_->buttons())
        button->setChecked(false);
    buttons_->setExclusive(true);
}

QString TRadioGroup::ItemText(int index) const
{
    QAbstractButton* button = buttons_->button(index);
    // An index with no button, such as -1 from an unchecked group, gives an empty text; each Read
    // method maps that to its fallback.
    return button ? button->text() : QString();
}

QString TRadioGroup::SelectedText() const
{
    return ItemText(ItemIndex());
}

Taux::Taux(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QString::fromUtf8("AUX の設定"));
    QFont font;
    font.setFamilies({QString::fromUtf8("ＭＳ Ｐゴシック"), "IPAPGothic", "IPAGothic"});
    font.setPixelSize(12);
    setFont(font);

    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(MakeHardwarePage(), QString::fromUtf8("ハードウエア"));
    // The second and third tabs are empty pages.
    PageControl1->addTab(new QWidget, QString::fromUtf8("フロー制御"));
    PageControl1->addTab(new QWidget, QString::fromUtf8("その他"));

    OkButton = new QPushButton("OK", this);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    CanButton = new QPushButton("CANCEL", this);
    CanButton->setObjectName("CanButton");
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CanButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CanButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    setMinimumSize(299, 211);
}

QWidget* Taux::MakeHardwarePage()
{
    auto* page = new QWidget;
    RadioGroup1 = new TRadioGroup(QString::fromUtf8("ポート"),
                                  {"AUX1", "AUX2", "AUX3", "AUX4", "AUX5", "AUX6", "AUX7", "AUX8"}, 4, page);
    RadioGroup2 = new TRadioGroup(QString::fromUtf8("DATA ビット"), {"6", "7", "8"}, 3, page);
    RadioGroup3 = new TRadioGroup(QString::fromUtf8("STOP ビット"), {"1", "1.5", "2"}, 3, page);
    RadioGroup4 = new TRadioGroup(QString::fromUtf8("PARITY ビット"),
                                  {"NONE", "ODD", "EVEN", "ALWAYS 1", "ALWAYS 0"}, 3, page);
    Label1 = new QLabel(QString::fromUtf8("通信速度"), page);
    ComboBox1 = new QComboBox(page);
    // The leading spaces right-align the rates; ShowBaudRate and ReadBaudRate trim them before
    // comparing or converting.
    ComboBox1->addItems({"  300", "  600", " 1200", " 2400", " 4800", " 9600", "19200", "38400"});

    auto* rate = new QVBoxLayout;
    rate->addWidget(Label1);
    rate->addWidget(ComboBox1);
    rate->addStretch();
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(4);
    grid->addWidget(RadioGroup1, 0, 0, 1, 2);
    grid->addWidget(RadioGroup2, 1, 0);
    grid->addWidget(RadioGroup3, 1, 1);
    grid->addWidget(RadioGroup4, 2, 0, 1, 2);
    grid->addLayout(rate, 0, 2, 3, 1);
    return page;
}

void Taux::ShowBaudRate(const TPortSettings& settings)
{
    // Falls back to the 9600 item when no item equals the rate, for example 115200.
    int index = ComboBox1->findText(" 9600");
    for (int i = 0; i < ComboBox1->count(); ++i)
        if (ComboBox1->itemText(i).trimmed().toInt() == settings.BaudRate)
            index = i;
    ComboBox1->setCurrentIndex(index);
}

void Taux::ShowStopBits(const TPortSettings& settings)
{
    // The values 0, 1 and 2 of TStopBits match the button order 1, 1.5, 2.
    RadioGroup3->SetItemIndex(static_cast<int>(settings.StopBits));
}

void Taux::ShowByteSize(const TPortSettings& settings)
{
    // bs6..bs8 map to buttons 0..2; bs5 has no button and leaves the group as it was.
    const int bits = static_cast<int>(settings.ByteSize);
    if (bits >= 6 && bits <= 8)
        RadioGroup2->SetItemIndex(bits - 6);
}

void Taux::ShowParity(const TPortSettings& settings)
{
    // TParity's order matches the buttons: NONE, ODD, EVEN, ALWAYS 1 (mark), ALWAYS 0 (space).
    RadioGroup4->SetItemIndex(static_cast<int>(settings.Parity));
}

void Taux::ShowPortName(const TPortSettings& settings)
{
    int index = 0;
    // Any name other than COM1..COM8, such as an empty name or a device path, shows AUX1. The
    // shown name and index are kept for ReadPortName.
    for (int n = 1; n <= 8; ++n)
        if (settings.CommName == "COM" + std::to_string(n))
            index = n - 1;
    RadioGroup1->SetItemIndex(index);
    shownPortName_ = settings.CommName;
    shownPortIndex_ = index;
}

void Taux::ReadBaudRate(TPortSettings& settings) const
{
    // No selection reads as 9600; otherwise the trimmed item text is converted, so "  300" gives
    // 300.
    settings.BaudRate = ComboBox1->currentIndex() < 0 ? 9600 : ComboBox1->currentText().trimmed().toInt();
}

void Taux::ReadStopBits(TPortSettings& settings) const
{
    const QString text = RadioGroup3->SelectedText();
    // An unchecked group gives an empty text, which reads as 1 stop bit; in the same way, the next
    // two read as 7 bits and even parity.
    settings.StopBits = text == "1.5" ? TStopBits::sb1_5 : text == "2" ? TStopBits::sb2 : TStopBits::sb1;
}

void Taux::ReadByteSize(TPortSettings& settings) const
{
    const QString text = RadioGroup2->SelectedText();
    settings.ByteSize = text == "6" ? TByteSize::bs6 : text == "8" ? TByteSize::bs8 : TByteSize::bs7;
}

void Taux::ReadParity(TPortSettings& settings) const
{
    const QString text = RadioGroup4->SelectedText();
    settings.Parity = text == "NONE"       ? TParity::paNone
                      : text == "ODD"      ? TParity::paOdd
                      : text == "ALWAYS 1" ? TParity::paMark
                      : text == "ALWAYS 0" ? TParity::paSpace
                                           : TParity::paEven;
}

void Taux::ReadPortName(TPortSettings& settings) const
{
    // An empty name is no port at all: the AUX1 shown for it is the choice.
    if (RadioGroup1->ItemIndex() == shownPortIndex_ && !shownPortName_.empty()) {
        // If the port button was left where it was shown, the original name is kept, so a name
        // such as a device path survives OK unchanged.
        settings.CommName = shownPortName_;
        return;
    }
    const QString text = RadioGroup1->SelectedText();
    // Otherwise the button text decides: AUX2..AUX8 give COM2..COM8, and AUX1 or no selection
    // gives COM1.
    settings.CommName = "COM1";
    for (int n = 2; n <= 8; ++n)
        if (text == QString("AUX%1").arg(n))
            settings.CommName = "COM" + std::to_string(n);
}

bool EditPortSettings(Taux& form, TPortSettings& settings, bool canConfirm)
{
    // When canConfirm is false, the settings are still shown but OK is disabled.
    form.OkButton->setEnabled(canConfirm);
    form.ShowBaudRate(settings);
    form.ShowStopBits(settings);
    form.ShowByteSize(settings);
    form.ShowParity(settings);
    form.ShowPortName(settings);
    // Cancel, closing the window, or a dialog that cannot confirm leaves `settings` untouched and
    // returns false.
    if (form.exec() != QDialog::Accepted || !canConfirm)
        return false;
    form.ReadBaudRate(settings);
    form.ReadStopBits(settings);
    form.ReadByteSize(settings);
    form.ReadParity(settings);
    form.ReadPortName(settings);
    return true;
}
