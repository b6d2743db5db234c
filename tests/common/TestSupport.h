#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <map>

#include <functional>
#include <initializer_list>
#include <vector>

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

// A list of texts written as UTF-8 literals.
QStringList strings(std::initializer_list<const char*> items);

// Creates a file (and its folders) with the given content; returns its path.
QString makeFile(const QString& path, const QByteArray& content = QByteArray());

// The content of the file at path; empty when it cannot be read.
QByteArray readFile(const QString& path);

// The real file system with faults injected: isFolder() answers false for the paths
// in notFolders, list() of a folder in listErrors fails with that error number, and renames
// fail as renameFailures and fail() say.
class FaultyFileSystem : public PosixFileSystem {
public:
    QSet<QString> notFolders;
    QHash<QString, int> listErrors;
    std::deque<Error> renameFailures; // the next renames fail with these, in order
    int renameCalls = 0;

    // The next times renames from path fail with number (times -1: always).
    void fail(const QString& path, int number, int times) { m_faults[path] = { number, times }; }

    Error openFolder(const QString& folder, std::unique_ptr<FolderHandle>& handle) override;
    Error renameIn(FolderHandle& folder, const QString& oldName, const QString& newName) override;
    bool isFolder(const QString& path) override;
    Error list(const QString& folder, const QString& pattern, int attributeSet,
        const std::function<bool(const ListedEntry&)>& entry) override;

private:
    std::map<QString, std::pair<int, int>> m_faults;
};
