// The sender's window and its settings dialog, driven offscreen.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMimeData>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <memory>

#include "console.h"
#include "cp932.h"
#include "mainform.h"
#include "message.h"
#include "ptypair.h"
#include "tempconfig.h"

namespace {

// Runs `action` on the next modal dialog once it is shown.
void WhenModal(std::function<void(QWidget*)> action)
{
    // The timer has no parent and deletes itself once a modal widget shows. It must be started
    // before the click that opens the dialog, because that click blocks in the dialog's own event
    // loop, where this timer then fires every 5 ms.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            // deleteLater rather than delete, since the timer is still inside its own timeout
            // signal here.
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start(5);
}

std::vector<std::string> TextsOf(const MessageRecorder& recorder)
{
    std::vector<std::string> texts;
    for (const RecordedMessage& m : recorder.messages())
        texts.push_back(m.text);
    return texts;
}

// More than a pseudo-terminal holds: a send of it stalls while nobody reads.
const std::string BigLine(256 * 1024, 'x');

}  // namespace

// Registers the settings type so that it can serve as a column type for data-driven rows.
Q_DECLARE_METATYPE(TPortSettings)

class SenderWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempConfig> config;
    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<MessageRecorder> recorder;
    // Kept across data rows and freed only after the last test, so each row of
    // dialogShowAndReadBack sees what the rows before it left selected.
    std::unique_ptr<Taux> sharedDialog;

    std::unique_ptr<TMainForm> MakeForm(const QStringList& parameters = {})
    {
        auto form = std::make_unique<TMainForm>(parameters);
        form->show();
        // The command-line file is loaded once the event loop runs.
        QCoreApplication::processEvents();
        return form;
    }
    // Points the window at the slave by writing COMMNAME into the temporary configuration; the
    // window reads it when a send starts.
    void UsePty() { config->SetAux("COMMNAME", pty->SlavePath()); }
    // Polls while running events, for at most 15 seconds.
    void WaitUntilIdle(TMainForm& form) { QTRY_VERIFY_WITH_TIMEOUT(!form.IsSending(), 15000); }
    void StartStalledSend(TMainForm& form)
    {
        UsePty();
        // The second line is larger than the terminal holds and nobody reads, so the worker stalls
        // while writing it and the third line is not yet started.
        form.Editor->setPlainText(QString::fromStdString("first\n" + BigLine + "\nthird"));
        form.Button1->click();
        QVERIFY(form.IsSending());
        // Waits, running events, until the panel shows the second line, the one the worker is
        // stuck in.
        QTRY_COMPARE(form.StatusPanel0->text(), QString("Line:   2"));
    }
    void Drop(TMainForm& form, const QString& file)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &enter);
        // The drop is sent only after the window has accepted the drag; a failed check here
        // returns from this helper alone.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &drop);
    }
    // Reads the master side while the window's events run, so that the
    // worker's calls into the window go on.
    std::string ReadWhileRunning(size_t count)
    {
        std::string bytes;
        QElapsedTimer waited;
        waited.start();
        // Stops at count bytes or after 15 seconds; a short result then shows up in the caller's
        // comparison.
        while (bytes.size() < count && waited.elapsed() < 15000) {
            bytes += pty->ReadAvailable();
            QTest::qWait(2);
        }
        return bytes;
    }
    // Aborts the stalled send and reads what it still writes: the line being
    // written goes out whole before the send stops.
    std::string AbortAndRead(TMainForm& form)
    {
        form.Button3->click();
        std::string bytes;
        QElapsedTimer waited;
        waited.start();
        while (form.IsSending() && waited.elapsed() < 15000) {
            bytes += pty->ReadAvailable();
            QTest::qWait(2);
        }
        // One last read after the send has ended picks up bytes written between the final poll and
        // the end.
        return bytes + pty->ReadAvailable();
    }
    // The state a finished or failed send must leave: no progress, both panels cleared and the
    // caret back at the start.
    void VerifyAtRest(TMainForm& form)
    {
        QCOMPARE(form.ProgressBar1->value(), 0);
        QCOMPARE(form.StatusPanel0->text(), QString());
        QCOMPARE(form.StatusPanel1->text(), QString());
        QCOMPARE(form.Editor->textCursor().position(), 0);
    }

private slots:
    void init()
    {
        config = std::make_unique<TempConfig>();
        pty = std::make_unique<PtyPair>();
        recorder = std::make_unique<MessageRecorder>();
        // Clears the recorded work status so that each test's LastWorkStatus check sees only its
        // own send.
        ResetWorkStatus();
    }
    void cleanupTestCase() { sharedDialog.reset(); }
    void cleanup()
    {
        // Freed in the reverse order of creation; the configuration goes last and removes its
        // folder with it.
        recorder.reset();
        pty.reset();
        config.reset();
    }

    void commandLineFileIsLoaded()
    {
        // CP932 bytes with CRLF endings; the editor shows them without the final line end.
        const std::string file = config->WriteFile("prog.mot", Utf8ToCp932("S00600004844521B\r\nS9030000FC\r\n"));
        auto form = MakeForm({QString::fromStdString(file)});
        QCOMPARE(form->Editor->toPlainText(), QString("S00600004844521B\nS9030000FC"));
        QCOMPARE(form->StatusPanel0->text(), QString("Line:   1   Col:   1"));
        // Loading from the command line stores the file's folder with a trailing slash.
        QCOMPARE(ReadLastFolder(), config->Folder() + "/");
    }

    // The window and its dialogs carry their own titles and nothing more:
    // the application's title is its name, and a display name, which the
    // platform would append to every title, is not set (it follows the name).
    void titlesAreTheirOwnTexts()
    {
        auto form = MakeForm();
        QCOMPARE(form->windowTitle(), QString::fromUtf8("AUX 送信"));
        QCOMPARE(form->auxdlg1.Form()->windowTitle(), QString::fromUtf8("AUX の設定"));
        QCOMPARE(QApplication::applicationName(), QString("TALBROOK"));
        // Sets a probe name, reads the display name, and restores the title before comparing, so a
        // failed comparison still leaves later tests their real name.
        QApplication::setApplicationName("probe");
        const QString displayName = QApplication::applicationDisplayName();
        SetApplicationTitle();
        QCOMPARE(displayName, QString("probe"));
    }

    // A command-line file that is not there is reported in Japanese, as a
    // warning over the window, once the window is shown.
    void unreadableFileIsReported()
    {
        const std::string missing = config->Path("missing.hex");
        TMainForm* created = nullptr;
        bool windowShown = false;
        const MessageFunction previous =
            SetMessageFunction([&](const std::string& text, const std::string& caption, MessageIcon icon) {
                windowShown = created != nullptr && created->isVisible();
                QCOMPARE(text, "ファイルが見つかりません\n" + missing);
                QCOMPARE(caption, std::string("TALBROOK"));
                QCOMPARE(icon, MessageIcon::Warning);
            });
        TMainForm form({QString::fromStdString(missing)});
        created = &form;
        form.show();
        QTRY_VERIFY(windowShown);
        // Restores the earlier message function before the remaining checks.
        SetMessageFunction(previous);
        QCOMPARE(form.Editor->toPlainText(), QString());
        // A failed load leaves work status 1.
        QCOMPARE(LastWorkStatus(), 1);
    }

    // The open dialog shows every file at first, so that the ".mot" the
    // converter wrote is there; it starts in the working folder, then in the
    // folder of the last file.
    void openDialogShowsAllFilesAndStartsInTheLastFolder()
    {
        auto form = MakeForm();
        QString filter, folder;
        // Used for both openings: it records the filter and folder shown and then cancels, so
        // nothing is loaded.
        auto lookAndCancel = [&](QWidget* modal) {
            QCOMPARE(modal, static_cast<QWidget*>(form->OpenDialog));
            filter = form->OpenDialog->selectedNameFilter();
            folder = form->OpenDialog->directory().absolutePath();
            form->OpenDialog->reject();
        };
        WhenModal(lookAndCancel);
        form->SpeedButton1->click();
        QCOMPARE(filter, QString::fromUtf8("すべてのファイル(*.*)"));  // as the list shows it
        QCOMPARE(folder, QDir::currentPath());
        // The second filter in the list holds the .mot pattern.
        QVERIFY(form->OpenDialog->nameFilters().at(1).contains("*.mot"));

        const std::string file = config->WriteFile("prog.mot", "S9030000FC\r\n");
        // The dropped file sets the last folder, which the second opening starts in.
        form->WMDropfiles(QString::fromStdString(file));
        WhenModal(lookAndCancel);
        form->SpeedButton1->click();
        QCOMPARE(folder, QDir(QString::fromStdString(config->Folder())).absolutePath());
        QCOMPARE(form->Editor->toPlainText(), QString("S9030000FC"));  // cancelled: nothing loaded
    }

    void caretPositionIsShown()
    {
        auto form = MakeForm();
        form->Editor->setPlainText("S0\nS1\nS2123456\nS9");
        QTextCursor cursor = form->Editor->textCursor();
        cursor.setPosition(form->Editor->document()->findBlockByNumber(2).position() + 4);
        form->Editor->setTextCursor(cursor);
        QCOMPARE(form->StatusPanel0->text(), QString("Line:   3   Col:   5"));
    }

    void sendThroughPseudoTerminal()
    {
        UsePty();
        auto form = MakeForm();
        form->Button3->click();  // an abort with no send running is cleared by the next send
        form->Editor->setPlainText("a\nb\nc");
        QTextCursor cursor = form->Editor->textCursor();
        // The caret is moved to the end so that VerifyAtRest shows the send put it back at the
        // start.
        cursor.movePosition(QTextCursor::End);
        form->Editor->setTextCursor(cursor);
        form->Button1->click();
        // Nine bytes: every line, the last one too, goes out with CRLF.
        QCOMPARE(ReadWhileRunning(9), std::string("a\r\nb\r\nc\r\n"));
        WaitUntilIdle(*form);
        QCOMPARE(TextsOf(*recorder), std::vector<std::string>{"送信が完了しました"});
        VerifyAtRest(*form);
        QVERIFY(!form->auxdlg1.IsOpen());
    }

    void loadedFileIsSentAsItStands_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("final line end") << QByteArray("S1\r\nS9\r\n") << QByteArray("S1\r\nS9\r\n");
        QTest::newRow("no final line end") << QByteArray("S1\nS9") << QByteArray("S1\r\nS9\r\n");
        QTest::newRow("empty last line") << QByteArray("S1\r\n\r\n") << QByteArray("S1\r\n\r\n");
        QTest::newRow("only a line end") << QByteArray("\r\n") << QByteArray("\r\n");
        // Each lone CR is a line end, so the doubled CR at the end makes an empty last line, sent
        // as its own CRLF.
        QTest::newRow("CR line ends") << QByteArray("S1\rS9\r\r") << QByteArray("S1\r\nS9\r\n\r\n");
        // Bytes that are no CP932 show as U+FFFD and still go out as they are.
        QTest::newRow("bytes that are no CP932")
            << QByteArray("A\x80Z\r\n\xFD\r\n") << QByteArray("A\x80Z\r\n\xFD\r\n");
    }

    void loadedFileIsSentAsItStands()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, sent);
        UsePty();
        const std::string name = config->WriteFile("loaded.mot", file.toStdString());
        auto form = MakeForm({QString::fromStdString(name)});
        // The window is made with the file on the command line and sends it at once, with the
        // editor untouched.
        form->Button1->click();
        QCOMPARE(ReadWhileRunning(sent.size()), sent.toStdString());
        WaitUntilIdle(*form);
        QCOMPARE(TextsOf(*recorder), std::vector<std::string>{"送信が完了しました"});
    }

    // A line the user edited goes out as it now reads; the lines around it,
    // moved down by a line typed above them, keep the file's bytes.
    void editedLinesGoOutAsShownTheOthersAsTheFileHasThem()
    {
        UsePty();
        const std::string name = config->WriteFile("loaded.mot", "A\x80Z\r\nC\x80Y\r\nE\x80W\r\n");
        auto form = MakeForm({QString::fromStdString(name)});
        QTextCursor cursor(form->Editor->document()->findBlockByNumber(1));
        cursor.movePosition(QTextCursor::EndOfBlock);
        // The x goes at the end of the file's second line before S0 is typed at the start, so the
        // edited line becomes the third shown and is the only one whose U+FFFD is sent as a
        // question mark.
        cursor.insertText("x");
        cursor.setPosition(0);
        cursor.insertText("S0\n");
        QCOMPARE(form->Editor->toPlainText(), QString::fromUtf8("S0\nA\uFFFDZ\nC\uFFFDYx\nE\uFFFDW"));
        form->Button1->click();
        // S0 and the edited line come from the editor; the other two lines keep the file's 0x80
        // byte.
        const std::string sent = "S0\r\nA\x80Z\r\nC?Yx\r\nE\x80W\r\n";
        QCOMPARE(ReadWhileRunning(sent.size()), sent);
        WaitUntilIdle(*form);
    }

    void sendsWithTheDefaultTiming()
    {
        auto form = MakeForm();
        // The window uses the same defaults as TSendTiming.
        QCOMPARE(form->Timing.OpenPause, std::chrono::milliseconds(40));
        QCOMPARE(form->Timing.WaitBudget, std::chrono::milliseconds(10000));
    }

    void emptyEditorSendsNothing()
    {
        UsePty();
        auto form = MakeForm();
        // An empty editor is refused silently, before any worker is made.
        form->Button1->click();
        QVERIFY(!form->IsSending());
        QVERIFY(form->Worker() == nullptr);
        QVERIFY(recorder->messages().empty());
    }

    void refusalsWhileSending()
    {
        auto form = MakeForm();
        StartStalledSend(*form);
        comend* worker = form->Worker();

        form->Button1->click();  // a second send is silent
        // The same worker pointer shows that no second send was started.
        QCOMPARE(form->Worker(), worker);
        QVERIFY(recorder->messages().empty());

        // Closing is refused while sending; the close and the two buttons each report the busy
        // message, three messages in all.
        QVERIFY(!form->close());
        QVERIFY(form->isVisible());
        form->SpeedButton1->click();
        form->SpeedButton4->click();
        QVERIFY(form->isVisible());
        QCOMPARE(TextsOf(*recorder), std::vector<std::string>(3, "現在データの送信中です"));

        recorder->clear();
        const std::string received = AbortAndRead(*form);
        QVERIFY(!form->IsSending());
        QCOMPARE(TextsOf(*recorder), std::vector<std::string>{"送信を中止しました"});
        // The abort lets the stalled big line finish but starts no third line.
        QVERIFY(received == "first\r\n" + BigLine + "\r\n");
        // An aborted send leaves work status 1, as a failure does.
        QCOMPARE(LastWorkStatus(), 1);
        VerifyAtRest(*form);
        QVERIFY(form->close());
    }

    void settingsWhileSendingAreReadOnly()
    {
        auto form = MakeForm();
        StartStalledSend(*form);
        const TPortSettings live = form->auxdlg1.Settings;
        bool okEnabled = true;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<Taux*>(modal);
            QVERIFY(dialog != nullptr);
            okEnabled = dialog->OkButton->isEnabled();
            // A change made while sending is cancelled; OK was already disabled, so nothing could
            // be written.
            dialog->RadioGroup1->SetItemIndex(4);
            dialog->CanButton->click();
        });
        form->SpeedButton2->click();
        QVERIFY(!okEnabled);
        QCOMPARE(config->Aux("COMMNAME"), pty->SlavePath());
        // BPS was never written, so it reads back empty.
        QCOMPARE(config->Aux("BPS"), std::string());
        // The window's settings are unchanged.
        QVERIFY(form->auxdlg1.Settings == live);
        AbortAndRead(*form);
        QVERIFY(!form->IsSending());
    }

    void fileDroppedDuringSendDoesNotMix()
    {
        auto form = MakeForm();
        StartStalledSend(*form);
        const std::string dropped = config->WriteFile("other.mot", "X1\r\nX2\r\n");
        // The drop replaces the editor text while the send goes on.
        Drop(*form, QString::fromStdString(dropped));
        QCOMPARE(form->Editor->toPlainText(), QString("X1\nX2"));

        // The send keeps the text taken when it started, so the dropped lines never reach the
        // port.
        const std::string expected = "first\r\n" + BigLine + "\r\nthird\r\n";
        const std::string received = ReadWhileRunning(expected.size());
        QCOMPARE(received.size(), expected.size());
        QVERIFY(received == expected);
        WaitUntilIdle(*form);
        QCOMPARE(TextsOf(*recorder), std::vector<std::string>{"送信が完了しました"});
    }

    void openFailureLeavesTheSendingState()
    {
        // COM9 cannot be used as a port name here, so the open fails before anything is written.
        config->SetAux("COMMNAME", "COM9");
        auto form = MakeForm();
        form->Editor->setPlainText("S0");
        form->Button1->click();
        WaitUntilIdle(*form);
        QCOMPARE(recorder->messages().size(), size_t(1));
        QCOMPARE(recorder->messages()[0].text, std::string("ポートを開けません\nポート名 COM9 は使えません"));
        QCOMPARE(recorder->messages()[0].icon, MessageIcon::Warning);
        QCOMPARE(LastWorkStatus(), 1);
        QVERIFY(!form->auxdlg1.IsOpen());
        VerifyAtRest(*form);

        UsePty();  // the window can send again
        recorder->clear();
        form->Button1->click();
        WaitUntilIdle(*form);
        QCOMPARE(TextsOf(*recorder), std::vector<std::string>{"送信が完了しました"});
        // A completed send reports with an information icon and work status 0.
        QCOMPARE(recorder->messages()[0].icon, MessageIcon::Information);
        QCOMPARE(LastWorkStatus(), 0);
        // The bytes wait in the terminal, since nothing read the master during the send.
        QCOMPARE(pty->ReadAvailable(), std::string("S0\r\n"));
    }

    void dialogShowsTheDefaultsWithoutIni()
    {
        auto form = MakeForm();
        QString port, rate, bits, parity, stops;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<Taux*>(modal);
            port = dialog->RadioGroup1->SelectedText();
            rate = dialog->ComboBox1->currentText();
            bits = dialog->RadioGroup2->SelectedText();
            parity = dialog->RadioGroup4->SelectedText();
            stops = dialog->RadioGroup3->SelectedText();
            dialog->CanButton->click();
        });
        form->SpeedButton2->click();
        // With no INI file the dialog shows its defaults; the rate text carries leading spaces, as
        // the list shows it.
        QCOMPARE(port, QString("AUX1"));
        QCOMPARE(rate, QString(" 4800"));
        QCOMPARE(bits, QString("7"));
        QCOMPARE(parity, QString("NONE"));
        QCOMPARE(stops, QString("1"));
        // Cancelling writes no INI file.
        QVERIFY(!config->IniExists());
    }

    void confirmedDialogWritesTheFiveKeys()
    {
        auto form = MakeForm();
        WhenModal([](QWidget* modal) {
            auto* dialog = qobject_cast<Taux*>(modal);
            QVERIFY(dialog->OkButton->isEnabled());
            // Item indices map to the written values: port item 2 gives COM3, size item 2 gives 8,
            // parity item 4 gives space, and stop item 2 gives 2.
            dialog->RadioGroup1->SetItemIndex(2);
            dialog->ComboBox1->setCurrentIndex(dialog->ComboBox1->findText("19200"));
            dialog->RadioGroup2->SetItemIndex(2);
            dialog->RadioGroup4->SetItemIndex(4);
            dialog->RadioGroup3->SetItemIndex(2);
            dialog->OkButton->click();
        });
        form->SpeedButton2->click();
        QCOMPARE(config->Aux("COMMNAME"), std::string("COM3"));
        QCOMPARE(config->Aux("BPS"), std::string("19200"));
        QCOMPARE(config->Aux("BYTESIZE"), std::string("8"));
        QCOMPARE(config->Aux("PARITY"), std::string("space"));
        QCOMPARE(config->Aux("STOPBITS"), std::string("2"));
    }

    void dialogShowAndReadBack_data()
    {
        QTest::addColumn<TPortSettings>("settings");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("bits");
        QTest::addColumn<QString>("parity");
        QTest::addColumn<QString>("stops");
        QTest::addColumn<TPortSettings>("readBack");
        using B = TByteSize;
        using P = TParity;
        using S = TStopBits;
        // Each row holds the settings to show, the five texts the dialog should show, and then the
        // settings read back.
        QTest::newRow("COM8 300 6 odd 1.5")
            << TPortSettings{"COM8", 300, B::bs6, P::paOdd, S::sb1_5} << "AUX8" << "  300" << "6" << "ODD" << "1.5"
            << TPortSettings{"COM8", 300, B::bs6, P::paOdd, S::sb1_5};
        QTest::newRow("COM2 38400 8 mark 2")
            << TPortSettings{"COM2", 38400, B::bs8, P::paMark, S::sb2} << "AUX2" << "38400" << "8" << "ALWAYS 1" << "2"
            << TPortSettings{"COM2", 38400, B::bs8, P::paMark, S::sb2};
        QTest::newRow("even is read back as even")
            << TPortSettings{"COM1", 1200, B::bs7, P::paEven, S::sb1} << "AUX1" << " 1200" << "7" << "EVEN" << "1"
            << TPortSettings{"COM1", 1200, B::bs7, P::paEven, S::sb1};
        // Names other than COM1..COM8 show AUX1 and, left as they are, are
        // read back unchanged; rates off the list show 9600; 5 data bits
        // leave the earlier choice (the 8 of the row before).
        QTest::newRow("other name, rate and size")
            << TPortSettings{"/dev/pts/3", 57600, B::bs5, P::paSpace, S::sb1} << "AUX1" << " 9600" << "8" << "ALWAYS 0"
            << "1" << TPortSettings{"/dev/pts/3", 9600, B::bs8, P::paSpace, S::sb1};
        QTest::newRow("empty name is read back as the AUX1 shown")
            << TPortSettings{"", 4800, B::bs7, P::paNone, S::sb1} << "AUX1" << " 4800" << "7" << "NONE" << "1"
            << TPortSettings{"COM1", 4800, B::bs7, P::paNone, S::sb1};
    }

    void dialogShowAndReadBack()
    {
        // One dialog for all rows, as in the program.
        if (!sharedDialog)
            sharedDialog = std::make_unique<Taux>();
        Taux& dialog = *sharedDialog;
        QFETCH(TPortSettings, settings);
        // The row before leaves 7 data bits selected; choosing item 2, which is 8, lets the
        // unchanged choice for 5 bits be seen.
        if (QTest::currentDataTag() == QByteArray("other name, rate and size")) {
            dialog.RadioGroup2->SetItemIndex(2);
        }
        // Each Show call sets one group; the Read calls below build a fresh TPortSettings from the
        // same groups.
        dialog.ShowBaudRate(settings);
        dialog.ShowStopBits(settings);
        dialog.ShowByteSize(settings);
        dialog.ShowParity(settings);
        dialog.ShowPortName(settings);
        QTEST(dialog.RadioGroup1->SelectedText(), "port");
        QTEST(dialog.ComboBox1->currentText(), "rate");
        QTEST(dialog.RadioGroup2->SelectedText(), "bits");
        QTEST(dialog.RadioGroup4->SelectedText(), "parity");
        QTEST(dialog.RadioGroup3->SelectedText(), "stops");
        TPortSettings read;
        dialog.ReadBaudRate(read);
        dialog.ReadStopBits(read);
        dialog.ReadByteSize(read);
        dialog.ReadParity(read);
        dialog.ReadPortName(read);
        QFETCH(TPortSettings, readBack);
        // The read-back can differ from the shown settings: an unlisted rate comes back as 9600
        // and an empty name as COM1.
        QVERIFY(read == readBack);
    }

    // Only the speed is changed: the device path stays; choosing another
    // port replaces it.
    void portLeftAloneIsWrittenBackAsItWas_data()
    {
        QTest::addColumn<int>("portItem");
        QTest::addColumn<QString>("written");
        // -1 leaves the port group as the dialog set it from /dev/ttyUSB0; 1 chooses the second
        // item.
        QTest::newRow("port left alone") << -1 << "/dev/ttyUSB0";
        QTest::newRow("AUX2 chosen") << 1 << "COM2";
    }

    void portLeftAloneIsWrittenBackAsItWas()
    {
        QFETCH(int, portItem);
        // A device path outside COM1..COM8 shows as AUX1 in the dialog.
        config->SetAux("COMMNAME", "/dev/ttyUSB0");
        auto form = MakeForm();
        WhenModal([portItem](QWidget* modal) {
            auto* dialog = qobject_cast<Taux*>(modal);
            // Only a chosen port item replaces the path; the rate is changed in both rows.
            if (portItem >= 0)
                dialog->RadioGroup1->SetItemIndex(portItem);
            dialog->ComboBox1->setCurrentIndex(dialog->ComboBox1->findText("19200"));
            dialog->OkButton->click();
        });
        form->SpeedButton2->click();
        QTEST(QString::fromStdString(config->Aux("COMMNAME")), "written");
        QCOMPARE(config->Aux("BPS"), std::string("19200"));
    }

    void dialogReadsNoSelectionAsFallbacks()
    {
        Taux dialog;
        // No rate is selected, and the settings start with values none of which is a fallback, so
        // each Read call can be seen to overwrite.
        dialog.ComboBox1->setCurrentIndex(-1);
        TPortSettings read{"x", 1, TByteSize::bs5, TParity::paNone, TStopBits::sb2};
        dialog.ReadBaudRate(read);
        dialog.ReadStopBits(read);
        dialog.ReadByteSize(read);
        dialog.ReadParity(read);
        dialog.ReadPortName(read);
        QVERIFY(read == (TPortSettings{"COM1", 9600, TByteSize::bs7, TParity::paEven, TStopBits::sb1}));
    }

    void aboutBoxShowsTheProduct()
    {
        auto form = MakeForm();
        QString product, version;
        WhenModal([&](QWidget*) {
            // The box is reached through CurrentForm, not through the modal widget passed in.
            TAboutBox* box = TAboutBoxDlg::CurrentForm();
            product = box->ProductName->text();
            version = box->Version->text();
            box->OKButton->click();
        });
        form->SpeedButton3->click();
        QCOMPARE(product, QString::fromUtf8("AUX 送信   by Ostrand"));
        // The word and the number are separated by an ideographic space, U+3000.
        QCOMPARE(version, QString::fromUtf8("Version\u30001.2a"));
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Sets the application title before any test runs, so the application name the tests check is
    // already in place.
    SetApplicationTitle();
    SenderWindowTest test;
    // qExec runs each private slot in turn, with init before and cleanup after every test function
    // and data row.
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
