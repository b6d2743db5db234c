// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultyFileSystem.h"
#include "MemoryFileSystem.h"
#include "ScriptedMessenger.h"
#include "TestSupport.h"
#include "job/JobList.h"
#include "job/UndoJournal.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

void addRow(
    JobList& list, const QString& folder, const QString& oldName, const QString& newName, bool selected)
{
    list.append(oldName, folder);
    JobItem& row = list[list.count() - 1];
    row.newName = newName;
    row.selected = selected;
}

}

class TestJournal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Selected rows only, in list order, in the designed line format; a failed row (its names
    // equal again, not selected) is left out.
    void writesSelectedRowsInOrder()
    {
        TestFolder data;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        UndoJournal journal(fs, data.path());
        const QString music = QStringLiteral("/home/u/Music/");
        JobList list;
        addRow(list, music, QStringLiteral("a b.mp3"), QStringLiteral("A B.mp3"), true);
        addRow(list, music, QStringLiteral("failed.mp3"), QStringLiteral("failed.mp3"), false);
        addRow(list, QStringLiteral("/home/u/Songs, old/"), QStringLiteral("x.mp3"), QStringLiteral("X.mp3"),
            true);

        QVERIFY(journal.backup(list).ok());
        QCOMPARE(readFile(data.path() + QStringLiteral("/backup.dat")),
            QByteArray("\"/home/u/Music/a b.mp3\",\"/home/u/Music/A B.mp3\"\r\n"
                       "\"/home/u/Songs, old/x.mp3\",\"/home/u/Songs, old/X.mp3\"\r\n"));
    }

    void quotesAreDoubled()
    {
        TestFolder data;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        UndoJournal journal(fs, data.path());
        JobList list;
        addRow(list, QStringLiteral("/d/"), QStringLiteral("say \"hi\""), QStringLiteral("Say \"Hi\""), true);
        QVERIFY(journal.backup(list).ok());
        QCOMPARE(readFile(journal.path()), QByteArray("\"/d/say \"\"hi\"\"\",\"/d/Say \"\"Hi\"\"\"\r\n"));
    }

    // A pass that renamed nothing leaves the last job's journal exactly as it was, so that job
    // can still be undone; the journal written ahead goes.
    void nothingRenamedKeepsLastJournal_data()
    {
        QTest::addColumn<bool>("withRows");
        QTest::newRow("no row renamed") << true;
        QTest::newRow("empty list") << false;
    }
    void nothingRenamedKeepsLastJournal()
    {
        QFETCH(bool, withRows);
        TestFolder data;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        UndoJournal journal(fs, data.path());
        const QByteArray last("\"/d/a\",\"/d/A\"\r\n");
        makeFile(journal.path(), last);
        JobList list;
        if (withRows)
            addRow(list, QStringLiteral("/d/"), QStringLiteral("b"), QStringLiteral("B"), true);
        QVERIFY(journal.beginPass(list).ok());
        QCOMPARE(readFile(journal.path()), last);
        if (withRows)
            list[0].selected = false; // its rename failed
        ScriptedMessenger messenger;
        QVERIFY(journal.endPass(list, messenger));
        QVERIFY(messenger.shown().empty());
        QCOMPARE(readFile(journal.path()), last);
        QVERIFY(!QFile::exists(journal.pendingPath()));
    }

    // Every name a Linux file system allows survives writing and reading, and the record
    // after it is still read in step.
    // The end of a pass leaves the journal of the renamed rows alone, whether every row was
    // renamed (the journal written ahead is taken as it is) or some failed.
    void endPass_data()
    {
        QTest::addColumn<bool>("allRenamed");
        QTest::newRow("every row renamed") << true;
        QTest::newRow("a row failed") << false;
    }
    void endPass()
    {
        QFETCH(bool, allRenamed);
        TestFolder data;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        UndoJournal journal(fs, data.path());
        makeFile(journal.path(), "\"/old\",\"/job\"\r\n");
        JobList list;
        addRow(list, QStringLiteral("/m/"), QStringLiteral("a"), QStringLiteral("A"), true);
        addRow(list, QStringLiteral("/m/"), QStringLiteral("b\""), QStringLiteral("B\""), true);
        QVERIFY(journal.beginPass(list).ok());
        struct stat pending;
        QCOMPARE(::stat(QFile::encodeName(journal.pendingPath()).constData(), &pending), 0);
        list[1].selected = allRenamed;
        QVERIFY(journal.endPass(list).ok());
        QVERIFY(!QFileInfo::exists(journal.pendingPath()));
        // With every row renamed, the journal written ahead is the journal, not a copy of it,
        // though an older journal stood in its place.
        struct stat taken;
        QCOMPARE(::stat(QFile::encodeName(journal.path()).constData(), &taken), 0);
        QCOMPARE(taken.st_ino == pending.st_ino, allRenamed);
        const QByteArray expected = allRenamed
            ? QByteArray("\"/m/a\",\"/m/A\"\r\n\"/m/b\"\"\",\"/m/B\"\"\"\r\n")
            : QByteArray("\"/m/a\",\"/m/A\"\r\n");
        QCOMPARE(readFile(journal.path()), expected);
    }

    // A journal far longer than one piece of writing reads back whole, in order, written ahead
    // and at the end alike.
    void longJournalWrittenInPieces()
    {
        TestFolder data;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        UndoJournal journal(fs, data.path());
        JobList list;
        std::vector<JournalRecord> expected;
        for (int i = 0; i < 5000; ++i) {
            const QString folder = QStringLiteral("/music/folder \"%1\"/").arg(i / 1000);
            const QString name = QStringLiteral("a rather long file name number %1 é.mp3").arg(i);
            addRow(list, folder, name, name.toUpper(), i % 7 != 0);
            if (i % 7 != 0)
                expected.push_back({ folder + name, folder + name.toUpper() });
        }
        QVERIFY(journal.beginPass(list).ok());
        JournalContents contents;
        QVERIFY(journal.read(contents).ok());
        QCOMPARE(contents.records.size(), size_t(5000));
        QVERIFY(journal.endPass(list).ok());
        QVERIFY(journal.read(contents).ok());
        QCOMPARE(contents.damagedLine(), 0);
        QVERIFY(contents.records == expected);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("comma in folder") << "/m/Songs, old/"
                                         << "x.mp3";
        QTest::newRow("quotes") << "/m/"
                                << "say \"hi\".txt";
        QTest::newRow("quote in folder") << "/m/a \"b\"/"
                                         << "c";
        QTest::newRow("doubled quotes") << "/m/"
                                        << "a\"\"b";
        QTest::newRow("quote last") << "/m/"
                                    << "a\"";
        QTest::newRow("quote then comma") << "/m/"
                                          << "a\",\"b";
        QTest::newRow("line feed") << "/m/"
                                   << "a\nb";
        QTest::newRow("CR LF") << "/m/"
                               << "a\r\nb";
        QTest::newRow("CR alone") << "/m/"
                                  << "a\rb";
        QTest::newRow("line break last") << "/m/"
                                         << "a\r\n";
        QTest::newRow("outer spaces") << "/m/ x /"
                                      << " a b ";
        QTest::newRow("non-ASCII") << QStringLiteral("/m/Über/") << QStringLiteral("日本 ß.mp3");
        QTest::newRow("byte order mark first") << "/m/" << QStringLiteral("\uFEFFa");
    }
    void roundTrip()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        TestFolder data;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        UndoJournal journal(fs, data.path());
        JobList list;
        addRow(list, folder, name, name + QStringLiteral("X"), true);
        addRow(list, QStringLiteral("/m/"), QStringLiteral("plain"), QStringLiteral("Plain"), true);
        // The journal written ahead holds the same records as the one the pass ends with.
        QVERIFY(journal.beginPass(list).ok());
        const QByteArray pending = readFile(journal.pendingPath());
        QVERIFY(journal.backup(list).ok());
        QCOMPARE(readFile(journal.path()), pending);

        JournalContents contents;
        QVERIFY(journal.read(contents).ok());
        QCOMPARE(contents.damagedLine(), 0);
        const std::vector<JournalRecord> expected { { folder + name, folder + name + QStringLiteral("X") },
            { QStringLiteral("/m/plain"), QStringLiteral("/m/Plain") } };
        QVERIFY(contents.records == expected);
    }

    // Reading stops at the first record it cannot read; records before it are kept.
    void damage_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("oldPaths");
        QTest::addColumn<int>("damagedLine");
        const QStringList ab { QStringLiteral("/a"), QStringLiteral("/c") };
        const QStringList a { QStringLiteral("/a") };
        QTest::newRow("clean") << QByteArray("\"/a\",\"/b\"\r\n\"/c\",\"/d\"\r\n") << ab << 0;
        QTest::newRow("LF line ends") << QByteArray("\"/a\",\"/b\"\n\"/c\",\"/d\"\n") << ab << 0;
        QTest::newRow("no last line end") << QByteArray("\"/a\",\"/b\"\r\n\"/c\",\"/d\"") << ab << 0;
        QTest::newRow("blank lines") << QByteArray("\r\n\"/a\",\"/b\"\r\n\r\n\"/c\",\"/d\"\r\n") << ab << 0;
        QTest::newRow("unquoted line")
            << QByteArray("\"/a\",\"/b\"\r\n/x,/y\r\n\"/c\",\"/d\"\r\n") << ab << 2;
        QTest::newRow("flipped quote")
            << QByteArray("\"/a\",\"/b\"\r\n\"/x\",#/y\"\r\n\"/c\",\"/d\"\r\n") << ab << 2;
        QTest::newRow("cut in a field") << QByteArray("\"/a\",\"/b\"\r\n\"/c\",\"/d") << a << 2;
        QTest::newRow("one field") << QByteArray("\"/a\",\"/b\"\r\n\"/c\"\r\n") << a << 2;
        QTest::newRow("text after record") << QByteArray("\"/a\",\"/b\" x\r\n") << QStringList() << 1;
        QTest::newRow("CR alone between")
            << QByteArray("\"/a\",\"/b\"\r\"/c\",\"/d\"\r\n") << QStringList() << 1;
        QTest::newRow("not UTF-8") << QByteArray("\"/a\",\"/b\"\r\n\"/\xff\",\"/d\"\r\n") << a << 2;
        QTest::newRow("line break in name counts")
            << QByteArray("\"/a\nx\",\"/b\"\r\njunk\r\n") << QStringList { QStringLiteral("/a\nx") } << 3;
    }
    void damage()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, oldPaths);
        QFETCH(int, damagedLine);
        const JournalContents contents = UndoJournal::decode(data);
        QStringList got;
        for (const JournalRecord& r : contents.records)
            got << r.oldPath;
        QCOMPARE(got, oldPaths);
        QCOMPARE(contents.damagedLine(), damagedLine);
    }

    // Damaged lines are kept byte for byte in their places when the records around them go.
    void damagedLinesKept()
    {
        const QByteArray data(
            "\"/a\",\"/b\"\r\n\"/x\",#/y\"\r\n\"/c\",\"/d\"\r\ngarbage\nmore\r\n\"/e\",\"/f\"\r\n");
        const JournalContents contents = UndoJournal::decode(data);
        QCOMPARE(contents.records.size(), size_t(3));
        QCOMPARE(contents.damaged.size(), size_t(2));
        QCOMPARE(contents.damaged[1].line, 4);
        QCOMPARE(UndoJournal::encode(contents), data);
        QCOMPARE(UndoJournal::encode(contents.keptPart({ false, true, false })),
            QByteArray("\"/x\",#/y\"\r\n\"/c\",\"/d\"\r\ngarbage\nmore\r\n"));
        QCOMPARE(UndoJournal::encode(contents.keptPart({ false, false, false })),
            QByteArray("\"/x\",#/y\"\r\ngarbage\nmore\r\n"));
    }

    // A journal written ahead that cannot be made durable stops the pass before its first
    // rename: the user hears which file and why, and the last job's journal stays exactly as
    // it was (also after a failed sync, which must not leave half a file).
    void beginPassFails_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("number");
        QTest::newRow("full disk") << "full" << 61;
        QTest::newRow("failed sync") << "sync" << 57;
        QTest::newRow("I/O error") << "eio" << 57;
        QTest::newRow("read-only data folder") << "erofs" << 75;
        QTest::newRow("no permission") << "eacces" << 70;
        QTest::newRow("data folder cannot be made") << "mkdir" << 61;
    }
    void beginPassFails()
    {
        QFETCH(QString, fault);
        QFETCH(int, number);
        MemoryFileSystem memory;
        FaultyFileSystem fs(memory);
        UndoJournal journal(fs, QStringLiteral("/data/Tamecase"));
        const QByteArray previous("\"/d/old\",\"/d/Old\"\r\n");
        if (fault != u"mkdir")
            memory.setFile(journal.path(), previous);
        fs.diskFull = fault == u"full" || fault == u"mkdir";
        fs.syncFails = fault == u"sync";
        const auto arm = [&] {
            const int err = fault == u"eio" ? EIO
                : fault == u"erofs"         ? EROFS
                : fault == u"eacces"        ? EACCES
                                            : 0;
            if (err != 0)
                fs.failOn(FaultyFileSystem::Op::Replace, 1, err);
        };
        JobList list;
        addRow(list, QStringLiteral("/d/"), QStringLiteral("a"), QStringLiteral("A"), true);

        arm();
        QCOMPARE(journal.beginPass(list).number, number);
        arm();
        ScriptedMessenger messenger;
        QVERIFY(!journal.beginPass(list, messenger));
        QVERIFY(!memory.isFile(journal.pendingPath()));
        QCOMPARE(memory.isFile(journal.path()), fault != u"mkdir");
        if (fault != u"mkdir")
            QCOMPARE(memory.content(journal.path()), previous);
        QCOMPARE(messenger.shown().size(), size_t(1));
        const QString text = messenger.shown()[0].text;
        QVERIFY2(text.startsWith(QStringLiteral(
                     "The undo journal could not be written:\r\n/data/Tamecase/backup.pending\r\n")),
            qPrintable(text));
        QVERIFY(text.endsWith(QStringLiteral("\r\n\r\nNothing was renamed.")));
    }

    // A journal that cannot be written at the end of the pass: the journal written ahead stays,
    // so the job can still be undone, and the user hears where it is.
    void endPassFails()
    {
        MemoryFileSystem memory;
        FaultyFileSystem fs(memory);
        UndoJournal journal(fs, QStringLiteral("/data/Tamecase"));
        JobList list;
        addRow(list, QStringLiteral("/d/"), QStringLiteral("a"), QStringLiteral("A"), true);
        addRow(list, QStringLiteral("/d/"), QStringLiteral("b"), QStringLiteral("B"), true);
        QVERIFY(journal.beginPass(list).ok());
        list[1].selected = false;
        fs.diskFull = true;
        ScriptedMessenger messenger;
        QVERIFY(journal.endPass(list, messenger));
        QVERIFY(journal.interrupted());
        QCOMPARE(messenger.shown().size(), size_t(1));
        QVERIFY(messenger.shown()[0].text.endsWith(
            QStringLiteral("The job can still be undone from /data/Tamecase/backup.pending.")));
    }

    // What a record's entries show, looked at through the seam: a look that fails for any reason
    // but "not there" leaves the record unknown, never renamed or gone.
    void recordStates_data()
    {
        QTest::addColumn<QString>("present"); // of "old" and "new"
        QTest::addColumn<QString>("unseeable"); // a path whose look fails, and how ("" none)
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("cause");
        QTest::newRow("renamed") << "new"
                                 << "" << int(RecordState::Renamed) << 0;
        QTest::newRow("never renamed") << "old"
                                       << "" << int(RecordState::Old) << 0;
        QTest::newRow("both there") << "old new"
                                    << "" << int(RecordState::Old) << 0;
        QTest::newRow("both gone") << ""
                                   << "" << int(RecordState::Gone) << 0;
        QTest::newRow("old unseeable (EACCES)") << "new"
                                                << "old EACCES" << int(RecordState::Unknown) << 70;
        QTest::newRow("new unseeable (EIO)") << ""
                                             << "new EIO" << int(RecordState::Unknown) << 57;
        QTest::newRow("old there, new unseeable") << "old"
                                                  << "new EIO" << int(RecordState::Old) << 0;
    }
    void recordStates()
    {
        QFETCH(QString, present);
        QFETCH(QString, unseeable);
        QFETCH(int, state);
        QFETCH(int, cause);
        MemoryFileSystem memory;
        FaultyFileSystem fs(memory);
        const JournalRecord record { QStringLiteral("/d/old"), QStringLiteral("/d/new") };
        memory.makeFolder(QStringLiteral("/d"));
        for (const QString& name : present.split(u' ', Qt::SkipEmptyParts))
            memory.setFile(QStringLiteral("/d/") + name, "x");
        if (!unseeable.isEmpty()) {
            const QStringList parts = unseeable.split(u' ');
            fs.lookFaults.insert(QStringLiteral("/d/") + parts[0], { parts[1] == u"EIO" ? EIO : EACCES, -1 });
        }
        UndoJournal journal(fs, QStringLiteral("/data"));
        Error why;
        QCOMPARE(int(journal.recordState(record, &why)), state);
        QCOMPARE(why.number, cause);
        // A killed pass with such a record is not dropped as if it had renamed nothing.
        memory.setFile(journal.pendingPath(), UndoJournal::encode({ record }));
        QCOMPARE(journal.interruptedJobToUndo(), state != int(RecordState::Old));
    }

    // The lock of rename jobs, once held, clears what killed writers of the journal left: their
    // temporary files, and only those.
    void lockRemovesLeftovers()
    {
        MemoryFileSystem memory;
        UndoJournal journal(memory, QStringLiteral("/data"));
        const QStringList kept { QStringLiteral("/data/backup.dat"), QStringLiteral("/data/backup.dat.old"),
            QStringLiteral("/data/Tamecase.log.Ab12Cd"), QStringLiteral("/data/tamecase.lock") };
        const QStringList leftovers { QStringLiteral("/data/backup.dat.Ab12Cd"),
            QStringLiteral("/data/backup.pending.000000"), QStringLiteral("/data/backup.undoing.zZ9yY8") };
        for (const QString& path : kept + leftovers)
            memory.setFile(path, "x");
        std::unique_ptr<FileLock> held;
        QVERIFY(journal.lock(held).ok());
        for (const QString& path : kept)
            QVERIFY2(memory.isFile(path), qPrintable(path));
        for (const QString& path : leftovers)
            QVERIFY2(!memory.isFile(path), qPrintable(path));
    }

    // Reading goes through the file system too: its failure is the journal's, by number.
    void failedRead()
    {
        MemoryFileSystem memory;
        FaultyFileSystem fs(memory);
        UndoJournal journal(fs, QStringLiteral("/data/"));
        memory.setFile(journal.path(), "\"/d/a\",\"/d/A\"\r\n");
        fs.failOn(FaultyFileSystem::Op::ReadFile, 1);
        JournalContents contents;
        QCOMPARE(journal.read(contents).number, 57);
        QVERIFY(contents.records.empty());
        QVERIFY(journal.read(contents).ok());
        QCOMPARE(contents.records.size(), size_t(1));
    }

    void readMissing()
    {
        TestFolder data;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        UndoJournal journal(fs, data.path());
        JournalContents contents;
        QCOMPARE(journal.read(contents).number, 53);
        QVERIFY(contents.records.empty());
        QVERIFY(journal.remove().ok());
    }
};

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
