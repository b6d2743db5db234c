// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultyFileSystem.h"

#include <QDir>

#include <algorithm>

namespace {

// An open folder with its path, for faults chosen by the full path of an entry.
class FaultyFolderHandle : public FolderHandle {
public:
    // Adds a trailing slash when missing so that path + entry name gives the full path used as a
    // key of renameFaults; for example "/a/b" becomes "/a/b/", and renaming "x" looks up "/a/b/x".
    FaultyFolderHandle(std::unique_ptr<FolderHandle> open, const QString& folder)
        : inner(std::move(open))
        , path(folder.endsWith(u'/') ? folder : folder + u'/')
    {
    }
    // The real handle, which renameIn passes on to the inner file system.
    std::unique_ptr<FolderHandle> inner;
    const QString path;
};

// Whether a fault of path is due now; counts it down.
bool due(QHash<QString, FaultyFileSystem::PathFault>& faults, const QString& path, int& number)
{
    // A fault with times 0 is spent and lets calls through. A fault with times -1 is never counted
    // down, so it fails every call. With times 2, the next two calls fail and later ones pass.
    // number is written only when the fault is due.
    const auto it = faults.find(path);
    if (it == faults.end() || it->times == 0)
        return false;
    if (it->times > 0)
        --it->times;
    number = it->number;
    return true;
}

} // namespace

// Wraps a file opened through FaultyFileSystem so that its reads are recorded and can be failed.
// m_index is taken after openForReading has already counted its call, so the first file opened
// gets index 1.
class FaultyFileSystem::File : public ReadableFile {
public:
    File(FaultyFileSystem& fs, std::unique_ptr<ReadableFile> inner)
        : m_fs(fs)
        , m_inner(std::move(inner))
        , m_index(fs.calls(Op::OpenForReading))
    {
    }

    qint64 size() const override { return m_inner->size(); }

    // The request is recorded before the fault check, so failed reads appear in reads too. On a
    // fault, data is emptied rather than left holding old bytes.
    Error read(qint64 offset, qint64 n, QByteArray& data) override
    {
        m_fs.reads.push_back({ offset, n, m_index });
        if (Error e = m_fs.fault(Op::Read, QStringLiteral("read")); e.failed()) {
            data.clear();
            return e;
        }
        return m_inner->read(offset, n, data);
    }

private:
    FaultyFileSystem& m_fs;
    std::unique_ptr<ReadableFile> m_inner;
    int m_index;
};

FaultyFileSystem::FaultyFileSystem(FileSystem& inner)
    : ForwardingFileSystem(inner)
{
}

// Stores an absolute call number. With 3 Rename calls so far, n = 1 plans a failure for call 4.
void FaultyFileSystem::failOn(Op op, int n, int err)
{
    m_faults[static_cast<size_t>(op)].emplace_back(calls(op) + n, err);
}

// Every call is counted, whether it fails or not. A matching plan is erased after it fires, so
// each planned fault fails exactly one call.
Error FaultyFileSystem::fault(Op op, const QString& operation)
{
    const auto index = static_cast<size_t>(op);
    const int call = ++m_calls[index];
    auto& planned = m_faults[index];
    const auto it
        = std::find_if(planned.begin(), planned.end(), [call](const auto& f) { return f.first == call; });
    if (it == planned.end())
        return {};
    const int err = it->second;
    planned.erase(it);
    return errorFromErrno(err, operation);
}

// Paths ending in a slash are trimmed first: "/x/y/" is checked as file "/x/y" in parent "/x/". If
// the parent is not a folder, or the path itself is a folder, no fault is given, so the inner file
// system reports its own error. These checks go to target() directly, so notFolders does not
// affect them.
Error FaultyFileSystem::writeFault(const QString& path, bool syncs)
{
    if (!diskFull && !(syncs && syncFails))
        return {};
    // A missing folder or a folder in the way fails before anything is written.
    const QString file = path.endsWith(u'/') ? path.chopped(1) : path;
    if (!target().isFolder(file.left(file.lastIndexOf(u'/') + 1)) || target().isFolder(file))
        return {};
    // When both flags are set, diskFull takes precedence and the error is ENOSPC.
    return diskFull ? errorFromErrno(ENOSPC, QStringLiteral("write"))
                    : errorFromErrno(EIO, QStringLiteral("commit"));
}

Error FaultyFileSystem::openFolder(const QString& folder, std::unique_ptr<FolderHandle>& handle)
{
    std::unique_ptr<FolderHandle> open;
    if (Error e = target().openFolder(folder, open); e.failed())
        return e;
    handle = std::make_unique<FaultyFolderHandle>(std::move(open), folder);
    return {};
}

// The faults are checked in a fixed order: the planned n-th call (which also counts this call),
// then the queued renameFailures, then the fault for the path. The folder must come from this
// class's openFolder, because it is cast to FaultyFolderHandle.
Error FaultyFileSystem::renameIn(FolderHandle& folder, const QString& oldName, const QString& newName)
{
    const QString op = QStringLiteral("rename");
    auto& faulty = static_cast<FaultyFolderHandle&>(folder);
    if (Error e = fault(Op::Rename, op); e.failed())
        return e;
    if (!renameFailures.empty()) {
        const Error e = renameFailures.front();
        renameFailures.pop_front();
        return e;
    }
    if (int number = 0; due(renameFaults, faulty.path + oldName, number))
        return makeError(number, op, QStringLiteral("injected"));
    return target().renameIn(*faulty.inner, oldName, newName);
}

Error FaultyFileSystem::entryInfo(const QString& path, EntryInfo& info)
{
    if (Error e = fault(Op::EntryInfo, QStringLiteral("stat")); e.failed())
        return e;
    return target().entryInfo(path, info);
}

Presence FaultyFileSystem::exists(const QString& path)
{
    if (Error e = fault(Op::Exists, QStringLiteral("stat")); e.failed())
        return Presence::unknownBecause(e);
    // A path fault is checked only after the counted fault, so a call that fails on its count does
    // not use up one of the path's times.
    if (int number = 0; due(lookFaults, path, number))
        return Presence::unknownBecause(errorFromErrno(number, QStringLiteral("stat")));
    return target().exists(path);
}

bool FaultyFileSystem::isFolder(const QString& path)
{
    return !notFolders.contains(path) && target().isFolder(path);
}

Error FaultyFileSystem::remove(const QString& path)
{
    if (Error e = fault(Op::Remove, QStringLiteral("remove")); e.failed())
        return e;
    return target().remove(path);
}

Error FaultyFileSystem::list(const QString& folder, const QString& pattern, int attributeSet,
    const std::function<bool(const ListedEntry&)>& entry)
{
    const QString op = QStringLiteral("list");
    if (Error e = fault(Op::List, op); e.failed())
        return e;
    // The key is cleaned, so "/a/b/" and "/a//b" both match the entry "/a/b".
    if (int number = 0; due(listFaults, QDir::cleanPath(folder), number))
        return makeError(number, op);
    return target().list(folder, pattern, attributeSet, entry);
}

Error FaultyFileSystem::openForReading(const QString& path, std::unique_ptr<ReadableFile>& file)
{
    // The pointer is cleared first, so on any failure the caller is left with no file rather than
    // an older one.
    file.reset();
    if (Error e = fault(Op::OpenForReading, QStringLiteral("read")); e.failed())
        return e;
    std::unique_ptr<ReadableFile> open;
    if (Error e = target().openForReading(path, open); e.failed())
        return e;
    file = std::make_unique<File>(*this, std::move(open));
    return {};
}

Error FaultyFileSystem::readFile(const QString& path, QByteArray& data)
{
    if (Error e = fault(Op::ReadFile, QStringLiteral("open")); e.failed()) {
        data.clear();
        return e;
    }
    return target().readFile(path, data);
}

Error FaultyFileSystem::replaceFile(const QString& path, const ChunkSource& source)
{
    if (Error e = fault(Op::Replace, QStringLiteral("open")); e.failed())
        return e;
    if (Error e = writeFault(path, true); e.failed())
        return e;
    return target().replaceFile(path, source);
}

Error FaultyFileSystem::appendFile(const QString& path, const ChunkSource& source)
{
    if (Error e = fault(Op::Append, QStringLiteral("open")); e.failed())
        return e;
    if (Error e = writeFault(path, false); e.failed())
        return e;
    return target().appendFile(path, source);
}

Error FaultyFileSystem::makeFolder(const QString& folder)
{
    const QString op = QStringLiteral("mkdir");
    if (Error e = fault(Op::MakeFolder, op); e.failed())
        return e;
    // A full disk fails only the creation of a folder that is not yet present; an existing folder
    // goes on to the inner file system.
    if (diskFull && !target().exists(folder).present())
        return errorFromErrno(ENOSPC, op);
    return target().makeFolder(folder);
}

Error FaultyFileSystem::lock(const QString& path, int waitMs, std::unique_ptr<FileLock>& held)
{
    // As in openForReading, the lock pointer is cleared first so that a failure leaves nothing
    // held.
    held.reset();
    if (Error e = fault(Op::Lock, QStringLiteral("lock")); e.failed())
        return e;
    return target().lock(path, waitMs, held);
}
