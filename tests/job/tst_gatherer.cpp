// SPDX-License-Identifier: GPL-3.0-or-later
#include "JobFixtures.h"
#include "ScriptedMessenger.h"
#include "TestSupport.h"

#include "job/Gatherer.h"
#include "job/JobList.h"
#include "platform/FileSystem.h"
#include "settings/Options.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates the folder and any missing parents. A failure is recorded against the running test, but
// QVERIFY only returns from this helper, so the caller goes on.
void mkdirs(const QString& path)
{
    QVERIFY(QDir().mkpath(path));
}

// Makes a POSIX symbolic link that holds target exactly as given, so a relative target such as
// ".." is resolved from the link's own folder. Both names pass through QFile::encodeName, and any
// result other than 0 fails the test.
void symlink(const QString& target, const QString& link)
{
    QCOMPARE(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
}

// Gives each row's full old path in row order, so one comparison checks both which entries were
// listed and the order the gatherer appended them in.
QStringList fullPaths(const JobList& list)
{
    QStringList out;
    for (const JobItem& row : list.rows())
        out << row.oldFullPath();
    return out;
}

// Gives the bare original names in row order, for checks where the folder does not matter or where
// the caller sorts the names first.
QStringList names(const JobList& list)
{
    QStringList out;
    for (const JobItem& row : list.rows())
        out << row.originalName;
    return out;
}

// "a b c" as a list of words.
QStringList words(const char* text)
{
    // Empty parts are skipped, so words("") gives an empty list and doubled spaces add no empty
    // names.
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

QLocale fixedLocale()
{
    // Every listing gets this fixed locale, so texts the gatherer formats for the rows do not
    // change with the locale of the machine running the tests.
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

// A gatherer over fs with fresh options, messenger, view and job list.
struct Gathering {
    // Members are built in declaration order, so options, messenger, view and list all exist
    // before gatherer takes references to them. gatherer must stay declared last.
    explicit Gathering(FileSystem& fs)
        : gatherer(options, fs, messenger, view, list)
    {
    }

    Options options;
    ScriptedMessenger messenger;
    RecordingJobView view;
    JobList list;
    Gatherer gatherer;
};

} // namespace

// Each private slot runs as one test. A slot ending in _data supplies the rows that the slot of
// the same name without the suffix reads with QFETCH.
class TestGatherer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A listing that returns B before C: a1, a2, c1, b1, d1.
    void recursiveOrderOfTheExample()
    {
        MemoryFileSystem fs;
        Gathering x { fs };
        fs.addFolder(QStringLiteral("/A/"));
        fs.add(QStringLiteral("/A/"), QStringLiteral("a1"));
        // B is added before a2 and C after it, so the listing returns /A/ as a1, B, a2, C. The
        // expected rows show that files come first and that the later folder C is searched before
        // B.
        fs.add(QStringLiteral("/A/"), QStringLiteral("B"), Attribute::Directory);
        fs.add(QStringLiteral("/A/"), QStringLiteral("a2"));
        fs.add(QStringLiteral("/A/"), QStringLiteral("C"), Attribute::Directory);
        // D is added before b1 in /A/B/, yet b1 is listed before d1, because a folder's own files
        // precede the files of its sub-folders.
        fs.add(QStringLiteral("/A/B/"), QStringLiteral("D"), Attribute::Directory);
        fs.add(QStringLiteral("/A/B/"), QStringLiteral("b1"));
        fs.add(QStringLiteral("/A/B/D/"), QStringLiteral("d1"));
        fs.add(QStringLiteral("/A/C/"), QStringLiteral("c1"));

        x.options.recurse.set(true);
        // The return value counts the rows added: 5 files. The four folders give no rows of their
        // own.
        QCOMPARE(x.gatherer.displayFiles(QStringLiteral("/A"), QStringLiteral("*.*"), fixedLocale()), 5);

        QCOMPARE(fullPaths(x.list),
            QStringList({ QStringLiteral("/A/a1"), QStringLiteral("/A/a2"), QStringLiteral("/A/C/c1"),
                QStringLiteral("/A/B/b1"), QStringLiteral("/A/B/D/d1") }));
        // Row 2 (c1) keeps its own folder with a trailing slash, not the root that was searched.
        QCOMPARE(x.list[2].path, QStringLiteral("/A/C/"));
        QCOMPARE(
            x.messenger.texts(), QStringList({ QStringLiteral("Press OK to begin searching files in /A") }));
        // Each searched folder shows one "Seeking" status, in search order: the root, then C, then
        // B, then B's sub-folder D.
        const QStringList seeking = x.view.doingTexts.filter(QStringLiteral("Seeking "));
        QCOMPARE(seeking,
            QStringList({ QStringLiteral("Seeking /A/"), QStringLiteral("Seeking /A/C/"),
                QStringLiteral("Seeking /A/B/"), QStringLiteral("Seeking /A/B/D/") }));
        QVERIFY(x.view.doingTexts.contains(QStringLiteral("Ready")));
        // One listing makes one outer list update, however many folders it walks.
        QCOMPARE(x.view.outerUpdates, 1);
        for (const JobItem& row : x.list.rows())
            QVERIFY(row.selected);
    }

    // A real tree in listing order: each folder's entries by name without regard to case, its
    // files first, then its sub-folders the last first. Dot folders are not entered, hidden and
    // system files are listed, links are listed and never followed (a link loop ends), and the
    // details are filled in.
    void recursiveOrderOnDisk()
    {
        TestFolder dir;
        const QString root = dir.path() + QStringLiteral("/A");
        // .git and B/.cache are dot folders, so none of their files may appear in the rows.
        for (const char* folder : { "/B/D", "/C", "/E/F/G", "/.git/objects", "/B/.cache" })
            mkdirs(root + QLatin1String(folder));
        // a2 is created before a1, so the expected order a1, a2 comes from sorting by name, not
        // from creation order.
        for (const char* file : { "/a2", "/a1", "/.hidden", "/B/b1", "/B/D/d1", "/C/c2", "/C/c1", "/E/e1",
                 "/E/F/G/g1", "/.git/config", "/.git/objects/o1", "/B/.cache/x" })
            makeFile(root + QLatin1String(file));
        QCOMPARE(::mkfifo(QFile::encodeName(root + QStringLiteral("/C/pipe")).constData(), 0644), 0);
        symlink(QStringLiteral(".."), root + QStringLiteral("/B/D/up")); // a loop
        symlink(QStringLiteral("."), root + QStringLiteral("/self")); // another loop
        symlink(root + QStringLiteral("/.git"), root + QStringLiteral("/E/git")); // into a dot folder

        // The real POSIX file system is used, so order, hidden entries, the pipe and the links are
        // handled as the actual listing calls return them.
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        Gathering x { fs };
        QStringList expectedFiles, expectedFolders;
        // Worked order: first the root's files (".hidden", "a1", "a2" and the link "self"). Then
        // the sub-folders by name, last first and each depth first: E, with e1 and the link "git";
        // then E/F/G's g1; then C, with the pipe; then B; then B/D, with the link "up".
        for (const char* file : { "/.hidden", "/a1", "/a2", "/self", "/E/e1", "/E/git", "/E/F/G/g1", "/C/c1",
                 "/C/c2", "/C/pipe", "/B/b1", "/B/D/d1", "/B/D/up" })
            expectedFiles << root + QLatin1String(file);
        // E/F holds no files but is still searched and shows its own status. Neither dot folder
        // appears.
        for (const char* folder : { "/", "/E/", "/E/F/", "/E/F/G/", "/C/", "/B/", "/B/D/" })
            expectedFolders << root + QLatin1String(folder);

        x.options.recurse.set(true);
        x.gatherer.displayFiles(root, QStringLiteral("*.*"), fixedLocale());

        QCOMPARE(fullPaths(x.list), expectedFiles);
        // Joining the paths with newlines lets one contains() check every path for a dot folder
        // segment.
        QVERIFY(!fullPaths(x.list).join(u'\n').contains(QStringLiteral("/.git/")));
        QVERIFY(!fullPaths(x.list).join(u'\n').contains(QStringLiteral("/.cache/")));
        // The recursive listing takes hidden entries, the pipe and links without any option being
        // set.
        QVERIFY(names(x.list).contains(QStringLiteral(".hidden")));
        QVERIFY(names(x.list).contains(QStringLiteral("pipe")));
        QVERIFY(names(x.list).contains(QStringLiteral("up")));
        QStringList seeking;
        for (const QString& folder : expectedFolders)
            seeking << QStringLiteral("Seeking ") + folder;
        QCOMPARE(x.view.doingTexts.filter(QStringLiteral("Seeking ")), seeking);
        for (const JobItem& row : x.list.rows()) {
            // Every row's details have been read by the time the listing returns.
            QVERIFY(row.details == JobItem::Details::Read);
            QVERIFY(row.selected);
        }
    }

    // Plain listing: hidden entries only with includeHidden, folders only with renameFolders, system
    // entries never, "." and ".." never. Links are entries.
    void plainListing_data()
    {
        // Each option is given as 0 for off or 1 for on.
        QTest::addColumn<int>("includeHidden");
        QTest::addColumn<int>("renameFolders");
        QTest::addColumn<QStringList>("expected");
        // Worked: f.txt and the link "link" are always listed. The pipe, sub/inner.txt, "." and
        // ".." never are. .h.txt needs includeHidden, sub needs renameFolders, and the hidden
        // folder .dots needs both.
        QTest::newRow("files only") << 0 << 0 << words("f.txt link");
        QTest::newRow("hidden files") << 1 << 0 << words(".h.txt f.txt link");
        QTest::newRow("folders") << 0 << 1 << words("f.txt link sub");
        QTest::newRow("hidden files and folders") << 1 << 1 << words(".dots .h.txt f.txt link sub");
    }
    void plainListing()
    {
        QFETCH(int, includeHidden);
        QFETCH(int, renameFolders);
        QFETCH(QStringList, expected);

        TestFolder dir;
        const QString root = dir.path() + QStringLiteral("/plain");
        mkdirs(root + QStringLiteral("/sub"));
        mkdirs(root + QStringLiteral("/.dots"));
        makeFile(root + QStringLiteral("/f.txt"));
        makeFile(root + QStringLiteral("/.h.txt"));
        makeFile(root + QStringLiteral("/sub/inner.txt"));
        QCOMPARE(::mkfifo(QFile::encodeName(root + QStringLiteral("/pipe")).constData(), 0644), 0);
        // The link points at the folder sub, yet it is listed under the name "link" even when
        // folders are not.
        symlink(QStringLiteral("sub"), root + QStringLiteral("/link"));

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        Gathering x { fs };
        x.options.includeHidden.set(includeHidden);
        x.options.renameFolders.set(renameFolders);
        x.gatherer.displayFiles(root, QStringLiteral("*.*"), fixedLocale());

        // The names are sorted before comparing, so only which names were listed is checked, not
        // their order.
        QStringList got = names(x.list);
        got.sort();
        QCOMPARE(got, expected);
        // Every row of a plain listing carries the searched folder with a trailing slash added.
        for (const JobItem& row : x.list.rows())
            QCOMPARE(row.path, root + u'/');
        // The plain listing's start text reads "searching for files in" and ends with a slash. The
        // recursive one reads "searching files in", without the slash.
        QCOMPARE(x.messenger.texts(),
            QStringList({ QStringLiteral("Press OK to begin searching for files in ") + root + u'/' }));
        // The status tells which entry the listing is at (paced: the first one at least).
        QVERIFY(!x.view.doingTexts.filter(QStringLiteral("Seeking ") + root + u'/').isEmpty());
        QCOMPARE(x.view.outerUpdates, 1);
    }

    // The pattern matches without regard to case; no match at all, or a folder that is gone,
    // gives no row and the no-files message.
    void plainListingPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QStringList>("expected");
        // "*.TXT" matches a.txt but not b.doc.
        QTest::newRow("case-insensitive") << "*.TXT" << true << words("a.txt");
        QTest::newRow("no match") << "*.none" << true << QStringList();
        // With folderExists false the folder is never made, so the listing runs on a path that
        // does not exist.
        QTest::newRow("folder gone") << "*.*" << false << QStringList();
    }
    void plainListingPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, folderExists);
        QFETCH(QStringList, expected);

        TestFolder dir;
        const QString root = dir.path() + QStringLiteral("/p");
        if (folderExists) {
            mkdirs(root);
            makeFile(root + QStringLiteral("/a.txt"));
            makeFile(root + QStringLiteral("/b.doc"));
        }
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        Gathering x { fs };
        x.gatherer.displayFiles(root, pattern, fixedLocale());

        QCOMPARE(names(x.list), expected);
        // An empty result adds the no-files message after the start message, making two texts. A
        // match leaves only the start message.
        QCOMPARE(x.messenger.texts().size(), expected.isEmpty() ? 2 : 1);
        if (expected.isEmpty())
            QCOMPARE(x.messenger.texts().last(), QStringLiteral("There are no files in this directory"));
    }

    void recursiveListingOfMissingFolder()
    {
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        Gathering x { fs };
        x.options.recurse.set(true);
        // Only the TestFolder exists. Its "gone" sub-folder is never created.
        TestFolder dir;
        x.gatherer.displayFiles(dir.path() + QStringLiteral("/gone"), QStringLiteral("*.*"), fixedLocale());
        QVERIFY(x.list.isEmpty());
        QCOMPARE(x.messenger.texts().last(), QStringLiteral("There are no files in this directory"));
        // The view's depth is back at 0 after the failed recursive listing.
        QCOMPARE(x.view.depth, 0);
    }

    // A second listing appends after the rows already there, each row with its own folder,
    // and selects every row again.
    void secondListingAppends()
    {
        MemoryFileSystem fs;
        Gathering x { fs };
        // Files can be added to folders that were never declared with addFolder.
        fs.add(QStringLiteral("/x/"), QStringLiteral("x1"));
        fs.add(QStringLiteral("/y/"), QStringLiteral("y1"));
        fs.add(QStringLiteral("/y/"), QStringLiteral("y2"));
        // Each call returns only the rows it added: 1 here and 2 for /y, while the list ends with
        // 3.
        QCOMPARE(x.gatherer.displayFiles(QStringLiteral("/x"), QStringLiteral("*.*"), fixedLocale()), 1);
        // Row 0 is changed between the listings to check that the second listing keeps its new
        // name but selects it again.
        x.list[0].selected = false;
        x.list[0].newName = QStringLiteral("kept");
        QCOMPARE(x.gatherer.displayFiles(QStringLiteral("/y"), QStringLiteral("*.*"), fixedLocale()), 2);

        QCOMPARE(fullPaths(x.list),
            QStringList({ QStringLiteral("/x/x1"), QStringLiteral("/y/y1"), QStringLiteral("/y/y2") }));
        QCOMPARE(x.list[0].newName, QStringLiteral("kept"));
        for (const JobItem& row : x.list.rows())
            QVERIFY(row.selected);
        // Two listings make two outer updates.
        QCOMPARE(x.view.outerUpdates, 2);
    }

    // At most 32767 rows: gathering stops adding there and says how many entries it left out.
    void stopsAtMaximumRows_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<int>("alreadyListed");
        QTest::addColumn<int>("leftOut");
        // Worked: MaxRows + 5 = 32772 files in one folder, so 32767 are listed and 5 are left out.
        QTest::newRow("plain, 5 too many") << false << 0 << 5;
        // The 5 extra files plus the 3 files of "sub", which is reached only after the list is
        // full, make 8 left out.
        QTest::newRow("recursive, sub-folder left out too") << true << 0 << 8;
        // 32760 rows already listed leave room for 7 of the 32772 new files, so 32772 - 7 = 32765
        // are left out.
        QTest::newRow("second listing into a nearly full job") << false << 32760 << 32772 - 7;
    }
    void stopsAtMaximumRows()
    {
        QFETCH(bool, recursive);
        QFETCH(int, alreadyListed);
        QFETCH(int, leftOut);

        MemoryFileSystem fs;
        Gathering x { fs };
        const QString folder = QStringLiteral("/big/");
        fs.addFolder(folder);
        // Names are padded to five digits, f00000 to f32771, so their name order is their numeric
        // order.
        for (int i = 0; i < JobList::MaxRows + 5; ++i)
            fs.add(folder, QStringLiteral("f%1").arg(i, 5, 10, QLatin1Char('0')));
        if (recursive) {
            fs.add(folder, QStringLiteral("sub"), Attribute::Directory);
            for (int i = 0; i < 3; ++i)
                fs.add(folder + QStringLiteral("sub/"), QStringLiteral("s%1").arg(i));
        }
        x.options.recurse.set(recursive ? 1 : 0);
        for (int i = 0; i < alreadyListed; ++i)
            x.list.append(QStringLiteral("old"), QStringLiteral("/old/"));
        x.gatherer.displayFiles(QStringLiteral("/big"), QStringLiteral("*.*"), fixedLocale());

        QCOMPARE(x.list.count(), JobList::MaxRows);
        QCOMPARE(x.gatherer.leftOut(), leftOut);
        // The last row that fit is selected like the rest.
        QCOMPARE(x.list[JobList::MaxRows - 1].selected, true);
        // Two texts: the start message, then the limit message.
        QCOMPARE(x.messenger.texts().size(), 2);
        QCOMPARE(x.messenger.texts().last(),
            QStringLiteral("A job can hold at most 32767 entries.\r\n%1 more entries were found and left out "
                           "of this job.")
                .arg(leftOut));
    }

    // A name that is not valid UTF-8 is listed, with "NA" details and the remark of error 52.
    void nameThatIsNotUtf8()
    {
        TestFolder dir;
        const QString root = dir.path() + QStringLiteral("/u");
        mkdirs(root);
        makeFile(root + QStringLiteral("/good.txt"));
        RawNamedFile bad(root, "caf\xe9.txt"); // Latin-1, not UTF-8
        // The raw bytes become the file's name, so the file exists under a name that is not valid
        // UTF-8.
        QVERIFY(bad.created());

        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

        FileSystem& fs = *posix;
        Gathering x { fs };
        x.gatherer.displayFiles(root, QStringLiteral("*.*"), fixedLocale());

        QCOMPARE(x.list.count(), 2);
        for (int i = 0; i < x.list.count(); ++i) {
            const JobItem& row = x.list[i];
            // The bad row is found by not being good.txt, because its decoded name is not known in
            // advance.
            const bool undecodable = row.originalName != QStringLiteral("good.txt");
            // The empty file from makeFile shows "0 bytes". The bad row gets "NA" for size,
            // attributes and date.
            QCOMPARE(x.list.text(i, JobList::Size),
                undecodable ? QStringLiteral("NA") : QStringLiteral("0 bytes"));
            QCOMPARE(x.list.text(i, JobList::Attributes), undecodable ? QStringLiteral("NA") : QString());
            // For the good row, the test only checks that the date is not "NA".
            QCOMPARE(x.list.text(i, JobList::LastModified) == QStringLiteral("NA"), undecodable);
            QCOMPARE(row.remarks, undecodable ? QStringLiteral("ERR: Illegal/Reserved Filename") : QString());
        }
    }
};

// Builds a main that uses a QCoreApplication without GUI and runs every test slot of TestGatherer.
QTEST_GUILESS_MAIN(TestGatherer)
#include "tst_gatherer.moc"
