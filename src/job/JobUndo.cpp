// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/JobUndo.h"

#include "job/JobView.h"

#include "platform/FileSystem.h"
#include "platform/FolderRenames.h"
#include "platform/LineEnds.h"
#include "platform/Messenger.h"

#include <QSet>

namespace {

QString folderOf(const QString& path)
{
    // Keeps everything up to and including the last '/', so "a/b/c.jpg" gives "a/b/"; a path
    // without '/' gives an empty string, since lastIndexOf returns -1 and left(0) is empty.
    return path.left(path.lastIndexOf(u'/') + 1);
}

} // namespace

// Only references are stored, so the journal, file system and messenger must outlive this object.
JobUndo::JobUndo(UndoJournal& journal, FileSystem& fs, Messenger& messenger)
    : m_journal(journal)
    , m_fs(fs)
    , m_messenger(messenger)
{
}

QString JobUndo::restoredText(int count)
{
    // For 3 this gives " 3 Files Restored to Original State", with the leading space.
    return u' ' + QString::number(count) + QStringLiteral(" Files Restored to Original State");
}

bool JobUndo::takeLock(std::unique_ptr<FileLock>& held, UndoResult& result, bool interactive)
{
    // Only a lock held by a running job stops the undo; a folder where no lock can be made at
    // all is no reason to keep the files renamed.
    const Error locked = m_journal.lock(held);
    if (locked.number != ErrorNumber::PathFileAccess)
        return true;
    // Busy is reported with the lock's error and whether a journal is there, so report can
    // describe it after an unattended run.
    result.outcome = UndoResult::Outcome::Busy;
    result.lockError = locked;
    result.journalExists = m_journal.exists();
    if (interactive)
        m_messenger.show(
            UndoJournal::busyText(locked), QString(), Messenger::Buttons::Ok, Messenger::Icon::Exclamation);
    return false;
}

UndoResult JobUndo::run()
{
    // The steps run in a fixed order: lock, load, two confirmations, busy pointer, restore,
    // finish. held stays alive until return, so the lock covers both the renames and the journal
    // update.
    UndoResult result;
    std::unique_ptr<FileLock> held;
    if (!takeLock(held, result, true))
        return result;
    JournalContents contents;
    if (!load(result, contents, true))
        return result;

    // '\r' breaks the line in the message box.
    const QString confirm
        = QStringLiteral("This will return the state of filenames of all the file you renamed") + u'\r'
        + QStringLiteral("the LAST TIME you ran this software");
    // The first record's folder is safe to use here because load returned true only for a journal
    // with at least one record.
    const QString finalCheck = QStringLiteral("This will restore filenames in '")
        + folderOf(contents.records.front().oldPath) + QStringLiteral("' ?");
    // The final confirmation is shown only when the first question is answered Ok; either refusal
    // leaves the files and the journal as they are.
    if (m_messenger.show(confirm, QStringLiteral("Undo Last Rename Job"), Messenger::Buttons::OkCancel,
            Messenger::Icon::Question)
            != Messenger::Answer::Ok
        || m_messenger.show(finalCheck, QStringLiteral("Job Undo Final Confirmation"),
               Messenger::Buttons::OkCancel, Messenger::Icon::Question)
            != Messenger::Answer::Ok) {
        result.outcome = UndoResult::Outcome::Declined;
        result.journalExists = m_journal.exists();
        return result;
    }

    // finish turns the busy pointer back off.
    if (m_hooks.setBusyPointer)
        m_hooks.setBusyPointer(true);
    finish(result, restore(contents, result, true), true);
    return result;
}

UndoResult JobUndo::runUnattended()
{
    // This is the same path as run, without confirmations or messages; restore then skips every
    // failing record instead of asking, and keeps uncheckable records rather than trying them.
    UndoResult result;
    std::unique_ptr<FileLock> held;
    if (!takeLock(held, result, false))
        return result;
    JournalContents contents;
    if (!load(result, contents, false))
        return result;
    finish(result, restore(contents, result, false), false);
    return result;
}

bool JobUndo::load(UndoResult& result, JournalContents& contents, bool interactive)
{
    // journalPath is filled before the read so that every outcome below can name the file.
    result.journalPath = m_journal.pathToUndo();
    const Error error = m_journal.read(contents);
    result.damagedLine = contents.damagedLine();
    for (const DamagedLines& d : contents.damaged)
        result.damagedLines += static_cast<int>(d.bytes.count('\n') + (d.bytes.endsWith('\n') ? 0 : 1));
    // A missing journal is not an error here; it falls through to NothingToUndo with
    // journalMissing set.
    if (error.failed() && error.number != ErrorNumber::FileNotFound) {
        result.outcome = UndoResult::Outcome::Unreadable;
        result.readError = error;
        if (interactive)
            m_messenger.show(
                unreadableText(error), QString(), Messenger::Buttons::Ok, Messenger::Icon::Exclamation);
        result.journalExists = m_journal.exists();
        return false;
    }
    if (error.failed() || contents.records.empty()) {
        // A journal without a record it can read undoes nothing; a damaged one is kept, so
        // that what it still holds is not lost.
        result.outcome = UndoResult::Outcome::NothingToUndo;
        result.journalMissing = error.failed();
        // The journal is removed only when it holds no damaged lines.
        if (contents.damaged.empty())
            m_journal.remove();
        if (interactive)
            m_messenger.show(
                nothingToUndoText(result), QString(), Messenger::Buttons::Ok, Messenger::Icon::Information);
        result.journalExists = m_journal.exists();
        return false;
    }
    return true;
}

namespace {

// "could not be checked: <cause>", with the cause's number.
Error uncheckable(const Error& cause)
{
    Error error = cause;
    // The cause's error number is kept, and only the description gets the prefix.
    error.description = QStringLiteral("could not be checked: ") + cause.description;
    return error;
}

} // namespace

JournalContents JobUndo::restore(const JournalContents& contents, UndoResult& result, bool interactive)
{
    const size_t n = contents.records.size();
    // kept[k] marks record k as staying in the journal; every record not marked is dropped by
    // keptPart at the end.
    std::vector<bool> kept(n, false);
    FolderRenames renames(m_fs);
    ViewPacer pacer;
    // Records restored by this undo: a second copy of one of them is the same file, not another.
    QSet<QString> restored;
    // The NUL between the two paths keeps ("a", "bc") and ("ab", "c") from giving the same key.
    const auto key = [](const JournalRecord& r) -> QString { return r.oldPath + QChar(0) + r.newPath; };
    // An undo killed from here on must be found by the next renaming pass. The undo goes on
    // when the mark cannot be written: a data folder where it cannot be written takes no new
    // journal either.
    if (!contents.interrupted)
        m_journal.markUndoBegun();
    // Last renamed, first restored: a job that moved one file onto a name another file had
    // just left is only undone in this order.
    for (size_t k = n; k-- > 0;) {
        const JournalRecord& record = contents.records[k];
        // Calling keepResponsive is rate-limited by pacer.due(), so long journals do not call it
        // once per record.
        if (m_hooks.keepResponsive && pacer.due())
            m_hooks.keepResponsive();
        // Still under its old name (the rename was not reached or failed, and the new name is
        // absent or another entry): nothing this job can give back.
        if (contents.interrupted) {
            // Only an interrupted journal is checked before the rename, because some of its
            // records may never have been renamed.
            Error cause;
            const RecordState state = m_journal.recordState(record, &cause);
            if (state == RecordState::Old) {
                ++result.passedOver;
                continue;
            }
            // An interactive undo goes on to try a record whose state is Unknown; an unattended
            // one keeps the record untried.
            if (state == RecordState::Unknown && !interactive) {
                result.failures.push_back({ record, uncheckable(cause) });
                kept[k] = true;
                continue;
            }
        }
        bool stop = false;
        for (;;) {
            // Renames back from the new path to the old one.
            Error error = renames.renamePaths(record.newPath, record.oldPath);
            if (error.ok()) {
                restored.insert(key(record));
                ++result.restored;
                break;
            }
            // A folder on the way that has gone means the entry cannot be found.
            if (error.number == ErrorNumber::PathNotFound)
                error.number = ErrorNumber::FileNotFound;
            if (error.number == ErrorNumber::FileNotFound) {
                // Back under its old name already: an undo that was interrupted got this far,
                // or this undo did, for an earlier copy of the same record.
                Error cause;
                const RecordState state = m_journal.recordState(record, &cause);
                if (state == RecordState::Old) {
                    // A record that is already restored counts once per key, so a duplicate record
                    // does not add to result.restored twice.
                    if (!restored.contains(key(record))) {
                        restored.insert(key(record));
                        ++result.restored;
                    }
                    break;
                }
                if (state == RecordState::Unknown)
                    error = uncheckable(cause);
            }
            // When unattended, a failure is recorded and the loop moves on to the next record.
            const Step step = interactive ? askAbout(record, error) : Step::Next;
            if (step == Step::Retry)
                continue;
            result.failures.push_back({ record, error });
            kept[k] = true;
            stop = step == Step::Finish;
            break;
        }
        if (stop) {
            // Records are walked from the end, so indexes 0 to k-1 are the ones not reached yet;
            // they all stay in the journal.
            result.stoppedEarly = true;
            for (size_t j = 0; j < k; ++j)
                kept[j] = true;
            break;
        }
    }
    // Returns only the records still to undo; finish writes them back as the journal.
    return contents.keptPart(kept);
}

JobUndo::Step JobUndo::askAbout(const JournalRecord& record, const Error& error)
{
    const QString& old = record.oldPath;
    // A missing file and a refused write share one Yes/No/Cancel dialog, where closing it counts
    // as Cancel and finishes. Every other error uses Abort/Retry/Ignore, where anything but Abort
    // or Retry counts as Ignore and goes on.
    if (error.number == ErrorNumber::FileNotFound || error.number == ErrorNumber::PathFileAccess) {
        const bool missing = error.number == ErrorNumber::FileNotFound;
        const QString text = old
            + (missing ? QStringLiteral(" has been moved or deleted.")
                       : QStringLiteral(" is a read only file."))
            + kCrLf
            + (missing ? QStringLiteral("Skip this file and continue ?")
                       : QStringLiteral("Skip this file and continue?"))
            + kCrLf + kCrLf
            + QStringLiteral("Press 'Yes' skip, 'No' to retry, 'Cancel' to abort Undo process.");
        const QString caption
            = missing ? QStringLiteral("Unable to Find File") : QStringLiteral("Unable to Write to File");
        switch (
            m_messenger.show(text, caption, Messenger::Buttons::YesNoCancel, Messenger::Icon::Exclamation)) {
        case Messenger::Answer::Yes:
            return Step::Next;
        case Messenger::Answer::No:
            return Step::Retry;
        default:
            return Step::Finish;
        }
    }
    const QString text = QStringLiteral("Some error was generated while working on ") + old
        + QStringLiteral(". This file will be skipped");
    switch (
        m_messenger.show(text, QString(), Messenger::Buttons::AbortRetryIgnore, Messenger::Icon::Critical)) {
    case Messenger::Answer::Abort:
        return Step::Finish;
    case Messenger::Answer::Retry:
        return Step::Retry;
    default:
        return Step::Next;
    }
}

void JobUndo::finish(UndoResult& result, const JournalContents& remaining, bool interactive)
{
    // Finished is set even when restore stopped early; stoppedEarly and failures tell the rest.
    result.outcome = UndoResult::Outcome::Finished;
    if (m_hooks.setBusyPointer)
        m_hooks.setBusyPointer(false);
    if (m_hooks.refreshLists)
        m_hooks.refreshLists();
    if (interactive) {
        m_messenger.show(
            restoredText(result.restored), QString(), Messenger::Buttons::Ok, Messenger::Icon::Information);
        // The damage message appears only when load found damaged lines.
        if (result.damagedLine != 0)
            m_messenger.show(
                damageText(result), QString(), Messenger::Buttons::Ok, Messenger::Icon::Exclamation);
    }
    // The journal is rewritten to hold only what remains.
    result.kept = static_cast<int>(remaining.records.size());
    result.journalUpdate = m_journal.keepOnly(remaining);
    // Only a journal that keeps exactly what is left ends the undo; otherwise the next pass
    // must still find it unfinished.
    if (result.journalUpdate.ok() && !remaining.interrupted)
        result.journalUpdate = m_journal.markUndoFinished();
    result.journalExists = m_journal.exists();
    if (interactive && result.journalUpdate.failed())
        m_messenger.show(
            updateFailureText(result), QString(), Messenger::Buttons::Ok, Messenger::Icon::Exclamation);
}

// The journal path and the cause of the failed update are each put on a line of their own.
QString JobUndo::updateFailureText(const UndoResult& result) const
{
    return QStringLiteral("The undo journal could not be updated:") + kCrLf + result.journalPath + kCrLf
        + result.journalUpdate.description + kCrLf
        + QStringLiteral("It still holds the files restored now; a later undo finds them back in place.");
}

QString JobUndo::nothingToUndoText(const UndoResult& result) const
{
    // journalMissing picks the wording: no file at all, or a file with no readable record.
    QString text = QStringLiteral("There is no rename job to undo: the undo journal ") + result.journalPath
        + (result.journalMissing ? QStringLiteral(" does not exist.")
                                 : QStringLiteral(" holds no record that can be read."))
        + kCrLf + QStringLiteral("Nothing was renamed.");
    if (result.damagedLine != 0)
        text += kCrLf + damageText(result);
    return text;
}

QString JobUndo::unreadableText(const Error& error) const
{
    // The path comes from the journal itself, since this text is also built from report where no
    // result path is passed in.
    return QStringLiteral("The undo journal could not be read:") + kCrLf + m_journal.pathToUndo() + kCrLf
        + error.description + kCrLf + kCrLf + QStringLiteral("Nothing was renamed.");
}

QString JobUndo::damageText(const UndoResult& result) const
{
    return QStringLiteral(
        "The undo journal is damaged: %1 line(s) from line %2 on could not be read. Their files were "
        "not restored, and the lines stay in the journal.")
        .arg(result.damagedLines)
        .arg(result.damagedLine);
}

QStringList JobUndo::report(const UndoResult& result) const
{
    // The texts are flattened to single lines by joining the CRLF-separated parts with spaces.
    // Unreadable skips the empty parts that its blank line leaves.
    QStringList lines;
    switch (result.outcome) {
    case UndoResult::Outcome::NothingToUndo:
        lines << nothingToUndoText(result).split(kCrLf).join(u' ');
        return lines;
    case UndoResult::Outcome::Unreadable:
        lines << unreadableText(result.readError).split(kCrLf, Qt::SkipEmptyParts).join(u' ');
        return lines;
    case UndoResult::Outcome::Declined:
        return lines;
    case UndoResult::Outcome::Busy:
        lines << UndoJournal::busyText(result.lockError);
        return lines;
    case UndoResult::Outcome::Finished:
        break;
    }
    // Each failure is listed new path first, as the file was found, then the name it should have
    // gone back to.
    for (const UndoFailure& f : result.failures)
        lines << QStringLiteral("Not restored: %1 -> %2: %3 (error %4)")
                     .arg(f.record.newPath, f.record.oldPath, f.error.description)
                     .arg(f.error.number);
    if (result.damagedLine != 0)
        lines << damageText(result);
    lines << restoredText(result.restored);
    // Only one closing line about the journal is added: an update failure first, then a journal
    // that still holds records or damage, then one that remains with nothing of this job in it.
    if (result.journalUpdate.failed())
        lines << updateFailureText(result).split(kCrLf).join(u' ');
    else if (result.kept > 0 || result.damagedLine != 0)
        lines << QStringLiteral("The undo journal %1 keeps the files not restored.").arg(result.journalPath);
    else if (result.journalExists)
        lines << QStringLiteral("The job before it can now be undone.");
    return lines;
}
