// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include "app/CommandLine.h"

#include "platform/Folders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QUtf8StringView>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

const QByteArray RaiseRequest = "raise\n";
const QByteArray OpenRequest = "open\n";
const QByteArray TokenLine = "token ";
constexpr int ConnectTimeout = 1000;
// How long a start waits between its tries to reach an instance that holds the lock but does
// not listen yet.
constexpr int ClaimRetryMs = 20;
// How long accepting rests when the process has no descriptor left and no request to drop.
constexpr int AcceptPauseMs = 100;
// Connections the kernel keeps waiting for the instance to accept them.
constexpr int Backlog = 64;
// The words of the command line that mean something: the folder and "/r".
constexpr int HandedWords = 2;

// An activation token as one line of a request carries it: 1 to MaxTokenBytes printable ASCII
// characters, no space.
bool isToken(QByteArrayView token)
{
    return !token.isEmpty() && token.size() <= SingleInstance::MaxTokenBytes
        && std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

// The request a start with commandLine sends to the running instance.
QByteArray requestOf(const CommandLine& commandLine)
{
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    const QByteArray head = isToken(token) ? TokenLine + token + '\n' : QByteArray();
    if (commandLine.isEmpty())
        return head + RaiseRequest;
    QByteArray request = head + OpenRequest;
    for (int n = 1; n <= HandedWords; ++n) {
        QString word = commandLine.arguments(n);
        if (n == 1 && !word.isEmpty())
            word = QDir::current().absoluteFilePath(word);
        else if (n > 1 && word.isEmpty())
            break;
        request += word.toUtf8() + '\0';
    }
    return request;
}

// The words of an "open" request, or false when it is malformed.
bool wordsOf(const QByteArray& request, QStringList& words)
{
    if (!request.startsWith(OpenRequest) || !request.endsWith('\0'))
        return false;
    const QList<QByteArray> parts = request.sliced(OpenRequest.size()).chopped(1).split('\0');
    if (parts.size() > HandedWords)
        return false;
    for (const QByteArray& part : parts) {
        if (!QUtf8StringView(part).isValidUtf8())
            return false;
        words << QString::fromUtf8(part);
    }
    return true;
}

}

// One open request: what its client has sent so far.
struct SingleInstance::Pending {
    QPointer<QLocalSocket> client;
    QByteArray bytes;
    bool ended = false; // answered, given up or dropped
};

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
    , m_user(::getuid())
{
}

SingleInstance::~SingleInstance()
{
    // Open requests end unanswered: nothing is signalled from an instance on its way out.
    for (const std::shared_ptr<Pending>& pending : std::as_const(m_open)) {
        pending->ended = true;
        delete pending->client.data();
    }
    stopListening();
}

QString SingleInstance::defaultName()
{
    const QString runtime = Folders::runtimeFolder();
    return runtime.isEmpty() ? QString() : runtime + QStringLiteral("tamecase.instance");
}

bool SingleInstance::isRunningInstance() const
{
    return m_listener >= 0;
}

bool SingleInstance::claim(const CommandLine& commandLine)
{
    if (isRunningInstance())
        return true;
    if (m_name.isEmpty())
        return true;
    const QByteArray request = requestOf(commandLine);
    m_lock = std::make_unique<QLockFile>(m_name + QStringLiteral(".lock"));
    const QDeadlineTimer deadline(ClaimTimeoutMs);
    for (;;) {
        if (m_lock->tryLock(0)) {
            if (listen())
                return true;
            // The lock is let go, so that later starts do not wait for a listener that never
            // comes: each then tries for itself.
            m_lock->unlock();
            return true;
        }
        const bool lockable = m_lock->error() == QLockFile::LockFailedError;
        switch (askRunning(request)) {
        case Delivery::Taken:
            return false;
        case Delivery::OtherUser:
            qWarning("Tamecase: another user listens at %s; this start runs on its own", qPrintable(m_name));
            return true;
        case Delivery::NoAnswer:
            break;
        }
        // The holder of the lock may be just about to listen; one that never does is given up.
        if (!lockable || deadline.hasExpired()) {
            qWarning("Tamecase: the running instance does not answer at %s; this start runs on its own",
                qPrintable(m_name));
            return true;
        }
        QThread::msleep(ClaimRetryMs);
    }
}

SingleInstance::Delivery SingleInstance::askRunning(const QByteArray& request) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(ConnectTimeout))
        return Delivery::NoAnswer;
    if (!isOwnUser(int(socket.socketDescriptor()))) {
        socket.abort();
        return Delivery::OtherUser;
    }
    socket.write(request);
    socket.waitForBytesWritten(ConnectTimeout);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(ConnectTimeout);
    return Delivery::Taken;
}

bool SingleInstance::isOwnUser(int descriptor) const
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return descriptor >= 0 && ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && size == sizeof peer && peer.uid == m_user;
}

bool SingleInstance::listen()
{
    const QByteArray path = QFile::encodeName(m_name);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    auto fail = [this](const char* what) {
        qWarning("Tamecase: cannot listen at %s (%s); other starts cannot find this one", qPrintable(m_name),
            what);
        return false;
    };
    if (size_t(path.size()) >= sizeof address.sun_path)
        return fail("the path is too long");
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return fail(std::strerror(errno));
    // The lock makes the name this process's own: what lies there is a socket an instance
    // that ended left behind.
    ::unlink(path.constData());
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(listener, Backlog) != 0) {
        const int error = errno;
        ::close(listener);
        return fail(std::strerror(error));
    }
    m_listener = listener;
    m_notifier = new QSocketNotifier(qintptr(listener), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptWaiting);
    return true;
}

void SingleInstance::stopListening()
{
    if (m_listener < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_listener);
    m_listener = -1;
    ::unlink(QFile::encodeName(m_name).constData());
    m_lock.reset();
}

void SingleInstance::acceptWaiting()
{
    for (int accepted = 0; accepted < MaxOpenRequests && m_listener >= 0;) {
        const int descriptor = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor >= 0) {
            ++accepted;
            if (isOwnUser(descriptor))
                serve(descriptor);
            else
                ::close(descriptor);
            continue;
        }
        switch (errno) {
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
            return;
        case EINTR:
        case ECONNABORTED:
            continue;
        default:
            // Out of descriptors or memory: the connection keeps waiting while room is made
            // by dropping the oldest request, or, with none open, after a pause; the socket
            // goes on listening either way.
            if (dropOldestRequest())
                continue;
            m_notifier->setEnabled(false);
            QTimer::singleShot(AcceptPauseMs, m_notifier, [this] { m_notifier->setEnabled(true); });
            return;
        }
    }
}

bool SingleInstance::dropOldestRequest()
{
    m_open.removeIf([](const std::shared_ptr<Pending>& p) { return p->ended || !p->client; });
    if (m_open.isEmpty())
        return false;
    const std::shared_ptr<Pending> oldest = m_open.takeFirst();
    oldest->ended = true;
    oldest->client->abort();
    oldest->client->deleteLater();
    return true;
}

void SingleInstance::serve(int descriptor)
{
    m_open.removeIf([](const std::shared_ptr<Pending>& p) { return p->ended || !p->client; });
    if (m_open.size() >= MaxOpenRequests)
        dropOldestRequest();
    auto* client = new QLocalSocket(this);
    if (!client->setSocketDescriptor(descriptor, QLocalSocket::ConnectedState, QIODevice::ReadOnly)) {
        ::close(descriptor);
        delete client;
        return;
    }
    client->setReadBufferSize(MaxRequestBytes + 1);
    auto pending = std::make_shared<Pending>();
    pending->client = client;
    m_open.append(pending);

    // The request is complete when the client closes its end. It is read as it arrives and
    // given up once it grows too long or takes too long.
    auto giveUp = [pending] {
        if (pending->ended || !pending->client)
            return;
        pending->ended = true;
        pending->client->abort();
        pending->client->deleteLater();
    };
    auto read = [pending, giveUp] {
        if (pending->ended || !pending->client)
            return;
        pending->bytes += pending->client->read(MaxRequestBytes + 1 - pending->bytes.size());
        if (pending->bytes.size() > MaxRequestBytes)
            giveUp();
    };
    QTimer::singleShot(RequestTimeoutMs, client, giveUp);
    connect(client, &QLocalSocket::readyRead, this, read);
    connect(client, &QLocalSocket::disconnected, this, [this, pending, read] {
        read();
        if (pending->ended)
            return;
        pending->ended = true;
        pending->client->deleteLater();
        answer(pending->bytes);
    });
    if (client->bytesAvailable() > 0)
        read();
}

void SingleInstance::answer(const QByteArray& whole)
{
    QByteArrayView request(whole);
    QString token;
    if (request.startsWith(TokenLine)) {
        const qsizetype end = request.indexOf('\n');
        if (end < 0)
            return;
        const QByteArrayView given = request.sliced(TokenLine.size(), end - TokenLine.size());
        if (!isToken(given))
            return;
        token = QString::fromLatin1(given);
        request = request.sliced(end + 1);
    }
    if (request == RaiseRequest) {
        Q_EMIT raiseRequested(token);
        return;
    }
    QStringList words;
    if (wordsOf(request.toByteArray(), words))
        Q_EMIT openRequested(words, token);
}
