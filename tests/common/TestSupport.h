#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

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
    QTemporaryDir m_dir;
    QByteArray m_oldConfig, m_oldData;
};

// Creates a file (and its folders) with the given content; returns its path.
QString makeFile(const QString& path, const QByteArray& content = QByteArray());
