// The message boxes of the windows stand over the program's main form.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "dropform.h"
#include "message.h"
#include "qtmessage.h"

namespace {

class TTestForm : public TDropForm {
public:
    void WMDropfiles(const QString&) override {}
};

// Closes the next message box once it is shown, noting its parent and text.
void CloseMessageBoxWhenShown(QWidget*& parent, QString& text)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &parent, &text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        parent = box->parentWidget();
        text = box->text();
        box->accept();
    });
    timer->start(5);
}

}  // namespace

class QtMessageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InstallQtMessageFunction(); }

    // As after a file dialog has closed: the form is there, no window is
    // active, and the box still stands over the form.
    void boxStandsOverTheMainFormWhenNoWindowIsActive()
    {
        auto form = std::make_unique<TTestForm>();
        QVERIFY(QApplication::activeWindow() == nullptr);
        QCOMPARE(MessageParent(), form.get());

        QWidget* parent = nullptr;
        QString text;
        CloseMessageBoxWhenShown(parent, text);
        ShowMessageBox("ファイルが見つかりません", "WENDLOW ", MessageIcon::Warning);
        QCOMPARE(parent, form.get());
        QCOMPARE(text, QString::fromUtf8("ファイルが見つかりません"));

        form.reset();
        QVERIFY(MessageParent() == nullptr);
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QtMessageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "qtmessage_test.moc"
