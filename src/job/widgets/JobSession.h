#pragma once

#include "job/JobDriver.h"

#include <QObject>

#include <functional>

class FileSystem;
class Form2;
class Messenger;
class Options;
class SettingsStore;

// What a job window needs from the rest of the program to run its job.
struct JobServices {
    Options& options;
    SettingsStore& store;
    FileSystem& fs;
    Messenger& messenger;
    std::function<void()> updateHistory; // UpdateHistory with the main window's current folder
    std::function<void(bool)> undoAvailable; // the undo command follows the journal
    std::function<void(bool)> logAvailable; // the log command follows the log
    int weedPauseMs = 500; // the pause at the start of each weeding
    QString dataFolder; // of "backup.dat" and "Tamecase.log"; the user's data folder when empty
};

// Runs one job window's job: a JobDriver over the window's list and state, whose presses come
// from the window's buttons and whose hooks the window serves (busy pointer, suggestion
// dialog, summary dialog, button captions and states). It lives as a child of the window and
// goes with it.
class JobSession : public QObject {
    Q_OBJECT

public:
    JobSession(Form2& form, const JobServices& services);

    JobDriver& driver() { return m_driver; }

    // Attaches a new session to form (the controller's window-opened callback).
    static JobSession* attach(Form2& form, const JobServices& services);

private:
    void updateButtons();
    void pause();

    Form2& m_form;
    JobServices m_services;
    JobDriver m_driver;
};
