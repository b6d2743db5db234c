// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include "app/CommandLine.h"
#include "app/SingleInstance.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Runs the built desktop program with arguments, with no display at all: a start that touched
// the window system would fail. runtime: its XDG_RUNTIME_DIR.
ProcessRun runProgram(const QStringList& arguments, const QString& runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    return runProcess(qEnvironmentVariable("TAMECASE_APP"), arguments, env);
}

} // namespace

// The desktop program's own options, answered before any window system is touched.
class TestProgramArguments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QFileInfo(qEnvironmentVariable("TAMECASE_APP")).isExecutable()); }

    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        const QByteArray help = CommandLine::helpText().toUtf8();
        QTest::newRow("--help") << QStringList { u"--help"_s } << 0 << help << QByteArray();
        QTest::newRow("-h") << QStringList { u"-h"_s } << 0 << help << QByteArray();
        QTest::newRow("--version") << QStringList { u"--version"_s } << 0
                                   << CommandLine::versionText().toUtf8() << QByteArray();
        QTest::newRow("--bogus") << QStringList { u"--bogus"_s } << 2 << QByteArray()
                                 << QByteArray(
                                        "tamecase: unknown option '--bogus' (tamecase --help lists the "
                                        "options)\n");
        QTest::newRow("--bogus after a folder")
            << QStringList { u"/tmp"_s, u"--bogus"_s } << 2 << QByteArray()
            << QByteArray("tamecase: unknown option '--bogus' (tamecase --help lists the options)\n");
    }
    // Without a display the program says so in one line and fails, instead of Qt's abort.
    void noDisplayIsOneLine()
    {
        const TestFolder runtime;
        const ProcessRun run = runProgram({}, runtime.path());
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.err, QByteArray("cannot open a display: set DISPLAY or WAYLAND_DISPLAY\n"));
    }

    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        TestFolder runtime;
        const ProcessRun r = runProgram(arguments, runtime.path());
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, err);
    }

    // "--" ends the options: a folder named "--x" is opened, here handed to the running
    // instance as a second start hands its folder over.
    void doubleDashEndsTheOptions()
    {
        TestFolder dir;
        QVERIFY(QDir(dir.path()).mkdir(u"--x"_s));
        SingleInstance running(dir.path() + u"/tamecase.instance"_s);
        QVERIFY(running.claim(CommandLine()));
        QSignalSpy opened(&running, &SingleInstance::openRequested);

        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_RUNTIME_DIR"_s, dir.path());
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(dir.path());
        second.start(qEnvironmentVariable("TAMECASE_APP"), { u"--"_s, u"--x"_s });
        QVERIFY(opened.wait(10000));
        QCOMPARE(opened.first().first().toStringList(), QStringList { dir.path() + u"/--x"_s });
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProgramArguments)
#include "tst_programarguments.moc"
