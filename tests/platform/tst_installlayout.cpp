// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Folders.h"

#include "TestFolder.h"
#include <QDir>
#include <QFile>
#include <QTest>

// The lookup of read-only program files, against the layouts of a build folder and of an
// installed prefix (bin/ beside share/tamecase/).
class TestInstallLayout : public QObject {
    Q_OBJECT

private:
    // Creates an empty file at path, making its parent folders first; the path must use '/'
    // separators, because the parent is cut at the last '/'.
    static void touch(const QString& path)
    {
        // For "prefix/share/tamecase/tamecase.html" this makes "prefix/share/tamecase"; the result
        // is not checked here, so a failure shows up as the open below failing.
        QDir().mkpath(path.left(path.lastIndexOf(u'/')));
        QFile f(path);
        // Opening for writing creates the file, and QFile closes it when it leaves scope, so the
        // file stays empty.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }

private Q_SLOTS:
    // Each row lists the files to create under the prefix and the path findProgramFile must return
    // when bin/ is the program folder.
    void findsReadOnlyFiles_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected"); // relative to the prefix
        const QString help = QStringLiteral("tamecase.html");
        QTest::newRow("installed prefix") << QStringList { QStringLiteral("share/tamecase/tamecase.html") }
                                          << QStringLiteral("share/tamecase/tamecase.html");
        QTest::newRow("beside the program first") << QStringList { QStringLiteral("bin/tamecase.html"),
            QStringLiteral("share/tamecase/tamecase.html") }
                                                  << QStringLiteral("bin/tamecase.html");
        // With no file present, the lookup still returns the path beside the program rather than
        // an empty string.
        QTest::newRow("nowhere: the place beside the program")
            << QStringList() << QStringLiteral("bin/tamecase.html");
        // Only share/tamecase/ counts, so a file in any other share subfolder is ignored and the
        // lookup falls back to bin/.
        QTest::newRow("another program's share folder is not ours")
            << QStringList { QStringLiteral("share/other/tamecase.html") }
            << QStringLiteral("bin/tamecase.html");
    }

    void findsReadOnlyFiles()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        TestFolder prefix;
        // bin/ is made even when no file goes there, because it is the program folder passed to
        // the lookup.
        QVERIFY(QDir().mkpath(prefix.path() + QStringLiteral("/bin")));
        for (const QString& f : present)
            touch(prefix.path() + u'/' + f);
        // The program folder is passed with a trailing slash, and the expected value is joined
        // onto the prefix, so both sides are full paths compared as strings.
        QCOMPARE(Folders::findProgramFile(
                     prefix.path() + QStringLiteral("/bin/"), QStringLiteral("tamecase.html")),
            QString(prefix.path() + u'/' + expected));
    }
};

QTEST_GUILESS_MAIN(TestInstallLayout)
#include "tst_installlayout.moc"
