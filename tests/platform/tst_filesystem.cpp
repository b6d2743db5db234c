// SPDX-License-Identifier: GPL-3.0-or-later
#include "JobFixtures.h"
#include "MemoryFileSystem.h"
#include "TestSupport.h"

#include "platform/Error.h"
#include "platform/FilePattern.h"
#include "platform/FileSystem.h"
#include "platform/FolderRenames.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Reads the whole file at path. A file that cannot be opened gives the marker "<missing>" instead
// of empty bytes, so a check against real content fails visibly and never matches an empty file by
// chance.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// length bytes "abc...zab...", for reads of parts of a file.
QByteArray letters(int length)
{
    QByteArray out;
    // The letters wrap every 26 bytes: i = 26 gives 'a' again, so a length of 28 ends "...yzab".
    // Neighbouring bytes always differ, so a read from the wrong offset shows up in the
    // comparison.
    for (int i = 0; i < length; ++i)
        out += char('a' + i % 26);
    return out;
}

// Lists every name directly in folder, without recursing. Hidden entries, FIFOs and links are
// included, so any leftover or misplaced entry is seen.
QStringList namesIn(const QString& folder)
{
    QStringList out;
    // Without QDir::System and QDir::Hidden, FIFOs and dot-named entries would be skipped, and a
    // stray entry of that kind would pass unseen.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        out << it.fileName();
    }
    // Sorted, so comparisons do not depend on the order the directory hands back its entries.
    out.sort();
    return out;
}

// The names fs lists, in its order; a failed listing gives "<error N>" in their place.
QStringList listedNames(FileSystem& fs, const QString& folder, const QString& pattern = QStringLiteral("*.*"),
    int attributeSet = -1)
{
    // The callback always returns true, so the whole listing is gathered, in the order fs delivers
    // it.
    QStringList names;
    const Error e = fs.list(folder, pattern, attributeSet, [&](const ListedEntry& entry) {
        names << entry.name;
        return true;
    });
    // On failure the names are replaced by one "<error N>" string, so a QCOMPARE against expected
    // names prints the error number instead of a partial list.
    return e.ok() ? names : QStringList { QStringLiteral("<error %1>").arg(e.number) };
}

}

// Each slot runs on its own TestFolder and its own file system. Most slots use the POSIX
// implementation on a real disk; wholeFiles and readRanges also run the same steps against
// MemoryFileSystem. Slots ending in _data supply the rows that QtTest feeds to the slot of the
// same name.
class TestFileSystem : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Renaming a file onto another existing file answers FileExists, and both files keep their own
    // content.
    void renameNeverOverwrites()
    {
        TestFolder dir;
        const QString a = makeFile(dir.filePath(QStringLiteral("a.txt")), "A");
        const QString b = makeFile(dir.filePath(QStringLiteral("b.txt")), "B");
        // The implementation is used only through the FileSystem base reference, the same way the
        // program's other code uses it.
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        const Error e = fs.rename(a, b);
        QCOMPARE(e.number, ErrorNumber::FileExists);
        QCOMPARE(contentOf(a), QByteArray("A"));
        QCOMPARE(contentOf(b), QByteArray("B"));
    }

    // The target here is an empty folder. The rename still answers FileExists, and the folder
    // stays a folder while the file keeps its content.
    void renameOntoFolderNeverReplacesIt()
    {
        TestFolder dir;
        const QString a = makeFile(dir.filePath(QStringLiteral("a")), "A");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("empty")));
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        QCOMPARE(fs.rename(a, dir.filePath(QStringLiteral("empty"))).number, ErrorNumber::FileExists);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("empty"))).isDir());
        QCOMPARE(contentOf(a), QByteArray("A"));
    }

    // Only the case of the name changes, so the target name is not treated as an existing other
    // entry. The listing then holds just the new name, with no second link under the old one.
    void renameChangesCaseOnly()
    {
        TestFolder dir;
        const QString from = makeFile(dir.filePath(QStringLiteral("song.MP3")), "x");
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        QVERIFY(fs.rename(from, dir.filePath(QStringLiteral("Song.mp3"))).ok());
        QCOMPARE(namesIn(dir.path()), QStringList { QStringLiteral("Song.mp3") });
    }

    // Two hard links are one entry on disk but two names: neither is a case change of the
    // other, so the rename is refused and both names stay, with no temporary name left over.
    void renameOntoHardLinkIsRefused()
    {
        TestFolder dir;
        const QString a = makeFile(dir.filePath(QStringLiteral("a")), "same");
        const QString b = dir.filePath(QStringLiteral("b"));
        // link() gives the same file a second name; 0 means it was created.
        QCOMPARE(::link(QFile::encodeName(a).constData(), QFile::encodeName(b).constData()), 0);
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        QCOMPARE(fs.rename(a, b).number, ErrorNumber::FileExists);
        // Exactly two names remain, so the refused rename left no temporary name behind.
        QCOMPARE(namesIn(dir.path()), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    }

    // Each target is something other than one plain entry name. A rename to any of them must fail
    // before anything on disk changes.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("empty name") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("slash into a sub-folder") << "sub/x";
        QTest::newRow("slash up to the parent") << "../x";
        // The NUL is added as a QChar, because a C string literal would end at it and lose the
        // "b".
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    }
    void refusedNames()
    {
        QFETCH(QString, target);
        TestFolder dir;
        const QString a = makeFile(dir.filePath(QStringLiteral("a")), "A");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        // The target is joined after a slash, so "sub/x" would land inside the existing folder sub
        // and "../x" in the parent folder.
        const Error e = fs.rename(a, dir.path() + u'/' + target);
        QCOMPARE(e.number, ErrorNumber::BadFileName);
        // Nothing moved: the folder still holds a and sub, and sub stays empty.
        QCOMPARE(namesIn(dir.path()), (QStringList { QStringLiteral("a"), QStringLiteral("sub") }));
        QVERIFY(namesIn(dir.filePath(QStringLiteral("sub"))).isEmpty());
    }

    // A missing source in an existing folder is FileNotFound. When the folder on the way is
    // missing too, the answer is PathNotFound; errorNumbers maps ENOENT to these two cases in the
    // same way.
    void renameErrors()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        QCOMPARE(
            fs.rename(dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("new"))).number,
            ErrorNumber::FileNotFound);
        QCOMPARE(
            fs.rename(dir.filePath(QStringLiteral("gone/a")), dir.filePath(QStringLiteral("gone/b"))).number,
            ErrorNumber::PathNotFound);
    }

    // Renames through an open folder reach that folder even after it moved; once it is removed
    // its entries are error 76, a missing entry in it 53; names that are not names, 52.
    void renameInOpenFolder()
    {
        TestFolder dir;
        const QString folder = dir.filePath(QStringLiteral("f"));
        makeFile(folder + QStringLiteral("/a"), "A");
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        std::unique_ptr<FolderHandle> handle;
        QVERIFY(fs.openFolder(folder + u'/', handle).ok());
        QVERIFY(fs.renameIn(*handle, QStringLiteral("a"), QStringLiteral("b")).ok());
        QCOMPARE(namesIn(folder), QStringList { QStringLiteral("b") });

        // The folder is renamed behind the file system's back, through Qt, while the handle stays
        // open.
        QVERIFY(QDir(dir.path()).rename(QStringLiteral("f"), QStringLiteral("moved")));
        QVERIFY(fs.renameIn(*handle, QStringLiteral("b"), QStringLiteral("c")).ok());
        QCOMPARE(namesIn(dir.filePath(QStringLiteral("moved"))), QStringList { QStringLiteral("c") });
        // An entry missing from the open folder is FileNotFound, not a path error.
        QCOMPARE(fs.renameIn(*handle, QStringLiteral("none"), QStringLiteral("d")).number,
            ErrorNumber::FileNotFound);
        // An empty name, ".." and a name with a slash are each refused with BadFileName, and c
        // keeps its name.
        for (const QString& bad : { QString(), QStringLiteral(".."), QStringLiteral("x/y") })
            QCOMPARE(fs.renameIn(*handle, QStringLiteral("c"), bad).number, ErrorNumber::BadFileName);

        // Once the folder itself is gone, renames through the still open handle answer
        // PathNotFound.
        QVERIFY(QDir(dir.filePath(QStringLiteral("moved"))).removeRecursively());
        QCOMPARE(
            fs.renameIn(*handle, QStringLiteral("c"), QStringLiteral("d")).number, ErrorNumber::PathNotFound);
        std::unique_ptr<FolderHandle> none;
        // The old path no longer exists either, since the folder was moved and then removed.
        QCOMPARE(fs.openFolder(folder, none).number, ErrorNumber::PathNotFound);
    }

    // FolderRenames opens each run of one folder once, follows the folder changes, and tries a
    // folder that could not be opened again at the next rename.
    void folderRenames()
    {
        TestFolder dir;
        // Folder paths carry a trailing slash, the form FolderRenames is given here.
        const QString one = dir.filePath(QStringLiteral("one/"));
        const QString two = dir.filePath(QStringLiteral("two/"));
        for (const QString& name : { QStringLiteral("a"), QStringLiteral("b") }) {
            makeFile(one + name);
            makeFile(two + name);
        }
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        FolderRenames renames(fs);
        // The calls alternate between one and two, so following the changes of folder between runs
        // of renames is exercised.
        QVERIFY(renames.rename(one, QStringLiteral("a"), QStringLiteral("A")).ok());
        QVERIFY(renames.rename(two, QStringLiteral("a"), QStringLiteral("A")).ok());
        QVERIFY(renames.rename(one, QStringLiteral("b"), QStringLiteral("B")).ok());
        QVERIFY(renames.rename(two, QStringLiteral("b"), QStringLiteral("B")).ok());
        QCOMPARE(namesIn(one), QStringList({ QStringLiteral("A"), QStringLiteral("B") }));
        QCOMPARE(namesIn(two), QStringList({ QStringLiteral("A"), QStringLiteral("B") }));

        const QString later = dir.filePath(QStringLiteral("later/"));
        // later does not exist yet, so this rename fails with PathNotFound.
        QCOMPARE(renames.rename(later, QStringLiteral("x"), QStringLiteral("y")).number,
            ErrorNumber::PathNotFound);
        // The folder now exists. The next rename succeeds, so the earlier failure to open it was
        // not remembered as final.
        makeFile(later + QStringLiteral("x"));
        QVERIFY(renames.rename(later, QStringLiteral("x"), QStringLiteral("y")).ok());
        QCOMPARE(namesIn(later), QStringList { QStringLiteral("y") });
    }

    // A name that is not valid UTF-8 is listed but can never be renamed: its text would name
    // some other entry.
    void nameThatIsNotUtf8()
    {
        TestFolder dir;
        // RawNamedFile creates the entry from raw bytes, so its name is not valid UTF-8.
        RawNamedFile bad(dir.path(), "bad\xff.txt");
        QVERIFY(bad.created());
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        // The listing still reports the entry, as decoded text.
        const QStringList listed = listedNames(fs, dir.path());
        QCOMPARE(listed.size(), 1);
        // Renaming by that decoded text is refused with BadFileName.
        const Error e = fs.rename(dir.path() + u'/' + listed[0], dir.filePath(QStringLiteral("good.txt")));
        QCOMPARE(e.number, ErrorNumber::BadFileName);
        struct stat st;
        // lstat on the original raw bytes shows the entry is still there under its own name.
        QCOMPARE(::lstat(QByteArray(QFile::encodeName(dir.path()) + "/bad\xff.txt").constData(), &st), 0);
    }

    // Each row gives an errno value, whether a folder on the way is the one missing, and the error
    // number expected. ENOENT becomes 53 for a missing entry and 76 for a missing folder.
    void errorNumbers_data()
    {
        QTest::addColumn<int>("err");
        QTest::addColumn<bool>("folderOnTheWay");
        QTest::addColumn<int>("number");
        QTest::newRow("ENOENT entry") << ENOENT << false << 53;
        QTest::newRow("ENOENT folder") << ENOENT << true << 76;
        QTest::newRow("ENOTDIR") << ENOTDIR << false << 76;
        QTest::newRow("EEXIST") << EEXIST << false << 58;
        QTest::newRow("ENOTEMPTY") << ENOTEMPTY << false << 58;
        QTest::newRow("EACCES") << EACCES << false << 70;
        QTest::newRow("EPERM") << EPERM << false << 70;
        QTest::newRow("EROFS") << EROFS << false << 75;
        QTest::newRow("EBUSY") << EBUSY << false << 75;
        QTest::newRow("ETXTBSY") << ETXTBSY << false << 75;
        QTest::newRow("EIO") << EIO << false << 57;
        QTest::newRow("ENOSPC") << ENOSPC << false << 61;
        QTest::newRow("EDQUOT") << EDQUOT << false << 61;
        QTest::newRow("EMFILE") << EMFILE << false << 67;
        QTest::newRow("ENFILE") << ENFILE << false << 67;
        QTest::newRow("EMLINK") << EMLINK << false << 67;
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << false << 52;
        QTest::newRow("EINVAL") << EINVAL << false << 52;
        QTest::newRow("EILSEQ") << EILSEQ << false << 52;
        QTest::newRow("ENODEV") << ENODEV << false << 68;
        QTest::newRow("ENXIO") << ENXIO << false << 68;
        QTest::newRow("ENOMEDIUM") << ENOMEDIUM << false << 68;
        QTest::newRow("ENOMEM") << ENOMEM << false << 31001;
        // An errno with no row of its own keeps its own value; ELOOP stands for that case.
        QTest::newRow("other keeps its number") << ELOOP << false << ELOOP;
    }
    void errorNumbers()
    {
        QFETCH(int, err);
        QFETCH(bool, folderOnTheWay);
        QFETCH(int, number);
        // The source text passed in comes back in e.source, and every mapped error carries some
        // description.
        const Error e = errorFromErrno(err, QStringLiteral("op"), folderOnTheWay);
        QCOMPARE(e.number, number);
        QCOMPARE(e.source, QStringLiteral("op"));
        QVERIFY(!e.description.isEmpty());
        // errno 0 means no error, here with folderOnTheWay left at its default.
        QVERIFY(errorFromErrno(0, QStringLiteral("op")).ok());
    }

    // The names mix case, digits and dots, so a sort of any kind would be likely to change their
    // order.
    void listKeepsTheFileSystemsOrder()
    {
        TestFolder dir;
        for (const char* n : { "zeta", "Alpha", "mid.txt", "beta.doc", "10", "2" })
            makeFile(dir.filePath(QString::fromLatin1(n)));
        QStringList expected;
        // The expected order comes from QDirIterator, unsorted, reading the same directory.
        // listedNames must match it exactly, so list() must not sort.
        QDirIterator it(dir.path(), QDir::Files | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            expected << it.fileName();
        }
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        QCOMPARE(listedNames(fs, dir.path()), expected);
    }

    // The fixture holds notes.txt, Song.MP3, .hidden, the folders sub and .git, link (a link to
    // sub) and the FIFO fifo. The expected lists are sorted because the slot sorts what it gets.
    void listByPatternAndAttributes_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("attributeSet");
        QTest::addColumn<QStringList>("expected");
        const int all = Attribute::Hidden | Attribute::System | Attribute::Directory;
        // With no attribute asked for, only plain entries come back. link counts among them, as a
        // link is listed as Normal and not as a folder.
        QTest::newRow("normal only") << "*.*" << 0 << strings({ "Song.MP3", "link", "notes.txt" });
        QTest::newRow("with hidden") << "*.*" << int(Attribute::Hidden)
                                     << strings({ ".hidden", "Song.MP3", "link", "notes.txt" });
        QTest::newRow("with folders")
            << "*.*" << int(Attribute::Directory) << strings({ "Song.MP3", "link", "notes.txt", "sub" });
        // The FIFO counts as a system entry, so it appears only when System is asked for.
        QTest::newRow("with system") << "*.*" << int(Attribute::System)
                                     << strings({ "Song.MP3", "fifo", "link", "notes.txt" });
        // .git is both hidden and a folder, so it appears only when both of those bits are in the
        // set.
        QTest::newRow("hidden folder needs both")
            << "*.*" << int(Attribute::Hidden | Attribute::Directory)
            << strings({ ".git", ".hidden", "Song.MP3", "link", "notes.txt", "sub" });
        QTest::newRow("every attribute")
            << "*.*" << all << strings({ ".git", ".hidden", "Song.MP3", "fifo", "link", "notes.txt", "sub" });
        // An attribute set of -1 with "*" takes every entry, whatever its attributes.
        QTest::newRow("everything") << "*" << -1
                                    << strings({ ".git", ".hidden", "Song.MP3", "fifo", "link", "notes.txt",
                                           "sub" });
        // "*.mp3" matches Song.MP3, since patterns ignore case.
        QTest::newRow("pattern ignores case") << "*.mp3" << 0 << strings({ "Song.MP3" });
        // With Hidden allowed, .hidden still fails the pattern "*.t?t", so only notes.txt matches.
        QTest::newRow("pattern with hidden") << "*.t?t" << int(Attribute::Hidden) << strings({ "notes.txt" });
    }
    void listByPatternAndAttributes()
    {
        QFETCH(QString, pattern);
        QFETCH(int, attributeSet);
        QFETCH(QStringList, expected);
        TestFolder dir;
        makeFile(dir.filePath(QStringLiteral("notes.txt")));
        makeFile(dir.filePath(QStringLiteral("Song.MP3")));
        makeFile(dir.filePath(QStringLiteral(".hidden")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".git")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("sub")), dir.filePath(QStringLiteral("link"))));
        // mkfifo returns 0 on success. The FIFO is never opened, so nothing here waits for a
        // writer.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0644), 0);

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        QStringList listed = listedNames(fs, dir.path(), pattern, attributeSet);
        listed.sort();
        QCOMPARE(listed, expected);
    }

    void listReportsAttributes()
    {
        TestFolder dir;
        makeFile(dir.filePath(QStringLiteral("plain")));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral(".cache")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral(".pipe"))).constData(), 0644), 0);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral(".cache")), dir.filePath(QStringLiteral("link"))));
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        QMap<QString, int> attributes;
        // An empty pattern matches every name (see the "empty pattern" row), and -1 takes every
        // attribute.
        fs.list(dir.path(), QString(), -1, [&](const ListedEntry& e) {
            attributes[e.name] = e.attributes;
            return true;
        });
        QCOMPARE(attributes.value(QStringLiteral("plain")), Attribute::Normal);
        QCOMPARE(attributes.value(QStringLiteral(".cache")), Attribute::Hidden | Attribute::Directory);
        // The leading dot makes the FIFO Hidden, and being a FIFO makes it System.
        QCOMPARE(attributes.value(QStringLiteral(".pipe")), Attribute::Hidden | Attribute::System);
        // The link reports Normal even though it points at a hidden folder, so neither its
        // target's kind nor its target's name counts.
        QCOMPARE(attributes.value(QStringLiteral("link")), Attribute::Normal);
    }

    // The details a listing carries are those entryInfo() reads of the same entry; a name that
    // cannot be given back to the kernel comes without them.
    void listCarriesDetails()
    {
        TestFolder dir;
        const QString conf = makeFile(dir.filePath(QStringLiteral(".conf")), "12345");
        QFile f(conf);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // A set modification time makes the comparison of whole seconds below check a real value.
        QVERIFY(
            f.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)), QFileDevice::FileModificationTime));
        f.close();
        const QString locked = makeFile(dir.filePath(QStringLiteral("locked")), "x");
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0644), 0);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("sub")), dir.filePath(QStringLiteral("link"))));
        RawNamedFile bad(dir.path(), "bad\xff.txt");
        QVERIFY(bad.created());

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        int listed = 0;
        fs.list(dir.path(), QString(), -1, [&](const ListedEntry& e) {
            ++listed;
            if (e.name.startsWith(QStringLiteral("bad"))) {
                // QVERIFY returns from the function it is in, which the bool-returning callback
                // cannot do, so each check sits in a void lambda that is called at once.
                [&] { QVERIFY(!e.detailed); }();
                return true;
            }
            EntryInfo info;
            [&] {
                QVERIFY2(e.detailed, qPrintable(e.name));
                // Each detailed entry is read again with entryInfo(), and size, modified seconds
                // and attributes must be the same.
                QVERIFY(fs.entryInfo(dir.filePath(e.name), info).ok());
                QCOMPARE(e.size, info.size);
                QCOMPARE(e.modifiedSecs, info.modified.toSecsSinceEpoch());
                QCOMPARE(e.attributes, info.attributes);
            }();
            return true;
        });
        // Six entries: .conf, locked, sub, pipe, link and the bad name. Each one reached the
        // callback, the bad one included.
        QCOMPARE(listed, 6);
    }

    void listStopsWhenAsked()
    {
        TestFolder dir;
        for (int i = 0; i < 5; ++i)
            makeFile(dir.filePath(QString::number(i)));
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        int seen = 0;
        // The callback returns true for seen = 1 and false for seen = 2, so listing stops after
        // two of the five entries and still ends ok.
        QVERIFY(fs.list(dir.path(), QString(), -1, [&](const ListedEntry&) { return ++seen < 2; }).ok());
        QCOMPARE(seen, 2);
    }

    void listErrors()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        const auto none = [](const ListedEntry&) { return true; };
        // A missing folder in an existing parent is FileNotFound. A missing parent is
        // PathNotFound, and so is listing a regular file as if it were a folder.
        QCOMPARE(fs.list(dir.filePath(QStringLiteral("gone")), QString(), -1, none).number,
            ErrorNumber::FileNotFound);
        QCOMPARE(fs.list(dir.filePath(QStringLiteral("gone/deeper")), QString(), -1, none).number,
            ErrorNumber::PathNotFound);
        const QString file = makeFile(dir.filePath(QStringLiteral("file")));
        QCOMPARE(fs.list(file, QString(), -1, none).number, ErrorNumber::PathNotFound);
    }

    void entryInfo()
    {
        TestFolder dir;
        const QString path = makeFile(dir.filePath(QStringLiteral(".conf")), "12345");
        const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 7));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(stamp, QFileDevice::FileModificationTime));
        f.close();
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        EntryInfo info;
        QVERIFY(fs.entryInfo(path, info).ok());
        // The leading dot makes .conf Hidden, with no other attribute. The size is its 5 bytes,
        // and the time comes back equal to the stamp to the second.
        QCOMPARE(info.size, 5);
        QCOMPARE(info.modified, stamp);
        QCOMPARE(info.attributes, int(Attribute::Hidden));
        QVERIFY(fs.exists(path).present());
        QVERIFY(!fs.isFolder(path));
        QVERIFY(fs.isFolder(dir.path()));
        QCOMPARE(fs.entryInfo(dir.filePath(QStringLiteral("none")), info).number, ErrorNumber::FileNotFound);
    }

    void entryInfoReadOnly()
    {
        // The check is skipped when the tests run as the superuser.
        if (::geteuid() == 0)
            QSKIP("the superuser may write every entry");
        TestFolder dir;
        const QString path = makeFile(dir.filePath(QStringLiteral("locked")), "x");
        // The owner may only read the file, and ReadOnly is then its only attribute.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        EntryInfo info;
        QVERIFY(fs.entryInfo(path, info).ok());
        QCOMPARE(info.attributes, int(Attribute::ReadOnly));
    }

    void removeFile()
    {
        TestFolder dir;
        const QString path = makeFile(dir.filePath(QStringLiteral("x")));
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        QVERIFY(fs.remove(path).ok());
        QVERIFY(fs.exists(path).absent());
        // A second remove of the same path answers FileNotFound.
        QCOMPARE(fs.remove(path).number, ErrorNumber::FileNotFound);
    }

    // Whole files, folders and locks answer alike on the disk and in memory, error numbers too.
    void wholeFiles_data()
    {
        QTest::addColumn<bool>("inMemory");
        QTest::newRow("disk") << false;
        QTest::newRow("memory") << true;
    }
    void wholeFiles()
    {
        QFETCH(bool, inMemory);
        TestFolder dir;
        const std::unique_ptr<FileSystem> posixDisk = makePosixFileSystem();
        FileSystem& disk = *posixDisk;
        MemoryFileSystem memory;
        // The cast gives both branches of the conditional the same type, FileSystem&.
        FileSystem& fs = inMemory ? static_cast<FileSystem&>(memory) : disk;
        // The memory file system takes any absolute path; "/t" stands in for the temporary folder.
        const QString root = inMemory ? QStringLiteral("/t") : dir.path();
        const QString folder = root + QStringLiteral("/a/b");
        const QString file = folder + QStringLiteral("/f.txt");

        // makeFolder creates b together with its missing parent a. Calling it again on the
        // existing folder, without the slash, is still ok.
        QVERIFY(fs.makeFolder(folder + u'/').ok());
        QVERIFY(fs.isFolder(folder));
        QVERIFY(fs.makeFolder(folder).ok());

        // data starts non-empty, so the failed read is shown to clear it.
        QByteArray data("stale");
        // 53 is a missing file in an existing folder, 76 a missing folder on the way. Reading a
        // folder is some failure too.
        QCOMPARE(fs.readFile(file, data).number, 53);
        QVERIFY(data.isEmpty());
        QCOMPARE(fs.readFile(root + QStringLiteral("/gone/f.txt"), data).number, 76);
        QVERIFY(fs.readFile(root + QStringLiteral("/a"), data).failed());

        // The first append creates the file, the second adds to it, and the "\r\n" bytes are kept
        // unchanged.
        QVERIFY(fs.appendFile(file, "one\r\n").ok());
        QVERIFY(fs.appendFile(file, "two\r\n").ok());
        QVERIFY(fs.readFile(file, data).ok());
        QCOMPARE(data, QByteArray("one\r\ntwo\r\n"));
        QVERIFY(fs.replaceFile(file, "new").ok());
        QVERIFY(fs.readFile(file, data).ok());
        QCOMPARE(data, QByteArray("new"));
        EntryInfo info;
        QVERIFY(fs.entryInfo(file, info).ok());
        QCOMPARE(info.size, qint64(3));
        // Writing into a missing folder answers 53, and neither call creates the folder.
        QCOMPARE(fs.replaceFile(root + QStringLiteral("/b/new.txt"), "x").number, 53);
        QCOMPARE(fs.appendFile(root + QStringLiteral("/b/new.txt"), "x").number, 53);
        QVERIFY(fs.exists(root + QStringLiteral("/b")).absent());

        // A folder where a file stands is 58, a folder below a file is 76, and the file keeps its
        // content.
        QCOMPARE(fs.makeFolder(file).number, 58);
        QCOMPARE(fs.makeFolder(file + QStringLiteral("/sub")).number, 76);
        QVERIFY(fs.readFile(file, data).ok());
        QCOMPARE(data, QByteArray("new"));

        const QString lockFile = folder + QStringLiteral("/x.lock");
        std::unique_ptr<FileLock> first, second;
        // A wait of 0 tries once. While first holds the lock, a second try answers 75 and leaves
        // second null.
        QVERIFY(fs.lock(lockFile, 0, first).ok());
        QVERIFY(first);
        QCOMPARE(fs.lock(lockFile, 0, second).number, 75);
        QVERIFY(!second);
        // Releasing first frees the lock, so the next try takes it at once.
        first.reset();
        QVERIFY(fs.lock(lockFile, 0, second).ok());
    }

    // A full disk is a failed write, by its name, and never a replaced file: the old file stays
    // byte for byte and no temporary file is left. Appending says the same.
    void fullDisk()
    {
        // A 256 KiB tmpfs, filled up before the writes.
        SmallTmpfs tmpfs(256 * 1024);
        if (!tmpfs.mounted())
            QSKIP("mounting a tmpfs needs the super-user");
        const QString file = tmpfs.path() + QStringLiteral("/backup.dat");
        makeFile(file, "previous");
        // fill() writes the filler file until the tmpfs is full; a positive result means it wrote
        // something.
        QVERIFY(SmallTmpfs::fill(tmpfs.path() + QStringLiteral("/filler")) > 0);
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        const QByteArray data(100000, 'x');
        // replaceFile and appendFile of 100000 bytes both fail with DiskFull, and with the
        // system's text for that error.
        for (const Error& error : { posix->replaceFile(file, data), posix->appendFile(file, data) }) {
            QCOMPARE(error.number, ErrorNumber::DiskFull);
            QCOMPARE(error.description, QStringLiteral("No space left on device"));
        }
        QCOMPARE(readFile(file).left(8), QByteArray("previous"));
        // Hidden files are listed too, so a dot-named temporary would show; only the two names
        // remain.
        QCOMPARE(QDir(tmpfs.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList { QStringLiteral("backup.dat"), QStringLiteral("filler") }));
    }

    // A replaced file that is a link is written where the link points; the link stays.
    void replaceThroughLink()
    {
        TestFolder dir;
        const QString real = makeFile(dir.filePath(QStringLiteral("elsewhere.ini")), "old");
        const QString link = dir.filePath(QStringLiteral("tamecase.ini"));
        QVERIFY(QFile::link(real, link));
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        // replaceFile() follows the link: the link remains a link, and the file it points to holds
        // the new bytes.
        QVERIFY(posix->replaceFile(link, "new").ok());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(real), QByteArray("new"));
    }

    // A look tells "not there" only when the system says so; a path it cannot even ask about
    // is unknown. (A folder that may not be searched is unknown too; the super-user who runs
    // the tests may search every folder, so the seam's faults test that.)
    void presence()
    {
        TestFolder dir;
        const QString file = makeFile(dir.filePath(QStringLiteral("f")), "x");
        QVERIFY(
            QFile::link(dir.filePath(QStringLiteral("nowhere")), dir.filePath(QStringLiteral("dangling"))));
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        QVERIFY(posix->exists(file).present());
        // A dangling link exists as an entry, so it is present even though its target is not.
        QVERIFY(posix->exists(dir.filePath(QStringLiteral("dangling"))).present());
        QVERIFY(posix->exists(dir.filePath(QStringLiteral("none"))).absent());
        // A missing folder on the way and a regular file used as a folder both give absent,
        // because the system answered that the path is not there.
        QVERIFY(posix->exists(dir.filePath(QStringLiteral("none/f"))).absent());
        QVERIFY(posix->exists(file + QStringLiteral("/f")).absent()); // ENOTDIR
        // A name made of the single character U+FFFD is one the file system does not pass to the
        // system, so the answer is unknown and its cause is BadFileName.
        const Presence unsayable = posix->exists(dir.filePath(QString(QChar(0xFFFD))));
        QVERIFY(unsayable.unknown());
        QCOMPARE(unsayable.cause.number, ErrorNumber::BadFileName);
    }

    // The temporary files of replaceFile() are known by name, and only those are leftovers.
    void leftovers()
    {
        TestFolder dir;
        // Each kept name differs from backup.dat. plus six letters or digits in one way: other
        // text, five or seven characters, a hyphen, no dot, another stem, or another case.
        const QStringList kept { QStringLiteral("backup.dat"), QStringLiteral("backup.dat.old"),
            QStringLiteral("backup.dat.1234567"), QStringLiteral("backup.dat.12345"),
            QStringLiteral("backup.dat.ab-cde"), QStringLiteral("backup.datXabcdef"),
            QStringLiteral("other.Ab12Cd"), QStringLiteral("BACKUP.DAT.Ab12Cd") };
        for (const QString& name : kept)
            makeFile(dir.filePath(name), "x");
        // This folder's name has the form of a temporary name, but it is a folder and must stay.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("backup.dat.Qw12er")));
        makeFile(dir.filePath(QStringLiteral("backup.dat.Ab12Cd")), "left by a kill");
        // An empty file with the temporary form of name is removed like any other leftover.
        makeFile(dir.filePath(QStringLiteral("backup.dat.000000")), "");
        QVERIFY(isTemporaryFileOf(QStringLiteral("backup.dat.Ab12Cd"), QStringLiteral("backup.dat")));
        QVERIFY(!isTemporaryFileOf(QStringLiteral("backup.dat.old"), QStringLiteral("backup.dat")));

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        QVERIFY(removeLeftoversOf(*posix, dir.filePath(QStringLiteral("backup.dat"))).ok());
        // Everything except the two temporary files remains, the folder included.
        QStringList expected = kept + QStringList { QStringLiteral("backup.dat.Qw12er") };
        expected.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), expected);
        // A folder that is not there has no leftovers to remove, and says so.
        QVERIFY(removeLeftoversOf(*posix, dir.filePath(QStringLiteral("none/backup.dat"))).failed());
    }

    // Whatever a lock file holds, only a live holder's lock keeps it: an empty file (a kill
    // right after creating it), another host's or a dead process's lock are taken at once, and
    // the file is never removed (removing it let a second job in while the first held it).
    // Something else at the lock's place is an error that names it, never a wait.
    void lockFiles_data()
    {
        // Each word names what the slot sets up at the lock's place before the lock is tried.
        QTest::addColumn<QString>("place"); // what stands at the lock's place
        QTest::addColumn<int>("number"); // 0: the lock is taken
        QTest::newRow("nothing") << "none" << 0;
        QTest::newRow("empty file") << "empty" << 0;
        QTest::newRow("no process id") << "junk" << 0;
        QTest::newRow("another host's lock") << "host" << 0;
        QTest::newRow("a dead process's lock") << "dead" << 0;
        QTest::newRow("a read-only file") << "readonly" << 0;
        QTest::newRow("held, still empty") << "held" << 75;
        QTest::newRow("folder") << "folder" << 75;
        QTest::newRow("link to a file") << "link" << 75;
        QTest::newRow("FIFO") << "fifo" << 75;
    }
    void lockFiles()
    {
        QFETCH(QString, place);
        QFETCH(int, number);
        TestFolder dir;
        const QString lockFile = dir.filePath(QStringLiteral("x.lock"));
        const QByteArray bytes = QFile::encodeName(lockFile);
        // empty, held and readonly start as empty files; junk, host and dead hold text; folder,
        // link and fifo are not regular files.
        if (place == u"empty" || place == u"held" || place == u"readonly")
            makeFile(lockFile, QByteArray());
        else if (place == u"junk")
            makeFile(lockFile, "tamecase\n");
        else if (place == u"host")
            makeFile(lockFile, "4242\ntamecase\nanother-host\n");
        else if (place == u"dead")
            makeFile(lockFile, "2147483646\ntamecase\n\n");
        else if (place == u"folder")
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x.lock")));
        else if (place == u"link")
            QVERIFY(QFile::link(makeFile(dir.filePath(QStringLiteral("target")), "1\n"), lockFile));
        else if (place == u"fifo")
            QCOMPARE(::mkfifo(bytes.constData(), 0600), 0);
        // The mode is changed after the file was created, so the lock must be taken on a file the
        // process may not write.
        if (place == u"readonly")
            QVERIFY(QFile::setPermissions(lockFile, QFileDevice::ReadOwner));
        // Another holder: a lock of its own open file, as another process has it.
        const int holder = place == u"held" ? ::open(bytes.constData(), O_RDONLY | O_CLOEXEC) : -1;
        if (place == u"held")
            QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        std::unique_ptr<FileLock> lock;
        QElapsedTimer timer;
        timer.start();
        // The lock is tried with a wait of 50; the held case answers 75 once that wait runs out.
        const Error error = posix->lock(lockFile, 50, lock);
        // No case may block: even the held case must give up well within five seconds.
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(error.number, number);
        // A lock object exists exactly when the lock was taken.
        QCOMPARE(bool(lock), number == 0);
        // For a folder, link or FIFO the error text says the place is not a regular file.
        if (place == u"folder" || place == u"link" || place == u"fifo")
            QVERIFY2(error.description.contains(QStringLiteral("not a regular file")),
                qPrintable(error.description));
        if (number == 0) {
            // The holder's id, for people who look; the file stays when the lock goes.
            if (place != u"readonly" || ::geteuid() == 0)
                QCOMPARE(readFile(lockFile), QByteArray::number(::getpid()) + '\n');
            lock.reset();
            QVERIFY(QFileInfo(lockFile).isFile());
            // After release the file still exists, and it can be locked again at once.
            QVERIFY(posix->lock(lockFile, 0, lock).ok());
        }
        // Closing the holder's descriptor drops its flock.
        if (holder >= 0)
            ::close(holder);
    }

    // An open file gives its length and the bytes of any range, fewer where the file ends; on
    // the disk and in memory alike.
    void readRanges_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<int>("expected"); // bytes read
        // length is the file's size, offset and n the asked range, and expected the count of bytes
        // read.
        QTest::newRow("empty file") << 0 << qint64(0) << qint64(10) << 0;
        QTest::newRow("shorter than asked") << 7 << qint64(0) << qint64(10) << 7;
        QTest::newRow("exactly as asked") << 10 << qint64(0) << qint64(10) << 10;
        QTest::newRow("head of a long file") << 5000 << qint64(0) << qint64(10) << 10;
        QTest::newRow("nothing asked") << 5000 << qint64(0) << qint64(0) << 0;
        // 4872 + 128 = 5000, so the tail read ends exactly at the end of the file.
        QTest::newRow("tail") << 5000 << qint64(4872) << qint64(128) << 128;
        // A 129-byte file read from offset 1 for 128 bytes takes every byte but the first.
        QTest::newRow("one byte more than the tail") << 129 << qint64(1) << qint64(128) << 128;
        QTest::newRow("whole file") << 500 << qint64(0) << qint64(500) << 500;
        // 400 + 5000 goes past 500, so only the 100 bytes from 400 to 500 come back.
        QTest::newRow("past the end") << 500 << qint64(400) << qint64(5000) << 100;
        QTest::newRow("at the end") << 500 << qint64(500) << qint64(10) << 0;
        // An offset past the end is not an error; it gives no bytes.
        QTest::newRow("beyond the end") << 500 << qint64(600) << qint64(10) << 0;
    }
    void readRanges()
    {
        QFETCH(int, length);
        QFETCH(qint64, offset);
        QFETCH(qint64, n);
        QFETCH(int, expected);
        TestFolder dir;
        const QByteArray content = letters(length);
        const QString path = makeFile(dir.filePath(QStringLiteral("f.mp3")), content);
        const std::unique_ptr<FileSystem> disk = makePosixFileSystem();
        MemoryFileSystem memory;
        memory.setFile(QStringLiteral("/m/f.mp3"), content);
        // The same steps run against the disk and against memory, each with its own folder.
        const std::pair<FileSystem*, QString> places[]
            = { { disk.get(), dir.path() }, { &memory, QStringLiteral("/m") } };
        for (const auto& [fs, folder] : places) {
            std::unique_ptr<ReadableFile> file;
            QVERIFY(fs->openForReading(folder + QStringLiteral("/f.mp3"), file).ok());
            QCOMPARE(file->size(), qint64(length));
            // data starts non-empty, so the read is shown to replace it and not to append.
            QByteArray data("stale");
            QVERIFY(file->read(offset, n, data).ok());
            // QByteArray::mid clips to the content, so offset 600 of 500 bytes gives empty bytes,
            // as the row expects.
            QCOMPARE(data, content.mid(offset, expected));
            // The same file read again from another place.
            QVERIFY(file->read(0, length, data).ok());
            QCOMPARE(data, content);

            // A failed open leaves file null, even though it held an open file just before.
            QCOMPARE(fs->openForReading(folder + QStringLiteral("/missing"), file).number,
                ErrorNumber::FileNotFound);
            QVERIFY(!file);
            QCOMPARE(fs->openForReading(folder + QStringLiteral("/gone/f.mp3"), file).number,
                ErrorNumber::PathNotFound);
        }
    }

    // Only regular files are read: a FIFO (or a link to one, named like a picture) fails at
    // once instead of waiting for a writer, and so does a folder; a link to a file is read.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("read");
        QTest::newRow("FIFO") << u"pipe"_s << false;
        QTest::newRow("link to a FIFO") << u"pipe.jpg"_s << false;
        QTest::newRow("folder") << u"folder"_s << false;
        QTest::newRow("link to a file") << u"file.mp3"_s << true;
    }
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, entry);
        QFETCH(bool, read);
        TestFolder dir;
        // pipe is a FIFO. pipe.jpg links to it, folder is a folder, and file.mp3 links to a 3-byte
        // file.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(u"pipe"_s)).constData(), 0600), 0);
        QVERIFY(QFile::link(dir.filePath(u"pipe"_s), dir.filePath(u"pipe.jpg"_s)));
        QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
        makeFile(dir.filePath(u"file"_s), "abc");
        QVERIFY(QFile::link(dir.filePath(u"file"_s), dir.filePath(u"file.mp3"_s)));
        const std::unique_ptr<FileSystem> fs = makePosixFileSystem();
        std::unique_ptr<ReadableFile> file;
        // openForReading() and readFile() are both tried, and each must give the same answer.
        const Error opened = fs->openForReading(dir.filePath(entry), file);
        QByteArray data;
        const Error whole = fs->readFile(dir.filePath(entry), data);
        if (read) {
            QVERIFY(opened.ok());
            QCOMPARE(file->size(), qint64(3));
            QVERIFY(whole.ok());
            QCOMPARE(data, QByteArray("abc"));
        } else {
            // A FIFO, a link to one, or a folder gives PathFileAccess at once, with no file and no
            // data.
            QCOMPARE(opened.number, ErrorNumber::PathFileAccess);
            QVERIFY(!file);
            QCOMPARE(whole.number, ErrorNumber::PathFileAccess);
            QVERIFY(data.isEmpty());
        }
    }

    void filePattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        // "*.*" also matches names with no dot at all, and names that begin with a dot.
        QTest::newRow("star dot star, no dot") << "*.*"
                                               << "README" << true;
        QTest::newRow("star dot star, hidden") << "*.*"
                                               << ".profile" << true;
        QTest::newRow("star alone") << "*"
                                    << "a.b.c" << true;
        QTest::newRow("empty pattern") << ""
                                       << "x" << true;
        QTest::newRow("extension, other case") << "*.mp3"
                                               << "SONG.Mp3" << true;
        QTest::newRow("extension differs") << "*.mp3"
                                           << "song.mp4" << false;
        QTest::newRow("extension must end the name") << "*.mp3"
                                                     << "song.mp3.bak" << false;
        QTest::newRow("question mark is one character") << "a?c"
                                                        << "abc" << true;
        QTest::newRow("question mark needs a character") << "a?c"
                                                         << "ac" << false;
        QTest::newRow("stem star dot star takes names without dot") << "read*.*"
                                                                    << "README" << true;
        QTest::newRow("several stars") << "*a*b*"
                                       << "xxaYYbzz" << true;
        // The first star must take only the first "a", so matching has to back up after a wrong
        // first guess.
        QTest::newRow("backtracking") << "*ab"
                                      << "aab" << true;
        QTest::newRow("exact name") << "notes.txt"
                                    << "Notes.TXT" << true;
        QTest::newRow("exact name differs") << "notes.txt"
                                            << "notes.txt2" << false;
        // Spaces around the pattern are dropped before matching.
        QTest::newRow("spaces around pattern") << " *.doc "
                                               << "a.doc" << true;
        // Case is ignored beyond ASCII as well.
        QTest::newRow("non-ASCII case") << "*.ÄÖ"
                                        << "x.äö" << true;
    }
    void filePattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(FilePattern(pattern).matches(name), matches);
    }

    void acceptableNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("acceptable");
        // A name with a space is acceptable, and so are "..." and a backslash, which is an
        // ordinary character here.
        QTest::newRow("plain") << "a b.txt" << true;
        QTest::newRow("three dots") << "..." << true;
        QTest::newRow("backslash is a character") << "a\\b" << true;
        // Refused: the empty name, "." and "..", and any name with a slash or a NUL.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) << false;
    }
    void acceptableNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, acceptable);
        QCOMPARE(isAcceptableName(name), acceptable);
    }
};

// Runs the tests with a QCoreApplication and no GUI. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_filesystem.moc"
