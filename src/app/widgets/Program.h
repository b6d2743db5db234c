#pragma once

#include "app/Startup.h"

#include <QLocale>
#include <QPointer>

#include <memory>

class CommandLine;
class FileSystem;
class FolderCommands;
class Form1;
class Form2;
class JobSession;
class Messenger;
class Options;
class SettingsStore;
class SingleInstance;

// What the program runs on. The desktop program uses the real ones (Program::run); tests
// bring their own. They outlive the Program.
struct ProgramServices {
    Options& options;
    SettingsStore& store;
    FileSystem& fs;
    Messenger& messenger;
    StartupPlaces places;
};

// The composition root of the desktop program: builds and owns every window and connects
// them. The main window reaches the others only through Form1::calls(), all of which are set
// here; a job window's driver reaches the main window only through the hooks set here. A new
// window is created and connected in this class, nowhere else.
class Program {
public:
    explicit Program(const ProgramServices& services);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The desktop program after the single-instance test: the real services, the start-up,
    // then the event loop until the exit is confirmed. instance: raised on another start.
    static int run(SingleInstance& instance, const QStringList& arguments);

    // The start-up sequence; returns with the main window shown.
    void start(const CommandLine& commandLine);

    Form1& mainWindow() { return *m_main; }

    // "&Display Files": shows the job window (maximised, modeless; the open one if there is
    // one) and gathers the main window's current folder with its pattern into it. A job window
    // lives until it closes; the next "&Display Files" then opens a fresh one.
    void displayFiles();
    // The open job window, or null.
    Form2* jobWindow() const;

    // "&Undo Last Operation".
    void undoLastJob();

    // The locale of the job window's "Last Modified" column (the system's unless set).
    void setLocale(const QLocale& locale) { m_locale = locale; }
    // The pause at the start of each weeding (500 ms unless set).
    void setWeedPauseMs(int ms) { m_weedPauseMs = ms; }

private:
    void connectMainWindow();
    // The folder commands of this program file, in the user's data home.
    FolderCommands folderCommands() const;
    Form2* openJobWindow();
    void connectJob(JobSession& session);

    ProgramServices m_services;
    QLocale m_locale = QLocale::system();
    int m_weedPauseMs = 500;

    // Windows. The options dialog (frmOptions), the tip and guider-note windows (frmTip,
    // frmInfo), the update window (frmUpdate) and the favourites dialog join them here.
    std::unique_ptr<Form1> m_main;
    QPointer<Form2> m_job; // deleted on close
};
