// SPDX-License-Identifier: GPL-3.0-or-later
// A test whose scratch folder cannot be made stops at once with the reason and writes nothing
// into the root folder or the current folder.
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <unistd.h>

// Where TMPDIR points for the probe.
enum class Place { UnderAFile, ReadOnly, Missing, Writable };

namespace {

// Names in the folder, hidden and system entries included, without . and ..; taken before and
// after the probe so any entry the probe leaves in the root folder or its working folder shows up
// as a difference.
QSet<QString> entriesOf(const QString& folder)
{
    const QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return QSet<QString>(names.cbegin(), names.cend());
}

} // namespace

// Lets QTest::addColumn<Place> and QFETCH carry the enum as a data column.
Q_DECLARE_METATYPE(Place)

class TestTestFolder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One Writable row per probe function: with a TMPDIR that exists and can be written, the probe
    // must pass.
    void probeRunsWhereItsFolderCanBeMade_data() { rows(false); }
    void probeRunsWhereItsFolderCanBeMade() { probe(); }

    // Three rows per probe function, nine in all, each pointing TMPDIR where no folder can be
    // made.
    void unwritableTemporaryFolderStopsTheTest_data() { rows(true); }
    void unwritableTemporaryFolderStopsTheTest() { probe(); }

    void pathIsAFreshFolderThatVanishes()
    {
        // Declared outside the block so the path can still be checked after both folders are
        // destroyed at the block's end.
        QString kept;
        {
            const TestFolder folder;
            kept = folder.path();
            QVERIFY(QFileInfo(kept).isAbsolute());
            QVERIFY(QFileInfo(kept).isDir());
            QVERIFY(entriesOf(kept).isEmpty());
            QCOMPARE(folder.filePath(QStringLiteral("a b")), kept + QStringLiteral("/a b"));
            const TestFolder inside(kept);
            // A folder made with a parent path lies directly in that parent.
            QCOMPARE(QFileInfo(inside.path()).path(), kept);
        }
        QVERIFY(!QFileInfo::exists(kept));
    }

private:
    static void rows(bool unwritable)
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<Place>("place");
        const char* functions[] = { "testFolder", "testFolderInParent", "testHome" };
        for (const char* function : functions) {
            if (!unwritable) {
                QTest::addRow("%s", function) << QString::fromLatin1(function) << Place::Writable;
                continue;
            }
            QTest::addRow("%s under a file", function) << QString::fromLatin1(function) << Place::UnderAFile;
            QTest::addRow("%s read-only", function) << QString::fromLatin1(function) << Place::ReadOnly;
            QTest::addRow("%s missing", function) << QString::fromLatin1(function) << Place::Missing;
        }
    }

    static void probe()
    {
        QFETCH(QString, function);
        QFETCH(Place, place);
        // Permission bits do not stop root, so when run as root the read-only row cannot fail the
        // way it is meant to.
        if (place == Place::ReadOnly && ::geteuid() == 0)
            QSKIP("root writes into a read-only folder");
        const QString program = qEnvironmentVariable("TAMECASE_SCRATCH_PROBE");
        QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));

        const TestFolder scratch;
        const QString current = scratch.filePath(QStringLiteral("current"));
        QVERIFY(QDir().mkpath(current));
        QString tmp;
        switch (place) {
        case Place::UnderAFile:
            // makeFile gives back the path of the plain file it made, so TMPDIR names a path below
            // a regular file, which can never be created as a folder.
            tmp = makeFile(scratch.filePath(QStringLiteral("file"))) + QStringLiteral("/tmp");
            break;
        case Place::ReadOnly:
            tmp = scratch.filePath(QStringLiteral("readonly"));
            QVERIFY(QDir().mkpath(tmp));
            // The owner may list and enter the folder but not write to it, so no folder can be
            // made inside it.
            QVERIFY(QFile::setPermissions(tmp, QFile::ReadOwner | QFile::ExeOwner));
            break;
        case Place::Missing:
            tmp = scratch.filePath(QStringLiteral("missing"));
            break;
        case Place::Writable:
            tmp = scratch.filePath(QStringLiteral("tmp"));
            QVERIFY(QDir().mkpath(tmp));
            break;
        }
        // The process id and a random number keep the marker name from matching anything already
        // in the root folder or the working folder.
        const QString marker = QStringLiteral("tamecase-probe-%1-%2")
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(QRandomGenerator::global()->generate());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp);
        env.insert(QStringLiteral("TAMECASE_PROBE_MARKER"), marker);
        // Keeps QtTest's crash handler from trying to dump a stack if the probe aborts.
        env.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
        // Snapshot of the root folder: an empty scratch path would turn the absolute write into
        // one at /marker.
        const QSet<QString> rootBefore = entriesOf(QStringLiteral("/"));
        // The probe runs with current as its working folder, so a relative write from an empty
        // path would land there.
        const ProcessRun run = runProcess(program, { function }, env, current);
        const QSet<QString> rootAfter = entriesOf(QStringLiteral("/"));
        const QString output = QString::fromLocal8Bit(run.out + run.err);

        QVERIFY2((rootAfter - rootBefore).isEmpty(),
            qPrintable(QStringList((rootAfter - rootBefore).values()).join(u' ')));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/") + marker));
        QVERIFY2(
            entriesOf(current).isEmpty(), qPrintable(QStringList(entriesOf(current).values()).join(u' ')));
        if (place == Place::Writable) {
            QVERIFY2(run.exitCode == 0, qPrintable(output));
            return;
        }
        // Every failing place must end the probe with a non-zero exit, a message naming the TMPDIR
        // path, and no PASS line for the function that was run.
        QVERIFY2(run.exitCode != 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("cannot make a scratch folder in ")), qPrintable(output));
        QVERIFY2(output.contains(tmp), qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("PASS   : ScratchProbe::") + function), qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestTestFolder)
#include "tst_testfolder.moc"
