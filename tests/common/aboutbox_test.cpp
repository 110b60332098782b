/*
 * Tests the about box through TAboutBoxDlg. Each test sets a zero-delay timer that fires inside
 * Execute's modal loop, finds the shown form through CurrentForm, checks or measures it, and
 * closes it. The tests cover the title and the three texts shown, labels wide enough for each set
 * of texts, an empty product name taken from the application's display name, and that only OK
 * makes Execute return true.
 */
#include <QApplication>
#include <QTimer>
#include <QtTest>

#include "aboutdlg.h"

// Closes the about box, once it is shown, with OK or by rejecting it.
static void CloseAboutBoxSoon(bool withOk)
{
    // A zero-delay timer fires only once Execute's modal loop processes events, when the form
    // already exists.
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
        // CurrentForm is expected to be cleared once Execute returns.
        QVERIFY(TAboutBoxDlg::CurrentForm() == nullptr);
    }

    // Each program's three texts, whole: no label narrower than its text and
    // none reaching past the box's edge.
    void boxHoldsItsTexts_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("date");
        QTest::newRow("tarvel") << "Tarvel" << "Ver 8.11  by Ostrand" << "Aug.26 2014";
        QTest::newRow("wendlow") << "Wendlow" << "Version 1.3  by Ostrand" << "Jan 4 2014";
        QTest::newRow("talbrook") << QString::fromUtf8("AUX 送信   by Ostrand")
                                  << QString::fromUtf8("Version\u30001.2a") << "May 21 2008";
    }

    void boxHoldsItsTexts()
    {
        TAboutBoxDlg dlg;
        QFETCH(QString, product);
        QFETCH(QString, version);
        QFETCH(QString, date);
        dlg.ProductName = product;
        dlg.Version = version;
        dlg.ProductDate = date;
        QStringList cut;
        QTimer::singleShot(0, [&] {
            TAboutBox* form = TAboutBoxDlg::CurrentForm();
            QVERIFY(form != nullptr);
            for (QLabel* label : {form->ProductName, form->Version, form->ProductDate}) {
                // The label's rectangle, mapped into the form's coordinates, must lie inside the
                // form, and its width must reach its size hint.
                const QRect inBox(label->mapTo(form, QPoint(0, 0)), label->size());
                if (label->width() < label->sizeHint().width() || !form->rect().contains(inBox))
                    cut << label->text();
            }
            form->accept();
        });
        dlg.Execute();
        QCOMPARE(cut, QStringList());
    }

    void emptyProductNameTakesTheApplicationTitle()
    {
        // The display name is set before the dialog exists, and the test expects it in ProductName
        // once Execute returns.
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
