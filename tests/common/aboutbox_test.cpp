#include <QApplication>
#include <QTimer>
#include <QtTest>

#include "aboutdlg.h"

// Closes the about box, once it is shown, with OK or by rejecting it.
static void CloseAboutBoxSoon(bool withOk)
{
    QTimer::singleShot(0, [withOk] {
        TAboutBox* form = TAboutBoxDlg::CurrentForm();
        QVERIFY(form != nullptr);
        if (withOk)
            QTest::mouseClick(form->OKButton, Qt::LeftButton);
        else
            form->reject();
    });
}

class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheThreeTexts()
    {
        TAboutBoxDlg dlg;
        dlg.ProductName = "Tarvel";
        dlg.Version = "Ver 8.11  by Ostrand";
        dlg.ProductDate = "Aug.26 2014";
        QString shown;
        QTimer::singleShot(0, [&] {
            TAboutBox* form = TAboutBoxDlg::CurrentForm();
            QVERIFY(form != nullptr);
            QCOMPARE(form->windowTitle(), QString::fromUtf8("バージョン情報"));
            shown = form->ProductName->text() + "|" + form->Version->text() + "|" + form->ProductDate->text();
            QTest::mouseClick(form->OKButton, Qt::LeftButton);
        });
        QVERIFY(dlg.Execute());
        QCOMPARE(shown, QString("Tarvel|Ver 8.11  by Ostrand|Aug.26 2014"));
        QVERIFY(TAboutBoxDlg::CurrentForm() == nullptr);
    }

    void emptyProductNameTakesTheApplicationTitle()
    {
        QApplication::setApplicationDisplayName("Wendlow");
        TAboutBoxDlg dlg;
        CloseAboutBoxSoon(true);
        dlg.Execute();
        QCOMPARE(dlg.ProductName, QString("Wendlow"));
    }

    void onlyOkGivesTrue()
    {
        TAboutBoxDlg dlg;
        CloseAboutBoxSoon(false);
        QVERIFY(!dlg.Execute());
    }
};

QTEST_MAIN(AboutBoxTest)
#include "aboutbox_test.moc"
