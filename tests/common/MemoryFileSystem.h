// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileSystem.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <vector>

// A file system held in memory, for tests that need no disk: files with their bytes, folders
// listing their entries in the order they were created, renames that never replace, removal,
// whole-file replace and append, reads of ranges, and locks. Failures carry the numbers the real
// file system gives for the same errno. Every entry has one fixed modification time. Faults come
// from a FaultyFileSystem put around it.
class MemoryFileSystem : public FileSystem {
public:
    MemoryFileSystem(); // holds the root folder "/"

    // Setting up.
    // Creates folder and its parents.
    void addFolder(const QString& folder);
    // Adds an entry with these attributes to folder (created as needed); a Directory is a folder.
    void add(const QString& folder, const QString& name, int attributes = Attribute::Normal);
    // Creates or overwrites the file at path, its folders created as needed.
    void setFile(const QString& path, const QByteArray& data);

    // Looking at the state.
    bool isFile(const QString& path) const;
    QByteArray content(const QString& path) const; // empty when there is no such file
    bool locked(const QString& path) const;

    // A lock held by another process; one whose holder died is taken over.
    void holdLock(const QString& path, bool holderAlive = true);

    Error openFolder(const QString& folder, std::unique_ptr<FolderHandle>& handle) override;
    Error renameIn(FolderHandle& folder, const QString& oldName, const QString& newName) override;
    Error entryInfo(const QString& path, EntryInfo& info) override;
    Presence exists(const QString& path) override;
    bool isFolder(const QString& path) override;
    Error remove(const QString& path) override;
    Error list(const QString& folder, const QString& pattern, int attributeSet,
        const std::function<bool(const ListedEntry&)>& entry) override;
    // The file's bytes as they stood at the open.
    Error openForReading(const QString& path, std::unique_ptr<ReadableFile>& file) override;
    Error readFile(const QString& path, QByteArray& data) override;
    using FileSystem::appendFile;
    using FileSystem::replaceFile;
    Error replaceFile(const QString& path, const ChunkSource& source) override;
    Error appendFile(const QString& path, const ChunkSource& source) override;
    Error makeFolder(const QString& folder) override;
    Error lock(const QString& path, int waitMs, std::unique_ptr<FileLock>& held) override;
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

    // The checks every write to the file at p (normalised) starts with: a missing folder, a
    // folder in the way. node: the file, or null when absent.
    Error openForWriting(const QString& p, Node*& node);
    // The error of errno err for path, told apart as the real file system does (53 or 76).
    Error failure(int err, const QString& operation, const QString& path) const;
    const Node* find(const QString& path) const;
    Node* find(const QString& path);
    // Creates the entry under its parent folder, which must exist.
    Node& create(const QString& path, bool folder, int attributes);
    Error createFolders(const QString& folder, const QString& operation);

    QHash<QString, Node> m_nodes; // by path without a trailing "/"; the root is "/"
    QSet<QString> m_locks; // held through this file system
    QHash<QString, bool> m_foreignLocks; // held elsewhere: whether the holder is alive
    QSet<QString> m_executables;
};
