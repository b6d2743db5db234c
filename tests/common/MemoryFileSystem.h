#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <cerrno>
#include <vector>

// A file system held in memory, for tests that need no disk: files with their bytes, folders
// listing their entries in the order they were created, renames that never replace, removal,
// whole-file replace and append, and locks. Failures carry the numbers the real file system
// gives for the same errno. Every entry has one fixed modification time.
//
// Faults: a full disk (writes fail with 61 and write nothing), a failed sync (a replace fails
// with 57 and the old file stays as it was), and any errno on the n-th call of one operation.
class MemoryFileSystem : public FileSystem {
public:
    enum class Op {
        Rename,
        EntryInfo,
        Remove,
        List,
        ReadTail,
        ReadFile,
        Replace,
        Append,
        MakeFolder,
        Lock,
        Count
    };

    MemoryFileSystem(); // holds the root folder "/"

    // Setting up, without faults and without counting calls.
    // Creates folder and its parents.
    void addFolder(const QString& folder);
    // Adds an entry with these attributes to folder (created as needed); a Directory is a folder.
    void add(const QString& folder, const QString& name, int attributes = Attribute::Normal);
    // Creates or overwrites the file at path, its folders created as needed.
    void setFile(const QString& path, const QByteArray& data);

    // Looking at the state, without faults and without counting calls.
    bool isFile(const QString& path) const;
    QByteArray content(const QString& path) const; // empty when there is no such file
    bool locked(const QString& path) const;

    // Faults.
    bool diskFull = false; // replaceFile, appendFile and folder creation fail with ENOSPC (61)
    bool syncFails = false; // replaceFile fails with EIO (57) at its commit; the old file stays
    // The n-th call of op from now on (1: the next one) fails with err, before it changes anything.
    void failOn(Op op, int n, int err = EIO);
    // Calls of op so far.
    int calls(Op op) const { return m_calls[static_cast<size_t>(op)]; }
    // A lock held by another process; one whose holder died is taken over.
    void holdLock(const QString& path, bool holderAlive = true);

    Error openFolder(const QString& folder, std::unique_ptr<FolderHandle>& handle) override;
    Error renameIn(FolderHandle& folder, const QString& oldName, const QString& newName) override;
    Error entryInfo(const QString& path, EntryInfo& info) override;
    bool exists(const QString& path) override;
    bool isFolder(const QString& path) override;
    Error remove(const QString& path) override;
    Error list(const QString& folder, const QString& pattern, int attributeSet,
        const std::function<bool(const ListedEntry&)>& entry) override;
    Error readTail(const QString& path, int count, QByteArray& tail, qint64& size) override;
    Error readHeadAndTail(const QString& path, int count, const HeadExtent& extent, QByteArray& head,
        int tailCount, QByteArray& tail, qint64& size) override;
    Error readFile(const QString& path, QByteArray& data) override;
    using FileSystem::appendFile;
    using FileSystem::replaceFile;
    Error replaceFile(const QString& path, const ChunkSource& source) override;
    Error appendFile(const QString& path, const ChunkSource& source) override;
    Error makeFolder(const QString& folder) override;
    Error lock(const QString& path, int waitMs, int staleMs, std::unique_ptr<FileLock>& held) override;
    // Marks an existing file as executable (isExecutable); a replace keeps the mark.
    Error setExecutable(const QString& path) override;
    bool isExecutable(const QString& path) const { return m_executables.contains(path); }

private:
    struct Node {
        bool folder = false;
        int attributes = Attribute::Normal;
        QByteArray data;
        std::vector<QString> children; // names, in creation order
    };
    class Lock;

    // Counts the call and answers the fault planned for it, if any.
    Error fault(Op op, const QString& operation);
    // The checks every write to the file at p (normalised) starts with: an injected fault, a
    // missing folder, a folder in the way, a full disk. node: the file, or null when absent.
    Error openForWriting(Op op, const QString& p, Node*& node);
    // The error of errno err for path, told apart as the real file system does (53 or 76).
    Error failure(int err, const QString& operation, const QString& path) const;
    const Node* find(const QString& path) const;
    Node* find(const QString& path);
    // Creates the entry under its parent folder, which must exist.
    Node& create(const QString& path, bool folder, int attributes);
    Error createFolders(const QString& folder, const QString& operation);

    QHash<QString, Node> m_nodes; // by path without a trailing "/"; the root is "/"
    std::array<int, static_cast<size_t>(Op::Count)> m_calls {};
    std::array<std::vector<std::pair<int, int>>, static_cast<size_t>(Op::Count)> m_faults {}; // call, errno
    QSet<QString> m_locks; // held through this file system
    QHash<QString, bool> m_foreignLocks; // held elsewhere: whether the holder is alive
    QSet<QString> m_executables;
};
