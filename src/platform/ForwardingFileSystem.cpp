// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ForwardingFileSystem.h"

// Only the reference is kept; each call below passes its arguments, out-parameters included,
// straight to the target and returns its result unchanged.
ForwardingFileSystem::ForwardingFileSystem(FileSystem& target)
    : m_target(target)
{
}

// handle is filled by the target, so a later renameIn must reach that same target, as the
// forwarding renameIn below does.
Error ForwardingFileSystem::openFolder(const QString& folder, std::unique_ptr<FolderHandle>& handle)
{
    return m_target.openFolder(folder, handle);
}

// folder is passed on as it came, so the target gets back a handle it made itself.
Error ForwardingFileSystem::renameIn(FolderHandle& folder, const QString& oldName, const QString& newName)
{
    return m_target.renameIn(folder, oldName, newName);
}

Error ForwardingFileSystem::entryInfo(const QString& path, EntryInfo& info)
{
    return m_target.entryInfo(path, info);
}

Presence ForwardingFileSystem::exists(const QString& path)
{
    return m_target.exists(path);
}

bool ForwardingFileSystem::isFolder(const QString& path)
{
    return m_target.isFolder(path);
}

Error ForwardingFileSystem::remove(const QString& path)
{
    return m_target.remove(path);
}

// listInOrder on this object still sorts: the base member calls list virtually, which lands here
// and then in the target.
Error ForwardingFileSystem::list(const QString& folder, const QString& pattern, int attributeSet,
    const std::function<bool(const ListedEntry&)>& entry)
{
    return m_target.list(folder, pattern, attributeSet, entry);
}

Error ForwardingFileSystem::openForReading(const QString& path, std::unique_ptr<ReadableFile>& file)
{
    return m_target.openForReading(path, file);
}

Error ForwardingFileSystem::readFile(const QString& path, QByteArray& data)
{
    return m_target.readFile(path, data);
}

// Only the chunk form is forwarded; the QByteArray form, brought in by the using declaration,
// wraps its data and reaches this override through the virtual call.
Error ForwardingFileSystem::replaceFile(const QString& path, const ChunkSource& source)
{
    return m_target.replaceFile(path, source);
}

Error ForwardingFileSystem::appendFile(const QString& path, const ChunkSource& source)
{
    return m_target.appendFile(path, source);
}

Error ForwardingFileSystem::makeFolder(const QString& folder)
{
    return m_target.makeFolder(folder);
}

// held is filled by the target; the wrapper keeps no copy of the lock.
Error ForwardingFileSystem::lock(const QString& path, int waitMs, std::unique_ptr<FileLock>& held)
{
    return m_target.lock(path, waitMs, held);
}

Error ForwardingFileSystem::setExecutable(const QString& path)
{
    return m_target.setExecutable(path);
}
