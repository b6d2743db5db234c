// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Error.h"

#include <QWidget>

class DriveList;
class FileSystem;
class FolderTree;
class Messenger;
class Options;
class QComboBox;
class QFileSystemWatcher;
class QLineEdit;
class QListWidget;

// The main window's folder browsing, two frames side by side: "Select Source" with the drive
// list Drive1, the folder tree Dir1 and the direct input bar showpath, and the file list File1
// with the pattern box Combo1. It holds the current folder every job starts from. File1 only
// previews the folder: it is never read by the job.
class FolderBrowser : public QWidget {
    Q_OBJECT

public:
    FolderBrowser(Options& options, FileSystem& fs, Messenger& messenger, QWidget* parent = nullptr);

    // The folder tree's path: no trailing "/" except for the root.
    QString currentFolder() const;
    // Makes folder the current folder (drive list, folder tree, input bar, file list) when it
    // can be opened; returns the error otherwise (76, 68, or the error of opening it) and
    // changes nothing. Shows no message.
    Error setCurrentFolder(const QString& folder);
    // Shows folder, already checked, as the current folder.
    void showFolder(const QString& folder);
    // Lists the drives, the folder tree and the file list again (after a job changed names);
    // returns the first error of listing the current folder.
    Error refresh();
    // The same, but only when the current folder changed on disk since it was last listed
    // (another program renamed in it); does nothing otherwise.
    Error refreshIfChanged();
    // The file list shows hidden files exactly when show is true; its tool tip is recomputed.
    void setFileListShowsHidden(bool show);
    // Fills the pattern box, which keeps its entries sorted, and selects its first entry.
    void setPatterns(const QStringList& patterns);
    QString filePattern() const; // the text of Combo1

    // The tool tip of File1 for a count of files.
    static QString fileCountTip(int count);

Q_SIGNALS:
    // A typed path became the current folder (Enter in showpath).
    void typedFolderOpened();
    void fileListClicked();
    // The context menu of the folder tree, at a global position.
    void folderMenuRequested(const QPoint& at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Error listFiles();
    void watch(const QString& folder);
    void driveChosen(int index);
    void typedPathEntered();

    Options& m_options;
    FileSystem& m_fs;
    Messenger& m_messenger;
    bool m_fileListShowsHidden = false;
    // Tells when the listed folder changes; it is listed again when the user comes back.
    QFileSystemWatcher* m_watcher = nullptr;
    bool m_listedFolderChanged = false;

    DriveList* m_driveList = nullptr; // design: Drive1
    FolderTree* m_folderTree = nullptr; // design: Dir1
    QLineEdit* m_pathEdit = nullptr; // design: showpath
    QListWidget* m_fileList = nullptr; // design: File1
    QComboBox* m_patternBox = nullptr; // design: Combo1
};
