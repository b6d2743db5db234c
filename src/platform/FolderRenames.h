// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Error.h"

#include <QString>
#include <QStringView>

#include <memory>

class FileSystem;
class FolderHandle;

// Renames folder by folder through FileSystem::renameIn, keeping the last folder open while the
// renames stay in it: a pass over rows grouped by folder opens each folder once.
class FolderRenames {
public:
    explicit FolderRenames(FileSystem& fs);
    ~FolderRenames();

    // Renames oldName to newName inside folder; a folder that cannot be opened is tried again
    // at the next call.
    Error rename(QStringView folder, const QString& oldName, const QString& newName);

    // The same for two full paths, which must name entries of one folder; a target in another
    // folder (a new name that held "/") is refused with error 52.
    Error renamePaths(const QString& from, const QString& to);

private:
    FileSystem& m_fs;
    std::unique_ptr<FolderHandle> m_handle;
    QString m_folder;
};
