// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include "app/CommandLine.h"
#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// An instance that has claimed a name in a temporary folder, with what it was asked for.
struct Running {
    TestFolder dir;
    QString name = dir.filePath(u"instance"_s);
    SingleInstance instance { name };
    bool claimed = instance.claim(CommandLine());
    QSignalSpy raised { &instance, &SingleInstance::raiseRequested };
    QSignalSpy opened { &instance, &SingleInstance::openRequested };
};

class TestSingleInstance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondStartRaisesTheFirst()
    {
        TestFolder dir;
        const QString name = dir.filePath(QStringLiteral("instance"));
        SingleInstance first(name);
        QVERIFY(first.claim(CommandLine()));
        QVERIFY(first.isRunningInstance());
        QSignalSpy raised(&first, &SingleInstance::raiseRequested);

        SingleInstance second(name);
        QVERIFY(!second.claim(CommandLine()));
        QVERIFY(!second.isRunningInstance());
        QVERIFY(raised.wait(5000));
        QCOMPARE(raised.count(), 1);

        SingleInstance third(name);
        QVERIFY(!third.claim(CommandLine()));
        QTRY_COMPARE(raised.count(), 2);
    }

    // A crashed instance leaves its socket file behind; nobody answers on it, so the next
    // start takes the name over.
    void staleNameIsTakenOver()
    {
        TestFolder dir;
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
        QVERIFY(next.claim(CommandLine()));
        QVERIFY(next.isRunningInstance());
        QSignalSpy raised(&next, &SingleInstance::raiseRequested);
        SingleInstance later(name);
        QVERIFY(!later.claim(CommandLine()));
        QVERIFY(raised.wait(5000));
    }

    void defaultNameIsPerUser()
    {
        const QByteArray old = qgetenv("XDG_RUNTIME_DIR");
        TestFolder runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCOMPARE(SingleInstance::defaultName(), runtime.path() + QStringLiteral("/tamecase.instance"));
        qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(SingleInstance::defaultName(), QStringLiteral("tamecase-") + QString::number(::getuid()));
        qputenv("XDG_RUNTIME_DIR", old);
    }

    // A start with a folder hands it over, made absolute from where that start ran, with
    // "/r"; every character of the folder is kept, quotes included.
    void secondStartHandsItsFolderOver()
    {
        Running first;
        QVERIFY(first.claimed);
        const QString old = QDir::currentPath();
        QVERIFY(QDir::setCurrent(first.dir.path()));
        SingleInstance second(first.name);
        const bool claimed = second.claim(CommandLine({ u"ends in quote\""_s, u"/r"_s, u"third"_s }));
        QDir::setCurrent(old);
        QVERIFY(!claimed);
        QVERIFY(first.opened.wait(5000));
        QCOMPARE(first.opened.first().first().toStringList(),
            QStringList({ first.dir.path() + u"/ends in quote\""_s, u"/r"_s }));

        SingleInstance third(first.name);
        QVERIFY(!third.claim(CommandLine({ u"/a\nb"_s })));
        QTRY_COMPARE(first.opened.count(), 2);
        QCOMPARE(first.opened.last().first().toStringList(), QStringList { u"/a\nb"_s });
        QCOMPARE(first.raised.count(), 0);
    }

    // The activation token a start was given travels with its request, whether it raises or
    // opens; one that no request could carry is left behind and the request still served.
    void activationTokenTravelsWithTheRequest()
    {
        const QByteArray old = qgetenv("XDG_ACTIVATION_TOKEN");
        const auto restore = qScopeGuard([&] {
            if (old.isNull())
                qunsetenv("XDG_ACTIVATION_TOKEN");
            else
                qputenv("XDG_ACTIVATION_TOKEN", old);
        });
        Running first;
        QVERIFY(first.claimed);

        qputenv("XDG_ACTIVATION_TOKEN", "kwin-4711_a.b/c");
        SingleInstance second(first.name);
        QVERIFY(!second.claim(CommandLine({ u"/music"_s })));
        QVERIFY(first.opened.wait(5000));
        QCOMPARE(first.opened.last().at(0).toStringList(), QStringList { u"/music"_s });
        QCOMPARE(first.opened.last().at(1).toString(), u"kwin-4711_a.b/c"_s);
        SingleInstance third(first.name);
        QVERIFY(!third.claim(CommandLine()));
        QVERIFY(first.raised.wait(5000));
        QCOMPARE(first.raised.last().at(0).toString(), u"kwin-4711_a.b/c"_s);

        qputenv("XDG_ACTIVATION_TOKEN", "not one");
        SingleInstance fourth(first.name);
        QVERIFY(!fourth.claim(CommandLine()));
        QTRY_COMPARE(first.raised.count(), 2);
        QCOMPARE(first.raised.last().at(0).toString(), QString());
        qunsetenv("XDG_ACTIVATION_TOKEN");
        SingleInstance fifth(first.name);
        QVERIFY(!fifth.claim(CommandLine()));
        QTRY_COMPARE(first.raised.count(), 3);
        QCOMPARE(first.raised.last().at(0).toString(), QString());
    }

    // A request that is not one of the two forms, or too long, is ignored; the instance goes on
    // answering the next start.
    void malformedRequestsAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("unknown") << QByteArray("hello\n");
        QTest::newRow("raise and more") << QByteArray("raise\nx");
        QTest::newRow("open without words") << QByteArray("open\n");
        QTest::newRow("word without its end") << QByteArray("open\n/a");
        QTest::newRow("three words") << QByteArray("open\n/a\0/r\0x\0", 13);
        QTest::newRow("not UTF-8") << QByteArray("open\n/caf\xe9\0", 11);
        QTest::newRow("too long") << QByteArray("open\n") + QByteArray(SingleInstance::MaxRequestBytes, 'a')
                + '\0';
        QTest::newRow("token alone") << QByteArray("token abc\n");
        QTest::newRow("token line without its end") << QByteArray("token abc");
        QTest::newRow("empty token") << QByteArray("token \nraise\n");
        QTest::newRow("token with a space") << QByteArray("token a b\nraise\n");
        QTest::newRow("token too long") << QByteArray("token ")
                + QByteArray(SingleInstance::MaxTokenBytes + 1, 'a') + QByteArray("\nraise\n");
        QTest::newRow("two tokens") << QByteArray("token a\ntoken b\nraise\n");
    }
    void malformedRequestsAreIgnored()
    {
        QFETCH(QByteArray, request);
        Running first;
        QVERIFY(first.claimed);
        QLocalSocket socket;
        socket.connectToServer(first.name);
        QVERIFY(socket.waitForConnected(5000));
        socket.write(request);
        socket.flush();
        while (socket.bytesToWrite() > 0 && socket.state() == QLocalSocket::ConnectedState)
            socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();

        SingleInstance next(first.name);
        QVERIFY(!next.claim(CommandLine()));
        QVERIFY(first.raised.wait(5000));
        QCOMPARE(first.raised.count(), 1);
        QCOMPARE(first.opened.count(), 0);
    }

    // The real program, started while an instance runs, hands it the folder and "/r" and ends
    // at once without showing a window or writing a setting.
    void secondProgramEndsWithoutWriting()
    {
        const QString program = qEnvironmentVariable("TAMECASE_APP");
        if (program.isEmpty())
            QSKIP("TAMECASE_APP is not set");
        TestFolder home;
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        const QString config = home.filePath(QStringLiteral("config"));
        const QString data = home.filePath(QStringLiteral("data"));
        for (const QString& folder : { runtime, config, data })
            QVERIFY(QDir().mkpath(folder));

        SingleInstance first(runtime + QStringLiteral("/tamecase.instance"));
        QVERIFY(first.claim(CommandLine()));
        QSignalSpy opened(&first, &SingleInstance::openRequested);

        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(env);
        second.start(program, { home.path(), QStringLiteral("/r") });
        QVERIFY(opened.wait(10000));
        QCOMPARE(opened.first().first().toStringList(), QStringList({ home.path(), u"/r"_s }));
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(QDir(config).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
        QVERIFY(QDir(data).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
