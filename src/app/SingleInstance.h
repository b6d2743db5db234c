// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class CommandLine;
class QLocalServer;
class QLocalSocket;

// One running instance per user. The first instance listens on a local server; a later start
// connects to it, asks it to come to the front (handing over its folder, when it names one)
// and ends.
//
// A request is one connection: "raise\n" alone, or "open\n" followed by the command line's
// first words (a folder, made absolute by the sender, and perhaps "/r"), each in UTF-8 and
// ending with a NUL byte, closed by the sender. Either may be preceded by "token " and the
// activation token the sender was started with ($XDG_ACTIVATION_TOKEN, printable ASCII) and
// "\n": under Wayland the token is what lets the running instance come to the front. Anything
// else, or more than MaxRequestBytes, is ignored.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // name: the local server's name or socket path; tests pass their own.
    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's own name: "$XDG_RUNTIME_DIR/tamecase.instance" when that folder is set,
    // else "tamecase-" and the user id in the temporary folder.
    static QString defaultName();

    QString name() const { return m_name; }

    // Becomes the running instance and returns true; or, when another instance answers, asks
    // it to restore and raise its window and returns false: with commandLine's folder and
    // "/r" when it names one, a relative folder taken from the current folder. A name left
    // behind by an instance that no longer answers is removed and taken over. Writes no
    // setting.
    bool claim(const CommandLine& commandLine);

    static constexpr qsizetype MaxRequestBytes = qsizetype { 64 } * 1024;

    bool isRunningInstance() const;

    static constexpr qsizetype MaxTokenBytes = 1024;

Q_SIGNALS:
    // Another start asked this instance to show its main window. activationToken: the one that
    // start was given, empty when none.
    void raiseRequested(const QString& activationToken);
    // Another start named a folder: words are its command line's words (the folder absolute).
    void openRequested(const QStringList& words, const QString& activationToken);

private:
    // Connects to a running instance and sends it request; false when none answers.
    bool askRunning(const QByteArray& request);
    void onNewConnection();
    // Acts on the whole request a client sent.
    void answer(const QByteArray& request);

    QString m_name;
    QLocalServer* m_server = nullptr;
};
