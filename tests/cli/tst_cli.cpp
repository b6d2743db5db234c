#include "TestSupport.h"

#include <QtTest>

#include <QProcess>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built tamecase-cli with the test's own XDG folders. The case rules are kept out
// of the way (names keep their case) unless a test asks for the defaults.
Run runCli(const QStringList& args, bool defaultCase = false)
{
    QProcess p;
    p.setProgram(qEnvironmentVariable("TAMECASE_CLI"));
    const bool job
        = !args.contains(u"--undo"_s) && !args.contains(u"--help"_s) && !args.contains(u"--version"_s);
    p.setArguments(job && !defaultCase
            ? QStringList { u"--case"_s, u"keep"_s, u"--no-cap-after"_s, u"--ext"_s, u"keep"_s } + args
            : args);
    p.start();
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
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
    void initTestCase() { QVERIFY(QFileInfo(qEnvironmentVariable("TAMECASE_CLI")).isExecutable()); }

    void previewTouchesNothing()
    {
        TestHome home;
        QTemporaryDir dir;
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
        QTemporaryDir dir;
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
        QTemporaryDir dir;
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
        QTemporaryDir dir;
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
        QTemporaryDir dir;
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
        QTemporaryDir dir;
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

    void recursiveListing()
    {
        TestHome home;
        QTemporaryDir dir;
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
        QTemporaryDir dir;
        makeFile(dir.path() + u"/a"_s);
        const Run r = runCli(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(r.err.startsWith("tamecase-cli: "));
        QCOMPARE(entries(dir.path()), QStringList { u"a"_s });
    }

    // A job applied here is undone here: the journal and the log live in the data folder, and
    // --no-undo / --no-log leave them out.
    void applyThenUndo()
    {
        TestHome home;
        QTemporaryDir dir;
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

    void helpAndVersion()
    {
        Run r = runCli({ u"--version"_s });
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith("tamecase-cli "));
        r = runCli({ u"--help"_s });
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains("--apply"));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
