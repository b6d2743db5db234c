// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include "app/SingleInstance.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondStartRaisesTheFirst()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("instance"));
        SingleInstance first(name);
        QVERIFY(first.claim());
        QVERIFY(first.isRunningInstance());
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);

        SingleInstance second(name);
        QVERIFY(!second.claim());
        QVERIFY(!second.isRunningInstance());
        QVERIFY(raised.wait(5000));
        QCOMPARE(raised.count(), 1);

        SingleInstance third(name);
        QVERIFY(!third.claim());
        QTRY_COMPARE(raised.count(), 2);
    }

    // A crashed instance leaves its socket file behind; nobody answers on it, so the next
    // start takes the name over.
    void staleNameIsTakenOver()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("instance"));
        const QByteArray path = QFile::encodeName(name);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(name));

        SingleInstance next(name);
        QVERIFY(next.claim());
        QVERIFY(next.isRunningInstance());
        QSignalSpy raised(&next, &SingleInstance::raiseRequested);
        SingleInstance later(name);
        QVERIFY(!later.claim());
        QVERIFY(raised.wait(5000));
    }

    void defaultNameIsPerUser()
    {
        const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCOMPARE(SingleInstance::defaultName(), runtime.path() + QStringLiteral("/tamecase.instance"));
        qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(SingleInstance::defaultName(), QStringLiteral("tamecase-") + QString::number(::getuid()));
        qputenv("XDG_RUNTIME_DIR", old);
    }

    // The real program, started while an instance runs, asks it to come forward and ends at
    // once without showing a window or writing a setting.
    void secondProgramEndsWithoutWriting()
    {
        const QString program = qEnvironmentVariable("TAMECASE_APP");
        if (program.isEmpty())
            QSKIP("TAMECASE_APP is not set");
        QTemporaryDir home;
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        const QString config = home.filePath(QStringLiteral("config"));
        const QString data = home.filePath(QStringLiteral("data"));
        for (const QString& folder : { runtime, config, data })
            QVERIFY(QDir().mkpath(folder));

        SingleInstance first(runtime + QStringLiteral("/tamecase.instance"));
        QVERIFY(first.claim());
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);

        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        second.start(program, { home.path(), QStringLiteral("/r") });
        QVERIFY(raised.wait(10000));
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(QDir(config).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
        QVERIFY(QDir(data).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
