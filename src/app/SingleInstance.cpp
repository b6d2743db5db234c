// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include "app/CommandLine.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QUtf8StringView>

#include <algorithm>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

const QByteArray RaiseRequest = "raise\n";
const QByteArray OpenRequest = "open\n";
const QByteArray TokenLine = "token ";
constexpr int ConnectTimeout = 1000;
// A client that neither finishes nor closes its request is dropped after this long.
constexpr int RequestTimeout = 5000;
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

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime + QStringLiteral("/tamecase.instance");
    return QStringLiteral("tamecase-%1").arg(::getuid());
}

bool SingleInstance::isRunningInstance() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::claim(const CommandLine& commandLine)
{
    if (isRunningInstance())
        return true;
    const QByteArray request = requestOf(commandLine);
    if (askRunning(request))
        return false;

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    if (!m_server->listen(m_name)) {
        // Another start may have begun listening since nobody answered: ask once more before
        // taking the name as a leftover of an instance that ended without closing it.
        if (askRunning(request)) {
            delete m_server;
            m_server = nullptr;
            return false;
        }
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name)) {
            // Without a server this instance still runs; it only cannot be found by others.
            qWarning(
                "Tamecase: cannot listen on %s: %s", qPrintable(m_name), qPrintable(m_server->errorString()));
        }
    }
    return true;
}

bool SingleInstance::askRunning(const QByteArray& request)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(ConnectTimeout))
        return false;
    socket.write(request);
    socket.waitForBytesWritten(ConnectTimeout);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(ConnectTimeout);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        // The request is complete when the client closes its end. It is read as it arrives and
        // given up once it grows too long or takes too long.
        struct Pending {
            QByteArray bytes;
            bool givenUp = false;
        };
        auto pending = std::make_shared<Pending>();
        auto giveUp = [client, pending] {
            pending->givenUp = true;
            client->abort();
        };
        auto read = [client, pending, giveUp] {
            if (pending->givenUp)
                return;
            pending->bytes += client->readAll();
            if (pending->bytes.size() > MaxRequestBytes)
                giveUp();
        };
        QTimer::singleShot(RequestTimeout, client, giveUp);
        connect(client, &QLocalSocket::readyRead, this, read);
        connect(client, &QLocalSocket::disconnected, this, [this, client, pending, read] {
            read();
            client->deleteLater();
            if (!pending->givenUp)
                answer(pending->bytes);
        });
        if (client->bytesAvailable() > 0)
            read();
    }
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
