// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TestFolder.h"
#include "platform/FileSystem.h"

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <initializer_list>

// Gives a test its own XDG folders (config and data) inside a temporary folder, so that no
// test ever reads or writes the user's files. Create one per test case that needs a fresh
// store; the folders vanish with the object.
class TestHome {
public:
    TestHome();
    ~TestHome();

    QString root() const { return m_dir.path(); }
    QString configFolder() const { return m_dir.path() + QStringLiteral("/config"); }
    QString dataFolder() const { return m_dir.path() + QStringLiteral("/data"); }

private:
    TestFolder m_dir;
    QByteArray m_oldConfig, m_oldData;
};

// A small tmpfs of its own, mounted over a scratch folder for as long as the object lives, so
// that a test can fill a file system without touching the machine's disks. Only the
// super-user may mount: a test checks mounted() and skips otherwise. Unmounted however the
// test ends.
class SmallTmpfs {
public:
    explicit SmallTmpfs(qint64 bytes);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // Writes a file of zeros at path until the file system is full; returns its size.
    static qint64 fill(const QString& path);

private:
    TestFolder m_dir;
    bool m_mounted = false;
};

// A list of texts written as UTF-8 literals.
QStringList strings(std::initializer_list<const char*> items);

// Creates a file (and its folders) with the given content; returns its path.
QString makeFile(const QString& path, const QByteArray& content = QByteArray());

// The content of the file at path; empty when it cannot be read.
QByteArray readFile(const QString& path);

// What a program run gave: its exit code (-1 when it crashed or did not end within a minute)
// and its outputs (also those of a crashed run).
struct ProcessRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs program with args in workingFolder (the current folder when empty) and waits for it.
ProcessRun runProcess(const QString& program, const QStringList& args,
    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
    const QString& workingFolder = QString());
