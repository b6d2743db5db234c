#pragma once

#include "app/Startup.h"
#include "app/Volumes.h"
#include "platform/Error.h"
#include "settings/OptionField.h"

#include <QMainWindow>
#include <QUrl>

#include <functional>
#include <vector>

class FileSystem;
class FolderTree;
class Messenger;
class Options;
class SettingsStore;
class QAction;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolBar;

// The main window: menus, toolbar, banner and the folder controls (drive list Drive1, folder
// tree Dir1, direct input bar showpath, file list File1, pattern box Combo1, "&Display Files"
// and "E&xit"). It holds the current folder every job starts from. The work of other windows
// is reached through calls(): a call that nobody has set does nothing.
class Form1 : public QMainWindow, public StartupWindow {
    Q_OBJECT

public:
    // Calls into windows and parts built elsewhere. Set them after construction.
    struct Calls {
        std::function<void()> displayFiles; // "&Display Files" (Command1)
        std::function<void()> undoLastJob; // "&Undo Last Operation", toolbar "undo"
        std::function<void()> showOptions; // "&Options", toolbar "options"
        std::function<void()> loadOptionsDialog; // start-up: create the options dialog hidden
        std::function<void()> manageFavourites; // "&Manage Entries", toolbar "fav"
        std::function<void()> addCurrentPath; // "Add Current Path" of "My Favourites"
        std::function<void()> updatemenu; // rebuild the favourites entries
        std::function<void(const QString& path)> UpdateHistory; // history part of "&File"
        std::function<void()> showTip; // start-up: the tip window
        std::function<void()> checkForNewVersion; // "Check For &New Version"
        std::function<void()> fileListClicked; // File1 clicked: guider note 4, "Job Assess Pane"
        // Register or remove the folder commands, then store "ShellExt". Until the folder
        // commands exist they only store "ShellExt" "1" or "0".
        std::function<void()> addshell;
        std::function<void()> removeshell;
        // Opens a file in the user's application for it; returns false when none could start.
        std::function<bool(const QUrl& url)> openUrl;
    };

    // dataFolder: where "Tamecase.log" and "backup.dat" live, ending with "/".
    Form1(Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger, QString dataFolder,
        QWidget* parent = nullptr);
    ~Form1() override;

    Calls& calls() { return m_calls; }

    // The folder tree's path: no trailing "/" except for the root.
    QString currentFolder() const;
    // Makes folder the current folder (drive list, folder tree, input bar, file list) when it
    // can be opened; returns the error otherwise (76, 68, or the error of opening it) and
    // changes nothing. Shows no message.
    Error setCurrentFolder(const QString& folder);
    // Lists the folder tree and the file list again (after a job changed names).
    void refreshLists();
    // The file list shows hidden files exactly when show is true; its tool tip is recomputed.
    void setFileListShowsHidden(bool show);
    QString filePattern() const; // the text of Combo1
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

    // Asks the window to close; the close handler asks for confirmation.
    void cliffhanger();
    // Restores, raises and activates the window (another start asked for it); while the
    // start-up runs, brings its modal window forward instead.
    void bringToFront();

    // The tool tip of File1 for a count of files.
    static QString fileCountTip(int count);

    // StartupWindow
    void showSplash(const QString& fcount) override;
    void setHelpFile(const QString& path) override;
    void showTip() override;
    void setStarting(bool starting) override;
    void loadOptionsDialog() override;
    void setTitle(const QString& title) override;
    void setPatterns(const QStringList& patterns) override;
    void updatemenu() override;
    void setStartFolder(const QString& folder) override;
    void displayFiles() override;
    void addshell() override;
    void removeshell() override;
    void UpdateHistory(const QString& path) override;

Q_SIGNALS:
    // The exit was confirmed and "Path" stored: the process ends now, without the close
    // handling of other open windows.
    void exitConfirmed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildControls();
    void bindToggle(QAction* button, OptionField<int>& field);
    void showFolder(const QString& folder);
    void listFiles();
    void fillDrives();
    void selectDriveOf(const QString& folder);
    void driveChosen(int index);
    void typedPathEntered();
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
    bool m_fileListShowsHidden = false;
    bool m_starting = true; // until the start-up shows the window
    std::vector<Volume> m_volumes;

    QMenu* m_fileMenu = nullptr;
    QAction* m_historyTop = nullptr;
    QAction* m_historyBottom = nullptr;
    QMenu* m_favouritesMenu = nullptr;
    QAction* m_firstFavourite = nullptr;
    QAction* m_mnuManage = nullptr;
    QAction* m_mnuUndo = nullptr;
    QAction* m_mnuViewLog = nullptr;
    QAction* m_mnuOptions = nullptr;
    QToolBar* m_toolbar = nullptr;
    QAction* m_tbUndo = nullptr;
    QAction* m_tbLog = nullptr;

    QComboBox* m_drive = nullptr; // Drive1
    FolderTree* m_dir = nullptr; // Dir1
    QLineEdit* m_showpath = nullptr;
    QListWidget* m_file = nullptr; // File1
    QComboBox* m_combo = nullptr; // Combo1
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
};
