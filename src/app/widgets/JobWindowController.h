#pragma once

#include <QIcon>
#include <QLocale>
#include <QPointer>
#include <QString>

#include <functional>

class FileSystem;
class Form2;
class Messenger;
class Options;

// Performs "&Display Files" for the main window: opens the modeless job window, or reuses the
// one that is open, and gathers the current folder into it (Gatherer). A job window lives
// until it closes; the next "&Display Files" then opens a fresh one. The controller owns the
// window it opened.
class JobWindowController {
public:
    JobWindowController(Options& options, FileSystem& fs, Messenger& messenger);
    ~JobWindowController();
    JobWindowController(const JobWindowController&) = delete;
    JobWindowController& operator=(const JobWindowController&) = delete;

    // "&Display Files" on currentFolder (as the folder tree shows it) with pattern, the text
    // of the pattern box: shows the job window (maximised), appends the rows found, fills
    // their details and selects every row.
    void displayFiles(const QString& currentFolder, const QString& pattern = QStringLiteral("*.*"));

    // The open job window, or null.
    Form2* window() const;

    // Called when a job window closes, before it goes: refreshes the main window's lists.
    void setRefreshMainLists(std::function<void()> refresh) { m_refreshMainLists = std::move(refresh); }

    // Called once for every job window right after it is created, before it is shown and
    // filled: attaches what serves its job button (the job driver).
    void setWindowOpened(std::function<void(Form2&)> opened) { m_windowOpened = std::move(opened); }

    // The main window's icon, which every job window takes.
    void setWindowIcon(const QIcon& icon) { m_icon = icon; }

    // The locale of the "Last Modified" column (the system's unless set).
    void setLocale(const QLocale& locale) { m_locale = locale; }

private:
    Form2* openWindow();

    Options& m_options;
    FileSystem& m_fs;
    Messenger& m_messenger;
    QPointer<Form2> m_window;
    QIcon m_icon;
    QLocale m_locale = QLocale::system();
    std::function<void()> m_refreshMainLists;
    std::function<void(Form2&)> m_windowOpened;
};
