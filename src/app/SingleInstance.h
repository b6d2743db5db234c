// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <sys/types.h>

class CommandLine;
class QLocalSocket;
class QLockFile;
class QSocketNotifier;

// One running instance per user. The instance is the process that holds the lock file beside
// the server's name (the name plus ".lock"): simultaneous starts make exactly one instance,
// and the lock goes with its process however that ends. The instance listens on a local socket
// at the name; a later start connects to it, asks it to come to the front (handing over its
// folder, when it names one) and ends.
//
// Both ends talk only to the same user: the instance drops a connection whose peer is another
// user, and a start that finds another user's socket at the name sends nothing and runs on its
// own (SO_PEERCRED).
//
// A request is one connection: "raise\n" alone, or "open\n" followed by the command line's
// first words (a folder, made absolute by the sender, and perhaps "/r"), each in UTF-8 and
// ending with a NUL byte, closed by the sender. Either may be preceded by "token " and the
// activation token the sender was started with ($XDG_ACTIVATION_TOKEN, printable ASCII) and
// "\n": under Wayland the token is what lets the running instance come to the front. Anything
// else, or more than MaxRequestBytes, is ignored.
//
// Under a flood of connections the instance keeps at most MaxOpenRequests open (a new one
// drops the oldest), each for at most RequestTimeoutMs and MaxRequestBytes, and goes on
// listening whatever accepting a connection fails with.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // name: the socket's path (absolute); tests pass their own. Empty: no place to meet, so
    // claim() runs this start on its own.
    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's own name: "tamecase.instance" in Folders::runtimeFolder(), or empty when
    // there is no runtime folder to trust.
    static QString defaultName();

    QString name() const { return m_name; }

    // The user whose starts this instance talks to: the one running it unless set (tests set
    // another to stand for a different user).
    void setUser(uid_t user) { m_user = user; }

    // Returns true when this start is to run: it became the running instance, or it cannot
    // meet one (no name, a name another user listens on, an instance that does not answer
    // within ClaimTimeoutMs) and runs on its own without being found. Returns false once the
    // running instance took the request to restore and raise its window: with commandLine's
    // folder and "/r" when it names one, a relative folder taken from the current folder. A
    // socket left behind by an instance that ended is removed and taken over. Writes no
    // setting.
    bool claim(const CommandLine& commandLine);

    // Whether this object holds the lock and listens.
    bool isRunningInstance() const;

    static constexpr qsizetype MaxRequestBytes = qsizetype { 64 } * 1024;
    static constexpr qsizetype MaxTokenBytes = 1024;
    static constexpr int MaxOpenRequests = 16;
    static constexpr int RequestTimeoutMs = 5000;
    static constexpr int ClaimTimeoutMs = 3000;

Q_SIGNALS:
    // Another start asked this instance to show its main window. activationToken: the one that
    // start was given, empty when none.
    void raiseRequested(const QString& activationToken);
    // Another start named a folder: words are its command line's words (the folder absolute).
    void openRequested(const QStringList& words, const QString& activationToken);

private:
    enum class Delivery {
        Taken, // the running instance has the request
        NoAnswer, // nobody listens
        OtherUser, // another user listens at the name: nothing was sent
    };
    // Connects to a running instance and sends it request.
    Delivery askRunning(const QByteArray& request) const;
    // Listens at the name, which the lock makes this process's own; false (with a warning)
    // when that fails.
    bool listen();
    void stopListening();
    // Accepts what waits, a bounded number per call, so that a flood never holds the event
    // loop.
    void acceptWaiting();
    void serve(int descriptor);
    // Ends the oldest open request unanswered; false when none is open.
    bool dropOldestRequest();
    // Whether the process at the other end of the socket runs as m_user.
    bool isOwnUser(int descriptor) const;
    // Acts on the whole request a client sent.
    void answer(const QByteArray& request);

    struct Pending;

    QString m_name;
    uid_t m_user;
    std::unique_ptr<QLockFile> m_lock;
    int m_listener = -1;
    QSocketNotifier* m_notifier = nullptr;
    QList<std::shared_ptr<Pending>> m_open; // open requests, oldest first
};
