#pragma once

#include "job/JobList.h"
#include "rules/Converter.h"
#include "rules/SuggestionList.h"

#include <QElapsedTimer>
#include <QString>

#include <functional>

class FileSystem;
class JobView;
class Messenger;
class Options;
class SettingsStore;

// The figures of the job summary, computed after a renaming pass.
struct JobSummary {
    int listed = 0; // n: rows when the preview began
    int selected = 0; // s: rows selected when the preview began
    int renamed = 0; // r: rows the renaming pass worked on
    float previewSeconds = 0;
    float renameSeconds = 0;
};

// The two-press driver of one rename job, with no window: the job window shows its list,
// state and button states and forwards the presses. Windows and the command line provide the
// services below; every hook is optional (an empty hook does nothing).
class JobDriver {
public:
    enum class Phase { Listed, Previewing, PreviewState, Renaming, Done };

    struct Hooks {
        std::function<void()> updateHistory; // UpdateHistory with the current folder
        std::function<void()> pauseBeforeWeed; // the window's 500 ms pause; never in the CLI
        std::function<void(bool busy)> setBusyPointer;
        std::function<void(SuggestionList&)> showSuggestions; // modal suggestion dialog
        std::function<void(const JobSummary&)> showDone; // the summary dialog
        std::function<void(bool exists)> undoAvailable; // journal written or deleted
        std::function<void(bool exists)> logAvailable; // log written
        std::function<void()> buttonsChanged; // captions or enabled states changed
    };

    JobDriver(Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger, JobView& view,
        JobList& list, JobState& state);

    Hooks& hooks() { return m_hooks; }

    // A press of Command1: a preview or a renaming pass, by the current caption.
    void press();

    void SmartWeed();

    Phase phase() const { return m_phase; }
    QString jobButtonCaption() const; // "&Preview" or "&Begin"
    bool jobButtonEnabled() const;
    QString closeButtonCaption() const; // "&Cancel" or "OK"
    bool closeButtonEnabled() const;
    bool closeButtonIsDefault() const; // after a pass Enter closes the window

    JobList& list() { return m_list; }
    JobState& state() { return m_state; }
    Converter& converter() { return m_converter; }

private:
    Options& m_options;
    SettingsStore& m_store;
    FileSystem& m_fs;
    Messenger& m_messenger;
    JobView& m_view;
    JobList& m_list;
    JobState& m_state;
    Converter m_converter;
    SuggestionList m_suggestions;
    Hooks m_hooks;
    Phase m_phase = Phase::Listed;
};
