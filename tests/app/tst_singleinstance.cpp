// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "platform/Folders.h"

#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// Connects the socket fd to the one listening at path: 0, or -1 with errno set. (The system
// call goes through std::invoke, so that no reader takes it for a Qt connection.)
int connectTo(int fd, const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()) + 1);
    return std::invoke(::connect, fd, reinterpret_cast<const sockaddr*>(&address), socklen_t(sizeof address));
}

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

    // The lock of an instance that runs holds however old it is: a later start hands over.
    void oldLockOfARunningInstanceHolds()
    {
        Running first;
        QVERIFY(first.claimed);
        const QByteArray lock = QFile::encodeName(first.name + u".lock"_s);
        const timeval dayAgo[2] = { { ::time(nullptr) - 86400, 0 }, { ::time(nullptr) - 86400, 0 } };
        QCOMPARE(::utimes(lock.constData(), dayAgo), 0);
        SingleInstance later(first.name);
        QVERIFY(!later.claim(CommandLine()));
        QVERIFY(!later.isRunningInstance());
        QVERIFY(first.raised.wait(5000));
    }

    // With $XDG_RUNTIME_DIR the name lies there; without it, in a folder of the user's own in
    // the temporary folder, made private.
    void defaultNameIsPerUser()
    {
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray oldTemp = qgetenv("TMPDIR");
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", oldRuntime);
            qputenv("TMPDIR", oldTemp);
        });
        TestFolder runtime;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QCOMPARE(SingleInstance::defaultName(), runtime.path() + u"/tamecase.instance"_s);

        TestFolder temp;
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        const QString own = temp.filePath(u"tamecase-runtime-"_s + QString::number(::getuid()));
        const mode_t oldMask = ::umask(0277);
        const QString name = SingleInstance::defaultName();
        ::umask(oldMask);
        QCOMPARE(name, own + u"/tamecase.instance"_s);
        struct stat status { };
        QCOMPARE(::lstat(QFile::encodeName(own).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0700));
        QCOMPARE(SingleInstance::defaultName(), name);

        // A folder at that place that is not private gives no name: such a start runs on its own.
        QVERIFY(QDir(own).removeRecursively());
        QVERIFY(QDir().mkpath(own + u"-real"_s));
        QVERIFY(QFile::link(own + u"-real"_s, own));
        QCOMPARE(SingleInstance::defaultName(), QString());
        SingleInstance alone(QString {});
        QVERIFY(alone.claim(CommandLine()));
        QVERIFY(!alone.isRunningInstance());
    }

    // The runtime folder is used only when it is private to the user: a real folder (no
    // symbolic link), owned by the user, mode 0700; one found otherwise is never repaired.
    void privateFolderChecks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("otherOwner");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("missing: made") << u"missing"_s << false << true;
        QTest::newRow("private") << u"0700"_s << false << true;
        QTest::newRow("readable by others") << u"0755"_s << false << false;
        QTest::newRow("writable by all") << u"1777"_s << false << false;
        QTest::newRow("another owner's") << u"0700"_s << true << false;
        QTest::newRow("another owner's, missing") << u"missing"_s << true << false;
        QTest::newRow("link to a private folder") << u"link"_s << false << false;
        QTest::newRow("a file") << u"file"_s << false << false;
    }
    void privateFolderChecks()
    {
        QFETCH(QString, kind);
        QFETCH(bool, otherOwner);
        QFETCH(bool, accepted);
        TestFolder dir;
        const QString folder = dir.filePath(u"runtime"_s);
        const QByteArray path = QFile::encodeName(folder);
        if (kind == u"link"_s) {
            const QString target = dir.filePath(u"target"_s);
            QCOMPARE(::mkdir(QFile::encodeName(target).constData(), 0700), 0);
            QVERIFY(QFile::link(target, folder));
        } else if (kind == u"file"_s) {
            makeFile(folder);
        } else if (kind != u"missing"_s) {
            QCOMPARE(::mkdir(path.constData(), 0700), 0);
            QCOMPARE(::chmod(path.constData(), mode_t(kind.toUInt(nullptr, 8))), 0);
        }
        QString why;
        QCOMPARE(Folders::makePrivateFolder(folder, otherOwner ? ::getuid() + 1 : ::getuid(), why), accepted);
        QCOMPARE(why.isEmpty(), accepted);
        struct stat status { };
        if (accepted) {
            QCOMPARE(::lstat(path.constData(), &status), 0);
            QCOMPARE(status.st_mode & 07777, mode_t(0700));
        } else if (kind.startsWith(u'0') || kind.startsWith(u'1')) {
            QCOMPARE(::lstat(path.constData(), &status), 0);
            QCOMPARE(status.st_mode & 07777, mode_t(kind.toUInt(nullptr, 8)));
        }
    }

    // Another user's socket at the name gets nothing: the start that finds it runs on its own
    // and sends no request. An instance drops a connection from another user unanswered.
    void otherUsersAreNotTalkedTo()
    {
        Running first;
        QVERIFY(first.claimed);
        SingleInstance stranger(first.name);
        stranger.setUser(::getuid() + 1);
        QVERIFY(stranger.claim(CommandLine({ u"/music"_s })));
        QVERIFY(!stranger.isRunningInstance());

        TestFolder dir;
        const QString name = dir.filePath(u"instance"_s);
        SingleInstance guarded(name);
        guarded.setUser(::getuid() + 1);
        QVERIFY(guarded.claim(CommandLine()));
        QSignalSpy raised(&guarded, &SingleInstance::raiseRequested);
        SingleInstance other(name);
        QVERIFY(!other.claim(CommandLine()));
        QTest::qWait(200);
        guarded.setUser(::getuid());
        SingleInstance own(name);
        QVERIFY(!own.claim(CommandLine({ u"/music"_s })));
        QSignalSpy opened(&guarded, &SingleInstance::openRequested);
        QVERIFY(opened.wait(5000));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(raised.count(), 0);

        QTest::qWait(100);
        QCOMPARE(first.raised.count() + first.opened.count(), 0);
    }

    // Connections held open in their hundreds: the instance keeps the newest few, ends the
    // rest, and the next start is still answered.
    void floodOfHeldConnections()
    {
        Running first;
        QVERIFY(first.claimed);
        constexpr int Held = 300;
        std::vector<int> held;
        const auto closeAll = qScopeGuard([&] {
            for (const int fd : held)
                ::close(fd);
        });
        for (int i = 0; i < Held; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            QVERIFY(fd >= 0);
            held.push_back(fd);
            // A full backlog refuses for a moment: the instance drains it as the loop runs.
            while (connectTo(fd, first.name) != 0) {
                QVERIFY2(errno == EAGAIN, std::strerror(errno));
                QTest::qWait(1);
            }
            QCOMPARE(::send(fd, "open\n/a", 7, MSG_NOSIGNAL), ssize_t(7));
        }
        auto ended = [&] {
            int count = 0;
            for (const int fd : held) {
                char byte = 0;
                if (::recv(fd, &byte, 1, MSG_DONTWAIT) == 0)
                    ++count;
            }
            return count;
        };
        QTRY_COMPARE(ended(), Held - SingleInstance::MaxOpenRequests);
        QTest::qWait(50);
        QCOMPARE(ended(), Held - SingleInstance::MaxOpenRequests);

        SingleInstance next(first.name);
        QVERIFY(!next.claim(CommandLine()));
        QVERIFY(first.raised.wait(5000));
        QCOMPARE(first.opened.count(), 0);
    }

    // Accepting fails while the process has no descriptor left; the instance goes on listening
    // and answers once there is room again.
    void listensOnAfterAcceptFails()
    {
        Running first;
        QVERIFY(first.claimed);
        rlimit old {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
        std::vector<int> fillers;
        int client = -1;
        {
            const auto restore = qScopeGuard([&] {
                for (const int fd : fillers)
                    ::close(fd);
                ::setrlimit(RLIMIT_NOFILE, &old);
            });
            const int folder = ::open(QFile::encodeName(first.dir.path()).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(folder >= 0);
            fillers.push_back(folder);
            rlimit tight = old;
            tight.rlim_cur = std::min<rlim_t>(old.rlim_cur, 512);
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
            for (int fd; (fd = ::fcntl(folder, F_DUPFD_CLOEXEC, 0)) >= 0;)
                fillers.push_back(fd);
            QCOMPARE(errno, EMFILE);
            QVERIFY(!fillers.empty());
            ::close(fillers.back());
            fillers.pop_back();
            client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            QVERIFY(client >= 0);
            QCOMPARE(connectTo(client, first.name), 0);
            QTest::qWait(300);
        }
        QVERIFY(first.instance.isRunningInstance());
        QVERIFY(QFileInfo::exists(first.name));
        QCOMPARE(::send(client, "raise\n", 6, MSG_NOSIGNAL), ssize_t(6));
        ::close(client);
        QVERIFY(first.raised.wait(5000));

        SingleInstance next(first.name);
        QVERIFY(!next.claim(CommandLine()));
        QTRY_COMPARE(first.raised.count(), 2);
    }

    // Starts of the real program at the same moment make exactly one instance; the others hand
    // over and end. The instance is then killed: its lock and socket go to the next round's
    // winner.
    void simultaneousStartsMakeOneInstance()
    {
        const QString program = qEnvironmentVariable("TAMECASE_APP");
        if (program.isEmpty())
            QSKIP("TAMECASE_APP is not set");
        TestFolder home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* folder : { "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME" }) {
            const QString place = home.filePath(QString::fromLatin1(folder));
            QVERIFY(QDir().mkpath(place));
            env.insert(QString::fromLatin1(folder), place);
        }
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        constexpr int Starts = 6;
        for (int round = 0; round < 3; ++round) {
            std::vector<std::unique_ptr<QProcess>> starts;
            for (int i = 0; i < Starts; ++i) {
                starts.push_back(std::make_unique<QProcess>());
                starts.back()->setProcessEnvironment(env);
                starts.back()->start(program, {});
            }
            QDeadlineTimer deadline(60000);
            auto running = [&] {
                return std::count_if(starts.begin(), starts.end(),
                    [](const auto& p) { return p->state() != QProcess::NotRunning; });
            };
            while (running() > 1 && !deadline.hasExpired())
                QTest::qWait(50);
            // The one left is the instance: it stays, however long the others take.
            QTest::qWait(500);
            QCOMPARE(running(), 1);
            for (const auto& p : starts) {
                if (p->state() == QProcess::NotRunning) {
                    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
                    QCOMPARE(p->exitCode(), 0);
                } else {
                    p->kill();
                    QVERIFY(p->waitForFinished(10000));
                }
            }
        }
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
