// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/Job.h"

#include <QObject>

#include <vector>

class FileSystem;
class JobWindow;
class Messenger;
class Options;
class SettingsStore;

// Binds one job window to its job: builds the Job, whose view is the window, shows its list
// in the window, takes the presses from the window's buttons (the job button presses,
// closing asks the driver's close; header clicks, Alt+Up/Alt+Down and drags reorder the rows
// through the driver) and serves the driver's hooks that belong to the window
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
    // A click on a column's header: the rows ordered by it (the names with numbers by value),
    // the other way at a second click on the same column.
    void orderByColumn(int column);
    // Rows moved by the user: the list is then in no column's order.
    void moveByHand(const std::vector<int>& from);
    void pause();

    JobWindow& m_window;
    Job m_job;
    int m_weedPauseMs = 500;
};
