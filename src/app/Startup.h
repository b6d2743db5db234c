// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class CommandLine;
class FileSystem;
class Messenger;
class Options;
class SettingsStore;

// What the start-up needs of the program it starts: the main window's state and the calls
// into the windows and parts around it (tips, favourites, history, folder commands, file
// gathering). The composition root (Program) implements it.
class StartupHost {
public:
    virtual ~StartupHost() = default;

    virtual void showSplash(const QString& fcount) = 0; // modal; returns when closed
    virtual void setHelpFile(const QString& path) = 0;
    virtual void showTip() = 0; // the tip window, modal when tips are shown at start-up
    // The main window. starting: hidden, disabled, busy pointer; otherwise enabled, normal
    // pointer, shown.
    virtual void setStarting(bool starting) = 0;
    // Creates the options dialog hidden, so its reactions follow the option values loaded next.
    virtual void loadOptionsDialog() = 0;
    virtual void setTitle(const QString& title) = 0;
    // Fills the file-pattern box (which keeps its entries sorted) and selects its first entry.
    virtual void setPatterns(const QStringList& patterns) = 0;
    virtual void rebuildFavouritesMenu() = 0; // the favourites menu
    virtual void setUndoEnabled(bool enabled) = 0;
    virtual void setLogEnabled(bool enabled) = 0;
    // Sets the drive list, then the folder tree, to folder (already checked by the start-up).
    virtual void setStartFolder(const QString& folder) = 0;
    virtual void displayFiles() = 0; // "&Display Files"
    virtual void addFolderCommands() = 0; // registers the folder commands; stores "ShellExt" "1"
    virtual void removeFolderCommands() = 0; // removes them; stores "ShellExt" "0"
    virtual void addToHistory(const QString& path) = 0;
};

// Enables Undo and View Log by whether the journal and the log are in dataFolder now; at
// start-up, and whenever the user comes back to the main window (tamecase-cli may have run).
void showDataFiles(StartupHost& host, FileSystem& fs, const QString& dataFolder);

// The places the start-up uses.
struct StartupPlaces {
    // Where the program starts when no folder is stored, or the stored or given one cannot be
    // opened: the user's home folder (an installed program's own folder is a system folder).
    QString homeFolder;
    QString dataFolder; // ends with "/"
    QString helpFile;

    static StartupPlaces ofThisProgram(); // the user's home, and the rest from Folders
};

// The start-up sequence of the main window, run once before the user can work. The
// single-instance test comes first and is not part of it: a second start ends before anything
// is read or written (SingleInstance).
class Startup {
public:
    Startup(StartupHost& host, Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger,
        StartupPlaces places);

    // Runs the sequence in order; returns with the main window shown.
    void run(const CommandLine& commandLine);

    // A folder handed over by a later start while the program runs (word 1, absolute): becomes
    // the current folder and "&Display Files" lists it, recursively when word 2 is "/r"; the
    // recursion and the option it turns off go back to what they were once it is listed, so
    // that "/r" holds for that job only. A folder that cannot be opened (missing, not a folder,
    // not absolute, unreadable) gets one message naming it (cannotOpenHandedOverMessage) and
    // nothing else changes. A command line without words does nothing.
    void openHandedOver(const CommandLine& commandLine);
    static QString cannotOpenHandedOverMessage(const QString& folder, const QString& reason);

    static QStringList filePatterns(); // in the order they are added; the box sorts them
    static QString firstRunQuestion();

private:
    void countLogDay();
    void chooseStartFolder(const CommandLine& commandLine);
    void askAboutFolderCommands();

    StartupHost& m_host;
    Options& m_options;
    SettingsStore& m_store;
    FileSystem& m_fs;
    Messenger& m_messenger;
    StartupPlaces m_places;
    bool m_startedWithFolder = false;
};

// The exit question. On Yes stores currentFolder as "Path" and returns true; on any other
// answer stores nothing and returns false.
bool confirmExit(Messenger& messenger, SettingsStore& store, const QString& currentFolder);
