// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/JobDriver.h"

#include "job/JobLog.h"
#include "job/JobView.h"
#include "job/UndoJournal.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/LineEnds.h"
#include "platform/Messenger.h"
#include "settings/Options.h"
#include "settings/ReplacePattern.h"
#include "settings/SettingsStore.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <utility>

JobDriver::JobDriver(Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger,
    JobView& view, JobList& list, JobState& state)
    : m_options(options)
    , m_store(store)
    , m_fs(fs)
    , m_messenger(messenger)
    , m_view(view)
    , m_list(list)
    , m_state(state)
    , m_converter(options, state, fs, messenger,
          [&view, pacer = ViewPacer()](int count, const QString& name) mutable {
              // The pacer lives inside the lambda and keeps its state between calls (the lambda is
              // mutable); when it reports that no refresh is due, the progress and status text are
              // left as they are.
              if (!pacer.due())
                  return;
              view.setProgress(count);
              view.doing(QStringLiteral("Working on ") + name);
          })
    , m_renamer(options, fs, messenger, view, list, state)
    , m_dataFolder(Folders::dataFolder())
{
    // The converter is given the list that previewSetup fills and afterPass clears; the pointer
    // stays valid because both are members of this driver.
    m_converter.setSuggestions(&m_suggestions);
    // The renamer's busy-pointer requests go through busy(), so a missing setBusyPointer hook
    // makes them do nothing.
    m_renamer.setBusyPointerHook([this](bool on) { busy(on); });
}

QString JobDriver::noWorkableFilesMessage()
{
    return QStringLiteral("No Workable Files Found In Selected Path");
}

QString JobDriver::optionsFault(const Options& options)
{
    // Serial fields are checked first and the replace list only when they are fine, so at most one
    // fault is returned.
    const QString serial = SerialCounter::checkFields(options);
    return serial.isEmpty() ? ReplacePattern::listFault(options) : serial;
}

std::vector<bool> JobDriver::computeStartsFolder(const JobList& list)
{
    // Index 0 is unused so that flags[i] matches row i counted from 1; paths A, A, B give {false,
    // true, false, true}. The short-circuit on i == 1 keeps list[i - 2] from being read for the
    // first row.
    const int n = list.count();
    std::vector<bool> flags(static_cast<size_t>(n) + 1, false);
    for (int i = 1; i <= n; ++i)
        flags[static_cast<size_t>(i)] = i == 1 || list[i - 1].path != list[i - 2].path;
    return flags;
}

QStringList JobDriver::openedFolders(const JobList& list, const std::vector<bool>& startsFolder)
{
    QStringList folders;
    // Both the row count and the flag vector bound the loop, so a flag vector shorter than the
    // list is not read past its end; with paths A, A, B the result is A, B.
    for (int i = 1; i <= list.count() && static_cast<size_t>(i) < startsFolder.size(); ++i)
        if (startsFolder[static_cast<size_t>(i)])
            folders << list[i - 1].path;
    return folders;
}

float JobDriver::roundSeconds(double seconds)
{
    // The negated test also sends zero and NaN to 0; 1.23456 s becomes round(1234.56) = 1235, then
    // 1.235.
    if (!(seconds > 0))
        return 0;
    return static_cast<float>(std::round(seconds * 1000.0) / 1000.0);
}

QString JobDriver::jobButtonCaption() const
{
    // Listed and Previewing show "&Preview"; PreviewState, Renaming and Done show "&Begin".
    return m_phase == Phase::Listed || m_phase == Phase::Previewing ? QStringLiteral("&Preview")
                                                                    : QStringLiteral("&Begin");
}

bool JobDriver::jobButtonEnabled() const
{
    // Enabled only before a pass: in Listed for the preview and in PreviewState for the renaming
    // pass; press() ignores the button otherwise.
    return m_phase == Phase::Listed || m_phase == Phase::PreviewState;
}

QString JobDriver::closeButtonCaption() const
{
    return m_phase == Phase::Listed || m_phase == Phase::Previewing ? QStringLiteral("&Cancel")
                                                                    : QStringLiteral("OK");
}

bool JobDriver::closeButtonEnabled() const
{
    // Closing is disabled only while a preview runs.
    return m_phase != Phase::Previewing;
}

bool JobDriver::closeButtonIsDefault() const
{
    return m_phase == Phase::PreviewState || m_phase == Phase::Done;
}

void JobDriver::notifyButtons()
{
    if (m_hooks.buttonsChanged)
        m_hooks.buttonsChanged();
}

void JobDriver::busy(bool on)
{
    if (m_hooks.setBusyPointer)
        m_hooks.setBusyPointer(on);
}

void JobDriver::weedUnchanged()
{
    // The status text is set before the optional pause so the window shows it while waiting; it is
    // cleared once the unselected rows are gone.
    m_view.doing(
        QStringLiteral("'Smart Weed' Job Optimizer Engine in progress... -- Weeding out baggage files..."));
    if (m_hooks.pauseBeforeWeed)
        m_hooks.pauseBeforeWeed();
    m_view.beginListUpdate();
    m_list.removeUnselected();
    m_view.endListUpdate();
    m_view.doing(QString());
}

void JobDriver::press()
{
    if (!jobButtonEnabled())
        return;
    // Since the button is enabled only in Listed and PreviewState, the phase alone picks the pass:
    // Listed previews, PreviewState renames.
    const bool preview = m_phase == Phase::Listed;

    m_view.setResultText(QString());
    // The counters restart for each pass; afterPass reads convertedCount for the preview's result
    // text.
    m_state.progressCount = 0;
    m_state.convertedCount = 0;
    // Name editing is switched on by the first press and stays on; the buttons are told only when
    // it changes.
    if (!m_nameEditing) {
        m_nameEditing = true;
        notifyButtons();
    }

    if (preview) {
        // Options are checked before anything changes: the phase stays Listed and no row is
        // weeded.
        const QString bad = optionsFault(m_options);
        if (!bad.isEmpty()) {
            m_messenger.show(bad, QString(), Messenger::Buttons::Ok, Messenger::Icon::Exclamation);
            return;
        }
        bool proceed = false;
        // proceed stays false when weeding left no rows; the job then stays Listed with its
        // message shown.
        previewSetup(proceed);
        if (!proceed)
            return;
    }
    // One job at a time: the renaming pass and its journal hold the lock of rename jobs.
    if (!preview) {
        // Cleared on each "&Begin" so a refusal from an earlier press does not linger.
        m_refusal = Refusal::None;
        // The lock lands in m_lock and is held until afterPass or refuse() resets it; only
        // PathFileAccess is taken as another job holding it, and any other error lets the pass go
        // on.
        if (const Error locked = UndoJournal(m_fs, m_dataFolder).lock(m_lock);
            locked.number == ErrorNumber::PathFileAccess) {
            m_messenger.show(UndoJournal::busyText(locked), QString(), Messenger::Buttons::Ok,
                Messenger::Icon::Exclamation);
            refuse(Refusal::OtherJob);
            return;
        }
        // A false return has already called refuse(), which released the lock and set the phase
        // back.
        if (!settleInterruptedJob())
            return;
        renamingSetup();
    }

    QElapsedTimer timer;
    // The timer covers only the pass itself, not the checks, dialogs or weeding before it.
    timer.start();
    // Rows change from here to the end of after-pass step 1: the view is told once.
    m_view.beginListUpdate();
    if (preview) {
        previewPass();
    } else {
        // Weeding in renamingSetup has already removed the unselected rows, so selecting all makes
        // every remaining row part of the pass.
        m_list.selectAll(true);
        // Written ahead: every rename of the pass is durable before the first one is done, and
        // no file is renamed when it cannot be.
        m_wroteAhead = m_state.undoEnabled && !m_state.isPreview && !m_list.isEmpty();
        // Writing ahead needs undo on, a finished preview (afterPass clears isPreview) and at
        // least one row; if the journal cannot be written, the update opened above is closed, the
        // busy pointer from renamingSetup is cleared and the pass is refused before any rename.
        if (m_wroteAhead && !UndoJournal(m_fs, m_dataFolder).beginPass(m_list, m_messenger)) {
            m_view.endListUpdate();
            busy(false);
            refuse(Refusal::Journal);
            return;
        }
        m_renamer.renameRows();
    }
    // nsecsElapsed is turned into seconds here; afterPass trims it to milliseconds through
    // roundSeconds.
    const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    afterPass(preview, elapsed);
}

void JobDriver::previewSetup(bool& proceed)
{
    if (m_hooks.updateHistory)
        m_hooks.updateHistory();

    const int n = m_list.count();
    // After a dropped preview the rows its weeding removed still count as listed (unselected).
    const size_t listed = m_previewDropped ? std::max(m_state.selectedAtPreview.size(), size_t(n) + 1)
                                           : static_cast<size_t>(n) + 1;
    // After a dropped preview the vector keeps its earlier length: with 10 rows listed, 6 left by
    // the first preview's weeding and that preview dropped, the size stays 11, rows 1 to 6 take
    // their current selection and indices 7 to 10 stay false.
    m_state.selectedAtPreview.assign(listed, false);
    for (int i = 0; i < n; ++i)
        m_state.selectedAtPreview[static_cast<size_t>(i) + 1] = m_list[i].selected;

    // The selection is recorded before weeding because weeding removes the unselected rows it
    // describes.
    weedUnchanged();
    // With every row weeded away the phase is still Listed and proceed stays false.
    if (m_list.isEmpty()) {
        m_messenger.show(
            noWorkableFilesMessage(), QString(), Messenger::Buttons::Ok, Messenger::Icon::Information);
        return;
    }

    // Previewing disables both the job button and the close button until afterPass sets the next
    // phase.
    m_phase = Phase::Previewing;
    notifyButtons();

    // The serial counter is restarted before the first row of this preview is converted.
    m_converter.serial().restart();
    m_converter.convert(QString(), QString(), false, false, true);
    busy(true);

    // With undo off, a journal from a finished job is removed; one left by an interrupted job or
    // undo stays for settleInterruptedJob, and one whose lock another job holds is not touched.
    // The lock taken here is released when held leaves scope.
    if (!m_state.undoEnabled) {
        // Not while another job runs: its journal is its own. The journal of a job that did
        // not finish is not dropped without a word: the renaming pass asks about it.
        UndoJournal journal(m_fs, m_dataFolder);
        std::unique_ptr<FileLock> held;
        if (journal.exists() && !journal.interrupted() && !journal.undoInterrupted()
            && journal.lock(held).number != ErrorNumber::PathFileAccess) {
            journal.remove();
            if (m_hooks.undoAvailable)
                m_hooks.undoAvailable(journal.exists());
        }
    }

    // What a dropped preview gives back.
    m_listedRemarks.clear();
    // Only non-empty remarks are stored, keyed by JobItem::listed so they follow their row through
    // a change of order; dropPreview reads an empty text for the rest.
    for (const JobItem& row : m_list.rows())
        if (!row.remarks.isEmpty())
            m_listedRemarks.insert(row.listed, row.remarks);

    m_view.setProgressMaximum(m_list.count());
    m_view.doing(QStringLiteral("Mapping Directories..."));
    // Computed after weeding, so flag i + 1 belongs to row i of the rows previewPass converts.
    m_state.startsFolder = computeStartsFolder(m_list);

    // A single-row job still gets its folder's suggestion; only the dialog needs two rows.
    m_suggestions.clear();
    // Suggestions are filled for any row count, but the dialog is offered only from two rows on.
    if (suggestionsInUse(m_options)) {
        fillSuggestions(m_suggestions, openedFolders(m_list, m_state.startsFolder), m_options, m_fs);
        if (m_list.count() >= 2 && m_hooks.showSuggestions)
            m_hooks.showSuggestions(m_suggestions);
    }
    proceed = true;
}

void JobDriver::refuse(Refusal why)
{
    // Releasing the lock and returning to PreviewState leaves "&Begin" enabled for another press.
    m_refusal = why;
    m_lock.reset();
    m_phase = Phase::PreviewState;
    notifyButtons();
}

QString JobDriver::interruptedJobQuestion(const QString& journalPath)
{
    // Lines are joined with kCrLf; each text names the journal path, and the refusals name the
    // command-line options that settle it.
    return QStringLiteral("A rename job that did not finish left renames that can still be undone:") + kCrLf
        + journalPath + kCrLf + kCrLf + QStringLiteral("Would you like to undo the interrupted job first?")
        + kCrLf + kCrLf
        + QStringLiteral("Press 'Yes' to undo it, 'No' to discard it (its files keep their new names), "
                         "'Cancel' to rename nothing now.");
}

QString JobDriver::interruptedJobRefusal(const QString& journalPath)
{
    return QStringLiteral("Nothing was renamed: a rename job that did not finish left renames to undo in ")
        + journalPath
        + QStringLiteral(". Take them back with tamecase-cli --undo, or drop them with --discard-undo.");
}

QString JobDriver::interruptedUndoQuestion(const QString& journalPath)
{
    return QStringLiteral("An undo that did not finish left files to restore:") + kCrLf + journalPath + kCrLf
        + kCrLf + QStringLiteral("Would you like to finish the undo first?") + kCrLf + kCrLf
        + QStringLiteral("Press 'Yes' to finish it, 'No' to discard it (the files it did not restore keep "
                         "their new names), 'Cancel' to rename nothing now.");
}

QString JobDriver::interruptedUndoRefusal(const QString& journalPath)
{
    return QStringLiteral("Nothing was renamed: an undo that did not finish left files to restore in ")
        + journalPath
        + QStringLiteral(". Finish it with tamecase-cli --undo, or drop it with --discard-undo.");
}

bool JobDriver::settleInterruptedJob()
{
    UndoJournal journal(m_fs, m_dataFolder);
    // An undo that was killed has files to restore as surely as a killed pass has; a new
    // journal would take its place.
    const bool undoing = journal.undoInterrupted() && !journal.interrupted() && journal.exists();
    // An interrupted undo counts only when the journal still exists and no interrupted pass is
    // recorded; with neither, there is nothing to settle.
    if (!journal.interrupted() && !undoing)
        return true;
    // Dropping the renames of a job that did not finish drops the journal of the job before it
    // too: the interrupted job may have renamed its files again.
    const auto discard = [&](bool withEarlier) {
        // withEarlier removes the whole journal, the finished job before included; otherwise only
        // the interrupted part is dropped. It returns true so each branch can return it directly.
        if (withEarlier)
            journal.remove();
        else
            journal.discardInterrupted();
        if (m_hooks.undoAvailable)
            m_hooks.undoAvailable(journal.exists());
        return true;
    };
    // A pass killed before its first rename leaves nothing to undo.
    if (!undoing && !journal.interruptedJobToUndo())
        return discard(false);
    const QString journalPath = journal.pathToUndo();
    // Discard and Refuse act without asking; Ask falls through to the three-button question below.
    switch (m_interruptedPolicy) {
    case InterruptedJobPolicy::Discard:
        return discard(true);
    case InterruptedJobPolicy::Refuse:
        m_messenger.show(undoing ? interruptedUndoRefusal(journalPath) : interruptedJobRefusal(journalPath),
            QString(), Messenger::Buttons::Ok, Messenger::Icon::Exclamation);
        refuse(Refusal::InterruptedJob);
        return false;
    case InterruptedJobPolicy::Ask:
        break;
    }
    switch (
        m_messenger.show(undoing ? interruptedUndoQuestion(journalPath) : interruptedJobQuestion(journalPath),
            QStringLiteral("Interrupted Job"), Messenger::Buttons::YesNoCancel, Messenger::Icon::Question)) {
    case Messenger::Answer::Yes:
        // The undo takes the lock itself.
        m_lock.reset();
        // The lock was released first because the undo takes it; after the hook it is taken again,
        // and another job may have got it in between.
        if (m_hooks.undoLastJob)
            m_hooks.undoLastJob();
        if (const Error locked = journal.lock(m_lock); locked.number == ErrorNumber::PathFileAccess) {
            m_messenger.show(UndoJournal::busyText(locked), QString(), Messenger::Buttons::Ok,
                Messenger::Icon::Exclamation);
            refuse(Refusal::OtherJob);
            return false;
        }
        // If the undo left anything to undo, the renames stay and this pass is refused.
        if (journal.interruptedJobToUndo() || journal.undoInterrupted()) {
            refuse(Refusal::InterruptedJob);
            return false;
        }
        // A remaining interrupted mark with nothing left to undo is dropped; the pass goes on in
        // both cases.
        return !journal.interrupted() || discard(false);
    case Messenger::Answer::No:
        return discard(true);
    // Cancel and any other answer refuse the pass and leave the journal as it was.
    default:
        refuse(Refusal::InterruptedJob);
        return false;
    }
}

void JobDriver::renamingSetup()
{
    // The preview's afterPass left selected only the rows whose new name differs from the
    // original, so weeding here drops unchanged rows unless the user changed the selection since.
    weedUnchanged();
    m_phase = Phase::Renaming;
    notifyButtons();
    busy(true);
}

void JobDriver::previewPass()
{
    const bool suggest = suggestionsInUse(m_options);
    const int n = m_list.count();
    for (int i = 0; i < n; ++i) {
        JobItem& row = m_list[i];
        if (!row.selected)
            continue;
        // Row i's folder flag sits at index i + 1 of startsFolder.
        const QString name = m_converter.convert(
            row.path, row.originalName, suggest, m_state.startsFolder[static_cast<size_t>(i) + 1], false);
        // The remark is taken and cleared for every row, so one row's remark never reaches the
        // next.
        const QString remark = std::exchange(m_state.rowRemark, QString());
        if (!name.isEmpty()) {
            row.newName = name;
            row.statusMark = JobItem::StatusMark::NewName;
            // A rule that left a remark on a row it named (a picture without a date, a pattern
            // that gave up) says so.
            if (!remark.isEmpty())
                row.remarks = remark;
        } else {
            // An empty name means the conversion failed; the renamer reports it on the row.
            m_renamer.reportFailure(row);
        }
    }
}

void JobDriver::afterPass(bool preview, double elapsedSeconds)
{
    m_changed = 0;
    // The selection is rebuilt from the names: a row stays selected when its new name differs, so
    // 7 changed rows out of 10 give "7 of 10 files done" after a renaming pass.
    for (JobItem& row : m_list.rows()) {
        row.selected = row.newName != row.originalName;
        if (row.selected)
            ++m_changed;
    }
    // Closes the list update opened in press().
    m_view.endListUpdate();
    m_view.setProgress(0);

    // The journal is finished only for a pass whose journal was written ahead.
    if (m_wroteAhead) {
        m_view.doing(QStringLiteral("Backup in progress..."));
        const bool exists = UndoJournal(m_fs, m_dataFolder).endPass(m_list, m_messenger);
        if (m_hooks.undoAvailable)
            m_hooks.undoAvailable(exists);
    }
    // isPreview is false from the first completed preview on, so only renaming passes write the
    // log.
    if (m_options.logging() && !m_state.isPreview) {
        m_view.doing(QStringLiteral("Creating log file..."));
        const bool exists = JobLog(m_fs, m_dataFolder, m_store).log(m_list, m_options, m_messenger);
        if (m_hooks.logAvailable)
            m_hooks.logAvailable(exists);
    }
    // Journal and log are written: other jobs may run while the summary is open.
    m_lock.reset();

    busy(false);
    m_view.doing(QStringLiteral("Job Complete"));
    m_phase = preview ? Phase::PreviewState : Phase::Done;

    const int worked = preview ? m_state.convertedCount : m_list.count();
    m_resultText = QString::number(m_changed) + QStringLiteral(" of ") + QString::number(worked)
        + QStringLiteral(" files done");
    m_view.setResultText(m_resultText);

    const float seconds = roundSeconds(elapsedSeconds);
    if (preview)
        m_state.previewSeconds = seconds;
    else
        m_state.renameSeconds = seconds;

    if (!preview) {
        m_summary = JobSummary();
        // Index 0 of selectedAtPreview is unused, hence size - 1; an empty vector counts as 0
        // listed.
        m_summary.listed
            = m_state.selectedAtPreview.empty() ? 0 : static_cast<int>(m_state.selectedAtPreview.size()) - 1;
        for (size_t i = 1; i < m_state.selectedAtPreview.size(); ++i)
            if (m_state.selectedAtPreview[i])
                ++m_summary.selected;
        m_summary.renamed = m_changed; // the rows whose rename went through
        m_summary.previewSeconds = m_state.previewSeconds;
        m_summary.renameSeconds = m_state.renameSeconds;
        // Adds this pass's renamed count to the file count kept in the store.
        JobSummary::addToFileCount(m_store, m_summary.renamed);
        // The buttons are told before the modal summary opens, so the window already shows its
        // Done state behind it.
        notifyButtons();
        if (m_hooks.showDone)
            m_hooks.showDone(m_summary);
    }

    m_suggestions.clear();
    // From here on the job is past its preview: the next pass renames, may write the journal, and
    // logs.
    if (preview)
        m_state.isPreview = false;
    notifyButtons();
}

bool JobDriver::rearrange(const std::vector<int>& from)
{
    if (!canRearrange() || from.empty())
        return false;
    m_view.beginRowMove();
    m_list.rearrange(from);
    // Only a shown preview is dropped; dropPreview runs between the row-move calls so the view
    // sees a single move.
    const bool dropped = m_phase == Phase::PreviewState;
    if (dropped)
        dropPreview();
    m_view.endRowMove(from);
    // The phase went back to Listed, so captions and enabled states change.
    if (dropped)
        notifyButtons();
    return true;
}

bool JobDriver::orderRows(FileOrder order, bool reverse)
{
    if (!canRearrange())
        return false;
    const std::vector<int> from = JobOrder::arrange(m_list, 0, m_list.count(), order, reverse, &m_fs);
    // The rows already in that order: the preview stands.
    for (size_t k = 0; k < from.size(); ++k)
        if (from[k] != static_cast<int>(k))
            return rearrange(from);
    // No move was needed, which still counts as success.
    return true;
}

void JobDriver::dropPreview()
{
    for (JobItem& row : m_list.rows()) {
        row.newName.clear();
        row.statusMark = JobItem::StatusMark::None;
        // Remarks saved in previewSetup come back through JobItem::listed; rows that had none get
        // an empty text.
        row.remarks = m_listedRemarks.value(row.listed);
        row.selected = true;
    }
    m_phase = Phase::Listed;
    m_state.isPreview = true;
    // Marks the drop so the next previewSetup keeps the longer selectedAtPreview.
    m_previewDropped = true;
    m_changed = 0;
    m_resultText.clear();
    m_view.setResultText(QString());
    m_view.doing(QString());
}

bool JobDriver::close()
{
    // A running preview keeps the window open.
    if (!closeButtonEnabled())
        return false;
    if (m_hooks.refreshMainWindow) {
        // Retries for as long as the user presses Retry; without the refresh hook the window may
        // close at once.
        for (;;) {
            const Error e = m_hooks.refreshMainWindow();
            if (e.ok())
                break;
            const Messenger::Answer answer
                = m_messenger.show(QStringLiteral("An error has been trapped !\r\nPress RETRY to retry."),
                    QStringLiteral("Error Trapped !"), Messenger::Buttons::RetryCancel,
                    Messenger::Icon::Critical);
            if (answer != Messenger::Answer::Retry)
                return false;
        }
    }
    return true;
}
