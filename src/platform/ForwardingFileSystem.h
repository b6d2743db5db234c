// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FileSystem.h"

// A file system that passes every call on to a target file system, unchanged. A wrapper that
// changes some calls (injects faults, counts or stops) derives from it and overrides those
// alone; every other call, and every call added to FileSystem later, still reaches the target.
// Folder handles and open files are the target's own. The target outlives the wrapper.
class ForwardingFileSystem : public FileSystem {
public:
    explicit ForwardingFileSystem(FileSystem& target);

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
    using FileSystem::appendFile;
    using FileSystem::replaceFile;
    Error replaceFile(const QString& path, const ChunkSource& source) override;
    Error appendFile(const QString& path, const ChunkSource& source) override;
    Error makeFolder(const QString& folder) override;
    Error lock(const QString& path, int waitMs, std::unique_ptr<FileLock>& held) override;
    Error setExecutable(const QString& path) override;

protected:
    FileSystem& target() const { return m_target; }

private:
    FileSystem& m_target;
};
