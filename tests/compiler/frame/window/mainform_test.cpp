// The compiler's window: the command-line file and its re-arming, drops,
// the open dialog, the progress pairs, the status line and the about box.

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "aboutdlg.h"
#include "activation.h"
#include "compile_helper.h"
#include "lastfolder.h"
#include "mainform.h"
#include "message.h"

namespace {

// Each compile of this program records exactly one message, captioned "Pelmar", so the tests count
// compilations by that caption.
const char* const EmptyProgram = "PROGRAM P;\r\nBEGIN\r\nEND.\r\n";

int CountCaption(const MessageRecorder& recorder, const std::string& caption)
{
    int n = 0;
    for (const RecordedMessage& m : recorder.messages())
        n += m.caption == caption;
    return n;
}

// Returns once the form's window has the focus again, which is when an
// activation would arm the compile timer.
bool FocusCameBack(QWidget& form)
{
    // activateWindow only requests the focus; the wait polls for up to 5 seconds until the form's
    // window really holds it.
    form.activateWindow();
    return QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form.windowHandle(); }, 5000);
}

// Returns once every event posted before the call has been delivered.
bool PostedEventsDelivered()
{
    bool reached = false;
    // A zero-time timer fires only after the events posted before it, so once the flag is set
    // those events have been handled.
    QTimer::singleShot(0, [&] { reached = true; });
    return QTest::qWaitFor([&] { return reached; }, 5000);
}

}  // namespace

// QtTest runs each private slot between init and cleanup, so every test gets its own temporary
// folder and its own configuration folder inside it.
class MainFormTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempFolder> folder_;

private slots:
    void init()
    {
        PrepareCompileEnvironment();
        folder_ = std::make_unique<TempFolder>();
        // Points the configuration into the temporary folder, so each test starts without a stored
        // last folder; the cancel test depends on ReadLastFolder returning an empty string.
        setenv("XDG_CONFIG_HOME", (folder_->Path() + "config").c_str(), 1);
        SetProgramName("tarvel");
    }

    void cleanup() { folder_.reset(); }

    // The compile does not start at construction: the form arms Timer1 for 250 ms once the window
    // is active, so at least about 240 ms pass before the one message. The output lands beside the
    // source, and the source's folder becomes the last folder.
    void argumentCompilesAQuarterSecondAfterActivation()
    {
        const std::string name = folder_->Write("arg.pas", EmptyProgram);
        MessageRecorder recorder;
        TMainForm form(name);
        QElapsedTimer clock;
        clock.start();
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(form.Timer1->isActive());
        QCOMPARE(form.Timer1->interval(), 250);
        QTRY_COMPARE(CountCaption(recorder, "Pelmar"), 1);
        QVERIFY(clock.elapsed() >= 240);
        QVERIFY(folder_->Exists("arg.asm"));
        QCOMPARE(QString::fromStdString(ReadLastFolder()), QString::fromStdString(folder_->Path()));
    }

    // A modal box takes the focus and gives it back when it closes; that return must not re-arm
    // Timer1, or every closed message would compile the file again.
    void closingOwnMessageBoxesDoesNotCompileAgain()
    {
        const std::string name = folder_->Write("again.pas", EmptyProgram);
        MessageRecorder recorder;
        // Real message boxes this time, each closed a moment after it opens.
        MessageFunction recording = SetMessageFunction(nullptr);
        // The wrapper keeps recording, so the captions are still counted, and then shows a real
        // box that accepts itself after 50 ms; exec blocks until it does.
        SetMessageFunction([&](const std::string& text, const std::string& caption, MessageIcon icon) {
            recording(text, caption, icon);
            QMessageBox box(QMessageBox::Information, QString::fromStdString(caption), QString::fromStdString(text),
                            QMessageBox::Ok, QApplication::activeWindow());
            QTimer::singleShot(50, &box, &QMessageBox::accept);
            box.exec();
        });
        TMainForm form(name);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTRY_COMPARE(CountCaption(recorder, "Pelmar"), 1);
        QVERIFY(FocusCameBack(form));
        QVERIFY(!form.Timer1->isActive());
        QCOMPARE(CountCaption(recorder, "Pelmar"), 1);

        // The about box is the application's own window too.
        QString product, version, date;
        // Clicking SpeedButton3 blocks in the about box's own event loop, so the reading is
        // scheduled beforehand and runs inside that loop; clicking OK ends it.
        QTimer::singleShot(50, [&] {
            TAboutBox* about = TAboutBoxDlg::CurrentForm();
            product = about->ProductName->text();
            version = about->Version->text();
            date = about->ProductDate->text();
            about->OKButton->click();
        });
        form.SpeedButton3->click();
        QCOMPARE(product, QString("Tarvel"));
        QCOMPARE(version, QString("Ver 8.11  by Ostrand"));
        QCOMPARE(date, QString("Aug.26 2014"));
        QVERIFY(FocusCameBack(form));
        QVERIFY(!form.Timer1->isActive());
        QCOMPARE(CountCaption(recorder, "Pelmar"), 1);

        // Coming back from another application compiles afresh.
        form.Activation->FocusChanged(nullptr);
        form.Activation->FocusChanged(form.windowHandle());
        QTRY_COMPARE(CountCaption(recorder, "Pelmar"), 2);
        SetMessageFunction(recording);
    }

    void droppingThreeFilesCompilesOnlyTheFirst()
    {
        QList<QUrl> urls;
        for (const char* name : {"first.pas", "second.pas", "third.pas"})
            urls << QUrl::fromLocalFile(QString::fromStdString(folder_->Write(name, EmptyProgram)));
        MessageRecorder recorder;
        TMainForm form("");
        form.show();
        QMimeData data;
        data.setUrls(urls);
        // As the platform delivers a drop: the drag enters first.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &enter);
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &drop);
        QVERIFY(drop.isAccepted());
        // The compilations of a drop are posted; all of them have run once
        // the events posted after the drop have been delivered.
        QVERIFY(PostedEventsDelivered());
        // Three files are dropped but only one compile runs: exactly one message in total, and
        // only first.asm is written.
        QCOMPARE(CountCaption(recorder, "Pelmar"), 1);
        QCOMPARE(recorder.messages().size(), size_t{1});
        QVERIFY(folder_->Exists("first.asm"));
        QVERIFY(!folder_->Exists("second.asm"));
        QVERIFY(!folder_->Exists("third.asm"));
        QCOMPARE(ReadLastFolder(), folder_->Path());
    }

    void cancellingTheOpenDialogCompilesNothingAndStoresNoFolder()
    {
        folder_->Write("open.pas", EmptyProgram);
        MessageRecorder recorder;
        TMainForm form("");
        form.show();
        // Without a last folder the dialog starts in the working folder.
        QString first;
        // The open dialog blocks inside click, so the check is queued with the dialog as context
        // and runs while the dialog is showing; rejecting it returns from click.
        QTimer::singleShot(0, form.OpenDialog, [&] {
            first = form.OpenDialog->directory().absolutePath();
            form.OpenDialog->reject();
        });
        form.SpeedButton1->click();
        QCOMPARE(first, QDir::currentPath());
        QCOMPARE(recorder.messages().size(), size_t{0});
        QCOMPARE(ReadLastFolder(), std::string());
        QVERIFY(!folder_->Exists("open.asm"));

        // Typed into the dialog's name field, as a user would.
        const QString typed = QString::fromStdString(folder_->Path() + "open.pas");
        QTimer::singleShot(100, form.OpenDialog, [&] {
            // Setting the name field and accepting picks the typed path as the chosen file,
            // without any native dialog.
            form.OpenDialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
            static_cast<QDialog*>(form.OpenDialog)->accept();
        });
        form.SpeedButton1->click();
        QCOMPARE(CountCaption(recorder, "Pelmar"), 1);
        QVERIFY(folder_->Exists("open.asm"));
        QCOMPARE(ReadLastFolder(), folder_->Path());

        // The next dialog starts in that folder.
        QString shown;
        QTimer::singleShot(0, form.OpenDialog, [&] {
            // A "/" is appended because absolutePath has no trailing separator, while
            // folder_->Path() has one.
            shown = form.OpenDialog->directory().absolutePath() + "/";
            form.OpenDialog->reject();
        });
        form.SpeedButton1->click();
        QCOMPARE(shown, QString::fromStdString(folder_->Path()));
    }

    // The source's label is its name upper-cased and cut to 28 characters; after the compile only
    // the top-level pair stays visible, with its bar full, while the include file's label keeps
    // its text but is hidden. The status line shows the last line read, its Shift-JIS bytes
    // converted to UTF-8.
    void pairsAndStatusLineShowTheFiles()
    {
        const std::string name = folder_->Write("averyveryverylongsourcename_abcdef.pas",
                                                "PROGRAM P;\r\n{$I inc}\r\nBEGIN\r\nEND. { \x82\xa0 }\r\n");
        folder_->Write("inc.pas", "{ included }\r\n");
        MessageRecorder recorder;
        TMainForm form(name);
        form.show();
        QTRY_COMPARE(CountCaption(recorder, "Pelmar"), 1);
        QCOMPARE(form.Labels[0]->text(), QString("AVERYVERYVERYLONGSOURCENAME_"));
        QVERIFY(form.Labels[0]->isVisible());
        QVERIFY(form.ProgressBars[0]->isVisible());
        QCOMPARE(form.ProgressBars[0]->value(), form.ProgressBars[0]->maximum());
        QCOMPARE(form.Labels[1]->text(), QString("INC.PAS"));
        QVERIFY(form.Labels[1]->isHidden());
        QVERIFY(form.ProgressBars[1]->isHidden());
        QCOMPARE(form.StatusLine->currentMessage(), QString::fromUtf8("4:  END. { あ }"));
    }

    // A label holds a name of 28 characters, the most it is given, without
    // cutting it: nested include files with long names stay apart.
    void labelsHoldTwentyEightCharacters()
    {
        TMainForm form("");
        form.show();
        const char* const names[] = {"AVERYVERYVERYLONGSOURCENAME_", "WWWWWWWWWWWWWWWWWWWWWWWWWWWW",
                                     "MATHLIB_MATRIX_WINDOWS_MW.PA"};
        for (const char* name : names) {
            // Showing the name at every depth from 0 to 7 gives it to each label that the loop
            // below checks.
            for (int depth = 0; depth < 8; ++depth)
                form.ShowFileProgress(depth, name, 100);
            for (QLabel* label : form.Labels) {
                QCOMPARE(label->text(), QString(name));
                // The label is at least as wide as the text it renders, so no character is
                // clipped.
                QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), name);
            }
        }
    }

    void buttonsCarryTheirHints()
    {
        TMainForm form("");
        QCOMPARE(form.SpeedButton1->toolTip(), QString::fromUtf8("開く"));
        QCOMPARE(form.SpeedButton2->toolTip(), QString::fromUtf8("終了"));
        QCOMPARE(form.SpeedButton3->toolTip(), QString::fromUtf8("バージョン情報"));
        QCOMPARE(form.windowTitle(), QString("Tarvel"));
    }
};

int main(int argc, char** argv)
{
    // A single QApplication serves every slot; qExec runs them in declaration order.
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tarvel");
    MainFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mainform_test.moc"
