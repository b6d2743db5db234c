// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

#include <deque>

class FileSystem;
class JobList;
class JobView;
class Messenger;
class Options;
struct ListedEntry;

// File gathering: turns the current folder into rows of a job list. The plain listing
// honours includeHidden and renameFolders (folders with renameFolders, system entries never); the recursive
// listing (listTreeFolder on each folder of a queue) walks the folder and all its real sub-folders,
// never entering folders whose name begins with "." and never following symbolic links. Messages go through
// the Messenger, status texts and list hiding through the JobView. Every folder and the queue are handled
// iteratively, so no call nesting grows with the depth of the tree.
//
// The rows of each folder follow the order the options choose (fileOrder, reverseOrder), which
// is the listing order unless another is chosen; folders are visited as above whatever it is.
//
// A job holds at most JobList::MaxRows rows. Once the list is full, gathering adds no row but
// goes on counting the entries it would have added; displayFiles() then says how many were
// left out.
class Gatherer {
public:
    Gatherer(Options& options, FileSystem& fs, Messenger& messenger, JobView& view, JobList& list);

    // "&Display Files" once the job window is shown: the recursive listing when recurse is 1,
    // else the plain listing; then, when the list holds rows, fillRowDetails and every row
    // selected; else the message "There are no files in this directory". Rows already in the
    // list stay and new rows follow them. The view is told of all row changes once.
    // currentFolder is the folder as the folder tree shows it (no "/" at its end except for the
    // root); pattern is the text of the pattern box. Returns the number of rows added.
    int displayFiles(const QString& currentFolder, const QString& pattern, const QLocale& locale);

    // Lists one folder of the recursive listing: files (hidden and system ones too) become
    // rows in the order the file system returns them; each sub-folder is inserted at position
    // 1 of the queue, so that the last one found is visited first, right after this folder.
    void listTreeFolder(const QString& folder, const QString& pattern);

    // Whether the listings first ask the user to press OK (the desktop program does; a
    // headless run does not).
    void setAskToBegin(bool ask) { m_askToBegin = ask; }

    // Entries found but not added because the list was full, since the last displayFiles().
    int leftOut() const { return m_leftOut; }

    // The message that tells how many entries did not fit into the job list.
    static QString leftOutMessage(int leftOut);

private:
    void askToBeginPlain(const QString& path);
    void askToBeginTree(const QString& folder);
    void listFolder(const QString& path, const QString& pattern);
    void listTree(const QString& path, const QString& pattern);
    void addRow(const ListedEntry& entry, const QString& folder);
    // Puts the rows from first on in the order the options choose, within each folder.
    void orderRows(int first);

    Options& m_options;
    FileSystem& m_fs;
    Messenger& m_messenger;
    JobView& m_view;
    JobList& m_list;
    std::deque<QString> m_pendingFolders; // the folder queue; position 0 is the folder being searched
    int m_leftOut = 0;
    bool m_askToBegin = true;
};
