// The converter's window, driven offscreen; message boxes are recorded.

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <cerrno>
#include <cstring>

#include "activation.h"
#include "lastfolder.h"
#include "mainform.h"
#include "message.h"
#include "testfiles.h"

namespace {

// Builds a drop of the given files as local-file URLs and hands it to the target's own event
// handler, so no real drag is needed; names that do not exist, such as "third.hex" below, still go
// into the list.
void Drop(QWidget& target, const QStringList& files)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Straight to the window, as the platform's drag manager would deliver it.
    static_cast<QObject&>(target).event(&drop);
}

// Turns std::string into QString, taking the bytes as UTF-8, so that paths and recorded texts can
// be compared with Qt values.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Counts the recorded boxes whose text begins with the end-of-conversion text: rfind from position
// 0 checks only a prefix, so an end box followed by its elapsed time counts and a warning does
// not. Tests wait on this count to know that the first, second and later conversions have ended.
int EndMessages(const MessageRecorder& recorder)
{
    int count = 0;
    for (const RecordedMessage& message : recorder.messages())
        count += message.text.rfind("コンバートは終了しました  ", 0) == 0;
    return count;
}

// Returns once every event posted before the call has been delivered.
bool PostedEventsDelivered()
{
    bool reached = false;
    // A zero-delay timer fires only after the loop has handled what was posted before it; qWaitFor
    // runs the loop for up to 5000 ms and gives false if the timer never fired.
    QTimer::singleShot(0, [&] { reached = true; });
    return QTest::qWaitFor([&] { return reached; }, 5000);
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    // Points XDG_CONFIG_HOME at a temporary folder for the whole run, so that whatever the form
    // stores under the configuration home lands there; QVERIFY stops the run if that folder could
    // not be made.
    void initTestCase()
    {
        QVERIFY(config_.isValid());
        qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
        SetProgramName("wendlow");
    }

    // Runs before each test: removing the settings file leaves no stored last folder, which the
    // cancelled-dialog test checks with ReadLastFolder().empty().
    void init() { QFile::remove(Q(IniFileName())); }

    void formShowsItsCaptionHintsAndHiddenProgress()
    {
        TMainForm form;
        QCOMPARE(form.windowTitle(), QString("WENDLOW CONVERTER"));
        QCOMPARE(form.size(), QSize(329, 208));
        QCOMPARE(form.SpeedButton1->toolTip(), QString::fromUtf8("開く"));
        QCOMPARE(form.SpeedButton2->toolTip(), QString::fromUtf8("終了"));
        QCOMPARE(form.SpeedButton3->toolTip(), QString::fromUtf8("バージョン情報"));
        QVERIFY(form.acceptDrops());
        QVERIFY(form.Label1->isHidden());
        QVERIFY(form.ProgressBar1->isHidden());
    }

    // Of three dropped names only the first is converted. The label shows the name uppercased and
    // cut to 16 characters: "abcdefghijklmnopqrst.hex" gives "ABCDEFGHIJKLMNOP". The stored last
    // folder ends with "/".
    void droppedFileIsConvertedAndOnlyTheFirst()
    {
        TempFolder folder;
        const std::string first = folder.CopyFixture("program.hex", "abcdefghijklmnopqrst.hex");
        const std::string second = folder.CopyFixture("worked.hex", "second.hex");
        MessageRecorder recorder;
        TMainForm form;
        form.show();

        Drop(form, {Q(first), Q(second), Q(folder / "third.hex")});

        // Polls the event loop until exactly one box is recorded; a second box here would mean a
        // second file had been converted.
        QTRY_COMPARE(recorder.messages().size(), size_t{1});
        const RecordedMessage& message = recorder.messages()[0];
        // The end text is followed by the elapsed time as hours, then two-digit minutes and
        // seconds, for example "0:00:01".
        QVERIFY2(QRegularExpression(QString::fromUtf8("^コンバートは終了しました  \\d+:\\d\\d:\\d\\d$"))
                     .match(Q(message.text))
                     .hasMatch(),
                 message.text.c_str());
        QCOMPARE(Q(message.caption), QString("WENDLOW "));
        QVERIFY(message.icon == MessageIcon::Information);
        QCOMPARE(ReadWholeFile(folder / "abcdefghijklmnopqrst.mot"), ReadWholeFile(FixturePath("program.mot")));
        QVERIFY(!FileExists(folder / "second.mot"));
        QVERIFY(form.StatusLine->currentMessage().isEmpty());
        QVERIFY(form.Label1->isVisible());
        QCOMPARE(form.Label1->text(), QString("ABCDEFGHIJKLMNOP"));
        QVERIFY(form.ProgressBar1->isVisible());
        QCOMPARE(form.ProgressBar1->value(), form.ProgressBar1->maximum());
        QCOMPARE(Q(ReadLastFolder()), Q(folder.path() + "/"));
    }

    void emptyFileIsRefusedAndLeavesAStillBar()
    {
        TempFolder folder;
        const std::string input = folder.CopyFixture("empty.hex", "empty.hex");
        MessageRecorder recorder;
        TMainForm form;
        form.show();

        Drop(form, {Q(input)});

        QTRY_COMPARE(recorder.messages().size(), std::size_t{1});
        QVERIFY(recorder.messages()[0].icon == MessageIcon::Warning);
        QVERIFY(!FileExists(folder / "empty.mot"));
        QVERIFY(form.ProgressBar1->isVisible());
        // A bar whose maximum equals its minimum is a busy indicator that
        // would keep moving after the conversion ended.
        QVERIFY(form.ProgressBar1->maximum() > form.ProgressBar1->minimum());
        QCOMPARE(form.ProgressBar1->value(), 0);
    }

    // A name holding "<br>" must show as literal characters: rendered as rich text, the tag would
    // break the line and make the label's size hint taller than that of the plain "AB.HEX" dropped
    // next.
    void labelShowsTheNameAsPlainText()
    {
        TempFolder folder;
        const std::string tagged = folder.CopyFixture("worked.hex", "a<br>b.hex");
        const std::string plain = folder.CopyFixture("worked.hex", "ab.hex");
        MessageRecorder recorder;
        TMainForm form;
        form.show();

        Drop(form, {Q(tagged)});
        // Waits on the end-box count rather than the box count, so the second conversion is told
        // apart from the first by the count going from 1 to 2.
        QTRY_COMPARE(EndMessages(recorder), 1);
        QCOMPARE(form.Label1->text(), QString("A<BR>B.HEX"));
        const int taggedHeight = form.Label1->sizeHint().height();
        Drop(form, {Q(plain)});
        QTRY_COMPARE(EndMessages(recorder), 2);

        QCOMPARE(taggedHeight, form.Label1->sizeHint().height());
    }

    // The single record of this input is refused; the status line keeps that line with its CR LF
    // removed, and no output file is left behind.
    void refusedDropWarnsAndLeavesTheOffendingLineInTheStatusLine()
    {
        TempFolder folder;
        const std::string input = folder.Write("bad.hex", ":0100000000FE\r\n");
        MessageRecorder recorder;
        TMainForm form;
        form.show();

        Drop(form, {Q(input)});

        QTRY_COMPARE(recorder.messages().size(), size_t{1});
        QCOMPARE(Q(recorder.messages()[0].caption), QString("WENDLOW "));
        QVERIFY(recorder.messages()[0].icon == MessageIcon::Warning);
        QCOMPARE(form.StatusLine->currentMessage(), QString(":0100000000FE"));
        QVERIFY(!FileExists(folder / "bad.mot"));
    }

    // The box names the file that could not be written and the system's
    // reason, before any line of the input has been converted.
    void outputThatCannotBeCreatedIsNamedWithItsReason()
    {
        // A folder already named "taken.mot" makes creating the output fail with EISDIR. The
        // expected text is the fixed heading, a newline, the path, ": " and strerror(EISDIR) in
        // the local encoding. An empty status line and a bar at 0 show that no line was reached.
        TempFolder folder;
        const std::string input = folder.CopyFixture("worked.hex", "taken.hex");
        QVERIFY(QDir().mkdir(Q(folder / "taken.mot")));
        MessageRecorder recorder;
        TMainForm form;
        form.show();

        Drop(form, {Q(input)});

        QTRY_COMPARE(recorder.messages().size(), size_t{1});
        QCOMPARE(Q(recorder.messages()[0].text), QString::fromUtf8("ファイルの書き込みに失敗しました\n") +
                                                     Q(folder / "taken.mot") + ": " +
                                                     QString::fromLocal8Bit(std::strerror(EISDIR)));
        QVERIFY(recorder.messages()[0].icon == MessageIcon::Warning);
        QVERIFY(form.StatusLine->currentMessage().isEmpty());
        QCOMPARE(form.ProgressBar1->value(), 0);
    }

    // A form built with a path converts that file once its window is active. FocusChanged with
    // nullptr and then with the window's handle stands for focus going to another program and
    // coming back, and that converts the same file a second time.
    void commandLineFileIsConvertedOnEveryActivationFromOutside()
    {
        TempFolder folder;
        const std::string input = folder.CopyFixture("worked.hex", "cmd.hex");
        MessageRecorder recorder;
        TMainForm form(input);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));

        QTRY_COMPARE(EndMessages(recorder), 1);
        QCOMPARE(Q(ReadLastFolder()), Q(folder.path() + "/"));

        // Another program took the focus and gave it back.
        form.Activation->FocusChanged(nullptr);
        form.Activation->FocusChanged(form.windowHandle());
        QTRY_COMPARE(EndMessages(recorder), 2);
    }

    void closingTheProgramsOwnBoxDoesNotConvertAgain()
    {
        TempFolder folder;
        const std::string input = folder.CopyFixture("worked.hex", "cmd.hex");
        MessageRecorder recorder;
        TMainForm form(input);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTRY_COMPARE(EndMessages(recorder), 1);

        bool aboutShown = false;
        // HelpAbout does not return until the box is closed, so the check runs from a timer: it
        // records whether the box is showing, compares the version text and closes the box with
        // OK.
        QTimer::singleShot(100, [&] {
            TAboutBox* about = TAboutBoxDlg::CurrentForm();
            aboutShown = about != nullptr && about->isVisible();
            if (about != nullptr) {
                QCOMPARE(about->Version->text(), QString("Version 1.3  by Ostrand"));
                about->OKButton->click();
            }
        });
        form.HelpAbout();
        QVERIFY(aboutShown);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTRY_VERIFY(QGuiApplication::focusWindow() == form.windowHandle());
        // An activation posts the conversion; none was posted.
        QVERIFY(PostedEventsDelivered());
        QCOMPARE(EndMessages(recorder), 1);
    }

    // FileOpen runs the dialog. The zero-delay timer, tied to the dialog as its context, reads the
    // starting folder once the dialog is up and then rejects it. With no stored folder the dialog
    // starts in the current path.
    void cancelledOpenDialogConvertsNothingAndStoresNoFolder()
    {
        MessageRecorder recorder;
        TMainForm form;
        form.show();
        // Without a last folder the dialog starts in the working folder.
        QString initialFolder;
        QTimer::singleShot(0, form.OpenDialog, [&] {
            initialFolder = form.OpenDialog->directory().absolutePath();
            form.OpenDialog->reject();
        });

        form.FileOpen();

        QCOMPARE(initialFolder, QDir::currentPath());
        QVERIFY(recorder.messages().empty());
        QVERIFY(ReadLastFolder().empty());
        QVERIFY(form.Label1->isHidden());
    }

    void openDialogStartsInTheLastFolderAndConvertsTheChosenFile()
    {
        TempFolder folder;
        const std::string input = folder.CopyFixture("worked.hex", "opened.hex");
        // Stored from a file's path; the dialog must start in that file's folder.
        SaveLastFolder(input);
        MessageRecorder recorder;
        TMainForm form;
        form.show();
        QString initialFolder;
        QTimer::singleShot(0, [&] {
            initialFolder = form.OpenDialog->directory().absolutePath();
            form.OpenDialog->selectFile(Q(input));
            static_cast<QDialog*>(form.OpenDialog)->accept();
        });

        form.FileOpen();

        QCOMPARE(initialFolder, Q(folder.path()));
        // Compared at once, not polled: the conversion must have ended by the time FileOpen
        // returns.
        QCOMPARE(EndMessages(recorder), 1);
        QCOMPARE(ReadWholeFile(folder / "opened.mot"), ReadWholeFile(FixturePath("worked.mot")));
    }

private:
    // Lives as long as the test object, so the configuration home stays in place for every test.
    QTemporaryDir config_;
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
