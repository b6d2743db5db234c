// SPDX-License-Identifier: GPL-3.0-or-later
#include "AudioBlocks.h"
#include "PhotoBlocks.h"
#include "TestSupport.h"

#include <QtTest>

#include <QProcess>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using Run = ProcessRun;

// Runs the built tamecase-cli with the test's own XDG folders. The case rules are kept out
// of the way (names keep their case) unless a test asks for the defaults.
Run runCli(const QStringList& args, bool defaultCase = false, const QString& workingDirectory = QString())
{
    const bool job
        = !args.contains(u"--undo"_s) && !args.contains(u"--help"_s) && !args.contains(u"--version"_s);
    return runProcess(qEnvironmentVariable("TAMECASE_CLI"),
        job && !defaultCase
            ? QStringList { u"--case"_s, u"keep"_s, u"--no-cap-after"_s, u"--ext"_s, u"keep"_s } + args
            : args,
        QProcessEnvironment::systemEnvironment(), workingDirectory);
}

// Runs the kill tests' build of tamecase-cli with args, killed after killAfter renames.
// Returns whether it was killed.
bool killedAfter(const QStringList& args, int killAfter)
{
    QProcess p;
    p.setProgram(qEnvironmentVariable("TAMECASE_KILLABLE_CLI"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"TAMECASE_TEST_KILL_AFTER"_s, QString::number(killAfter));
    p.setProcessEnvironment(env);
    p.setArguments(args);
    p.start();
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::CrashExit;
}

// tamecase-cli --apply on folder with every name given the prefix "x_", killed by itself after
// killAfter renames.
bool applyKilledAfter(const QString& folder, int killAfter)
{
    return killedAfter({ u"--case"_s, u"keep"_s, u"--no-cap-after"_s, u"--ext"_s, u"keep"_s, u"--apply"_s,
                           u"--no-log"_s, u"--prefix"_s, u"x_"_s, folder },
        killAfter);
}

// A folder with the files "a" to "f", each holding its own name.
QStringList sixFiles(const QString& folder)
{
    QStringList names;
    for (const char* name : { "a", "b", "c", "d", "e", "f" }) {
        names << QString::fromLatin1(name);
        makeFile(folder + u'/' + QString::fromLatin1(name), name);
    }
    return names;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

QByteArray stripCr(QByteArray text)
{
    return text.replace('\r', "");
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QFileInfo(qEnvironmentVariable("TAMECASE_CLI")).isExecutable());
        QVERIFY(QFileInfo(qEnvironmentVariable("TAMECASE_KILLABLE_CLI")).isExecutable());
    }

    void previewTouchesNothing()
    {
        TestHome home;
        TestFolder dir;
        makeFile(dir.path() + u"/a.txt"_s, "a");
        makeFile(dir.path() + u"/b.txt"_s, "b");
        const Run r = runCli({ u"--prefix"_s, u"x_"_s, dir.path() });
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(entries(dir.path()), (QStringList { u"a.txt"_s, u"b.txt"_s }));
        const QByteArray folder = dir.path().toUtf8() + '/';
        QVERIFY(r.out.contains(QByteArray(folder + "a.txt -> x_a.txt\n")));
        QVERIFY(r.out.contains(QByteArray(folder + "b.txt -> x_b.txt\n")));
        QCOMPARE(r.out.count('\n'), 2);
        QCOMPARE(r.err, QByteArray("2 of 2 files done\n"));
        QVERIFY(!QFile::exists(home.configFolder() + u"/Tamecase/tamecase.ini"_s)); // no fcount written
    }

    void applyRenames()
    {
        TestHome home;
        TestFolder dir;
        makeFile(dir.path() + u"/a.txt"_s, "a");
        makeFile(dir.path() + u"/b.txt"_s, "b");
        const Run r = runCli({ u"--apply"_s, u"--prefix=x_"_s, u"--format"_s, u"tsv"_s, dir.path() });
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(entries(dir.path()), (QStringList { u"x_a.txt"_s, u"x_b.txt"_s }));
        const QList<QByteArray> err = r.err.split('\n');
        QCOMPARE(err.value(0), QByteArray("2 of 2 files done"));
        QCOMPARE(err.value(1), QByteArray("Total files in selected path: 2"));
        QCOMPARE(err.value(2), QByteArray("Total files selected by user: 2"));
        QCOMPARE(err.value(3), QByteArray("Total files actually renamed: 2"));
        QVERIFY(err.value(4).startsWith("Preview built in: "));
        QVERIFY(err.value(5).startsWith("Final renaming in: "));
        QCOMPARE(err.value(6), QByteArray("Total processing saved: 0.0%"));
        QFile ini(home.configFolder() + u"/Tamecase/tamecase.ini"_s);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(stripCr(ini.readAll()).contains("fcount=2\n"));
    }

    void applyNeverLosesAFileOnCollision()
    {
        TestHome home;
        TestFolder dir;
        makeFile(dir.path() + u"/a"_s, "a");
        makeFile(dir.path() + u"/x_a"_s, "x");
        // "a" becomes "x_a", which still exists unless "x_a" went first.
        const Run r = runCli({ u"--apply"_s, u"--prefix"_s, u"x_"_s, u"--format"_s, u"json"_s, dir.path() });
        QVERIFY(r.exitCode == 0 || r.exitCode == 1);
        QCOMPARE(r.out.count("{\"path\""), 2);
        QStringList contents;
        for (const QString& name : entries(dir.path())) {
            QFile f(dir.path() + u'/' + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            contents << QString::fromUtf8(f.readAll());
        }
        contents.sort();
        QCOMPARE(contents, (QStringList { u"a"_s, u"x"_s }));
    }

    void applyListsRowsThatNeedNoRenaming()
    {
        TestHome home;
        TestFolder dir;
        makeFile(dir.path() + u"/a"_s, "a");
        const Run r = runCli({ u"--apply"_s, u"--format"_s, u"tsv"_s, dir.path() });
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, dir.path().toUtf8() + "/\ta\ta\t\n");
        QVERIFY(r.err.startsWith("tamecase-cli: All files are already in the required format.\n"
                                 "No action required\n0 of 0 files done\n"));
        QVERIFY(r.err.contains("Total files actually renamed: 0\n"));
        QVERIFY(r.err.contains("Total processing saved: 100.0%\n"));
        QCOMPARE(entries(dir.path()), QStringList { u"a"_s });
    }

    void tsvAndJsonExact()
    {
        TestHome home;
        TestFolder dir;
        // A tab, a backslash, a line break and double quotes: escaped in both forms; the
        // backslash and the quotes are replaced in the new name by the illegal-character rule.
        const QString name = u"t\tb\\n\nl\"q\".TXT"_s;
        makeFile(dir.path() + u'/' + name, "x");
        const QByteArray folder = dir.path().toUtf8() + '/';

        Run r = runCli({ u"--format"_s, u"tsv"_s, dir.path() });
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, folder + "\tt\\tb\\\\n\\nl\"q\".TXT\tt\\tb-n\\nl-q-.TXT\t\n");

        r = runCli({ u"--format"_s, u"json"_s, dir.path() });
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out,
            "[\n{\"path\":\"" + folder
                + "\",\"original\":\"t\\tb\\\\n\\nl\\\"q\\\".TXT\",\"new\":\"t\\tb-n\\nl-q-.TXT\",\"remark\":"
                  "\"\","
                  "\"mark\":1}\n]\n");
    }

    void remarkGivesExitOne()
    {
        TestHome home;
        TestFolder dir;
        makeFile(dir.path() + u"/good"_s, "g");
        // A name that is not UTF-8: listed with a remark, never renamed.
        const QByteArray bad = QFile::encodeName(dir.path()) + "/bad\xff";
        const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        struct Unlink {
            QByteArray path;
            ~Unlink() { ::unlink(path.constData()); }
        } cleanup { bad };

        Run r = runCli({ u"--format"_s, u"tsv"_s, u"--prefix"_s, u"x_"_s, dir.path() });
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.contains("\tERR: Illegal/Reserved Filename\n"));

        r = runCli({ u"--format"_s, u"tsv"_s, u"--apply"_s, u"--prefix"_s, u"x_"_s, dir.path() });
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.contains("\tERR: Bad/Reserved Filename\n"));
        QVERIFY(r.out.contains("\tgood\tx_good\t\n"));
        QVERIFY(QFile::exists(dir.path() + u"/x_good"_s));
        QCOMPARE(::access(bad.constData(), F_OK), 0);
    }

    // --photo names pictures from the date taken. Two taken in the same second: one gets the
    // name, the other keeps its own with the remark of a name that exists, and nothing is
    // overwritten; a picture without a date keeps its name and says so; other files are not
    // read. The log block names the option and the template.
    // --audio names the other audio formats from their tags and turns MP3 naming on with it; the
    // desktop program's stored choice ("AudioTags") is the default.
    void audioNames()
    {
        TestHome home;
        TestFolder dir;
        using namespace AudioBlocks;
        makeFile(dir.path() + u"/01.flac"_s,
            flac(Items { { "TITLE", u"Yesterday"_s }, { "ARTIST", u"The Beatles"_s } }));
        makeFile(dir.path() + u"/02.M4A"_s, m4a(mp4Text("\xa9nam", u"Help"_s)));
        makeFile(dir.path() + u"/03.mp3"_s, "not tagged");

        QCOMPARE(runCli({ u"--apply"_s, u"--mp3"_s, dir.path() }).exitCode, 0);
        QCOMPARE(entries(dir.path()), strings({ "01.flac", "02.M4A", "03.mp3" }));
        const Run r = runCli({ u"--apply"_s, u"--audio"_s, dir.path() });
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(entries(dir.path()), strings({ "03.mp3", "Help.M4A", "The Beatles - Yesterday.flac" }));

        // The desktop program's stored choice holds for tamecase-cli too.
        makeFile(dir.path() + u"/04.opus"_s, opus(Items { { "TITLE", u"Again"_s } }));
        makeFile(home.configFolder() + u"/Tamecase/tamecase.ini"_s, "[Settings]\r\nAudioTags=1\r\n");
        QCOMPARE(runCli({ u"--apply"_s, u"--mp3"_s, dir.path() }).exitCode, 0);
        QVERIFY(entries(dir.path()).contains(u"Again.opus"_s));
    }

    void photoNames()
    {
        TestHome home;
        TestFolder dir;
        const QByteArray first = PhotoBlocks::takenAt("2026:08:12 10:15:02", "One");
        const QByteArray second = PhotoBlocks::takenAt("2026:08:12 10:15:02", "Two");
        makeFile(dir.path() + u"/IMG_1.JPG"_s, first);
        makeFile(dir.path() + u"/IMG_2.JPG"_s, second);
        makeFile(dir.path() + u"/scan.jpg"_s, PhotoBlocks::jpeg(QByteArray()));
        makeFile(dir.path() + u"/notes.txt"_s, "n");

        const Run r = runCli(
            { u"--apply"_s, u"--photo"_s, u"%Y-%m-%d %H.%M.%S"_s, u"--format"_s, u"tsv"_s, dir.path() });
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.contains("\tscan.jpg\tscan.jpg\tNo date taken\n"));
        QVERIFY(r.out.contains("\tERR: File Already Exists\n"));
        QVERIFY(r.out.contains("\tnotes.txt\tnotes.txt\t\n"));
        const QStringList after = entries(dir.path());
        QCOMPARE(after.size(), 4);
        QVERIFY(after.contains(u"2026-08-12 10.15.02.JPG"_s));
        QVERIFY(after.contains(u"IMG_1.JPG"_s) != after.contains(u"IMG_2.JPG"_s));
        const QByteArray renamed = readFile(dir.path() + u"/2026-08-12 10.15.02.JPG"_s);
        const QByteArray kept
            = readFile(dir.path() + (after.contains(u"IMG_1.JPG"_s) ? u"/IMG_1.JPG"_s : u"/IMG_2.JPG"_s));
        QCOMPARE(QSet<QByteArray>({ renamed, kept }), QSet<QByteArray>({ first, second }));
        QVERIFY(readFile(home.dataFolder() + u"/Tamecase/Tamecase.log"_s)
                    .contains("Pictures were named from the date they were taken, formatted as "
                              "'%Y-%m-%d %H.%M.%S'"));

        const Run empty = runCli({ u"--photo"_s, QString(), dir.path() });
        QCOMPARE(empty.exitCode, 2);
        QCOMPARE(empty.err, QByteArray("tamecase-cli: option --photo needs a name template\n"));
    }

    // --order and --reverse: the rows, and so the numbers, in each order; a word that is no
    // order is a usage error that renames nothing; the stored order is where a run starts.
    void order_data()
    {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("listed") << strings({ "--order", "listed" })
                                << strings({ "a.jpg", "b.jpg", "c10.txt", "C100.txt", "c2.txt", "z.jpg" });
        QTest::newRow("default") << QStringList()
                                 << strings({ "a.jpg", "b.jpg", "c10.txt", "C100.txt", "c2.txt", "z.jpg" });
        QTest::newRow("natural") << strings({ "--order", "natural" })
                                 << strings({ "a.jpg", "b.jpg", "c2.txt", "c10.txt", "C100.txt", "z.jpg" });
        QTest::newRow("modified") << strings({ "--order", "modified" })
                                  << strings({ "C100.txt", "c10.txt", "b.jpg", "c2.txt", "a.jpg", "z.jpg" });
        QTest::newRow("taken") << strings({ "--order", "taken" })
                               << strings({ "a.jpg", "b.jpg", "c10.txt", "C100.txt", "c2.txt", "z.jpg" });
        QTest::newRow("taken reversed")
            << strings({ "--order", "taken", "--reverse" })
            << strings({ "z.jpg", "c2.txt", "C100.txt", "c10.txt", "b.jpg", "a.jpg" });
        QTest::newRow("size") << strings({ "--order", "size" })
                              << strings({ "c2.txt", "C100.txt", "c10.txt", "z.jpg", "a.jpg", "b.jpg" });
        QTest::newRow("listed reversed") << strings(
            { "--reverse" }) << strings({ "z.jpg", "c2.txt", "C100.txt", "c10.txt", "b.jpg", "a.jpg" });
    }
    void order()
    {
        QFETCH(QStringList, flags);
        QFETCH(QStringList, expected);
        TestHome home;
        TestFolder dir;
        const QDateTime base(QDate(2026, 3, 1), QTime(12, 0));
        // name, content, minutes after base of its modification
        const std::vector<std::tuple<QString, QByteArray, int>> files { { u"c10.txt"_s, "ccc", 1 },
            { u"c2.txt"_s, "c", 3 }, { u"C100.txt"_s, "cc", 0 },
            { u"b.jpg"_s, PhotoBlocks::takenAt("2026:01:02 03:04:05", "Bb"), 2 },
            { u"a.jpg"_s, PhotoBlocks::takenAt("2025:01:02 03:04:05", "Aa"), 4 },
            { u"z.jpg"_s, PhotoBlocks::jpeg(QByteArray()), 5 } };
        for (const auto& [name, content, minutes] : files) {
            QFile f(makeFile(dir.path() + u'/' + name, content));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(base.addSecs(60 * minutes), QFileDevice::FileModificationTime));
        }
        const Run r = runCli(QStringList { u"--format"_s, u"tsv"_s } + flags + QStringList { dir.path() });
        QCOMPARE(r.exitCode, 0);
        QStringList originals;
        for (const QByteArray& line : r.out.split('\n'))
            if (!line.isEmpty())
                originals << QString::fromUtf8(line.split('\t').value(1));
        QCOMPARE(originals, expected);
    }

    void orderWords()
    {
        TestHome home;
        TestFolder dir;
        const QStringList names = sixFiles(dir.path());
        const Run bad = runCli({ u"--apply"_s, u"--prefix"_s, u"x"_s, u"--order"_s, u"date"_s, dir.path() });
        QCOMPARE(bad.exitCode, 2);
        QCOMPARE(bad.err,
            QByteArray("tamecase-cli: option --order takes one of listed|natural|modified|taken|size, not "
                       "'date'\n"));
        QCOMPARE(entries(dir.path()), names);
        const Run missing = runCli({ u"--order"_s });
        QCOMPARE(missing.exitCode, 2);

        // The desktop program's stored choice is where tamecase-cli starts; a flag wins over it.
        makeFile(home.configFolder() + u"/Tamecase/tamecase.ini"_s, "[Settings]\nOrder=4\nOrderReverse=1\n");
        makeFile(dir.path() + u"/b"_s, "longest");
        const Run stored = runCli({ u"--serial"_s, u"--no-suggest"_s, u"--format"_s, u"tsv"_s, dir.path() });
        QCOMPARE(stored.exitCode, 0);
        QVERIFY2(
            stored.out.startsWith(QByteArray(dir.path().toUtf8() + "/\tb\t 1\t")), stored.out.constData());
        const Run given = runCli({ u"--order"_s, u"listed"_s, u"--format"_s, u"tsv"_s, dir.path() });
        QVERIFY2(given.out.startsWith(QByteArray(dir.path().toUtf8() + "/\tf\t")), given.out.constData());
    }

    void recursiveListing()
    {
        TestHome home;
        TestFolder dir;
        makeFile(dir.path() + u"/top"_s);
        makeFile(dir.path() + u"/.hidden/in-dot-folder"_s);
        makeFile(dir.path() + u"/sub/deep/leaf"_s);
        makeFile(dir.path() + u"/sub/mid"_s);
        QVERIFY(QFile::link(dir.path() + u"/sub"_s, dir.path() + u"/link"_s));
        const Run r = runCli({ u"-r"_s, u"--dirs"_s, u"--format"_s, u"tsv"_s, dir.path() });
        QCOMPARE(r.exitCode, 0);
        QStringList names;
        for (const QByteArray& line : r.out.split('\n'))
            if (!line.isEmpty())
                names << QString::fromUtf8(line.split('\t').value(1));
        // Folder entries first, then each sub-folder's before the files of its own sub-folders;
        // the link is an entry and is not entered; dot folders are never entered.
        QCOMPARE(names.size(), 4);
        QCOMPARE(QSet<QString>(names.begin(), names.begin() + 2), (QSet<QString> { u"top"_s, u"link"_s }));
        QCOMPARE(names[2], u"mid"_s);
        QCOMPARE(names[3], u"leaf"_s);
    }

    // A folder lists by name without regard to case, whatever order its entries were made in
    // ("C1..." before "C2", a name before the longer ones it begins), and serial numbers
    // follow that order.
    void listingOrderAndSerials()
    {
        TestHome home;
        TestFolder dir;
        for (const char* name : { "c2", "b", "a b", "c10", "A" })
            makeFile(dir.path() + u'/' + QLatin1String(name));
        const Run r = runCli({ u"--serial"_s, u"--format"_s, u"tsv"_s, dir.path() });
        QCOMPARE(r.exitCode, 0);
        QStringList originals, renamed;
        for (const QByteArray& line : r.out.split('\n')) {
            if (line.isEmpty())
                continue;
            originals << QString::fromUtf8(line.split('\t').value(1));
            renamed << QString::fromUtf8(line.split('\t').value(2));
        }
        QCOMPARE(originals, QStringList({ u"A"_s, u"a b"_s, u"b"_s, u"c10"_s, u"c2"_s }));
        QCOMPARE(renamed, QStringList({ u"c 1"_s, u"c 2"_s, u"c 3"_s, u"c 4"_s, u"c 5"_s }));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("missing folder") << QStringList { u"/no/such/folder/anywhere"_s };
        QTest::newRow("undo takes no folder") << QStringList { u"--undo"_s, u"."_s };
        QTest::newRow("width not a number") << QStringList { u"--width"_s, u"x"_s, u"."_s };
        QTest::newRow("unknown flag") << QStringList { u"--frobnicate"_s, u"."_s };
        QTest::newRow("scope out of range") << QStringList { u"--scope"_s, u"6"_s, u"."_s };
        QTest::newRow("start not a number") << QStringList { u"--start"_s, u"1x"_s, u"."_s };
        QTest::newRow("illegal replacement") << QStringList { u"--illegal"_s, u"/"_s, u"."_s };
        QTest::newRow("two characters") << QStringList { u"--illegal"_s, u"ab"_s, u"."_s };
        QTest::newRow("bad format") << QStringList { u"--format"_s, u"xml"_s, u"."_s };
        QTest::newRow("replace without =") << QStringList { u"--replace"_s, u"ab"_s, u"."_s };
        QTest::newRow("no folder") << QStringList { u"--apply"_s };
        QTest::newRow("value missing") << QStringList { u"."_s, u"--prefix"_s };
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        TestHome home;
        TestFolder dir;
        makeFile(dir.path() + u"/a"_s);
        const Run r = runCli(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(r.err.startsWith("tamecase-cli: "));
        QCOMPARE(entries(dir.path()), QStringList { u"a"_s });
    }

    // The exact message of each fault of the command line; with several, the first on the line.
    void usageMessages_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("unknown flag")
            << QStringList { u"--frobnicate"_s, u"."_s } << QByteArray("unknown option --frobnicate");
        QTest::newRow("unknown flag with a value")
            << QStringList { u"--frobnicate=1"_s, u"."_s } << QByteArray("unknown option --frobnicate");
        QTest::newRow("long name after one dash")
            << QStringList { u"-hidden"_s, u"."_s } << QByteArray("unknown option -hidden");
        QTest::newRow("short name after two dashes")
            << QStringList { u"--r"_s, u"."_s } << QByteArray("unknown option --r");
        QTest::newRow("short flags run together")
            << QStringList { u"-rr"_s, u"."_s } << QByteArray("unknown option -rr");
        QTest::newRow("short flag with a value")
            << QStringList { u"-r=1"_s, u"."_s } << QByteArray("unknown option -r=1");
        QTest::newRow("value given to a switch")
            << QStringList { u"--apply=yes"_s, u"."_s } << QByteArray("option --apply takes no value");
        QTest::newRow("value given to --help")
            << QStringList { u"--help=x"_s } << QByteArray("option --help takes no value");
        QTest::newRow("value missing after the folder")
            << QStringList { u"."_s, u"--prefix"_s } << QByteArray("option --prefix needs a value");
        QTest::newRow("bad value before an unknown flag") << QStringList { u"--scope"_s, u"6"_s,
            u"--frobnicate"_s, u"."_s } << QByteArray("option --scope takes a number from 0 to 5, not '6'");
        QTest::newRow("unknown flag before a bad value") << QStringList { u"--frobnicate"_s, u"--scope"_s,
            u"6"_s, u"."_s } << QByteArray("unknown option --frobnicate");
        QTest::newRow("bad value before a missing value") << QStringList { u"--scope"_s, u"6"_s,
            u"--prefix"_s } << QByteArray("option --scope takes a number from 0 to 5, not '6'");
        QTest::newRow("bad value of a repeated flag")
            << QStringList { u"--mp3-format"_s, u"0=%a"_s, u"--mp3-format=4=%t"_s, u"."_s }
            << QByteArray("option --mp3-format needs I=TEMPLATE with I from 0 to 3, not '4=%t'");
        QTest::newRow("empty pattern")
            << QStringList { u"--pattern="_s, u"."_s } << QByteArray("option --pattern needs a pattern");
        QTest::newRow("--help does not hide an unknown flag")
            << QStringList { u"--help"_s, u"--frobnicate"_s } << QByteArray("unknown option --frobnicate");
        QTest::newRow("undo with a folder after --") << QStringList { u"--undo"_s, u"--"_s, u"x"_s }
                                                     << QByteArray("--undo takes no folder (see --help)");
        QTest::newRow("two folders") << QStringList { u"."_s, u"."_s }
                                     << QByteArray("one folder only, got 2 (see --help)");
        QTest::newRow("a flag's value is no folder")
            << QStringList { u"--prefix"_s, u"."_s } << QByteArray("no folder given (see --help)");
    }
    void usageMessages()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        TestHome home;
        const Run r = runCli(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err, "tamecase-cli: " + message + '\n');
    }

    // Flags apply in the order given, each as often as given; a value is taken as it stands,
    // even when it looks like a flag.
    void flagsInOrder_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("newName");
        QTest::newRow("last case wins")
            << QStringList { u"--case"_s, u"upper"_s, u"--case=lower"_s } << u"Ab.txt"_s << u"ab.txt"_s;
        QTest::newRow("capitals after, then none")
            << QStringList { u"--cap-after"_s, u"_"_s, u"--no-cap-after"_s } << u"a_b"_s << u"a_b"_s;
        QTest::newRow("no capitals after, then some")
            << QStringList { u"--no-cap-after"_s, u"--cap-after"_s, u"_"_s } << u"a_b"_s << u"A_B"_s;
        QTest::newRow("replace pairs in the order given")
            << QStringList { u"--replace"_s, u"a=b"_s, u"--replace=b=c"_s } << u"a"_s << u"c"_s;
        QTest::newRow("replace pairs in the other order")
            << QStringList { u"--replace=b=c"_s, u"--replace"_s, u"a=b"_s } << u"a"_s << u"b"_s;
        QTest::newRow("replace split at the first =")
            << QStringList { u"--replace=a=b=c"_s } << u"a"_s << u"b=c"_s;
        QTest::newRow("last prefix wins")
            << QStringList { u"--prefix=x_"_s, u"--prefix"_s, u"y_"_s } << u"a"_s << u"y_a"_s;
        QTest::newRow("empty value after =")
            << QStringList { u"--prefix=x_"_s, u"--prefix="_s } << u"a"_s << u"a"_s;
        QTest::newRow("value that looks like a flag")
            << QStringList { u"--prefix"_s, u"--apply"_s } << u"a"_s << u"--applya"_s;
        QTest::newRow("lone dash as a value") << QStringList { u"--suffix"_s, u"-"_s } << u"a"_s << u"a-"_s;
        QTest::newRow("-- as a value") << QStringList { u"--suffix"_s, u"--"_s } << u"a"_s << u"a--"_s;
    }
    void flagsInOrder()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, name);
        QFETCH(QString, newName);
        TestHome home;
        TestFolder dir;
        makeFile(dir.path() + u'/' + name);
        const Run r = runCli(args + QStringList { u"--format"_s, u"tsv"_s, dir.path() });
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(
            QString::fromUtf8(r.out), QString(dir.path() + u"/\t"_s + name + u'\t' + newName + u"\t\n"_s));
        QCOMPARE(entries(dir.path()), QStringList { name });
    }

    // A folder whose name starts with "-" is given after "--"; without it, it is a flag.
    void folderStartingWithDash()
    {
        TestHome home;
        TestFolder dir;
        makeFile(dir.path() + u"/-dash/a"_s);
        Run r = runCli(
            { u"--format"_s, u"tsv"_s, u"--prefix"_s, u"x_"_s, u"--"_s, u"-dash"_s }, false, dir.path());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, dir.path().toUtf8() + "/-dash/\ta\tx_a\t\n");
        r = runCli({ u"-dash"_s }, false, dir.path());
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err, QByteArray("tamecase-cli: unknown option -dash\n"));
    }

    // A job applied here is undone here: the journal and the log live in the data folder, and
    // --no-undo / --no-log leave them out.
    void applyThenUndo()
    {
        TestHome home;
        TestFolder dir;
        makeFile(dir.path() + u"/a.txt"_s, "a");
        makeFile(dir.path() + u"/b.txt"_s, "b");
        const QString journal = home.dataFolder() + u"/Tamecase/backup.dat"_s;
        const QString log = home.dataFolder() + u"/Tamecase/Tamecase.log"_s;

        Run r = runCli({ u"--apply"_s, u"--no-undo"_s, u"--no-log"_s, u"--suffix"_s, u"1"_s, dir.path() });
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!QFile::exists(journal));
        QVERIFY(!QFile::exists(log));

        r = runCli({ u"--apply"_s, u"--prefix"_s, u"x_"_s, dir.path() });
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(entries(dir.path()), (QStringList { u"x_a1.txt"_s, u"x_b1.txt"_s }));
        QVERIFY(QFile::exists(journal));
        QFile logFile(log);
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        QVERIFY(logFile.readAll().contains(" 2 file(s) were modified\r\n"));

        r = runCli({ u"--undo"_s });
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.err.contains(" 2 Files Restored to Original State"));
        QCOMPARE(entries(dir.path()), (QStringList { u"a1.txt"_s, u"b1.txt"_s }));
        QVERIFY(!QFile::exists(journal));
    }

    // A job killed at any moment of its renaming pass is undone exactly: every file it renamed
    // gets its name back, nothing else is touched, and the journal of the job before it (in
    // another folder) is not undone in its place; that job is the last one again afterwards.
    // The dead job's lock does not stop the undo.
    void killedJobIsUndone_data()
    {
        QTest::addColumn<int>("killAfter");
        QTest::newRow("before the first rename") << 0;
        QTest::newRow("after the first") << 1;
        QTest::newRow("in the middle") << 3;
        QTest::newRow("before the last") << 5;
        QTest::newRow("after the pass, before the journal") << 6;
    }

    void killedJobIsUndone()
    {
        QFETCH(int, killAfter);
        TestHome home;
        TestFolder earlierDir;
        makeFile(earlierDir.path() + u"/e.txt"_s, "e");
        Run r = runCli({ u"--apply"_s, u"--no-log"_s, u"--prefix"_s, u"x_"_s, earlierDir.path() });
        QCOMPARE(r.exitCode, 0);

        TestFolder dir;
        const QStringList names = sixFiles(dir.path());
        QVERIFY(applyKilledAfter(dir.path(), killAfter));
        QCOMPARE(entries(dir.path()).filter(u"x_"_s).size(), killAfter);
        QVERIFY(QFile::exists(home.dataFolder() + u"/Tamecase/tamecase.lock"_s));

        r = runCli({ u"--undo"_s });
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.contains(QByteArray(' ' + QByteArray::number(killAfter) + " Files Restored")),
            r.err.constData());
        QCOMPARE(entries(dir.path()), names);
        for (const QString& name : names)
            QCOMPARE(readFile(dir.path() + u'/' + name), name.toLatin1());
        QCOMPARE(entries(earlierDir.path()), QStringList { u"x_e.txt"_s });
        QVERIFY(!QFile::exists(home.dataFolder() + u"/Tamecase/backup.pending"_s));

        r = runCli({ u"--undo"_s });
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(entries(earlierDir.path()), QStringList { u"e.txt"_s });
        QVERIFY(!QFile::exists(home.dataFolder() + u"/Tamecase/backup.dat"_s));
    }

    // An undo killed halfway is finished by the next one: the entries already back count as
    // restored, no "Not restored" line, and no journal is left.
    void killedUndoIsFinished()
    {
        TestHome home;
        TestFolder dir;
        const QStringList names = sixFiles(dir.path());
        QCOMPARE(runCli({ u"--apply"_s, u"--no-log"_s, u"--prefix"_s, u"x_"_s, dir.path() }).exitCode, 0);
        QVERIFY(killedAfter({ u"--undo"_s }, 4));
        QCOMPARE(entries(dir.path()).filter(u"x_"_s).size(), 2);

        const Run r = runCli({ u"--undo"_s });
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(!r.err.contains("Not restored"), r.err.constData());
        QVERIFY2(r.err.contains(" 6 Files Restored"), r.err.constData());
        QCOMPARE(entries(dir.path()), names);
        QVERIFY(!QFile::exists(home.dataFolder() + u"/Tamecase/backup.dat"_s));
    }

    // The journal of a killed job still waiting to be undone stops the next --apply (exit 2,
    // a message naming --undo, nothing renamed) unless --discard-undo drops it on purpose.
    void waitingJournalStopsApply()
    {
        TestHome home;
        TestFolder killed;
        sixFiles(killed.path());
        QVERIFY(applyKilledAfter(killed.path(), 2));
        TestFolder dir;
        makeFile(dir.path() + u"/a"_s, "a");

        Run r = runCli({ u"--apply"_s, u"--prefix"_s, u"y_"_s, dir.path() });
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains("--undo") && r.err.contains("--discard-undo"), r.err.constData());
        QCOMPARE(entries(dir.path()), QStringList { u"a"_s });
        QVERIFY(QFile::exists(home.dataFolder() + u"/Tamecase/backup.pending"_s));

        // A preview is no renaming pass: it is not stopped.
        QCOMPARE(runCli({ u"--prefix"_s, u"y_"_s, dir.path() }).exitCode, 0);

        r = runCli({ u"--apply"_s, u"--discard-undo"_s, u"--prefix"_s, u"y_"_s, dir.path() });
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(entries(dir.path()), QStringList { u"y_a"_s });
        QCOMPARE(entries(killed.path()).filter(u"x_"_s).size(), 2);
        QVERIFY(!QFile::exists(home.dataFolder() + u"/Tamecase/backup.pending"_s));
    }

    // Where the journal cannot be written ahead, --apply renames nothing and exits 1 with one
    // message naming the file and the cause.
    void noJournalNoRename()
    {
        TestHome home;
        QVERIFY(QDir(home.dataFolder()).removeRecursively());
        makeFile(home.dataFolder(), "a file where the data folder should be");
        TestFolder dir;
        makeFile(dir.path() + u"/a"_s, "a");
        const Run r = runCli({ u"--apply"_s, u"--no-log"_s, u"--prefix"_s, u"x_"_s, dir.path() });
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("The undo journal could not be written:"), r.err.constData());
        QVERIFY2(r.err.contains("/Tamecase/backup.pending"), r.err.constData());
        QVERIFY2(r.err.contains("Nothing was renamed."), r.err.constData());
        QCOMPARE(r.err.count("could not be written"), 1);
        QCOMPARE(entries(dir.path()), QStringList { u"a"_s });
    }

    // A lock file that names no owner (left by a kill between creating and writing it), or an
    // empty companion of a dead job's lock, never stops a job or an undo.
    void ownerlessLockIsStale_data()
    {
        QTest::addColumn<QByteArray>("lock"); // "-": no lock file
        QTest::addColumn<QByteArray>("companion"); // "-": none
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("empty lock") << QByteArray() << QByteArray("-") << false;
        QTest::newRow("lock of garbage") << QByteArray("\0\0\0\0") << QByteArray("-") << false;
        QTest::newRow("unreadable lock") << QByteArray() << QByteArray("-") << true;
        QTest::newRow("dead job's lock, empty companion") << QByteArray("dead") << QByteArray() << false;
        QTest::newRow("empty lock, empty companion") << QByteArray() << QByteArray() << false;
        QTest::newRow("another host's lock")
            << QByteArray("4242\ntamecase-cli\nother-host\n") << QByteArray("-") << false;
    }
    void ownerlessLockIsStale()
    {
        QFETCH(QByteArray, lock);
        QFETCH(QByteArray, companion);
        QFETCH(bool, unreadable);
        TestHome home;
        TestFolder dir;
        makeFile(dir.path() + u"/a"_s, "a");
        const QString lockPath = home.dataFolder() + u"/Tamecase/tamecase.lock"_s;
        if (lock == "dead") {
            QProcess gone;
            gone.start(u"true"_s, QStringList());
            QVERIFY(gone.waitForStarted());
            const qint64 pid = gone.processId();
            QVERIFY(gone.waitForFinished());
            lock = QByteArray::number(pid) + "\ntamecase-cli\n\n";
        }
        for (int round = 0; round < 2; ++round) {
            makeFile(lockPath, lock);
            if (unreadable)
                QVERIFY(QFile::setPermissions(lockPath, QFileDevice::Permissions()));
            if (companion != "-")
                makeFile(lockPath + u".rmlock"_s, companion);
            const Run r = runCli(round == 0 ? QStringList { u"--apply"_s, u"--prefix"_s, u"x_"_s, dir.path() }
                                            : QStringList { u"--undo"_s });
            QVERIFY2(r.exitCode == 0, r.err.constData());
            QCOMPARE(entries(dir.path()), QStringList { round == 0 ? u"x_a"_s : u"a"_s });
        }
    }

    // Something other than a file at the lock's place (a FIFO would make an open wait for
    // ever) stops a job and an undo at once, with a message that names it.
    void lockPlaceTaken()
    {
        TestHome home;
        TestFolder dir;
        makeFile(dir.path() + u"/a"_s, "a");
        QVERIFY(QDir().mkpath(home.dataFolder() + u"/Tamecase"_s));
        const QString lockPath = home.dataFolder() + u"/Tamecase/tamecase.lock"_s;
        QCOMPARE(::mkfifo(QFile::encodeName(lockPath).constData(), 0600), 0);
        for (const QStringList& args : { QStringList { u"--apply"_s, u"--prefix"_s, u"x_"_s, dir.path() },
                 QStringList { u"--undo"_s } }) {
            const Run r = runCli(args);
            QCOMPARE(r.exitCode, 2);
            QVERIFY2(r.err.contains("not a regular file"), r.err.constData());
            QCOMPARE(entries(dir.path()), QStringList { u"a"_s });
        }
    }

    // The data folder on a full file system: the journal cannot be written ahead, so nothing
    // is renamed, the status is 1 and the message names the cause; the last job's journal stays
    // as it was and no temporary file is left.
    void fullDiskRenamesNothing()
    {
        TestHome home;
        SmallTmpfs tmpfs(512 * 1024);
        if (!tmpfs.mounted())
            QSKIP("mounting a tmpfs needs the super-user");
        qputenv("XDG_DATA_HOME", QFile::encodeName(tmpfs.path()));
        TestFolder dir;
        const QStringList names = sixFiles(dir.path());
        const QString data = tmpfs.path() + u"/Tamecase/"_s;
        const QByteArray earlier("\"/old/x\",\"/old/X\"\r\n");
        makeFile(data + u"backup.dat"_s, earlier);
        QVERIFY(SmallTmpfs::fill(tmpfs.path() + u"/filler"_s) > 0);

        const Run r = runCli({ u"--apply"_s, u"--no-log"_s, u"--prefix"_s, u"x_"_s, dir.path() });
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("No space left on device"), r.err.constData());
        QVERIFY2(r.err.contains("Nothing was renamed"), r.err.constData());
        QCOMPARE(entries(dir.path()), names);
        QCOMPARE(readFile(data + u"backup.dat"_s), earlier);
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList { u"backup.dat"_s, u"tamecase.lock"_s }));
    }

    // Jobs started at once over one data folder take turns: each renames all of its folder
    // and leaves its journal, or renames nothing and says another job is running. No job
    // removes the lock file of another.
    void racingJobsTakeTurns()
    {
        TestHome home;
        SmallTmpfs tmpfs(8 * 1024 * 1024);
        if (!tmpfs.mounted())
            QSKIP("mounting a tmpfs needs the super-user");
        qputenv("XDG_DATA_HOME", QFile::encodeName(tmpfs.path()));
        constexpr int kJobs = 8;
        std::vector<std::unique_ptr<TestFolder>> folders;
        std::vector<std::unique_ptr<QProcess>> jobs;
        for (int i = 0; i < kJobs; ++i) {
            folders.push_back(std::make_unique<TestFolder>());
            sixFiles(folders.back()->path());
            jobs.push_back(std::make_unique<QProcess>());
            jobs.back()->start(qEnvironmentVariable("TAMECASE_CLI"),
                { u"--case"_s, u"keep"_s, u"--no-cap-after"_s, u"--ext"_s, u"keep"_s, u"--apply"_s,
                    u"--no-log"_s, u"--prefix"_s, u"x_"_s, folders.back()->path() });
        }
        int renamed = 0;
        for (int i = 0; i < kJobs; ++i) {
            QProcess& job = *jobs[size_t(i)];
            QVERIFY(job.waitForFinished(60000));
            const QByteArray err = job.readAllStandardError();
            QVERIFY2(!err.contains("lock file"), err.constData());
            const QStringList after = entries(folders[size_t(i)]->path());
            if (job.exitCode() == 0) {
                ++renamed;
                QCOMPARE(after, (QStringList { u"x_a"_s, u"x_b"_s, u"x_c"_s, u"x_d"_s, u"x_e"_s, u"x_f"_s }));
            } else {
                QCOMPARE(job.exitCode(), 2);
                QVERIFY2(err.contains("another Tamecase job is running"), err.constData());
                QCOMPARE(after, (QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s }));
            }
        }
        QVERIFY(renamed >= 1);
        QVERIFY(QFileInfo(tmpfs.path() + u"/Tamecase/tamecase.lock"_s).isFile());
        // The last of them is undone, whole.
        const Run undo = runCli({ u"--undo"_s });
        QVERIFY2(undo.exitCode == 0, undo.err.constData());
        QVERIFY2(undo.err.contains(" 6 Files Restored"), undo.err.constData());
    }

    // A 70,000-character prefix stands once in the log: the log of one job is bounded by its
    // rows and options, and a small file system holds it easily.
    void longPrefixLoggedOnce()
    {
        TestHome home;
        SmallTmpfs tmpfs(2 * 1024 * 1024);
        if (!tmpfs.mounted())
            QSKIP("mounting a tmpfs needs the super-user");
        qputenv("XDG_DATA_HOME", QFile::encodeName(tmpfs.path()));
        TestFolder dir;
        sixFiles(dir.path());
        const QString prefix(70000, u'p');
        const Run r = runCli({ u"--apply"_s, u"--prefix"_s, prefix, dir.path() });
        // Names that long cannot be given: every row has a remark, and nothing is renamed.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(!r.err.contains("No space left"), r.err.constData());
        const QByteArray log = readFile(tmpfs.path() + u"/Tamecase/Tamecase.log"_s);
        QCOMPARE(log.count(prefix.toUtf8()), qsizetype(1));
        QVERIFY(log.size() < prefix.size() + 4096);
    }

    // A finished pass leaves exactly the designed journal and no pending one.
    void finishedPassLeavesTheDesignedJournal()
    {
        TestHome home;
        TestFolder dir;
        makeFile(dir.path() + u"/a"_s, "a");
        makeFile(dir.path() + u"/b"_s, "b");
        const Run r = runCli({ u"--apply"_s, u"--no-log"_s, u"--prefix"_s, u"x_"_s, dir.path() });
        QCOMPARE(r.exitCode, 0);
        const QString d = dir.path();
        // In listing order, which is the file system's.
        QList<QByteArray> lines = readFile(home.dataFolder() + u"/Tamecase/backup.dat"_s).split('\n');
        QCOMPARE(lines.takeLast(), QByteArray());
        std::sort(lines.begin(), lines.end());
        QCOMPARE(lines,
            (QList<QByteArray> { QString(u'"' + d + u"/a\",\""_s + d + u"/x_a\"\r"_s).toUtf8(),
                QString(u'"' + d + u"/b\",\""_s + d + u"/x_b\"\r"_s).toUtf8() }));
        QVERIFY(!QFile::exists(home.dataFolder() + u"/Tamecase/backup.pending"_s));
    }

    // While another Tamecase process holds the job lock, neither a job nor an undo renames
    // anything: both say why and exit with 2.
    void secondJobRefused()
    {
        TestHome home;
        TestFolder dir;
        makeFile(dir.path() + u"/a"_s, "a");
        QVERIFY(QDir().mkpath(home.dataFolder() + u"/Tamecase"_s));
        QLockFile other(home.dataFolder() + u"/Tamecase/tamecase.lock"_s);
        QVERIFY(other.tryLock(0));

        for (const QStringList& args : { QStringList { u"--apply"_s, u"--prefix"_s, u"x_"_s, dir.path() },
                 QStringList { u"--undo"_s } }) {
            const Run r = runCli(args);
            QCOMPARE(r.exitCode, 2);
            QVERIFY2(r.err.contains("another Tamecase job is running"), r.err.constData());
            QCOMPARE(entries(dir.path()), QStringList { u"a"_s });
        }
        other.unlock();
        QCOMPARE(runCli({ u"--apply"_s, u"--prefix"_s, u"x_"_s, dir.path() }).exitCode, 0);
        QCOMPARE(entries(dir.path()), QStringList { u"x_a"_s });
    }

    // --regex reads each FROM as a pattern, wherever it stands on the line; "\\=" is a literal
    // "=" in a FROM; a FROM that is no pattern stops the job before anything is renamed.
    void regexReplace_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err"); // the first line of standard error

        QTest::newRow("swap two parts")
            << strings({ "Artist - Title.mp3" })
            << strings({ "--regex", "--replace", "^(.+?) - (.+)$=\\2 - \\1" })
            << strings({ "Title - Artist.mp3" }) << 0 << QByteArray("1 of 1 files done");
        QTest::newRow("strip a trailing (1)")
            << strings({ "photo (1).jpg", "photo.txt" })
            << strings({ "--regex", "--replace", " ?\\(1\\)$=(Null)" })
            << strings({ "photo.jpg", "photo.txt" }) << 0 << QByteArray("1 of 1 files done");
        QTest::newRow("\\= is a literal = in FROM")
            << strings({ "a=b.txt" }) << strings({ "--regex", "--replace", "(?<\\=a)\\=b=-" })
            << strings({ "a-.txt" }) << 0 << QByteArray("1 of 1 files done");
        QTest::newRow("--regex after the pairs")
            << strings({ "a.b.txt" }) << strings({ "--replace", "\\.=_", "--regex" })
            << strings({ "a_b.txt" }) << 0 << QByteArray("1 of 1 files done");
        QTest::newRow("without --regex FROM is text")
            << strings({ "a.b.txt", "acb.txt" }) << strings({ "--replace", ".=_" })
            << strings({ "a_b.txt", "acb.txt" }) << 0 << QByteArray("1 of 1 files done");
        QTest::newRow("no pattern") << strings({ "a.txt" }) << strings({ "--regex", "--replace", "(a=b" })
                                    << strings({ "a.txt" }) << 2
                                    << QByteArray(
                                           "tamecase-cli: The replace list's pattern '(a' is not a valid "
                                           "regular expression: missing closing parenthesis at position 2");
        QTest::newRow("runaway pattern")
            << QStringList { QString(200, u'a') + u"!.txt"_s, u"aa.txt"_s }
            << strings({ "--regex", "--replace", "(a+)+$=x", "--prefix", "p_" })
            << QStringList { u"p_"_s + QString(200, u'a') + u"!.txt"_s, u"p_x.txt"_s } << 1
            << QByteArray("2 of 2 files done");
    }
    void regexReplace()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, args);
        TestHome home;
        TestFolder dir;
        for (const QString& f : files)
            makeFile(dir.path() + u'/' + f);
        const Run r = runCli(
            QStringList { u"--apply"_s, u"--format"_s, u"tsv"_s } + args + QStringList { dir.path() });
        QTEST(r.exitCode, "exitCode");
        QTEST(r.err.split('\n').value(0), "err");
        QTEST(entries(dir.path()), "after");
        if (r.exitCode == 1)
            QVERIFY2(r.out.contains("\tPattern too complex\n"), r.out.constData());
    }

    // The stored setting turns patterns on for the command line too, and the log names the
    // option after the pairs.
    void regexStoredAndLogged()
    {
        TestHome home;
        TestFolder dir;
        makeFile(home.configFolder() + u"/Tamecase/tamecase.ini"_s, "[Settings]\nRegex=1\n");
        makeFile(dir.path() + u"/acb.txt"_s);
        const Run r = runCli({ u"--apply"_s, u"--replace"_s, u"a.b=x"_s, dir.path() });
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(entries(dir.path()), QStringList { u"x.txt"_s });
        const QByteArray log = stripCr(readFile(home.dataFolder() + u"/Tamecase/Tamecase.log"_s));
        QVERIFY2(log.contains("\n 1 All occurrenced of 'a.b' were replaced by 'x'\n"
                              " 2 Replace list read as regular expressions\n\n"),
            log.constData());
    }

    void helpAndVersion()
    {
        Run r = runCli({ u"--version"_s });
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith("tamecase-cli "));
        r = runCli({ u"--help"_s });
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("--apply"));
        QVERIFY(r.out.contains("--regex --replace '^(.+?) - (.+)$=\\2 - \\1'"));
        QVERIFY(r.out.contains("--discard-undo"));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
