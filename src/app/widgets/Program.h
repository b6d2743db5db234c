// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandLine.h"
#include "app/Favourites.h"
#include "app/FolderHistory.h"
#include "app/Startup.h"

#include <QLocale>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class FavouritesMenu;
class FileSystem;
class FolderCommands;
class MainWindow;
class JobWindow;
class HistoryMenu;
class Job;
class JobSession;
class OptionsDialogLogic;
class OptionsDialog;
class Messenger;
class Options;
class SettingsStore;
class SingleInstance;
class QUrl;
class QWidget;
class TipOfDay;
class TipDialog;
class UpdateDialog;

// What the program runs on. The desktop program uses the real ones (Program::run); tests
// bring their own. They outlive the Program.
struct ProgramServices {
    Options& options;
    SettingsStore& store;
    FileSystem& fs;
    Messenger& messenger;
    StartupPlaces places;
};

// The composition root of the desktop program: builds and owns every window and dialog and
// connects them. Windows never create or call each other: the main window's signals are
// connected here, a job window's driver reaches the main window and its dialogs only through
// the hooks set here, and the start-up reaches the windows through this object (StartupHost).
// A new window is created and connected in this class, nowhere else.
class Program : public QObject, public StartupHost {
    Q_OBJECT

public:
    explicit Program(const ProgramServices& services);
    ~Program() override;

    // The desktop program after the single-instance test: the real services, the start-up,
    // then the event loop until the exit is confirmed. instance: raised, or handed a folder,
    // on another start.
    static int run(SingleInstance& instance, const CommandLine& commandLine);

    // The start-up sequence; returns with the main window shown.
    void start(const CommandLine& commandLine);

    // A later start's command line naming a folder (SingleInstance::openRequested): the main
    // window comes to the front and the folder opens as Startup::openHandedOver says (a
    // folder that cannot be opened gets one message naming it; "/r" holds for that job only).
    // While a job window is open, a message names the folder and asks to finish that job
    // first. While the start-up runs or a modal window is open, the request waits until they
    // are done.
    void openHandedOver(const CommandLine& commandLine);
    static QString finishJobFirstMessage(const QString& folder);

    MainWindow& mainWindow() { return *m_main; }

    // "&Display Files": shows the job window (maximised, modeless; the open one if there is
    // one) and gathers the main window's current folder with its pattern into it. A job window
    // lives until it closes; the next "&Display Files" then opens a fresh one.
    void displayFiles() override;
    // The open job window and its job, or null.
    JobWindow* jobWindow() const;
    Job* job() const;

    // The window a message box belongs to now, so that the focus goes back there when the
    // box closes: an open modal dialog; the job window while "&Display Files" fills it; else
    // the active window; else the open job window; else the main window.
    QWidget* messageParent() const;

    // "&Undo Last Operation".
    void undoLastJob();

    // The start-up's tip window: loads it (once) and, when tips are on, shows the main window
    // and then the tip window modally; returns when it is closed. The tips file is
    // "TIPOFDAY.TXT" among the read-only program files (Folders::programFile).
    void showTip() override;
    TipDialog* tipWindow() const;

    // Guider note number (GuiderNotes), modal over the main window unless the user silenced it.
    // The one way every window shows a guider note.
    void showGuiderNote(int number);

    // "Check For &New Version": the update window, modeless (the open one if there is one).
    void checkForNewVersion();
    UpdateDialog* updateWindow() const;
    // The update check's connection test (isOnline unless set).
    void setConnectionTest(std::function<bool()> online) { m_online = std::move(online); }

    // How the log and the help file are opened in the user's application for them
    // (QDesktopServices::openUrl unless set); false when none could start.
    void setUrlOpener(std::function<bool(const QUrl&)> open) { m_openUrl = std::move(open); }
    // The message shown when no application could open path (the log or the help file).
    static QString cannotOpenMessage(const QString& path);

    // The locale of the job window's "Last Modified" column (the system's unless set).
    void setLocale(const QLocale& locale) { m_locale = locale; }
    // The pause at the start of each weeding (500 ms unless set).
    void setWeedPauseMs(int ms) { m_weedPauseMs = ms; }

    // StartupHost: the splash (modal over the main window), the main window's state, and
    // the folder commands, options dialog, menus and history served here. Both folder
    // commands store "ShellExt"; a failure (say, a data folder that cannot be written) is not
    // shown: it goes to the diagnostic output only.
    void showSplash(const QString& fcount) override;
    void setHelpFile(const QString& path) override;
    void setStarting(bool starting) override;
    void loadOptionsDialog() override;
    void setTitle(const QString& title) override;
    void setPatterns(const QStringList& patterns) override;
    void rebuildFavouritesMenu() override;
    void setUndoEnabled(bool enabled) override;
    void setLogEnabled(bool enabled) override;
    void setStartFolder(const QString& folder) override;
    void addFolderCommands() override;
    void removeFolderCommands() override;
    void addToHistory(const QString& path) override;

private:
    void connectMainWindow();
    void connectOptionsDialog();
    void connectFolderLists();
    void showOptions();
    void showAbout();
    void manageFavourites(); // "&Manage Entries", toolbar "fav": the favourites dialog, modal
    // Opens path in the user's application for it; says so when none could start.
    void openFile(const QString& path);
    // The folder commands of this program file, in the user's data home.
    FolderCommands folderCommands() const;
    JobWindow* openJobWindow();
    void connectJob(JobSession& session, JobWindow& window);
    // Raises and activates the open job window.
    void bringJobWindowForward();
    Error makeCurrentFolder(const QString& folder);
    // Tries the waiting handed-over folder again a little later.
    void retryHandedOver();
    static constexpr int HandOverRetryMs = 250;

    ProgramServices m_services;
    bool m_started = false; // the start-up has run
    std::optional<CommandLine> m_handedOver; // waits for the start-up or a modal window
    QLocale m_locale = QLocale::system();
    int m_weedPauseMs = 500;
    std::function<bool()> m_online;
    std::function<bool(const QUrl&)> m_openUrl;
    std::unique_ptr<TipOfDay> m_tips; // outlives the tip window, a child of the main window

    // The lists the main window's menus show; they outlive the menus.
    FolderHistory m_history;
    Favourites m_favourites;

    // The options dialog's reactions: they join the Options before start-up loads them, so
    // that the toolbar, the start-up and the dialog share them.
    std::unique_ptr<OptionsDialogLogic> m_optionsLogic;

    // Windows. The splash, the about box, the favourites dialog and a job's suggestion and
    // summary dialogs live while they are shown.
    std::unique_ptr<MainWindow> m_main;
    QPointer<OptionsDialog> m_optionsWindow; // a child of the main window, loaded at start-up
    HistoryMenu* m_historyMenu = nullptr; // owned by the "&File" menu
    FavouritesMenu* m_favouritesMenu = nullptr; // owned by "My Favourites"
    QPointer<JobWindow> m_jobWindow; // deleted on close
    QPointer<JobSession> m_jobSession; // a child of the job window
    QPointer<QWidget> m_messageOwner; // set while a job window is being filled
    QPointer<TipDialog> m_tip; // child of the main window, kept until the program ends
    QPointer<UpdateDialog> m_update; // child of the main window, deleted on close
};
