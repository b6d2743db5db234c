// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/UndoJournal.h"
#include "platform/Error.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class FileLock;
class FileSystem;
class Messenger;

// A journal record that was not restored, and why.
struct UndoFailure {
    JournalRecord record;
    Error error;
};

// What an undo did, for the main window (lists, undo command) and the command line.
struct UndoResult {
    enum class Outcome {
        NothingToUndo, // no journal, or one without a readable record (kept when damaged): nothing renamed
        Unreadable, // the journal could not be read: nothing renamed, journal kept
        Declined, // the user said Cancel to a confirmation: nothing renamed, journal kept
        Finished, // the records were worked through (or the user stopped it midway)
        Busy, // another Tamecase job holds the lock: nothing renamed, journal kept
    };
    Outcome outcome = Outcome::NothingToUndo;
    int restored = 0; // entries renamed back to their old paths
    int passedOver = 0; // records of an interrupted pass whose rename never happened
    std::vector<UndoFailure> failures; // records tried and not restored, in the order tried
    bool stoppedEarly = false; // Cancel or Abort: the records not yet reached were not tried
    int damagedLine = 0; // the first line of the journal that could not be read; 0 when none
    int damagedLines = 0; // how many lines could not be read (they stay in the journal)
    int kept = 0; // records the journal keeps for a later undo
    bool journalMissing = false; // NothingToUndo because there was no journal at all
    Error readError; // why the journal was Unreadable
    Error lockError; // why the undo was Busy
    QString journalPath; // the file the journal was read from ("backup.dat" or "backup.pending")
    // Why the journal could not be made to keep exactly what the undo left (ok when it was):
    // it still holds records of files that were restored, and a later undo finds them back.
    Error journalUpdate;
    bool journalExists = false; // the undo command is enabled exactly when this is true

    // Entries on disk may have changed (refreshLists ran).
    bool listsChanged() const { return outcome == Outcome::Finished; }
};

// The undo of the last rename job: renames every entry of the journal from its new path back
// to its old one with the file system's rename (which never replaces an existing entry), the
// last record first. Afterwards the journal keeps exactly the records that were not restored
// (failed, skipped, or not reached after Cancel or Abort), so a later undo can try them again;
// when every record was restored it is deleted. The undo command is enabled exactly when the
// journal exists afterwards (UndoResult::journalExists).
//
// The journal of an interrupted pass holds renames that may never have happened: a record
// whose old path is still there is passed over without a word and touched in no way. A record
// whose two paths are both gone, or one whose paths cannot be checked (a folder that may not
// be searched, an I/O error), is never taken for done: it is reported and kept for a later
// undo. A record of an undo that was interrupted whose entry is back under its old name (the
// new one gone) counts as restored, once however often the journal holds it. Lines of the
// journal that cannot be read are reported and kept in it. An undo holds the lock of rename
// jobs while it works; an undo of "backup.dat" marks itself begun before its first rename and
// finished once the journal keeps what it left, so that a renaming pass after a kill finds
// the half-done undo (UndoJournal::undoInterrupted).
class JobUndo {
public:
    JobUndo(UndoJournal& journal, FileSystem& fs, Messenger& messenger);

    // Services of the main window; each is optional.
    struct Hooks {
        std::function<void(bool busy)> setBusyPointer; // while the records are worked through
        std::function<void()> refreshLists; // file list and folder tree, before the count message
        // Called a few dozen times a second while the records are worked through: a window lets
        // its paints run here.
        std::function<void()> keepResponsive;
    };
    Hooks& hooks() { return m_hooks; }

    // The undo command of the main window: asks for confirmation twice, asks the user about
    // every record that fails, reports the restored count. The journal keeps the records not
    // restored; all of it is kept when the user declines a confirmation, it cannot be read, or
    // another job is running.
    UndoResult run();

    // The same without a single question or message (the command line): every record that
    // fails is skipped, reported in the result and kept in the journal.
    UndoResult runUnattended();

    // " 3 Files Restored to Original State"
    static QString restoredText(int count);

    // Readable lines telling what an unattended undo did: one per record not restored, the
    // journal's damage, the restored count, and why nothing was done when nothing was.
    QStringList report(const UndoResult& result) const;

private:
    enum class Step { Next, Retry, Finish };

    bool load(UndoResult& result, JournalContents& contents, bool interactive);
    // Returns what the journal keeps: the records not restored and the damaged lines.
    JournalContents restore(const JournalContents& contents, UndoResult& result, bool interactive);
    bool takeLock(std::unique_ptr<FileLock>& held, UndoResult& result, bool interactive);
    Step askAbout(const JournalRecord& record, const Error& error);
    void finish(UndoResult& result, const JournalContents& remaining, bool interactive);
    QString nothingToUndoText(const UndoResult& result) const;
    QString updateFailureText(const UndoResult& result) const;
    QString unreadableText(const Error& error) const;
    QString damageText(const UndoResult& result) const;

    UndoJournal& m_journal;
    FileSystem& m_fs;
    Messenger& m_messenger;
    Hooks m_hooks;
};
