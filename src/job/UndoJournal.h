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

// Lines of a journal that could not be read as records, kept byte for byte.
struct DamagedLines {
    size_t beforeRecord = 0; // index of the record they stand before (records.size(): at the end)
    int line = 0; // the first of them, from 1
    QByteArray bytes; // with their line ends
};

// What a journal holds, as far as it could be read.
struct JournalContents {
    std::vector<JournalRecord> records; // in journal order
    // The lines that could not be read, in journal order. Reading goes on at the line after
    // damage, so one damaged record hides none of the others.
    std::vector<DamagedLines> damaged;
    // Read from the journal of a renaming pass that never finished: it holds every rename the
    // pass meant to do, done or not.
    bool interrupted = false;

    // The line (from 1) of the first damage; 0 when the whole journal was read.
    int damagedLine() const { return damaged.empty() ? 0 : damaged.front().line; }
    // The part of these contents whose records are flagged in kept (one flag per record), with
    // every damaged line in its place.
    JournalContents keptPart(const std::vector<bool>& kept) const;
};

// What the entries of a journal record show about its rename.
enum class RecordState {
    Renamed, // the old path is gone and the new one is there: the rename happened
    Old, // the old path is there: the rename never happened, or was taken back
    Gone, // neither path is there (moved, deleted, or on a volume that is not mounted)
    Unknown, // a path could not be checked (cause says why): the rename may have happened
};

class UndoJournal {
public:
    UndoJournal(FileSystem& fs, const QString& folder);

    static QString fileName() { return QStringLiteral("backup.dat"); }
    static QString pendingFileName() { return QStringLiteral("backup.pending"); }
    static QString lockFileName() { return QStringLiteral("tamecase.lock"); }
    // Stands while an undo of "backup.dat" renames: an undo killed halfway leaves it.
    static QString undoMarkFileName() { return QStringLiteral("backup.undoing"); }
    QString path() const { return m_path; }
    QString pendingPath() const { return m_folder + pendingFileName(); }
    QString undoMarkPath() const { return m_folder + undoMarkFileName(); }
    // The file that holds the journal to undo: the pending one when a pass never finished.
    QString pathToUndo() const { return interrupted() ? pendingPath() : m_path; }
    // Whether there is a job to undo: a finished pass's journal or an interrupted one's (or
    // one that cannot be seen, which is not taken for gone).
    bool exists() const;
    // Whether the journal to undo is that of a pass that never finished.
    bool interrupted() const;
    // Whether an undo of "backup.dat" began and never finished: the next renaming pass must
    // not replace the journal whose files are half restored.
    bool undoInterrupted() const;
    // Marks the undo of "backup.dat" as begun (durably, before its first rename) and, once the
    // journal keeps what the undo left, as finished.
    Error markUndoBegun();
    Error markUndoFinished();

    // Takes the lock of rename jobs, without waiting. Error 75 when another job holds it.
    // Holding it, removes the temporary files that writers of the journal killed meanwhile
    // left behind.
    Error lock(std::unique_ptr<FileLock>& held);
    // What a job that finds the lock held tells the user; nothing was renamed. With the error
    // of a lock that could not be taken for another reason (something else at the lock
    // file's place), the text names that error instead.
    static QString busyText(const Error& lockError = Error());

    // Before a renaming pass: writes every row of list (the renames the pass will try) to the
    // pending journal, synced. On failure the pass must not start; the journals stay as they
    // were.
    Error beginPass(const JobList& list);
    // beginPass(), then on failure tells the user through messenger (beginFailureText).
    bool beginPass(const JobList& list, Messenger& messenger);

    // Whether the pending journal of a pass that never finished holds a rename that may have
    // happened: a record that is not under its old path (renamed, gone, or not checkable), or
    // a line that cannot be read.
    bool interruptedJobToUndo() const;
    // Deletes the pending journal of a pass that never finished; "backup.dat" stays.
    Error discardInterrupted();
    // What the entries of record show; cause tells why when the state is Unknown.
    RecordState recordState(const JournalRecord& record, Error* cause = nullptr) const;

    // After an undo: the journal being undone keeps exactly contents (the records not
    // restored and the damaged lines, in the file it was read from); with nothing left it is
    // deleted.
    Error keepOnly(const JournalContents& contents);

    // Replaces the journal, atomically, by one record per row of list whose selected flag is
    // set, in list order. With no such row the journal stays as it is: a pass that renamed
    // nothing leaves the last job undoable. On failure the journal stays as it was.
    Error backup(const JobList& list);

    // The end of a pass whose beginPass() succeeded: backup(), then the pending journal is
    // deleted. When the pass renamed every row of list (all selected), the pending journal
    // already holds exactly the journal's bytes and takes its place by a rename. When the
    // journal cannot be written the pending one stays: it holds every rename of this pass, so
    // the job can still be undone.
    Error endPass(const JobList& list);
    // endPass(), then on failure tells the user through messenger. Returns whether a journal
    // exists afterwards: the enabled state of the undo command.
    bool endPass(const JobList& list, Messenger& messenger);

    // The message for a journal written ahead that could not be made durable: nothing renamed.
    QString beginFailureText(const Error& error) const;

    // The message for a journal that could not be written at the end of a pass.
    QString endFailureText(const Error& error) const;

    // Deletes the journal, finished or pending, and the mark of an unfinished undo. Succeeds
    // when none of them exists afterwards.
    Error remove();

    // Reads the whole journal, the pending one when there is one. Error 53 when it does not
    // exist; another number when it cannot be read. Damage is not an error: contents.damaged
    // holds the lines that could not be read.
    Error read(JournalContents& contents) const;

    // The journal's bytes for these records (and damaged lines), and the contents of these bytes.
    static QByteArray encode(const std::vector<JournalRecord>& records);
    static QByteArray encode(const JournalContents& contents);
    static JournalContents decode(const QByteArray& data);

private:
    FileSystem& m_fs;
    QString m_folder;
    QString m_path;
};
