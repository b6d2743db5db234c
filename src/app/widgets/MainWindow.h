// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/OptionField.h"

#include <QMainWindow>

class FileSystem;
class FolderBrowser;
class Messenger;
class Options;
class SettingsStore;
class QAction;
class QMenu;
class QPushButton;
class QToolBar;

// The main window: menus, toolbar, banner, the folder browsing (FolderBrowser, which holds the
// current folder every job starts from), "&Display Files" and "E&xit". What it cannot do
// itself it asks for by its signals, which the program (Program) connects; a signal nobody
// connects does nothing.
// design: Form1
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // dataFolder: where "Tamecase.log" and "backup.dat" live, ending with "/".
    MainWindow(Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger,
        QString dataFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Drive list, folder tree, input bar, file list and pattern box.
    FolderBrowser& folders() const { return *m_folders; }
    // The folder tree's path: no trailing "/" except for the root.
    QString currentFolder() const;

    // The help file "&Help" opens; nothing until set.
    void setHelpFile(const QString& path) { m_helpFile = path; }
    QString helpFile() const { return m_helpFile; }

    // Menu item and toolbar button together.
    void setUndoEnabled(bool enabled);
    void setLogEnabled(bool enabled);

    // While starting: hidden, disabled, busy pointer; afterwards enabled, normal pointer, shown.
    void setStarting(bool starting);

    // The "&File" menu: history entries go between the two separators, which start hidden.
    QMenu* fileMenu() const { return m_fileMenu; }
    QAction* historyTopSeparator() const { return m_historyTop; }
    QAction* historyBottomSeparator() const { return m_historyBottom; }
    // "My Favourites": "Add Current Path", a separator, then entry 0 ("No Favourites" to start).
    QMenu* myFavouritesMenu() const { return m_favouritesMenu; }
    QAction* firstFavouriteEntry() const { return m_firstFavourite; }

    // Asks the window to close; the close handler asks for confirmation.
    void requestClose();
    // Restores, raises and activates the window (another start asked for it); while the
    // start-up runs, brings its modal window forward instead.
    void bringToFront();

Q_SIGNALS:
    void displayFilesRequested(); // "&Display Files"
    void undoRequested(); // "&Undo Last Operation", toolbar "undo"
    void optionsRequested(); // "&Options", toolbar "options"
    void manageFavouritesRequested(); // "&Manage Entries", toolbar "fav"
    void addFavouriteRequested(); // "Add Current Path" of "My Favourites"
    void newVersionCheckRequested(); // "Check For &New Version"
    void aboutRequested(); // "&About"
    void fileListClicked(); // a click on the file list (File1)
    // "V&iew Log file" (the log) and "&Help" (the help file, once it exists): path is to be
    // shown in the user's application for it.
    void fileOpenRequested(const QString& path);
    // The exit was confirmed and "Path" stored: the process ends now, without the close
    // handling of other open windows.
    void exitConfirmed();
    // The user came back to the window or opened the Tools menu: the journal and the log may
    // have been made or removed by another process (tamecase-cli) in the meantime.
    void lookAgainRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildControls();
    void bindToggle(QAction* button, OptionField<bool>& field);
    void showHelp();

    Options& m_options;
    SettingsStore& m_store;
    FileSystem& m_fs;
    Messenger& m_messenger;
    QString m_dataFolder;
    QString m_helpFile;
    bool m_starting = true; // until the start-up shows the window

    QMenu* m_fileMenu = nullptr;
    QAction* m_historyTop = nullptr;
    QAction* m_historyBottom = nullptr;
    QMenu* m_favouritesMenu = nullptr; // design: mnufavdirs
    QAction* m_firstFavourite = nullptr; // design: mnufavdir
    QAction* m_manageFavouritesAction = nullptr; // design: mnuManage
    QAction* m_undoAction = nullptr; // design: mnuUndo
    QAction* m_viewLogAction = nullptr; // design: mnuViewLog
    QAction* m_optionsAction = nullptr; // design: mnuOptions
    QToolBar* m_toolbar = nullptr; // design: Toolbar1
    QAction* m_undoButton = nullptr; // design: undo
    QAction* m_logButton = nullptr; // design: log

    FolderBrowser* m_folders = nullptr;
    QPushButton* m_displayFilesButton = nullptr; // design: Command1
    QPushButton* m_exitButton = nullptr; // design: Command2
};
