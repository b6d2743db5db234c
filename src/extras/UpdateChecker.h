// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "extras/UpdateFile.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <functional>

class QNetworkReply;

// One update check without its window: the connection test, the fetch of the update file
// (asynchronous: the caller's event loop keeps running), the local copy "update.txt" in the
// data folder and the judgement of what it holds. Progress texts and the outcome arrive as
// signals.
//
// A fetch that fails ends the check with a message naming the cause and leaves "update.txt" as
// it was: no connection or a refused one, no complete answer within the time limit, an HTTP
// error status, a body larger than MaxBodyBytes, a redirect to anything but http or https, more
// than MaxRedirects redirects or a redirect back to an address already asked. A body that is not an update
// file (its first line not the marker, a version number out of range) leaves "update.txt" as it was too.
class UpdateChecker : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 MaxBodyBytes = qint64 { 64 } * 1024;
    static constexpr int DefaultTimeoutMs = 15000;
    static constexpr int MaxRedirects = 10;

    // The transfer states whose texts the status panel shows.
    enum State {
        Resolving = 1,
        Connecting = 3,
        Requesting = 5,
        Receiving = 7,
        Disconnecting = 9,
        Disconnected = 10,
        Failed = 11,
        Complete = 12,
    };

    // dataFolder ends with "/"; online answers the connection test (isOnline by default).
    UpdateChecker(QUrl url, QString dataFolder, std::function<bool()> online, QObject* parent = nullptr);
    ~UpdateChecker() override;

    QUrl url() const { return m_url; }
    QString copyPath() const; // the local copy "update.txt"
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }

    // Starts a check. When the connection test says no, finished() is emitted before start()
    // returns. Does nothing while a check runs.
    void start();
    bool running() const { return !m_reply.isNull(); }
    // Ends a running check without an outcome; nothing is written.
    void cancel();

    // The status text of a transfer state; site is the web site's address.
    static QString progressText(int state, const QString& site);

Q_SIGNALS:
    void progress(const QString& text);
    void finished(const UpdateOutcome& outcome);

private:
    void onMetaData();
    void onReadyRead();
    void onRedirected(const QUrl& to);
    void onFinished();
    void fail(const QString& message);
    void end(const UpdateOutcome& outcome);
    void report(int state);
    UpdateOutcome keepCopy(const QByteArray& body);

    QUrl m_url;
    QString m_dataFolder;
    std::function<bool()> m_online;
    int m_timeoutMs = DefaultTimeoutMs;
    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    QTimer m_timer;
    bool m_receiving = false;
    int m_redirects = 0; // redirects followed in this check
    QSet<QUrl> m_visited; // the addresses asked in this check
};
