// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultyFileSystem.h"
#include "ScriptedMessenger.h"
#include "TestSupport.h"
#include "job/JobList.h"
#include "job/JobUndo.h"
#include "job/UndoJournal.h"
#include "platform/FileSystem.h"
#include "platform/ForwardingFileSystem.h"

#include <QtTest>

#include <map>

using Answer = Messenger::Answer;
using Buttons = Messenger::Buttons;

namespace {

const QString kConfirm = QStringLiteral("This will return the state of filenames of all the file you "
                                        "renamed\rthe LAST TIME you ran this software");
const QString kMissingTail
    = QStringLiteral(" has been moved or deleted.\r\nSkip this file and continue ?\r\n\r\n"
                     "Press 'Yes' skip, 'No' to retry, 'Cancel' to abort Undo process.");
const QString kReadOnlyTail
    = QStringLiteral(" is a read only file.\r\nSkip this file and continue?\r\n\r\n"
                     "Press 'Yes' skip, 'No' to retry, 'Cancel' to abort Undo process.");

// A temporary tree whose files a job has renamed, the job's list, and the journal it wrote.
struct RenamedTree {
    TestFolder root;
    TestFolder data;
    JobList list;
    const std::unique_ptr<FileSystem> posixDisk = makePosixFileSystem();
    FileSystem& disk = *posixDisk;
    UndoJournal journal { disk, data.path() };

    QString folder(const QString& sub = QStringLiteral("A/")) const { return root.path() + u'/' + sub; }

    // Creates folder/oldName, renames it on disk to newName and records the selected row.
    void renamed(const QString& oldName, const QString& newName, const QString& sub = QStringLiteral("A/"))
    {
        makeFile(folder(sub) + oldName, "x");
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        QVERIFY(fs.rename(folder(sub) + oldName, folder(sub) + newName).ok());
        list.append(oldName, folder(sub));
        list[list.count() - 1].newName = newName;
        list[list.count() - 1].selected = true;
    }

    void writeJournal() { QVERIFY(journal.backup(list).ok()); }

    // "one", "two" and "three" renamed to upper case, and the journal of that job.
    void threeRenamed()
    {
        for (const char* name : { "one", "two", "three" })
            renamed(QLatin1String(name), QLatin1String(name).toString().toUpper());
        writeJournal();
    }

    bool hasOld(int row) const { return QFileInfo::exists(list[row].oldFullPath()); }
    bool hasNew(int row) const { return QFileInfo::exists(list[row].newFullPath()); }
};

}

class TestUndo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twoFilesRestored()
    {
        RenamedTree tree;
        tree.renamed(QStringLiteral("a b.mp3"), QStringLiteral("A B.mp3"));
        tree.renamed(QStringLiteral("x.txt"), QStringLiteral("X.txt"));
        tree.writeJournal();
        {
            QFile f(tree.journal.path());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString a = tree.folder();
            QCOMPARE(QString::fromUtf8(f.readAll()),
                u'"' + a + QStringLiteral("a b.mp3\",\"") + a + QStringLiteral("A B.mp3\"\r\n\"") + a
                    + QStringLiteral("x.txt\",\"") + a + QStringLiteral("X.txt\"\r\n"));
        }

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        ScriptedMessenger messenger;
        JobUndo undo(tree.journal, fs, messenger);
        QStringList events;
        undo.hooks().setBusyPointer
            = [&](bool busy) { events << (busy ? QStringLiteral("busy") : QStringLiteral("normal")); };
        undo.hooks().refreshLists = [&] { events << QStringLiteral("refresh"); };
        // The window gets its chance to paint while the records are worked through.
        undo.hooks().keepResponsive = [&] {
            if (events.isEmpty() || events.back() != QStringLiteral("paint"))
                events << QStringLiteral("paint");
        };
        const UndoResult result = undo.run();

        QCOMPARE(result.outcome, UndoResult::Outcome::Finished);
        QCOMPARE(result.restored, 2);
        QVERIFY(result.listsChanged());
        QVERIFY(!result.journalExists);
        QVERIFY(!QFile::exists(tree.journal.path()));
        for (int row = 0; row < 2; ++row)
            QVERIFY(tree.hasOld(row) && !tree.hasNew(row));
        QCOMPARE(events,
            (QStringList { QStringLiteral("busy"), QStringLiteral("paint"), QStringLiteral("normal"),
                QStringLiteral("refresh") }));

        const auto& shown = messenger.shown();
        QCOMPARE(shown.size(), size_t(3));
        QCOMPARE(shown[0].text, kConfirm);
        QCOMPARE(shown[0].caption, QStringLiteral("Undo Last Rename Job"));
        QCOMPARE(shown[0].buttons, Buttons::OkCancel);
        QCOMPARE(shown[1].text,
            QStringLiteral("This will restore filenames in '") + tree.folder() + QStringLiteral("' ?"));
        QCOMPARE(shown[1].caption, QStringLiteral("Job Undo Final Confirmation"));
        QCOMPARE(shown[1].buttons, Buttons::OkCancel);
        QCOMPARE(shown[2].text, QStringLiteral(" 2 Files Restored to Original State"));
        QCOMPARE(shown[2].caption, QString());
        QCOMPARE(shown[2].buttons, Buttons::Ok);
    }

    // A job that renumbered "2" to "1" and then "3" to the freed "2": undone last record
    // first, every file gets its old name back.
    void chainRestoredLastFirst()
    {
        RenamedTree tree;
        tree.renamed(QStringLiteral("2"), QStringLiteral("1"));
        tree.renamed(QStringLiteral("3"), QStringLiteral("2"));
        makeFile(tree.folder() + QStringLiteral("2"), "third"); // the file that was "3"
        tree.writeJournal();

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        ScriptedMessenger messenger;
        const UndoResult result = JobUndo(tree.journal, fs, messenger).run();

        QCOMPARE(result.restored, 2);
        QVERIFY(result.failures.empty());
        QCOMPARE(messenger.texts().size(), 3);
        QVERIFY(!QFile::exists(tree.folder() + QStringLiteral("1")));
        QCOMPARE(readFile(tree.folder() + QStringLiteral("2")), QByteArray("x"));
        QCOMPARE(readFile(tree.folder() + QStringLiteral("3")), QByteArray("third"));
    }

    // Names a Linux file system allows but the designed journal could not hold, renamed on
    // disk and undone.
    void oddNamesRestored()
    {
        RenamedTree tree;
        tree.renamed(QStringLiteral("x.mp3"), QStringLiteral("X.mp3"), QStringLiteral("Songs, old/"));
        tree.renamed(QStringLiteral("say \"hi\".txt"), QStringLiteral("Say \"Hi\".txt"));
        tree.renamed(QStringLiteral("line\nbreak"), QStringLiteral("Line\r\nBreak"));
        tree.renamed(QStringLiteral("a,\"b\",c"), QStringLiteral("A,\"B\",C"));
        tree.writeJournal();

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        ScriptedMessenger messenger;
        const UndoResult result = JobUndo(tree.journal, fs, messenger).run();
        QCOMPARE(result.restored, 4);
        QVERIFY(result.failures.empty());
        for (int row = 0; row < tree.list.count(); ++row)
            QVERIFY2(tree.hasOld(row) && !tree.hasNew(row), qPrintable(tree.list[row].originalName));
        QCOMPARE(messenger.texts().last(), QStringLiteral(" 4 Files Restored to Original State"));
    }

    // The user deleted a renamed file: Yes skips it and the others are restored.
    void deletedFileSkipped()
    {
        RenamedTree tree;
        tree.threeRenamed();
        QVERIFY(QFile::remove(tree.list[1].newFullPath()));

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        ScriptedMessenger messenger;
        messenger.answer(Answer::Ok);
        messenger.answer(Answer::Ok);
        messenger.answer(Answer::Yes);
        const UndoResult result = JobUndo(tree.journal, fs, messenger).run();

        const auto& shown = messenger.shown();
        QCOMPARE(shown.size(), size_t(4));
        QCOMPARE(shown[2].caption, QStringLiteral("Unable to Find File"));
        QCOMPARE(shown[2].text, tree.list[1].oldFullPath() + kMissingTail);
        QCOMPARE(shown[2].buttons, Buttons::YesNoCancel);
        QCOMPARE(shown[3].text, QStringLiteral(" 2 Files Restored to Original State"));
        QCOMPARE(result.restored, 2);
        QVERIFY(tree.hasOld(0) && tree.hasOld(2));
        QVERIFY(!result.stoppedEarly);
        QCOMPARE(result.failures.size(), size_t(1));
        QCOMPARE(result.failures[0].error.number, 53);
        // The skipped record stays for a later undo, alone.
        QVERIFY(result.journalExists);
        JournalContents left;
        QVERIFY(tree.journal.read(left).ok());
        QCOMPARE(left.records,
            (std::vector<JournalRecord> { { tree.list[1].oldFullPath(), tree.list[1].newFullPath() } }));
    }

    // Cancel in the box finishes at once: the files not yet reached keep their new names and
    // stay in the journal with the one that failed; the count is still reported. The last
    // record is the first undone.
    void cancelFinishes()
    {
        RenamedTree tree;
        tree.threeRenamed();
        QVERIFY(QFile::remove(tree.list[2].newFullPath()));

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        ScriptedMessenger messenger;
        messenger.answer(Answer::Ok);
        messenger.answer(Answer::Ok);
        messenger.answer(Answer::Cancel);
        const UndoResult result = JobUndo(tree.journal, fs, messenger).run();

        QCOMPARE(messenger.texts().size(), 4);
        QCOMPARE(messenger.shown()[2].caption, QStringLiteral("Unable to Find File"));
        QCOMPARE(messenger.texts().last(), QStringLiteral(" 0 Files Restored to Original State"));
        QCOMPARE(result.restored, 0);
        QVERIFY(result.stoppedEarly);
        QVERIFY(tree.hasNew(0) && tree.hasNew(1));
        QVERIFY(!tree.hasOld(0) && !tree.hasOld(1));
        QVERIFY(result.journalExists);
        JournalContents left;
        QVERIFY(tree.journal.read(left).ok());
        QCOMPARE(left.records.size(), size_t(3));
    }

    // A file the undo cannot restore (moved away) is kept in the journal, alone, and Undo
    // stays possible; once it is back, a second undo restores it and deletes the journal.
    void unrestorableKeptForLater()
    {
        RenamedTree tree;
        tree.threeRenamed();
        const QString away = tree.root.path() + QStringLiteral("/away");
        QVERIFY(QFile::rename(tree.list[1].newFullPath(), away));

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        ScriptedMessenger first;
        UndoResult result = JobUndo(tree.journal, fs, first).runUnattended();
        QCOMPARE(result.restored, 2);
        QVERIFY(result.journalExists);
        JournalContents left;
        QVERIFY(tree.journal.read(left).ok());
        QCOMPARE(left.records,
            (std::vector<JournalRecord> { { tree.list[1].oldFullPath(), tree.list[1].newFullPath() } }));
        QVERIFY(!left.interrupted);

        QVERIFY(QFile::rename(away, tree.list[1].newFullPath()));
        ScriptedMessenger second;
        second.answer(Answer::Ok);
        second.answer(Answer::Ok);
        result = JobUndo(tree.journal, fs, second).run();
        QCOMPARE(second.texts().last(), QStringLiteral(" 1 Files Restored to Original State"));
        QVERIFY(tree.hasOld(0) && tree.hasOld(1) && tree.hasOld(2));
        QVERIFY(!result.journalExists);
        QVERIFY(!tree.journal.exists());
    }

    // Every rename this program makes stays in one folder: a journal line that would move an
    // entry to another folder (written by hand) is refused and kept, the others restored.
    void recordAcrossFoldersRefused()
    {
        RenamedTree tree;
        tree.renamed(QStringLiteral("one"), QStringLiteral("ONE"));
        const QString stray = makeFile(tree.folder(QStringLiteral("B/")) + QStringLiteral("stray"), "s");
        const JournalRecord across { tree.folder() + QStringLiteral("moved"), stray };
        const JournalRecord good { tree.list[0].oldFullPath(), tree.list[0].newFullPath() };
        makeFile(tree.journal.path(), UndoJournal::encode({ good, across }));

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        ScriptedMessenger messenger;
        const UndoResult result = JobUndo(tree.journal, fs, messenger).runUnattended();
        QCOMPARE(result.restored, 1);
        QCOMPARE(result.failures.size(), size_t(1));
        QCOMPARE(result.failures[0].error.number, ErrorNumber::BadFileName);
        QVERIFY(QFileInfo::exists(stray));
        QVERIFY(!QFileInfo::exists(across.oldPath));
        QVERIFY(tree.hasOld(0));
        JournalContents left;
        QVERIFY(tree.journal.read(left).ok());
        QCOMPARE(left.records, std::vector<JournalRecord> { across });
    }

    // The journal of a pass that was killed holds every rename it meant to do. Only the entries
    // it did rename are restored; those still under their old names are passed over without a
    // word and left exactly as they are. One gone under both names may have been renamed (its
    // volume may be away): it is asked about like a missing file and kept. The journal of the
    // job before it is not touched: once the killed job is undone, that job is the last one
    // again.
    void interruptedPassRestoresOnlyItsRenames()
    {
        TestFolder root;
        TestFolder data;
        const QString dir = root.path() + QStringLiteral("/D/");
        makeFile(dir + QStringLiteral("A1"), "renamed"); // a1 -> A1 happened
        makeFile(dir + QStringLiteral("b1"), "not reached"); // b1 -> B1 never happened
        makeFile(dir + QStringLiteral("c1"), "failed"); // c1 -> C1 failed: C1 is another file
        makeFile(dir + QStringLiteral("C1"), "other");
        // d1 -> D1: gone under both names
        const std::vector<JournalRecord> records {
            { dir + QStringLiteral("a1"), dir + QStringLiteral("A1") },
            { dir + QStringLiteral("b1"), dir + QStringLiteral("B1") },
            { dir + QStringLiteral("c1"), dir + QStringLiteral("C1") },
            { dir + QStringLiteral("d1"), dir + QStringLiteral("D1") },
        };
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        UndoJournal journal(fs, data.path());
        makeFile(journal.pendingPath(), UndoJournal::encode(records));
        const QString earlier = root.path() + QStringLiteral("/E/x");
        makeFile(journal.path(), UndoJournal::encode({ { earlier, root.path() + QStringLiteral("/E/X") } }));
        makeFile(root.path() + QStringLiteral("/E/X"), "earlier job");
        QVERIFY(journal.exists() && journal.interrupted());

        ScriptedMessenger messenger;
        messenger.answer(Answer::Ok);
        messenger.answer(Answer::Ok);
        messenger.answer(Answer::Yes);
        const UndoResult result = JobUndo(journal, fs, messenger).run();

        QCOMPARE(messenger.texts().size(), 4);
        QCOMPARE(messenger.texts()[2], dir + QStringLiteral("d1") + kMissingTail);
        QCOMPARE(messenger.texts().last(), QStringLiteral(" 1 Files Restored to Original State"));
        QCOMPARE(result.restored, 1);
        QCOMPARE(result.passedOver, 2);
        QCOMPARE(result.failures.size(), size_t(1));
        QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name),
            (QStringList {
                QStringLiteral("C1"), QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("c1") }));
        QCOMPARE(readFile(dir + QStringLiteral("C1")), QByteArray("other"));
        QCOMPARE(readFile(dir + QStringLiteral("c1")), QByteArray("failed"));
        QVERIFY(QFile::exists(root.path() + QStringLiteral("/E/X")));
        JournalContents left;
        QVERIFY(journal.read(left).ok());
        QVERIFY(left.interrupted);
        QCOMPARE(left.records, (std::vector<JournalRecord> { records[3] }));
        QCOMPARE(JobUndo(journal, fs, messenger).report(result).last(),
            QStringLiteral("The undo journal %1 keeps the files not restored.").arg(journal.pendingPath()));

        // Once that file is back, the next undo finds nothing of the killed job left to do.
        makeFile(dir + QStringLiteral("d1"), "back");
        const UndoResult again = JobUndo(journal, fs, messenger).runUnattended();
        QCOMPARE(again.passedOver, 1);
        QVERIFY(!journal.interrupted());
        QVERIFY(journal.exists());
        QVERIFY(again.journalExists);
        JournalContents last;
        QVERIFY(journal.read(last).ok());
        QCOMPARE(last.records.size(), size_t(1));
        QCOMPARE(last.records[0].oldPath, earlier);
        QCOMPARE(JobUndo(journal, fs, messenger).report(again).last(),
            QStringLiteral("The job before it can now be undone."));
    }

    // An undo killed halfway has restored the last records; the next undo counts those as
    // restored without a word and takes back the rest, and the journal is gone afterwards.
    void interruptedUndoResumed()
    {
        RenamedTree tree;
        tree.threeRenamed();
        for (int row : { 2, 1 })
            QVERIFY(QFile::rename(tree.list[row].newFullPath(), tree.list[row].oldFullPath()));
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        ScriptedMessenger messenger;
        JobUndo undo(tree.journal, fs, messenger);
        const UndoResult result = undo.runUnattended();
        QCOMPARE(result.restored, 3);
        QVERIFY(result.failures.empty());
        for (int row = 0; row < 3; ++row)
            QVERIFY(tree.hasOld(row) && !tree.hasNew(row));
        QVERIFY(!tree.journal.exists());
        QCOMPARE(undo.report(result), QStringList { QStringLiteral(" 3 Files Restored to Original State") });
    }

    // Another Tamecase job holds the lock: the undo renames nothing and keeps the journal.
    void busyWhileAnotherJobRuns()
    {
        RenamedTree tree;
        tree.threeRenamed();
        QLockFile other(tree.data.path() + u'/' + UndoJournal::lockFileName());
        QVERIFY(other.tryLock(0));

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        ScriptedMessenger messenger;
        const UndoResult result = JobUndo(tree.journal, fs, messenger).run();
        QCOMPARE(result.outcome, UndoResult::Outcome::Busy);
        QCOMPARE(messenger.texts(), QStringList { UndoJournal::busyText() });
        QVERIFY(messenger.texts()[0].contains(QStringLiteral("another Tamecase job is running")));
        QVERIFY(result.journalExists);
        QVERIFY(tree.hasNew(0) && tree.hasNew(1) && tree.hasNew(2));

        other.unlock();
        messenger.answer(Answer::Ok);
        messenger.answer(Answer::Ok);
        QCOMPARE(JobUndo(tree.journal, fs, messenger).run().restored, 3);
    }

    // A folder removed after the job: its entries cannot be found (53), not an unknown error.
    void vanishedFolderIsNotFound()
    {
        RenamedTree tree;
        tree.renamed(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("A/"));
        tree.renamed(QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("B/"));
        tree.writeJournal();
        QVERIFY(QDir(tree.folder(QStringLiteral("B/"))).removeRecursively());

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        ScriptedMessenger messenger;
        messenger.answer(Answer::Ok);
        messenger.answer(Answer::Ok);
        messenger.answer(Answer::Yes);
        const UndoResult result = JobUndo(tree.journal, fs, messenger).run();
        QCOMPARE(messenger.shown()[2].caption, QStringLiteral("Unable to Find File"));
        QCOMPARE(result.failures.size(), size_t(1));
        QCOMPARE(result.failures[0].error.number, 53);
        QCOMPARE(result.restored, 1);
        QVERIFY(tree.hasOld(0));
    }

    // The record undone first (the job's last) fails; the answer decides what happens to it and
    // to the next.
    void failureBoxes_data()
    {
        QTest::addColumn<int>("number"); // 0: a real file blocks the old name (58)
        QTest::addColumn<int>("times"); // how often the injected failure comes; -1 always
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<QString>("tail"); // the text after the old path
        QTest::addColumn<bool>("firstRestored");
        QTest::addColumn<bool>("secondRestored");

        const QString other = QStringLiteral(". This file will be skipped");
        QTest::newRow("53 No retries") << 53 << 1 << Answer::No << "Unable to Find File"
                                       << Buttons::YesNoCancel << kMissingTail << true << true;
        QTest::newRow("75 Yes skips") << 75 << -1 << Answer::Yes << "Unable to Write to File"
                                      << Buttons::YesNoCancel << kReadOnlyTail << false << true;
        QTest::newRow("75 No retries") << 75 << 1 << Answer::No << "Unable to Write to File"
                                       << Buttons::YesNoCancel << kReadOnlyTail << true << true;
        QTest::newRow("75 Cancel finishes") << 75 << -1 << Answer::Cancel << "Unable to Write to File"
                                            << Buttons::YesNoCancel << kReadOnlyTail << false << false;
        QTest::newRow("taken name Ignore skips")
            << 0 << 0 << Answer::Ignore << "" << Buttons::AbortRetryIgnore << other << false << true;
        QTest::newRow("taken name Abort finishes")
            << 0 << 0 << Answer::Abort << "" << Buttons::AbortRetryIgnore << other << false << false;
        QTest::newRow("70 Retry retries")
            << 70 << 1 << Answer::Retry << "" << Buttons::AbortRetryIgnore << other << true << true;
    }
    void failureBoxes()
    {
        QFETCH(int, number);
        QFETCH(int, times);
        QFETCH(Answer, answer);
        QFETCH(QString, caption);
        QFETCH(Buttons, buttons);
        QFETCH(QString, tail);
        QFETCH(bool, firstRestored);
        QFETCH(bool, secondRestored);

        RenamedTree tree;
        tree.renamed(QStringLiteral("one"), QStringLiteral("ONE"));
        tree.renamed(QStringLiteral("two"), QStringLiteral("TWO"));
        tree.writeJournal();
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FaultyFileSystem fs(*posix);
        if (number == 0)
            makeFile(tree.list[1].oldFullPath(), "someone else's");
        else
            fs.renameFaults.insert(tree.list[1].newFullPath(), { number, times });

        ScriptedMessenger messenger;
        messenger.answer(Answer::Ok);
        messenger.answer(Answer::Ok);
        messenger.answer(answer);
        const UndoResult result = JobUndo(tree.journal, fs, messenger).run();

        const auto& shown = messenger.shown();
        QCOMPARE(shown.size(), size_t(4));
        QCOMPARE(shown[2].caption, caption);
        QCOMPARE(shown[2].buttons, buttons);
        const QString expected = number == 0 || number == 70
            ? QString(QStringLiteral("Some error was generated while working on ")
                + tree.list[1].oldFullPath() + tail)
            : QString(tree.list[1].oldFullPath() + tail);
        QCOMPARE(shown[2].text, expected);

        const int restored = int(firstRestored) + int(secondRestored);
        QCOMPARE(result.restored, restored);
        QCOMPARE(shown[3].text, JobUndo::restoredText(restored));
        QCOMPARE(tree.hasNew(1), !firstRestored);
        QCOMPARE(tree.hasOld(0), secondRestored);
        // The journal keeps exactly what was not restored.
        std::vector<JournalRecord> left;
        for (int row : { 0, 1 })
            if (!(row == 0 ? secondRestored : firstRestored))
                left.push_back({ tree.list[row].oldFullPath(), tree.list[row].newFullPath() });
        JournalContents kept;
        tree.journal.read(kept);
        QCOMPARE(kept.records, left);
        QCOMPARE(result.journalExists, !left.empty());
    }

    // Cancel in a confirmation renames nothing and keeps the job undoable; the final
    // question names the first record's folder only.
    void declined_data()
    {
        QTest::addColumn<int>("cancelAt");
        QTest::newRow("first confirmation") << 0;
        QTest::newRow("final confirmation") << 1;
    }
    void declined()
    {
        QFETCH(int, cancelAt);
        RenamedTree tree;
        tree.renamed(QStringLiteral("one"), QStringLiteral("ONE"), QStringLiteral("B/"));
        tree.renamed(QStringLiteral("two"), QStringLiteral("TWO"), QStringLiteral("C/"));
        tree.writeJournal();

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        ScriptedMessenger messenger;
        if (cancelAt == 1)
            messenger.answer(Answer::Ok);
        messenger.answer(Answer::Cancel);
        const UndoResult result = JobUndo(tree.journal, fs, messenger).run();

        QCOMPARE(result.outcome, UndoResult::Outcome::Declined);
        QVERIFY(!result.listsChanged());
        QCOMPARE(messenger.texts().size(), cancelAt + 1);
        if (cancelAt == 1)
            QCOMPARE(messenger.texts()[1],
                QStringLiteral("This will restore filenames in '") + tree.folder(QStringLiteral("B/"))
                    + QStringLiteral("' ?"));
        QVERIFY(tree.hasNew(0) && tree.hasNew(1));
        QVERIFY(result.journalExists);
        QVERIFY(QFile::exists(tree.journal.path()));
    }

    // A journal without records (removed or emptied behind the program's back): a clear
    // message and nothing renamed.
    void nothingToUndo_data()
    {
        QTest::addColumn<QByteArray>("content"); // "-": no journal at all
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray("-") << " does not exist.";
        QTest::newRow("empty") << QByteArray() << " holds no record that can be read.";
        QTest::newRow("blank lines") << QByteArray("\r\n\r\n") << " holds no record that can be read.";
    }
    void nothingToUndo()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        TestFolder data;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        UndoJournal journal(fs, data.path());
        if (content != "-")
            makeFile(journal.path(), content);

        ScriptedMessenger messenger;
        JobUndo undo(journal, fs, messenger);
        const UndoResult result = undo.run();
        QCOMPARE(result.outcome, UndoResult::Outcome::NothingToUndo);
        QCOMPARE(messenger.texts(),
            QStringList { QStringLiteral("There is no rename job to undo: the undo journal ") + journal.path()
                + reason + QStringLiteral("\r\nNothing was renamed.") });
        QVERIFY(!result.journalExists);
        QVERIFY(!QFile::exists(journal.path()));
        QCOMPARE(undo.report(result).size(), 1);
    }

    void unreadableJournalKept()
    {
        TestFolder data;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        UndoJournal journal(fs, data.path());
        QVERIFY(QDir().mkpath(journal.path()));

        ScriptedMessenger messenger;
        const UndoResult result = JobUndo(journal, fs, messenger).run();
        QCOMPARE(result.outcome, UndoResult::Outcome::Unreadable);
        QCOMPARE(messenger.texts().size(), 1);
        QVERIFY(messenger.texts()[0].startsWith(QStringLiteral("The undo journal could not be read:\r\n")));
        QVERIFY(messenger.texts()[0].endsWith(QStringLiteral("\r\n\r\nNothing was renamed.")));
        QVERIFY(result.journalExists);
    }

    // A record made unreadable by a flipped byte: every other record is restored, the user is
    // told which line could not be read, and the journal keeps that line as it was. A journal
    // without a readable record is kept too.
    void damagedJournalKept_data()
    {
        QTest::addColumn<int>("damagedRecord"); // -1: every record
        QTest::newRow("first") << 0;
        QTest::newRow("middle") << 1;
        QTest::newRow("last") << 2;
        QTest::newRow("every record") << -1;
    }
    void damagedJournalKept()
    {
        QFETCH(int, damagedRecord);
        RenamedTree tree;
        tree.threeRenamed();
        QByteArray bytes = readFile(tree.journal.path());
        QList<QByteArray> lines = bytes.split('\n');
        lines.removeLast();
        for (int k = 0; k < 3; ++k)
            if (damagedRecord == k || damagedRecord < 0)
                lines[k][lines[k].indexOf("\",\"") + 2] ^= 0x01; // the quote that opens the new path
        bytes = lines.join('\n') + '\n';
        makeFile(tree.journal.path(), bytes);

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        ScriptedMessenger messenger;
        JobUndo undo(tree.journal, fs, messenger);
        const UndoResult result = undo.runUnattended();
        QCOMPARE(result.damagedLine, damagedRecord < 0 ? 1 : damagedRecord + 1);
        QCOMPARE(result.restored, damagedRecord < 0 ? 0 : 2);
        for (int k = 0; k < 3; ++k) {
            const bool damaged = damagedRecord == k || damagedRecord < 0;
            QCOMPARE(tree.hasOld(k), !damaged);
            QCOMPARE(tree.hasNew(k), damaged);
        }
        QByteArray kept;
        for (int k = 0; k < 3; ++k)
            if (damagedRecord == k || damagedRecord < 0)
                kept += lines[k] + '\n';
        QCOMPARE(readFile(tree.journal.path()), kept);
        QVERIFY(result.journalExists);
        const QString report = undo.report(result).join(u'\n');
        QVERIFY2(report.contains(QStringLiteral(
                     "The undo journal is damaged: %1 line(s) from line %2 on could not be read")
                                     .arg(damagedRecord < 0 ? 3 : 1)
                                     .arg(result.damagedLine)),
            qPrintable(report));

        // The desktop undo says the same; the journal still keeps the line.
        ScriptedMessenger asked;
        const UndoResult again = JobUndo(tree.journal, fs, asked).run();
        QCOMPARE(again.restored, 0);
        QVERIFY(asked.texts().join(u'\n').contains(QStringLiteral("could not be read")));
        QCOMPARE(readFile(tree.journal.path()), kept);
    }

    // An entry of a killed pass that cannot be looked at (a folder that may not be searched for
    // a moment, an I/O error) is never taken for gone: its record is reported, kept in the
    // journal, and a later undo restores it.
    void uncheckableEntryKept_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<QString>("cause");
        QTest::newRow("EACCES") << EACCES << QStringLiteral("could not be checked: Permission denied");
        QTest::newRow("EIO") << EIO << QStringLiteral("could not be checked: Input/output error");
    }
    void uncheckableEntryKept()
    {
        QFETCH(int, err);
        QFETCH(QString, cause);
        TestFolder root;
        TestFolder data;
        const QString dir = root.path() + u'/';
        makeFile(dir + QStringLiteral("A"), "renamed");
        makeFile(dir + QStringLiteral("B"), "renamed, not seen");
        const std::vector<JournalRecord> records { { dir + QStringLiteral("a"), dir + QStringLiteral("A") },
            { dir + QStringLiteral("b"), dir + QStringLiteral("B") } };
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FaultyFileSystem fs(*posix);
        UndoJournal journal(fs, data.path());
        makeFile(journal.pendingPath(), UndoJournal::encode(records));
        fs.lookFaults.insert(dir + QStringLiteral("b"), { err, -1 });

        // The next pass does not drop the journal as if nothing had happened.
        QVERIFY(journal.interruptedJobToUndo());
        ScriptedMessenger messenger;
        JobUndo undo(journal, fs, messenger);
        const UndoResult result = undo.runUnattended();
        QCOMPARE(result.restored, 1);
        QCOMPARE(result.failures.size(), size_t(1));
        QCOMPARE(result.failures[0].error.description, cause);
        QVERIFY(undo.report(result).join(u'\n').contains(cause));
        JournalContents kept;
        QVERIFY(journal.read(kept).ok());
        QVERIFY(kept.interrupted);
        QCOMPARE(kept.records, (std::vector<JournalRecord> { records[1] }));

        fs.lookFaults.clear();
        QCOMPARE(JobUndo(journal, fs, messenger).runUnattended().restored, 1);
        QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name), (QStringList { u"a"_qs, u"b"_qs }));
        QVERIFY(!journal.exists());
    }

    // A journal that holds its records twice restores each file once and counts it once.
    void duplicateRecordsCountedOnce()
    {
        RenamedTree tree;
        tree.threeRenamed();
        const QByteArray once = readFile(tree.journal.path());
        makeFile(tree.journal.path(), once + once);
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        ScriptedMessenger messenger;
        JobUndo undo(tree.journal, *posix, messenger);
        const UndoResult result = undo.runUnattended();
        QCOMPARE(result.restored, 3);
        QVERIFY(result.failures.empty());
        QCOMPARE(undo.report(result), QStringList { JobUndo::restoredText(3) });
        for (int row = 0; row < 3; ++row)
            QVERIFY(tree.hasOld(row) && !tree.hasNew(row));
    }

    // An undo of the last job marks itself begun before its first rename (so a kill halfway
    // is found by the next pass) and finished once the journal keeps what it left. A journal
    // that cannot be updated (a read-only data folder) is said to be so, never "The job
    // before it can now be undone", and the undo stays unfinished.
    void undoMarkedWhileItRenames_data()
    {
        QTest::addColumn<bool>("updateFails");
        QTest::newRow("journal updated") << false;
        QTest::newRow("journal cannot be updated") << true;
    }
    void undoMarkedWhileItRenames()
    {
        QFETCH(bool, updateFails);
        RenamedTree tree;
        tree.threeRenamed();
        QVERIFY(!tree.journal.undoInterrupted());
        // Sees, at every rename, whether the mark stands.
        class Watching : public ForwardingFileSystem {
        public:
            Watching(FileSystem& target, const QString& mark)
                : ForwardingFileSystem(target)
                , m_mark(mark)
            {
            }
            Error renameIn(FolderHandle& folder, const QString& oldName, const QString& newName) override
            {
                marked &= target().exists(m_mark).present();
                ++renames;
                return target().renameIn(folder, oldName, newName);
            }
            bool marked = true;
            int renames = 0;

        private:
            QString m_mark;
        };
        Watching watching(tree.disk, tree.journal.undoMarkPath());
        FaultyFileSystem fs(watching);
        UndoJournal journal(fs, tree.data.path());
        if (updateFails)
            fs.failOn(FaultyFileSystem::Op::Remove, 1, EROFS);
        ScriptedMessenger messenger;
        JobUndo undo(journal, fs, messenger);
        const UndoResult result = undo.runUnattended();
        QCOMPARE(result.restored, 3);
        QCOMPARE(watching.renames, 3);
        QVERIFY(watching.marked);
        QCOMPARE(result.journalUpdate.failed(), updateFails);
        QCOMPARE(journal.undoInterrupted(), updateFails);
        QCOMPARE(journal.exists(), updateFails);
        const QString report = undo.report(result).join(u'\n');
        QCOMPARE(report.contains(u"could not be updated"_qs), updateFails);
        QVERIFY(!report.contains(u"can now be undone"_qs));
    }

    // The damaged journal of a killed pass is named as what keeps its lines: backup.pending.
    void damagedPendingJournalNamed()
    {
        TestFolder data;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        UndoJournal journal(*posix, data.path());
        makeFile(journal.path(), "\"/old/x\",\"/old/X\"\r\n");
        makeFile(journal.pendingPath(), "not a record\r\n");
        ScriptedMessenger messenger;
        JobUndo undo(journal, *posix, messenger);
        const QString report = undo.report(undo.runUnattended()).join(u'\n');
        QVERIFY2(report.contains(journal.pendingPath()), qPrintable(report));
        QVERIFY2(!report.contains(journal.path() + u' '), qPrintable(report));
    }

    // The command line's undo asks nothing, skips what it cannot restore and says so.
    void unattended()
    {
        RenamedTree tree;
        tree.threeRenamed();
        QVERIFY(QFile::remove(tree.list[0].newFullPath()));
        makeFile(tree.list[2].oldFullPath(), "taken");

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        ScriptedMessenger messenger;
        JobUndo undo(tree.journal, fs, messenger);
        const UndoResult result = undo.runUnattended();

        QVERIFY(messenger.shown().empty());
        QCOMPARE(result.outcome, UndoResult::Outcome::Finished);
        QCOMPARE(result.restored, 1);
        QVERIFY(tree.hasOld(1));
        QVERIFY(tree.hasNew(2));
        QCOMPARE(result.failures.size(), size_t(2));
        QCOMPARE(result.failures[0].error.number, 58);
        QCOMPARE(result.failures[1].error.number, 53);
        JournalContents kept;
        QVERIFY(tree.journal.read(kept).ok());
        QCOMPARE(kept.records.size(), size_t(2));

        const QStringList report = undo.report(result);
        QCOMPARE(report.size(), 4);
        QVERIFY(report[0].startsWith(QStringLiteral("Not restored: ") + tree.list[2].newFullPath()));
        QVERIFY(report[1].startsWith(QStringLiteral("Not restored: ") + tree.list[0].newFullPath()
            + QStringLiteral(" -> ") + tree.list[0].oldFullPath()));
        QCOMPARE(report[2], QStringLiteral(" 1 Files Restored to Original State"));
        QVERIFY(report[3].contains(QStringLiteral("keeps the files not restored")));
    }
};

QTEST_GUILESS_MAIN(TestUndo)
#include "tst_undo.moc"
