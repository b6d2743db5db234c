// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FolderRenames.h"

#include "platform/FileSystem.h"
#include "platform/PathText.h"

#include <QDir>

FolderRenames::FolderRenames(FileSystem& fs)
    : m_fs(fs)
{
}

FolderRenames::~FolderRenames() = default;

Error FolderRenames::renamePaths(const QString& from, const QString& to)
{
    // Trailing slashes are dropped from the source only, so "/a/b/" renames b itself, while a
    // target ending in "/" names another folder and is refused below.
    const QString source = withoutTrailingSlashes(from);
    const qsizetype cut = source.lastIndexOf(u'/');
    const qsizetype targetCut = to.lastIndexOf(u'/');
    const QStringView folder = QStringView(source).left(cut + 1);
    const QStringView targetFolder = QStringView(to).left(targetCut + 1);
    // A new name holding "/" shows up as a target in another folder: refused like any bad name.
    if (cut < 0
        || (folder != targetFolder
            && QDir::cleanPath(folder.toString()) != QDir::cleanPath(targetFolder.toString())))
        return makeError(ErrorNumber::BadFileName, QStringLiteral("rename"), QStringLiteral("Bad file name"));
    return rename(folder, source.mid(cut + 1), to.mid(targetCut + 1));
}

Error FolderRenames::rename(QStringView folder, const QString& oldName, const QString& newName)
{
    // The handle is reused only for the same folder text, and any other folder closes the old one
    // first; after a failed open m_handle stays empty, so the next call opens again.
    if (!m_handle || folder != m_folder) {
        m_handle.reset();
        m_folder = folder.toString();
        if (Error e = m_fs.openFolder(m_folder, m_handle); e.failed())
            return e;
    }
    return m_fs.renameIn(*m_handle, oldName, newName);
}
