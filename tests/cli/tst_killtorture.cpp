// SPDX-License-Identifier: GPL-3.0-or-later
// Rename jobs and undos of tamecase-cli killed at random moments, then undone until no journal
// is left: every file must be back under its original name with its own content, no undo may
// report a file that is already back, no new job may take the place of a killed undo's
// journal, and no lock may stay jammed.
//
// The seed and the number of rounds come from TAMECASE_TORTURE_SEED and TAMECASE_TORTURE_ROUNDS
// (a short fixed run by default); a longer sweep outside CI, from the build folder:
//     for s in $(seq 1 50); do TAMECASE_TORTURE_SEED=$s TAMECASE_TORTURE_ROUNDS=40
//         ctest -R cli_tst_killtorture || break; done
#include "TestSupport.h"

#include <QtTest>

#include <QProcess>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace {

struct Outcome {
    bool killed = false;
    int exitCode = -1;
    QByteArray err;
};

// Runs tamecase-cli with args. A kill comes either after killAfter renames (killAfter >= 0: the
// kill tests' build of tamecase-cli, which kills itself) or from outside after delayMs
// (delayMs >= 0); neither when both are -1.
Outcome run(const QStringList& args, int killAfter, int delayMs)
{
    QProcess p;
    p.setProgram(qEnvironmentVariable(killAfter >= 0 ? "TAMECASE_KILLABLE_CLI" : "TAMECASE_CLI"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (killAfter >= 0)
        env.insert(u"TAMECASE_TEST_KILL_AFTER"_s, QString::number(killAfter));
    p.setProcessEnvironment(env);
    p.setArguments(args);
    p.start();
    Outcome o;
    if (!p.waitForStarted(60000))
        return o;
    if (delayMs >= 0 && !p.waitForFinished(delayMs))
        p.kill();
    p.waitForFinished(60000);
    o.killed = p.exitStatus() == QProcess::CrashExit;
    o.exitCode = o.killed ? -1 : p.exitCode();
    o.err = p.readAllStandardError();
    return o;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class TestKillTorture : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(QFileInfo(qEnvironmentVariable("TAMECASE_CLI")).isExecutable());
        QVERIFY(QFileInfo(qEnvironmentVariable("TAMECASE_KILLABLE_CLI")).isExecutable());
    }

    void randomKills()
    {
        bool ok = false;
        const quint32 seed = qEnvironmentVariableIntValue("TAMECASE_TORTURE_SEED", &ok);
        const int roundsSet = qEnvironmentVariableIntValue("TAMECASE_TORTURE_ROUNDS");
        const int rounds = roundsSet > 0 ? roundsSet : 16;
        QRandomGenerator random(ok ? seed : 28u);
        // A kill at a random moment: after a count of renames, or after a delay.
        const auto kill = [&](int files, int& killAfter, int& delayMs) {
            killAfter = -1;
            delayMs = -1;
            switch (random.bounded(3)) {
            case 0:
                killAfter = random.bounded(files + 1);
                break;
            case 1:
                delayMs = random.bounded(120);
                break;
            default:
                break; // runs to its end
            }
        };

        for (int round = 0; round < rounds; ++round) {
            TestHome home;
            TestFolder dir;
            const int files = 20 + random.bounded(180);
            QStringList names;
            for (int i = 0; i < files; ++i) {
                names << u"file %1.txt"_s.arg(i, 3, 10, QLatin1Char('0'));
                makeFile(dir.path() + u'/' + names.back(), names.back().toUtf8());
            }
            names.sort();
            const QString context
                = u"seed %1, round %2, %3 files"_s.arg(ok ? seed : 28u).arg(round).arg(files);

            int killAfter = -1;
            int delayMs = -1;
            kill(files, killAfter, delayMs);
            const Outcome applied = run(
                { u"--apply"_s, u"--no-log"_s, u"--prefix"_s, u"x_"_s, u"--case"_s, u"upper"_s, dir.path() },
                killAfter, delayMs);
            QVERIFY2(applied.killed || applied.exitCode == 0,
                qPrintable(context + u": "_s + QString::fromUtf8(applied.err)));

            // Undo, itself killed now and then, until a whole undo finds nothing left.
            const QString data = home.dataFolder() + u"/Tamecase/"_s;
            bool done = false;
            for (int attempt = 0; attempt < 30 && !done; ++attempt) {
                kill(files, killAfter, delayMs);
                if (attempt >= 10)
                    killAfter = delayMs = -1; // make sure it ends
                const Outcome undone = run({ u"--undo"_s }, killAfter, delayMs);
                if (undone.killed) {
                    // A new job after an undo killed once it had begun renames nothing: it
                    // names --undo, and the undo can still finish.
                    if (QFile::exists(data + u"backup.undoing"_s) && QFile::exists(data + u"backup.dat"_s)
                        && random.bounded(2) == 0) {
                        const QStringList before = entries(dir.path());
                        const Outcome next = run(
                            { u"--apply"_s, u"--no-log"_s, u"--prefix"_s, u"z_"_s, dir.path() }, -1, -1);
                        QVERIFY2(next.exitCode == 2 && next.err.contains("--undo"),
                            qPrintable(context + u": "_s + QString::fromUtf8(next.err)));
                        QCOMPARE(entries(dir.path()), before);
                    }
                    continue;
                }
                QVERIFY2(undone.exitCode == 0, qPrintable(context + u": "_s + QString::fromUtf8(undone.err)));
                QVERIFY2(!undone.err.contains("Not restored"),
                    qPrintable(context + u": "_s + QString::fromUtf8(undone.err)));
                done = !QFile::exists(data + u"backup.dat"_s) && !QFile::exists(data + u"backup.pending"_s);
            }
            QVERIFY2(done, qPrintable(context));
            QCOMPARE(entries(dir.path()), names);
            for (const QString& name : names)
                QCOMPARE(readFile(dir.path() + u'/' + name), name.toUtf8());

            // No lock stays jammed: a new job runs.
            const Outcome again = run(
                { u"--apply"_s, u"--no-log"_s, u"--no-undo"_s, u"--prefix"_s, u"y_"_s, dir.path() }, -1, -1);
            QVERIFY2(again.exitCode == 0, qPrintable(context + u": "_s + QString::fromUtf8(again.err)));
        }
    }
};

QTEST_GUILESS_MAIN(TestKillTorture)
#include "tst_killtorture.moc"
