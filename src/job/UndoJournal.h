// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Error.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class FileLock;
class FileSystem;
class JobList;
class Messenger;

// One renamed entry: the full path it had before the job and the one it has after it.
struct JournalRecord {
    QString oldPath;
    QString newPath;
    bool operator==(const JournalRecord&) const = default;
};

// What a journal holds, as far as it could be read.
struct JournalContents {
    std::vector<JournalRecord> records; // in journal order
    // 0 when the whole journal was read; otherwise the line (from 1) of the first record that
    // could not be read. Reading stops there: records are never guessed past damage.
    int damagedLine = 0;
    // Read from the journal of a renaming pass that never finished: it holds every rename the
    // pass meant to do, done or not.
    bool interrupted = false;
};

// The undo journal "backup.dat": one line per renamed entry, in job order,
//     "old full path","new full path"<CR><LF>
// in UTF-8. A path holding a double quote has it doubled inside its quotes; a line break in a
// path is written as it is, inside the quotes. Lines of paths without a double quote are
// exactly the designed format. A journal always holds at least one record: a job that would
// write none leaves no file.
//
// Written ahead: before the first rename of a pass, beginPass() makes every rename the pass
// means to do durable in "backup.pending" (same format) and deletes the previous job's
// "backup.dat", which the new pass supersedes. The pass's end writes "backup.dat" with the
// renamed rows and then deletes "backup.pending". A pending journal that is still there was
// left by a pass that never finished (a crash, a kill): it is the journal to undo, and its
// records whose rename never happened are passed over.
//
// One job at a time: a renaming pass with its journal and an undo hold lock(), a lock file in
// the same folder; a lock left by a process that died is taken over.
//
// The journal lives in the folder given to the constructor (the data folder in the program,
// a temporary folder in tests), which is created when first needed. Every byte of it is
// written and read through fs.
class UndoJournal {
public:
    UndoJournal(FileSystem& fs, const QString& folder);

    static QString fileName() { return QStringLiteral("backup.dat"); }
    static QString pendingFileName() { return QStringLiteral("backup.pending"); }
    static QString lockFileName() { return QStringLiteral("tamecase.lock"); }
    QString path() const { return m_path; }
    QString pendingPath() const { return m_folder + pendingFileName(); }
    // Whether there is a job to undo: a finished pass's journal or an interrupted one's.
    bool exists() const;
    // Whether the journal to undo is that of a pass that never finished.
    bool interrupted() const;

    // Takes the lock of rename jobs, without waiting. Error 75 when another job holds it.
    Error lock(std::unique_ptr<FileLock>& held);
    // What a job that finds the lock held tells the user; nothing was renamed.
    static QString busyText();

    // Before a renaming pass: writes every row of list (the renames the pass will try) to the
    // pending journal, synced, and then deletes the previous job's journal. On failure nothing
    // stands for this pass, and the previous journal is deleted all the same.
    Error beginPass(const JobList& list);
    // beginPass(), then on failure tells the user through messenger (failureText).
    bool beginPass(const JobList& list, Messenger& messenger);

    // After an undo: the journal being undone keeps exactly records (in the file it was read
    // from); with none left it is deleted.
    Error keepOnly(const std::vector<JournalRecord>& records, bool interrupted);

    // Replaces the journal, atomically, by one record per row of list whose selected flag is
    // set, in list order. With no such row, an existing journal is deleted instead. When the
    // new journal cannot be written, the previous job's journal is deleted too (it must not
    // pass for this job's); the error tells why. A journal that cannot be deleted may remain.
    Error backup(const JobList& list);

    // backup(), then on failure tells the user through messenger (failureText). Returns
    // whether the journal exists afterwards: the enabled state of the undo command.
    bool backup(const JobList& list, Messenger& messenger);

    // backup() at the end of a pass whose beginPass() succeeded: when the pass renamed every row
    // of list (all selected), the pending journal already holds exactly the journal's bytes and
    // takes its place by a rename; otherwise, or when that rename fails, as backup().
    Error endPass(const JobList& list);
    bool endPass(const JobList& list, Messenger& messenger);

    // The message for a journal that could not be written: this job cannot be undone.
    QString failureText(const Error& error) const;

    // Deletes the journal, finished or pending. Succeeds when no journal exists afterwards.
    Error remove();

    // Reads the whole journal, the pending one when there is one. Error 53 when it does not exist; another
    // number when it cannot be read. Damage is not an error: contents.damagedLine tells where reading
    // stopped.
    Error read(JournalContents& contents) const;

    // The journal's bytes for these records, and the records of these bytes.
    static QByteArray encode(const std::vector<JournalRecord>& records);
    static JournalContents decode(const QByteArray& data);

private:
    FileSystem& m_fs;
    QString m_folder;
    QString m_path;
};
