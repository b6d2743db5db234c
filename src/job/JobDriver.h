// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/JobList.h"
#include "job/JobOrder.h"
#include "job/JobSummary.h"
#include "job/Renamer.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "rules/Converter.h"
#include "rules/SuggestionList.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class JobView;
class Messenger;
class Options;
class SettingsStore;

// The two-press driver of one rename job, with no window: the job window shows its list,
// state and button states and forwards the presses. Windows and the command line provide the
// services below; every hook is optional (an empty hook does nothing).
//
// The driver owns nothing of the job but its Converter and Renamer: list and state belong to
// the Job that owns the driver and must outlive it.
class JobDriver {
public:
    enum class Phase { Listed, Previewing, PreviewState, Renaming, Done };

    // Why the last press of "&Begin" renamed nothing and left the job in its preview state.
    enum class Refusal {
        None,
        OtherJob, // another Tamecase job holds the lock of rename jobs
        InterruptedJob, // a job or an undo that did not finish left renames to undo, and they stay
        Journal, // the journal written ahead could not be made durable
    };

    // What a renaming pass does with the journal of a job that did not finish and still has
    // renames to undo.
    enum class InterruptedJobPolicy {
        Ask, // the desktop program: undo it first (Yes), discard it (No), or go back (Cancel)
        Discard, // drop it and go on
        Refuse, // tell the user to undo it first, and rename nothing
    };

    struct Hooks {
        std::function<void()> updateHistory; // addToHistory with the current folder
        std::function<void()> pauseBeforeWeed; // the window's 500 ms pause; never in the CLI
        std::function<void(bool busy)> setBusyPointer; // the job window's own pointer, during passes
        std::function<void(SuggestionList&)> showSuggestions; // modal suggestion dialog
        std::function<void(const JobSummary&)> showDone; // the summary dialog (modal)
        std::function<void(bool exists)> undoAvailable; // journal written or deleted
        std::function<void(bool exists)> logAvailable; // log written
        std::function<void()> buttonsChanged; // captions, enabled or default states changed

        // Runs the undo of the last job (the main window's undo command); asked for when the
        // user wants an interrupted job undone before this one renames.
        std::function<void()> undoLastJob;

        // The close button: refresh the main window's file list and folder tree; an error is
        // offered for retry.
        std::function<Error()> refreshMainWindow;
    };

    JobDriver(Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger, JobView& view,
        JobList& list, JobState& state);
    JobDriver(const JobDriver&) = delete;
    JobDriver& operator=(const JobDriver&) = delete;

    Hooks& hooks() { return m_hooks; }

    // A press of the job button: a preview or a renaming pass, by the current caption. Ignored while
    // the job button is disabled. The pass runs to its end; the list changes of the pass reach
    // the view between one beginListUpdate() and one endListUpdate().
    void press();

    // A press of the close button: refreshes the main window, offering Retry/Cancel on an error.
    // Returns whether the job window may close now: false while the close button is disabled
    // or when the user cancelled, and the window then stays open.
    bool close();

    // Removes every unselected row, in one update of the view. Linear in the rows.
    void weedUnchanged();

    // Whether the rows may change places now: while the job is listed and in its preview
    // state, not during a pass nor once the job is done.
    bool canRearrange() const { return m_phase == Phase::Listed || m_phase == Phase::PreviewState; }

    // Puts the rows in a new order (JobList::rearrange; JobOrder makes from) in one row move of
    // the view. A change of order drops a preview already shown: the job is listed again, every
    // row selected, without new names, marks or the remarks of the preview, so that the next
    // "&Preview" numbers and suggests in the new order. False (nothing changes) when the rows
    // may not change places now or from is empty.
    bool rearrange(const std::vector<int>& from);

    // Every row put in order (JobOrder::arrange over the whole list, folder by folder), as
    // rearrange() does. False when the rows may not change places now.
    bool orderRows(FileOrder order, bool reverse);

    Phase phase() const { return m_phase; }
    // Why the last press of "&Begin" renamed nothing (Refusal::None when it renamed); the job
    // stays ready for another press.
    Refusal refusal() const { return m_refusal; }
    bool blockedByOtherJob() const { return m_refusal == Refusal::OtherJob; }
    void setInterruptedJobPolicy(InterruptedJobPolicy policy) { m_interruptedPolicy = policy; }
    // The texts of the question and of the refusal about an interrupted job's journal.
    static QString interruptedJobQuestion(const QString& journalPath);
    static QString interruptedJobRefusal(const QString& journalPath);
    // The same about an undo that did not finish.
    static QString interruptedUndoQuestion(const QString& journalPath);
    static QString interruptedUndoRefusal(const QString& journalPath);
    QString jobButtonCaption() const; // "&Preview" or "&Begin"
    bool jobButtonEnabled() const;
    QString closeButtonCaption() const; // "&Cancel" or "OK"
    bool closeButtonEnabled() const;
    bool closeButtonIsDefault() const; // after a pass Enter closes the window
    bool nameEditingEnabled() const { return m_nameEditing; } // from the first press on

    // Status panel 2 after the last pass: "7 of 10 files done". After a preview the second
    // number is the converted count; after a renaming pass it is the number of rows the
    // pass worked on (the conversions of that pass are none).
    QString resultText() const { return m_resultText; }
    int changedCount() const { return m_changed; }
    // The figures of the last renaming pass (valid in Done).
    const JobSummary& summary() const { return m_summary; }

    Renamer& renamer() { return m_renamer; }
    SuggestionList& suggestions() { return m_suggestions; }

    // The folder of "backup.dat" and "Tamecase.log"; the user's data folder unless set.
    void setDataFolder(const QString& folder) { m_dataFolder = folder; }
    QString dataFolder() const { return m_dataFolder; }

    // The folder-start flags of list: index 0 false, index i for row i (from 1) true when the
    // row's "Path" differs from the previous row's (exact, case-sensitive); row 1 always.
    static std::vector<bool> computeStartsFolder(const JobList& list);

    // The Path of every row that opens a folder (startsFolder as computeStartsFolder gives it), in order.
    static QStringList openedFolders(const JobList& list, const std::vector<bool>& startsFolder);

    // Seconds rounded to three decimals; a negative duration counts as 0.
    static float roundSeconds(double seconds);

    static QString noWorkableFilesMessage();

    // Why options cannot be previewed: serial fields that are not numbers, or a replace list
    // read as patterns that holds one that is not. Empty when they can. A press of "&Preview"
    // shows it and stops before anything changes; tamecase-cli exits with it.
    static QString optionsFault(const Options& options);

private:
    void previewSetup(bool& proceed);
    // Holding the lock: settles the journal of a job that did not finish as the policy says.
    // False when the pass must not start (refusal set).
    bool settleInterruptedJob();
    // The renaming pass does not start: the job goes back to its preview state.
    void refuse(Refusal why);
    void renamingSetup();
    void previewPass();
    void afterPass(bool preview, double elapsedSeconds);
    void notifyButtons();
    void busy(bool on);
    void dropPreview();

    Options& m_options;
    SettingsStore& m_store;
    FileSystem& m_fs;
    Messenger& m_messenger;
    JobView& m_view;
    JobList& m_list;
    JobState& m_state;
    Converter m_converter;
    Renamer m_renamer;
    SuggestionList m_suggestions;
    Hooks m_hooks;
    Phase m_phase = Phase::Listed;
    bool m_nameEditing = false;
    Refusal m_refusal = Refusal::None;
    InterruptedJobPolicy m_interruptedPolicy = InterruptedJobPolicy::Ask;
    std::unique_ptr<FileLock> m_lock; // the lock of rename jobs, held from "&Begin" until the summary
    bool m_wroteAhead = false; // this renaming pass's journal was written ahead
    int m_changed = 0;
    QString m_resultText;
    JobSummary m_summary;
    QString m_dataFolder;
    QHash<int, QString> m_listedRemarks; // the remarks rows had before the preview, by JobItem::listed
    bool m_previewDropped = false; // a preview was shown and dropped by a change of order
};
