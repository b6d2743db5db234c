// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ForwardingFileSystem.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <array>
#include <cerrno>
#include <deque>
#include <vector>

// A file system that passes every call on to another one (the real file system or a
// MemoryFileSystem) and fails the calls a test chooses before they reach it: the n-th call of
// an operation, writes to a full disk, a sync that fails, listings and renames of chosen paths.
// Failures carry the numbers the real file system gives for the same errno; a failed call
// changes nothing. It counts the calls and records the reads of the files opened through it.
class FaultyFileSystem : public ForwardingFileSystem {
public:
    enum class Op {
        Rename,
        EntryInfo,
        Remove,
        List,
        OpenForReading,
        Read, // of a file opened through this file system
        ReadFile,
        Replace,
        Append,
        MakeFolder,
        Lock,
        Exists,
        Count
    };

    explicit FaultyFileSystem(FileSystem& inner);

    // The n-th call of op from now on (1: the next one) fails with err.
    void failOn(Op op, int n, int err = EIO);
    // Calls of op so far.
    int calls(Op op) const { return m_calls[static_cast<size_t>(op)]; }

    bool diskFull = false; // replaceFile, appendFile and folder creation fail with ENOSPC (61)
    bool syncFails = false; // replaceFile fails with EIO (57) at its commit; the old file stays

    QSet<QString> notFolders; // isFolder() answers false for these paths

    // A fault of the calls on one path: the next `times` of them fail with the error number
    // (times -1: every one).
    struct PathFault {
        int number = 0;
        int times = -1;
    };
    QHash<QString, PathFault> listFaults; // by folder, as QDir::cleanPath gives it
    QHash<QString, PathFault> renameFaults; // by the full path of the entry renamed
    // Looks at these paths (exists()) cannot tell: the entry's state is unknown, with the error
    // its errno gives (a folder on the way that may not be searched: EACCES; EIO).
    QHash<QString, PathFault> lookFaults;
    std::deque<Error> renameFailures; // the next renames fail with these, in order, before the above

    // A positioned read, as ReadableFile::read was asked for it.
    struct Read {
        qint64 offset = 0;
        qint64 n = 0;
        int file = 0; // which file: the count of openForReading calls when it was opened
    };
    std::vector<Read> reads; // in order

    Error openFolder(const QString& folder, std::unique_ptr<FolderHandle>& handle) override;
    Error renameIn(FolderHandle& folder, const QString& oldName, const QString& newName) override;
    Error entryInfo(const QString& path, EntryInfo& info) override;
    Presence exists(const QString& path) override;
    bool isFolder(const QString& path) override;
    Error remove(const QString& path) override;
    Error list(const QString& folder, const QString& pattern, int attributeSet,
        const std::function<bool(const ListedEntry&)>& entry) override;
    Error openForReading(const QString& path, std::unique_ptr<ReadableFile>& file) override;
    Error readFile(const QString& path, QByteArray& data) override;
    using ForwardingFileSystem::appendFile;
    using ForwardingFileSystem::replaceFile;
    Error replaceFile(const QString& path, const ChunkSource& source) override;
    Error appendFile(const QString& path, const ChunkSource& source) override;
    Error makeFolder(const QString& folder) override;
    Error lock(const QString& path, int waitMs, std::unique_ptr<FileLock>& held) override;

private:
    class File;

    // Counts the call and answers the fault planned for it, if any.
    Error fault(Op op, const QString& operation);
    // The fault of a full disk or a failed sync for a write of the file at path, when the inner
    // file system would get as far as writing it.
    Error writeFault(const QString& path, bool syncs);

    std::array<int, static_cast<size_t>(Op::Count)> m_calls {};
    std::array<std::vector<std::pair<int, int>>, static_cast<size_t>(Op::Count)> m_faults {}; // call, errno
};
