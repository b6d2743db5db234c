// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Error.h"

#include <QTreeWidget>

class FileSystem;

// The folder tree Dir1: the current folder with the chain of folders above it, and the
// folders inside it. The user opens a folder by double-clicking it or pressing Enter on it;
// the tree then reports it and the owner decides whether it becomes the current folder.
class FolderTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit FolderTree(FileSystem& fs, QWidget* parent = nullptr);

    // The current folder: no trailing "/" except for the root; empty before the first setPath.
    QString path() const { return m_path; }

    // Shows folder as the current one. Emits nothing.
    void setPath(const QString& folder);

    // Lists the current folder's sub-folders again; returns the error of listing them.
    Error refresh();

    // The path an item stands for.
    static QString pathOf(const QTreeWidgetItem* item);

Q_SIGNALS:
    void folderOpened(const QString& folder);

private:
    FileSystem& m_fs;
    QString m_path;
};
