#pragma once

#include "app/Startup.h"
#include "settings/OptionField.h"

#include <QMainWindow>
#include <QUrl>

#include <functional>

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
// current folder every job starts from), "&Display Files" and "E&xit", and what the start-up
// needs of it. The work of other windows is reached through calls(), which the program sets
// (Program): a call that nobody has set does nothing.
class MainWindow : public QMainWindow, public StartupWindow {
    Q_OBJECT

public:
    // Calls into windows and parts built elsewhere. Set them after construction.
    struct Calls {
        std::function<void()> displayFiles; // "&Display Files" (done)
        std::function<void()> undoLastJob; // "&Undo Last Operation", toolbar "undo"
        std::function<void()> showOptions; // "&Options", toolbar "options"
        std::function<void()> loadOptionsDialog; // start-up: create the options dialog hidden
        std::function<void()> manageFavourites; // "&Manage Entries", toolbar "fav"
        std::function<void()> addCurrentPath; // "Add Current Path" of "My Favourites"
        std::function<void()> rebuildFavouritesMenu; // rebuild the favourites entries
        std::function<void(const QString& path)> addToHistory; // history part of "&File"
        std::function<void()> showTip; // start-up: the tip window
        std::function<void()> checkForNewVersion; // "Check For &New Version"
        std::function<void()> fileListClicked; // File1 clicked: guider note 4, "Job Assess Pane"
        // Register or remove the folder commands, then store "ShellExt".
        std::function<void()> addFolderCommands;
        std::function<void()> removeFolderCommands;
        // Opens a file in the user's application for it; returns false when none could start.
        std::function<bool(const QUrl& url)> openUrl;
    };

    // dataFolder: where "Tamecase.log" and "backup.dat" live, ending with "/".
    MainWindow(Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger,
        QString dataFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    Calls& calls() { return m_calls; }

    // Drive list, folder tree, input bar, file list and pattern box.
    FolderBrowser& folders() const { return *m_folders; }
    // The folder tree's path: no trailing "/" except for the root.
    QString currentFolder() const;
    QString helpFile() const { return m_helpFile; }

    // Menu item and toolbar button together.
    void setUndoEnabled(bool enabled) override;
    void setLogEnabled(bool enabled) override;

    // The "&File" menu: history entries go between the two separators, which start hidden.
    QMenu* fileMenu() const { return m_fileMenu; }
    QAction* historyTopSeparator() const { return m_historyTop; }
    QAction* historyBottomSeparator() const { return m_historyBottom; }
    // "My Favourites": "Add Current Path", a separator, then entry 0 ("No Favourites" to start).
    QMenu* myFavouritesMenu() const { return m_favouritesMenu; }
    QAction* firstFavouriteEntry() const { return m_firstFavourite; }

    // The message shown when no application could open path (the log or the help file).
    static QString cannotOpenMessage(const QString& path);

    // Asks the window to close; the close handler asks for confirmation.
    void requestClose();
    // Restores, raises and activates the window (another start asked for it); while the
    // start-up runs, brings its modal window forward instead.
    void bringToFront();

    // StartupWindow
    void showSplash(const QString& fcount) override;
    void setHelpFile(const QString& path) override;
    void showTip() override;
    void setStarting(bool starting) override;
    void loadOptionsDialog() override;
    void setTitle(const QString& title) override;
    void setPatterns(const QStringList& patterns) override;
    void rebuildFavouritesMenu() override;
    void setStartFolder(const QString& folder) override;
    void displayFiles() override;
    void addFolderCommands() override;
    void removeFolderCommands() override;
    void addToHistory(const QString& path) override;

Q_SIGNALS:
    // The exit was confirmed and "Path" stored: the process ends now, without the close
    // handling of other open windows.
    void exitConfirmed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildControls();
    void bindToggle(QAction* button, OptionField<int>& field);
    void openFile(const QString& path); // through calls().openUrl; says so when it fails
    void viewLog();
    void showHelp();
    void showAbout();

    Options& m_options;
    SettingsStore& m_store;
    FileSystem& m_fs;
    Messenger& m_messenger;
    QString m_dataFolder;
    QString m_helpFile;
    Calls m_calls;
    bool m_starting = true; // until the start-up shows the window

    QMenu* m_fileMenu = nullptr;
    QAction* m_historyTop = nullptr;
    QAction* m_historyBottom = nullptr;
    QMenu* m_favouritesMenu = nullptr;
    QAction* m_firstFavourite = nullptr;
    QAction* m_manageFavouritesAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_viewLogAction = nullptr;
    QAction* m_optionsAction = nullptr;
    QToolBar* m_toolbar = nullptr;
    QAction* m_undoButton = nullptr;
    QAction* m_logButton = nullptr;

    FolderBrowser* m_folders = nullptr;
    QPushButton* m_displayFilesButton = nullptr;
    QPushButton* m_exitButton = nullptr;
};
