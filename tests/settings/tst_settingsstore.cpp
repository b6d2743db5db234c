// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultyFileSystem.h"
#include "MemoryFileSystem.h"
#include "TestSupport.h"

#include "settings/SettingsStore.h"

#include <QFile>
#include <QtTest>

#include <thread>

namespace {

// The application and section names most tests pass to the store.
const QString App = QStringLiteral("Tamecase");
const QString Settings = QStringLiteral("Settings");

// A line that is not UTF-8 and holds a NUL.
QByteArray binaryLine()
{
    // Built by joining pieces, because a byte array made from one string literal would stop at the
    // NUL.
    return QByteArray("\xff\xfe") + '\0' + QByteArray("binary") + '\x80';
}

// A missing or unreadable file gives an empty array, so the comparisons still run and fail with a
// visible difference.
QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

class TestSettingsStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultFolderIsTheUsersConfigFolder()
    {
        TestHome home;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs);
        // With no folder given, the file is tamecase.ini in a Tamecase folder under the user's
        // config folder.
        QCOMPARE(store.fileOf(App), home.configFolder() + QStringLiteral("/Tamecase/tamecase.ini"));
        QVERIFY(store.save(App, Settings, QStringLiteral("Path"), QStringLiteral("/x")));
        // The first save creates the folder and the file.
        QVERIFY(QFile::exists(home.configFolder() + QStringLiteral("/Tamecase/tamecase.ini")));
    }

    void namesIgnoreCase()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        QVERIFY(store.save(App, Settings, QStringLiteral("Purgeafter"), QStringLiteral("30")));
        QCOMPARE(
            store.get(QStringLiteral("TAMECASE"), QStringLiteral("settings"), QStringLiteral("purgeafter")),
            QStringLiteral("30"));
        // A save under a differently cased section and key replaces the value, so the section
        // still holds one key.
        QVERIFY(
            store.save(App, QStringLiteral("SETTINGS"), QStringLiteral("PURGEAFTER"), QStringLiteral("12")));
        QCOMPARE(store.getAll(App, Settings).size(), size_t(1));
        QCOMPARE(store.get(App, Settings, QStringLiteral("Purgeafter")), QStringLiteral("12"));
        // The key keeps the spelling it was created with.
        QCOMPARE(store.getAll(App, Settings)[0].first, QStringLiteral("Purgeafter"));
        // The program-file application and "Tamecase" share one file.
        QVERIFY(store.save(QStringLiteral("tamecase"), QStringLiteral("Options"), QStringLiteral("TipNo"),
            QStringLiteral("3")));
        // The lowercase application name maps to the same file, and writing to its Options section
        // leaves Settings intact.
        QCOMPARE(store.fileOf(QStringLiteral("tamecase")), store.fileOf(App));
        QCOMPARE(store.get(App, Settings, QStringLiteral("Purgeafter")), QStringLiteral("12"));
    }

    void getReturnsDefaultWhenAbsent()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        // A missing key gives the default passed in, or an empty string when none is passed.
        QCOMPARE(
            store.get(App, Settings, QStringLiteral("fcount"), QStringLiteral("0")), QStringLiteral("0"));
        QCOMPARE(store.get(App, Settings, QStringLiteral("fcount")), QString());
        QVERIFY(store.save(App, Settings, QStringLiteral("empty"), QString()));
        // A key that exists with an empty value returns that empty value, not the default.
        QCOMPARE(store.get(App, Settings, QStringLiteral("empty"), QStringLiteral("def")), QString());
        // An unknown section gives an empty list.
        QVERIFY(store.getAll(App, QStringLiteral("Nothing")).empty());
    }

    // A save, under the store's lock, removes the temporary files that a killed save left
    // beside the settings file, and nothing else.
    void leftoversOfKilledSavesRemoved()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        SettingsStore store(*posix, dir.path());
        QVERIFY(store.save(App, QStringLiteral("Settings"), QStringLiteral("a"), QStringLiteral("1")));
        // The settings file's name is read from the folder, so the test does not depend on its
        // spelling.
        const QStringList names = QDir(dir.path()).entryList(QDir::Files);
        const QString file = names.filter(QStringLiteral(".ini")).value(0);
        QVERIFY(file.endsWith(QStringLiteral(".ini")));
        // A name with a suffix after ".ini" stands for what a killed save leaves behind; ".bak" is
        // a user's file and must survive.
        makeFile(dir.filePath(file + QStringLiteral(".Ab12Cd")), "half a save");
        makeFile(dir.filePath(file + QStringLiteral(".bak")), "the user's");
        QVERIFY(store.save(App, QStringLiteral("Settings"), QStringLiteral("b"), QStringLiteral("2")));
        QVERIFY(!QFile::exists(dir.filePath(file + QStringLiteral(".Ab12Cd"))));
        QVERIFY(QFile::exists(dir.filePath(file + QStringLiteral(".bak"))));
        // The earlier key is still readable after the cleanup.
        QCOMPARE(store.get(App, QStringLiteral("Settings"), QStringLiteral("a")), QStringLiteral("1"));
    }

    void creationOrderKept()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        // Keys are created in the order file2, file0, File1, file3.
        for (const char* k : { "file2", "file0", "File1", "file3" })
            store.save(
                App, QStringLiteral("History"), QString::fromLatin1(k), QString::fromLatin1(k).toUpper());
        // Updating FILE2 changes the value of file2 in place, keeping its position and its
        // original spelling.
        store.save(App, QStringLiteral("History"), QStringLiteral("FILE2"), QStringLiteral("changed"));
        store.remove(App, QStringLiteral("History"), QStringLiteral("file0"));
        // After the remove the order is file2, File1, file3; re-adding file0 puts it last.
        store.save(App, QStringLiteral("History"), QStringLiteral("file0"), QStringLiteral("again"));
        const SettingsStore::Pairs pairs = store.getAll(App, QStringLiteral("History"));
        QStringList keys, values;
        for (const auto& [k, v] : pairs) {
            keys << k;
            values << v;
        }
        QCOMPARE(keys, (strings({ "file2", "File1", "file3", "file0" })));
        QCOMPARE(values, (strings({ "changed", "FILE1", "FILE3", "again" })));
    }

    void valuesKeepEveryCharacter_data()
    {
        QTest::addColumn<QString>("value");
        // Each row holds characters that INI readers commonly trim, split on or treat as syntax.
        QTest::newRow("leading space") << " 8";
        QTest::newRow("surrounding spaces") << "  a b  ";
        QTest::newRow("only spaces") << "   ";
        QTest::newRow("line feed") << "one\ntwo";
        QTest::newRow("CR LF") << "one\r\ntwo\r\n";
        QTest::newRow("backslashes") << "C:\\a\\n\\\\";
        QTest::newRow("equals and brackets") << "a=b [c]";
        QTest::newRow("looks like a section") << "\n[Other]\nkey=x";
        QTest::newRow("non-ASCII") << "Müller – 東京";
        QTest::newRow("semicolon and hash") << "; not a comment # either";
    }
    void valuesKeepEveryCharacter()
    {
        QFETCH(QString, value);
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        QVERIFY(store.save(App, Settings, QStringLiteral("v"), value));
        // A second key after the value shows that the value did not spill into later lines.
        QVERIFY(store.save(App, Settings, QStringLiteral("after"), QStringLiteral("x")));
        QCOMPARE(store.get(App, Settings, QStringLiteral("v")), value);
        QCOMPARE(store.getAll(App, Settings).size(), size_t(2));
        // "Other" stays empty, so a "[Other]" inside a value did not create a section.
        QVERIFY(store.getAll(App, QStringLiteral("Other")).empty());
    }

    // A save rewrites only the lines of its key (or adds one); every other byte of a hand-written
    // file stays, and hand-written values read back exactly as written.
    void handWrittenFileKept_data()
    {
        QTest::addColumn<QByteArray>("before");
        // "set key value", "add key value" (| for a line feed), "del key", "drop section"
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("after");

        // The CR LF file mixes a comment, blank lines and backslashes, all of which must survive
        // byte for byte.
        const QByteArray crlf = "; my settings\r\n\r\n[Settings]\r\nPath=/home/u/a\\b\\tc\r\n"
                                "Log=1\r\n\r\n# end\r\n";
        QTest::newRow("CR LF, set") << crlf << "set Log 0"
                                    << QByteArray(
                                           "; my settings\r\n\r\n[Settings]\r\nPath=/home/u/a\\b\\tc\r\n"
                                           "Log=0\r\n\r\n# end\r\n");
        // The new key goes right after the section's last key, before the blank line and the
        // trailing comment, with the file's CR LF ending.
        QTest::newRow("CR LF, new key after the last key")
            << crlf << "add New x"
            << QByteArray("; my settings\r\n\r\n[Settings]\r\nPath=/home/u/a\\b\\tc\r\n"
                          "Log=1\r\nNew=x\r\n\r\n# end\r\n");
        // Deleting the key in lowercase removes the Log line and nothing around it.
        QTest::newRow("CR LF, delete")
            << crlf << "del log"
            << QByteArray("; my settings\r\n\r\n[Settings]\r\nPath=/home/u/a\\b\\tc\r\n"
                          "\r\n# end\r\n");
        // [A] and [a] are one section, since names ignore case; m lives in its second occurrence.
        const QByteArray repeated = "[A]\nk=1\n[B]\nx=2\n[a]\nm=3\n\n";
        QTest::newRow("repeated section, set in the second")
            << repeated << "set m 4" << QByteArray("[A]\nk=1\n[B]\nx=2\n[a]\nm=4\n\n");
        // A new key goes after the last key of the section's last occurrence.
        QTest::newRow("repeated section, new key in the last")
            << repeated << "add n 5" << QByteArray("[A]\nk=1\n[B]\nx=2\n[a]\nm=3\nn=5\n\n");
        // Dropping the section removes both occurrences, including the blank line at the end of
        // the second one.
        QTest::newRow("repeated section, dropped whole") << repeated << "drop A" << QByteArray("[B]\nx=2\n");
        // The last line gets its missing ending first, using the file's own CR LF, then the new
        // key follows.
        QTest::newRow("no line end at the end")
            << QByteArray("[A]\r\nk=1") << "add n 2" << QByteArray("[A]\r\nk=1\r\nn=2\r\n");
        // A section not yet present is added after the last line of the file, with the file's CR
        // LF endings.
        QTest::newRow("new section at the end") << QByteArray("[B]\r\nx=1\r\n; tail") << "add n 2"
                                                << QByteArray("[B]\r\nx=1\r\n; tail\r\n[A]\r\nn=2\r\n");
        QTest::newRow("line breaks in a value")
            << QByteArray("[A]\nk=1\n") << "set k a|b" << QByteArray("[A]\nk=a\n=nb\n");
        // Old Mac files end their lines with a CR alone: the section is found, not added again.
        const QByteArray cr = "; my settings\r\r[Settings]\rPath=/home/u\rLog=1\r";
        QTest::newRow("CR alone, set")
            << cr << "set Log 0" << QByteArray("; my settings\r\r[Settings]\rPath=/home/u\rLog=0\r");
        QTest::newRow("CR alone, new key")
            << cr << "add New x" << QByteArray("; my settings\r\r[Settings]\rPath=/home/u\rLog=1\rNew=x\r");
        QTest::newRow("CR alone, delete")
            << cr << "del path" << QByteArray("; my settings\r\r[Settings]\rLog=1\r");
    }
    void handWrittenFileKept()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, action);
        QFETCH(QByteArray, after);
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        {
            // The raw bytes go straight to the store's file path, so the store reads a file it did
            // not write.
            QFile f(store.fileOf(App));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        const QStringList parts = action.split(u' ');
        // Rows whose file has a [Settings] section act on it; the others act on section A.
        const QString sec = before.contains("[Settings]") ? Settings : QStringLiteral("A");
        if (parts[0] == u"set" || parts[0] == u"add")
            QVERIFY(store.save(App, sec, parts[1], QString(parts[2]).replace(u'|', u'\n')));
        else if (parts[0] == u"del")
            QVERIFY(store.remove(App, sec, parts[1]));
        else
            QVERIFY(store.remove(App, parts[1]));
        // The file must match the expected bytes exactly, not just read back the same values.
        QCOMPARE(fileContent(store.fileOf(App)), after);
        // Values written by set and add must also read back, with | turned into a line feed.
        if (parts[0] == u"set" || parts[0] == u"add")
            QCOMPARE(store.get(App, sec, parts[1]), QString(parts[2]).replace(u'|', u'\n'));
    }

    void handWrittenBackslashesReadAsWritten()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        {
            QFile f(store.fileOf(App));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The store reads backslashes in the file literally, not as escapes.
            f.write("[Settings]\r\nPath=/home/u/a\\b\\tc\r\nW=C:\\n\\r\\\\\r\n");
        }
        QCOMPARE(store.get(App, Settings, QStringLiteral("Path")), QStringLiteral("/home/u/a\\b\\tc"));
        QCOMPARE(store.get(App, Settings, QStringLiteral("W")), QStringLiteral("C:\\n\\r\\\\"));
        // Saving a different key leaves the Path line's bytes as they were.
        QVERIFY(store.save(App, Settings, QStringLiteral("Other"), QStringLiteral("1")));
        QCOMPARE(store.get(App, Settings, QStringLiteral("Path")), QStringLiteral("/home/u/a\\b\\tc"));
        QVERIFY(fileContent(store.fileOf(App)).startsWith("[Settings]\r\nPath=/home/u/a\\b\\tc\r\n"));
    }

    void removeKeyAndSection()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        store.save(App, Settings, QStringLiteral("a"), QStringLiteral("1"));
        store.save(App, Settings, QStringLiteral("b"), QStringLiteral("2"));
        store.save(App, QStringLiteral("HideTips"), QStringLiteral("4"), QStringLiteral("1"));
        // Key names are matched without regard to case when removing.
        QVERIFY(store.remove(App, Settings, QStringLiteral("A")));
        QCOMPARE(
            store.get(App, Settings, QStringLiteral("a"), QStringLiteral("gone")), QStringLiteral("gone"));
        QCOMPARE(store.get(App, Settings, QStringLiteral("b")), QStringLiteral("2"));
        // Removing a whole section, named in a different case, leaves the Settings section
        // untouched.
        QVERIFY(store.remove(App, QStringLiteral("hidetips")));
        QVERIFY(store.getAll(App, QStringLiteral("HideTips")).empty());
        QCOMPARE(store.get(App, Settings, QStringLiteral("b")), QStringLiteral("2"));
    }

    void removeAbsentDoesNothing()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        // Removing from a file that does not exist reports success and does not create the file.
        QVERIFY(store.remove(App, QStringLiteral("HideTips")));
        QVERIFY(store.remove(App, Settings, QStringLiteral("none")));
        QVERIFY(!QFile::exists(store.fileOf(App)));

        store.save(App, Settings, QStringLiteral("a"), QStringLiteral("1"));
        const QByteArray before = fileContent(store.fileOf(App));
        // Once the file exists, removing an absent key, an absent section or a key in an absent
        // section succeeds and leaves the bytes unchanged.
        QVERIFY(store.remove(App, Settings, QStringLiteral("none")));
        QVERIFY(store.remove(App, QStringLiteral("Absent")));
        QVERIFY(store.remove(App, QStringLiteral("Absent"), QStringLiteral("a")));
        QCOMPARE(fileContent(store.fileOf(App)), before);
    }

    // Lines that cannot be read are neither fatal nor lost: readable keys around them still
    // work and a save writes the damaged bytes back unchanged.
    void damagedFile()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        // The file holds text before any section, a line without "=", a value with an empty key,
        // the binary line, a section header with no closing bracket, a second [Settings] section
        // and a final line with no line end.
        const QByteArray damaged = QByteArray("garbage before any section\n"
                                              "[Settings]\n"
                                              "Path=/music\n"
                                              "no equals sign here\n"
                                              "=value without key\n")
            + binaryLine() + "\n"
            + "[unterminated section\n"
              "Log=0\n"
              "[Settings]\n"
              "fcount= 12\n"
              "truncated li";
        {
            QFile f(store.fileOf(App));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        QCOMPARE(store.get(App, Settings, QStringLiteral("Path")), QStringLiteral("/music"));
        // Log=0 is found in Settings even though it follows "[unterminated section", so that line
        // does not start a new section.
        QCOMPARE(store.get(App, Settings, QStringLiteral("Log")), QStringLiteral("0"));
        // The value keeps the space after "=".
        QCOMPARE(store.get(App, Settings, QStringLiteral("fcount")), QStringLiteral(" 12"));

        // Saving Path rewrites only that line; every unreadable line stays in the file.
        QVERIFY(store.save(App, Settings, QStringLiteral("Path"), QStringLiteral("/films")));
        const QByteArray after = fileContent(store.fileOf(App));
        QVERIFY(after.contains("garbage before any section\n"));
        QVERIFY(after.contains(QByteArray(binaryLine() + "\n")));
        QVERIFY(after.contains("no equals sign here\n"));
        QVERIFY(after.contains("[unterminated section\n"));
        QVERIFY(after.contains("truncated li"));
        QCOMPARE(store.get(App, Settings, QStringLiteral("Path")), QStringLiteral("/films"));
        QCOMPARE(store.get(App, Settings, QStringLiteral("fcount")), QStringLiteral(" 12"));
    }

    void fileThatCannotBeReadIsNeverReplaced()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        // A folder at the file's path makes reading fail: get falls back to the default, the save
        // fails, and the folder is left in place.
        QVERIFY(QDir().mkpath(store.fileOf(App))); // a folder where the file should be
        QCOMPARE(
            store.get(App, Settings, QStringLiteral("Path"), QStringLiteral("def")), QStringLiteral("def"));
        QVERIFY(!store.save(App, Settings, QStringLiteral("Path"), QStringLiteral("/x")));
        QVERIFY(QFileInfo(store.fileOf(App)).isDir());
    }

    void twoStoresKeepEachOthersWrites()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore first(fs, dir.path());
        SettingsStore second(fs, dir.path());
        // Each store sees the other's writes: neither overwrites the file with an older copy, as
        // the reads below show.
        first.save(App, Settings, QStringLiteral("a"), QStringLiteral("1"));
        second.save(App, Settings, QStringLiteral("b"), QStringLiteral("2"));
        first.save(App, QStringLiteral("History"), QStringLiteral("file0"), QStringLiteral("/x"));
        second.remove(App, Settings, QStringLiteral("a"));
        QCOMPARE(first.get(App, Settings, QStringLiteral("b")), QStringLiteral("2"));
        QCOMPARE(second.get(App, QStringLiteral("History"), QStringLiteral("file0")), QStringLiteral("/x"));
        QCOMPARE(
            first.get(App, Settings, QStringLiteral("a"), QStringLiteral("none")), QStringLiteral("none"));
    }

    // A change that cannot be written leaves the file exactly as it was and says so; so does
    // one whose file cannot be read first, or whose lock is held. A dead holder's lock is
    // taken over.
    void failedChangeKeepsTheFile_data()
    {
        // fault picks the injected failure, removing runs a remove instead of a save, and written
        // is whether the change should land. Only the dead holder's lock lets it land.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("removing");
        QTest::addColumn<bool>("written");
        QTest::newRow("I/O error at the write") << "eio-replace" << false << false;
        QTest::newRow("I/O error at the write, removing") << "eio-replace" << true << false;
        QTest::newRow("full disk") << "full" << false << false;
        QTest::newRow("failed sync") << "sync" << false << false;
        QTest::newRow("I/O error at the read") << "eio-read" << false << false;
        QTest::newRow("I/O error at the read, removing") << "eio-read" << true << false;
        QTest::newRow("I/O error creating the folder") << "eio-folder" << false << false;
        QTest::newRow("lock held") << "locked" << false << false;
        QTest::newRow("lock of a dead holder") << "stale" << false << true;
    }
    void failedChangeKeepsTheFile()
    {
        QFETCH(QString, fault);
        QFETCH(bool, removing);
        QFETCH(bool, written);
        MemoryFileSystem memory;
        FaultyFileSystem fs(memory);
        // The faulty file system wraps an in-memory one, so the file starts with known bytes under
        // a made-up path.
        SettingsStore store(fs, QStringLiteral("/config/Tamecase"));
        const QByteArray before("; kept\r\n[Settings]\r\nPath=/music\r\nLog=1\r\n");
        memory.setFile(store.fileOf(App), before);

        fs.diskFull = fault == u"full";
        fs.syncFails = fault == u"sync";
        if (fault == u"eio-replace")
            fs.failOn(FaultyFileSystem::Op::Replace, 1);
        if (fault == u"eio-read")
            fs.failOn(FaultyFileSystem::Op::ReadFile, 1);
        if (fault == u"eio-folder")
            fs.failOn(FaultyFileSystem::Op::MakeFolder, 1);
        // One call sets up both lock cases; the flag is true only for the lock that is still held.
        if (fault == u"locked" || fault == u"stale")
            memory.holdLock(store.fileOf(App) + QStringLiteral(".lock"), fault == u"locked");

        const bool ok = removing
            ? store.remove(App, Settings, QStringLiteral("Log"))
            : store.save(App, Settings, QStringLiteral("Path"), QStringLiteral("/films"));
        QCOMPARE(ok, written);
        // The bytes are unchanged exactly when the change was not written.
        QCOMPARE(memory.content(store.fileOf(App)) == before, !written);
        // Afterwards no lock is left behind, except the one held by its other holder.
        QVERIFY(!memory.locked(store.fileOf(App) + QStringLiteral(".lock")) || fault == u"locked");
        // The value read back matches the outcome: the new Path only when the save was written.
        QCOMPARE(store.get(App, Settings, QStringLiteral("Path")),
            written ? QStringLiteral("/films") : QStringLiteral("/music"));
    }

    void concurrentWritersLoseNothing()
    {
        TestFolder dir;
        const int perWriter = 40;
        // Each thread builds its own file system and store and saves 40 keys of its own in the
        // shared folder.
        auto writer = [&](const QString& prefix) {
            const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
            FileSystem& fs = *posix;
            SettingsStore store(fs, dir.path());
            for (int i = 0; i < perWriter; ++i)
                store.save(App, Settings, prefix + QString::number(i), QString::number(i));
        };
        std::thread one(writer, QStringLiteral("one"));
        std::thread two(writer, QStringLiteral("two"));
        one.join();
        two.join();
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        // All 2 × 40 = 80 keys must be present, so no save dropped a key the other thread had
        // written.
        QCOMPARE(store.getAll(App, Settings).size(), size_t(2 * perWriter));
    }
};

// The store needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
