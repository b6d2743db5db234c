#pragma once

#include "job/JobDriver.h"

#include <QObject>

class FileSystem;
class JobWindow;
class Messenger;
class Options;
class SettingsStore;

// Binds one job window to its job: a JobDriver over the window's list and state, whose presses
// come from the window's buttons (the job button presses, closing asks the driver's close)
// and whose window-side hooks the window serves (busy pointer, weeding pause, suggestion
// dialog, summary dialog, button captions and states). The hooks that reach other windows
// (history, undo and log commands, the main window's refresh) are set by whoever opens the
// window (Program). It lives as a child of the window and goes with it.
class JobSession : public QObject {
    Q_OBJECT

public:
    JobSession(JobWindow& form, Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger);

    JobDriver& driver() { return m_driver; }

    // The pause at the start of each weeding (500 ms unless set).
    void setWeedPauseMs(int ms) { m_weedPauseMs = ms; }

private:
    void updateButtons();
    void pause();

    JobWindow& m_form;
    JobDriver m_driver;
    int m_weedPauseMs = 500;
};
