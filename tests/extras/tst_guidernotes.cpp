// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalHandler.h"
#include "ScriptedMessenger.h"
#include "TestSupport.h"

#include "app/widgets/MainWindow.h"
#include "app/widgets/Program.h"
#include "extras/GuiderNotes.h"
#include "extras/widgets/GuiderNoteDialog.h"
#include "platform/FileSystem.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Settings application and section under which a note's hidden flag is kept, keyed by the note
// number as text.
const QString App = u"Tamecase"_s;
const QString HideTips = u"HideTips"_s;

// How a note window is closed by the test.
enum class Close { Ok, OkTicked, TitleBarTicked, EscapeTicked };

// A throw-away user home with its own settings store; captions, texts and numbers gather, in
// order, what each note window shown displayed.
struct Notes {
    TestHome home;
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FileSystem& fs = *posix;
    // Built after home and fs, because members are set up in declaration order, so both are ready
    // when the store is made.
    SettingsStore store { fs, home.configFolder() + u"/Tamecase"_s };
    QStringList captions; // of every note shown
    QStringList texts;
    QStringList numbers;

    // Shows note number of the program's table, closing it as close says; returns how many
    // windows were shown.
    int show(int number, Close close)
    {
        ModalHandler handler([&](QWidget* w) {
            auto* note = qobject_cast<GuiderNoteDialog*>(w);
            QVERIFY(note);
            captions << note->windowTitle();
            texts << note->findChild<QPlainTextEdit*>(u"Text1"_s)->toPlainText();
            numbers << note->findChild<QLabel*>(u"lbltip"_s)->text();
            // Every close except plain OK ticks the box first, so the rows can tell which ways of
            // closing store the choice.
            if (close != Close::Ok)
                note->findChild<QCheckBox*>(u"chkNoNext"_s)->setChecked(true);
            switch (close) {
            case Close::Ok:
            case Close::OkTicked:
                note->findChild<QPushButton*>(u"cmdOK"_s)->click();
                break;
            case Close::TitleBarTicked:
                note->close();
                break;
            case Close::EscapeTicked:
                QTest::keyClick(note, Qt::Key_Escape);
                break;
            }
        });
        // handled counts the note windows shown, so a silenced note gives 0.
        showGuiderNote(store, number);
        return handler.handled();
    }
    // Gives <absent> when nothing is stored for that number.
    QString hidden(int number) { return store.get(App, HideTips, QString::number(number), u"<absent>"_s); }
};

}

class TestGuiderNotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theFiveNotes()
    {
        QStringList captions;
        for (int n = 1; n <= GuiderNotes::Count; ++n) {
            captions << GuiderNotes::note(n).caption;
            QVERIFY(!GuiderNotes::note(n).text.isEmpty());
            // A note text either has no line feed or has at least one CR LF pair.
            QVERIFY(
                !GuiderNotes::note(n).text.contains(u'\n') || GuiderNotes::note(n).text.contains(u"\r\n"_s));
        }
        QCOMPARE(captions,
            QStringList({ u"Advanced Mode"_s, u"AutoSerial Filename Renaming"_s, u"MP3 File Renaming"_s,
                u"Job Assess Pane"_s, u"Disable Log Size Check"_s }));
        // Numbers outside 1 to Count give an empty caption.
        QVERIFY(GuiderNotes::note(0).caption.isEmpty());
        QVERIFY(GuiderNotes::note(6).caption.isEmpty());
        QCOMPARE(GuiderNotes::note(GuiderNotes::LogSizeCheck).text,
            u"Logfile size check is disabled. Doing so may generate big log files, which may consume disk "
            u"space.\r\n\r\nDisable it only, if you are not short on disk space."_s);
    }

    void window()
    {
        Notes n;
        QWidget owner;
        // Built directly, outside showGuiderNote, to check the window itself; its CR LF text must
        // appear as LF lines.
        GuiderNoteDialog note(n.store, u"Caption"_s, u"one\r\ntwo"_s, 3, &owner);
        QCOMPARE(note.windowTitle(), u"Caption"_s);
        QVERIFY(note.windowFlags().testFlag(Qt::Tool));
        QVERIFY(!(note.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(note.minimumSize(), note.maximumSize());
        auto* text1 = note.findChild<QPlainTextEdit*>(u"Text1"_s);
        QVERIFY(text1->isReadOnly());
        QCOMPARE(text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(text1->toPlainText(), u"one\ntwo"_s);
        QCOMPARE(note.findChild<QLabel*>(u"lbltip"_s)->text(), u"3"_s);
        QCOMPARE(note.findChild<QLabel*>(u"Label1"_s)->text(), u"Tip #"_s);
        QCOMPARE(note.findChild<QCheckBox*>(u"chkNoNext"_s)->text(), u"Do Not Show Next Time"_s);
        QVERIFY(!note.findChild<QCheckBox*>(u"chkNoNext"_s)->isChecked());
    }

    // Only OK with the box ticked stores "1" and keeps the note from being shown again; the title
    // bar and Esc store nothing, even with the box ticked.
    void closing_data()
    {
        QTest::addColumn<int>("close");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("shownAgain");
        QTest::newRow("OK, box ticked: silenced") << int(Close::OkTicked) << u"1"_s << 0;
        QTest::newRow("OK, box not ticked") << int(Close::Ok) << u"<absent>"_s << 1;
        QTest::newRow("title bar, box ticked: nothing stored")
            << int(Close::TitleBarTicked) << u"<absent>"_s << 1;
        QTest::newRow("Esc, box ticked: nothing stored") << int(Close::EscapeTicked) << u"<absent>"_s << 1;
    }
    void closing()
    {
        QFETCH(int, close);
        QFETCH(QString, stored);
        QFETCH(int, shownAgain);
        Notes n;
        // The int column carries the enum, so no metatype declaration is needed.
        QCOMPARE(n.show(GuiderNotes::JobAssessPane, Close(close)), 1);
        QCOMPARE(n.captions, QStringList { u"Job Assess Pane"_s });
        QCOMPARE(n.numbers, QStringList { u"4"_s });
        QVERIFY(n.texts.value(0).startsWith(
            u"To select the files you want to rename, click the 'Display Files' button.\n\nThe pane"_s));
        QCOMPARE(n.hidden(4), stored);
        // A silenced note shows no window, so handled is 0, as shownAgain says.
        QCOMPARE(n.show(GuiderNotes::JobAssessPane, Close::Ok), shownAgain);
        // Other notes are not touched.
        QCOMPARE(n.show(GuiderNotes::AutoSerial, Close::Ok), 1);
    }

    void resetBringsEveryNoteBack()
    {
        Notes n;
        QCOMPARE(n.show(GuiderNotes::JobAssessPane, Close::OkTicked), 1);
        QCOMPARE(n.show(GuiderNotes::Mp3Renaming, Close::OkTicked), 1);
        // Tick-and-OK on notes 3 and 4 leaves both hidden according to isHidden.
        QVERIFY(GuiderNotes::isHidden(n.store, 3) && GuiderNotes::isHidden(n.store, 4));
        GuiderNotes::resetAll(n.store);
        GuiderNotes::resetAll(n.store); // no section: no error
        // After resetAll, the HideTips section holds no entry.
        QCOMPARE(n.store.getAll(App, HideTips).size(), size_t(0));
        QCOMPARE(n.show(GuiderNotes::JobAssessPane, Close::Ok), 1);
        QCOMPARE(n.show(GuiderNotes::Mp3Renaming, Close::Ok), 1);
    }

    // Only the exact value "1" silences a note: "0", an empty value and " 1" with a leading space
    // still show it.
    void onlyTheValueOneSilences_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("1") << u"1"_s << 0;
        QTest::newRow("0") << u"0"_s << 1;
        QTest::newRow("empty") << QString() << 1;
        QTest::newRow("1 with a space") << u" 1"_s << 1;
    }
    void onlyTheValueOneSilences()
    {
        QFETCH(QString, value);
        QFETCH(int, shown);
        Notes n;
        // Key "4" is the note JobAssessPane, which shows 4 as its number label.
        n.store.save(App, HideTips, u"4"_s, value);
        QCOMPARE(n.show(GuiderNotes::JobAssessPane, Close::Ok), shown);
    }

    // A click on the main window's file list shows note 4 until the user silences it.
    void fileListClickShowsNoteFour()
    {
        // A whole program on a private store and posix file system, with a scripted messenger
        // taking its messages.
        TestHome home;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store { fs, home.configFolder() + u"/Tamecase"_s };
        ScriptedMessenger messenger;
        Options options { &store };
        Program program { { options, store, fs, messenger, StartupPlaces::ofThisProgram() } };
        QStringList captions;
        bool tickBox = false;
        ModalHandler handler([&](QWidget* w) {
            captions << w->windowTitle();
            // Each note window is owned by the main window.
            QCOMPARE(w->parentWidget(), &program.mainWindow());
            w->findChild<QCheckBox*>(u"chkNoNext"_s)->setChecked(tickBox);
            w->findChild<QPushButton*>(u"cmdOK"_s)->click();
        });
        // Emitting the signal stands in for a real click on the file list.
        const auto click = [&program] { Q_EMIT program.mainWindow().fileListClicked(); };
        click(); // shown, box left unticked
        tickBox = true;
        click(); // shown again, silenced
        click(); // not shown
        QCOMPARE(captions, QStringList({ u"Job Assess Pane"_s, u"Job Assess Pane"_s }));
        // The tick stored "1" under key 4.
        QCOMPARE(store.get(App, HideTips, u"4"_s), u"1"_s);

        // Every note of the table through the program's one entry.
        GuiderNotes::resetAll(store);
        // After the reset, every number from 1 to Count shows its note once through
        // Program::showGuiderNote, with the box left unticked.
        captions.clear();
        tickBox = false;
        for (int number = 1; number <= GuiderNotes::Count; ++number)
            program.showGuiderNote(number);
        QCOMPARE(captions.size(), GuiderNotes::Count);
        QCOMPARE(captions.value(0), u"Advanced Mode"_s);
    }
};

QTEST_MAIN(TestGuiderNotes)
#include "tst_guidernotes.moc"
