// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>
#include <utility>

namespace {

const QByteArray RaiseRequest = "raise\n";
constexpr int ConnectTimeout = 1000;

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

bool SingleInstance::claim()
{
    if (isRunningInstance())
        return true;
    if (askRunningToRaise())
        return false;

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    if (!m_server->listen(m_name)) {
        // Another start may have begun listening since nobody answered: ask once more before
        // taking the name as a leftover of an instance that ended without closing it.
        if (askRunningToRaise()) {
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

bool SingleInstance::askRunningToRaise()
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(ConnectTimeout))
        return false;
    socket.write(RaiseRequest);
    socket.waitForBytesWritten(ConnectTimeout);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(ConnectTimeout);
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        auto read = [this, client] {
            if (client->bytesAvailable() < RaiseRequest.size()
                && client->state() == QLocalSocket::ConnectedState)
                return;
            if (client->readAll().startsWith(RaiseRequest))
                Q_EMIT raiseRequested();
            client->disconnectFromServer();
        };
        connect(client, &QLocalSocket::readyRead, this, read);
        if (client->bytesAvailable() > 0)
            read();
    }
}
