// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/Job.h"

#include <QObject>

class FileSystem;
class JobWindow;
class Messenger;
class Options;
class SettingsStore;

// Binds one job window to its job: builds the Job, whose view is the window, shows its list
// in the window, takes the presses from the window's buttons (the job button presses,
// closing asks the driver's close) and serves the driver's hooks that belong to the window
// itself (busy pointer, weeding pause, button captions and states). The hooks that reach
// other windows (history, undo and log commands, the main window's refresh, the suggestion
// and summary dialogs) are set by whoever opens the window (Program). It lives as a child of
// the window and goes with it.
class JobSession : public QObject {
    Q_OBJECT

public:
    JobSession(
        JobWindow& window, Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger);

    Job& job() { return m_job; }

    // The pause at the start of each weeding (500 ms unless set).
    void setWeedPauseMs(int ms) { m_weedPauseMs = ms; }

private:
    void updateButtons();
    void pause();

    JobWindow& m_window;
    Job m_job;
    int m_weedPauseMs = 500;
};
