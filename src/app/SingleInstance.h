// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running instance per user. The first instance listens on a local server; a later start
// connects to it, asks it to come to the front and ends.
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
    // it to restore and raise its window and returns false. A name left behind by an instance
    // that no longer answers is removed and taken over. Writes no setting.
    bool claim();

    bool isRunningInstance() const;

Q_SIGNALS:
    // Another start asked this instance to show its main window.
    void raiseRequested();

private:
    // Connects to a running instance and asks it to raise its window; false when none answers.
    bool askRunningToRaise();
    void onNewConnection();

    QString m_name;
    QLocalServer* m_server = nullptr;
};
