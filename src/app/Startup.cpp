// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "app/CommandLine.h"
#include "app/Volumes.h"
#include "job/JobLog.h"
#include "job/UndoJournal.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/Messenger.h"
#include "platform/Numbers.h"
#include "platform/PathText.h"
#include "platform/ProgramInfo.h"
#include "settings/Options.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <QDir>

namespace {

// The folder tree's form of a folder: no trailing "/" except for the root.
QString treePath(const QString& folder)
{
    return withoutTrailingSlashes(folder);
}

}

StartupPlaces StartupPlaces::ofThisProgram()
{
    // The home folder is stripped of trailing slashes here so that it already has the folder
    // tree's form when chooseStartFolder falls back to it; the help file is looked up among the
    // program's own files.
    return { withoutTrailingSlashes(QDir::homePath()), Folders::dataFolder(),
        Folders::programFile(QStringLiteral("tamecase.html")) };
}

void showDataFiles(StartupHost& host, FileSystem& fs, const QString& dataFolder)
{
    // A finished job's journal, or the one of a job that was killed while it renamed.
    host.setUndoEnabled(UndoJournal(fs, dataFolder).exists());
    // dataFolder ends with "/", so appending the log's file name gives its full path; View Log is
    // enabled only when that file is there now.
    host.setLogEnabled(fs.exists(dataFolder + JobLog::fileName()).present());
}

Startup::Startup(StartupHost& host, Options& options, SettingsStore& store, FileSystem& fs,
    Messenger& messenger, StartupPlaces places)
    : m_host(host)
    , m_options(options)
    , m_store(store)
    , m_fs(fs)
    , m_messenger(messenger)
    , m_places(std::move(places))
{
}

QStringList Startup::filePatterns()
{
    return { QStringLiteral("*.*"), QStringLiteral("*.mp3"), QStringLiteral("*.doc"), QStringLiteral("*.txt"),
        QStringLiteral("*.rtf"), QStringLiteral("*.mpeg") };
}

QString Startup::firstRunQuestion()
{
    return QStringLiteral("Hello ! It looks like this is your first  time running Tamecase\r\r"
                          "Tamecase can appear on your context menus.\r"
                          "This means that you can right-click on a folder, and directly\r"
                          "reformat the filenames within it, easily!\r\r"
                          "Do You want to enable Shell Extensions Now ?");
}

void Startup::run(const CommandLine& commandLine)
{
    m_host.showSplash(m_store.get(
        ProgramInfo::application(), SettingsKeys::Settings, SettingsKeys::Fcount, QStringLiteral("0")));
    m_host.setHelpFile(m_places.helpFile);
    m_host.showTip();

    // Cleared here and set only by chooseStartFolder, so files are listed at start-up only when
    // the command line had words.
    m_startedWithFolder = false;
    m_host.setStarting(true);

    m_host.loadOptionsDialog();
    m_options.loadDialogValues();

    m_host.setTitle(ProgramInfo::title());
    countLogDay();
    m_options.applyStartupValues();
    m_host.setPatterns(filePatterns());
    m_host.rebuildFavouritesMenu();

    // Undo and View Log follow the files as they are now, before any folder is chosen or listed.
    showDataFiles(m_host, m_fs, m_places.dataFolder);

    chooseStartFolder(commandLine);
    // When the command line named a folder that fails its check, the flag is still set, so the
    // home folder it falls back to is listed instead.
    if (m_startedWithFolder)
        m_host.displayFiles();

    // The first-run question comes while the main window is still hidden and disabled;
    // setStarting(false) below shows it only after this returns.
    askAboutFolderCommands();

    m_host.setStarting(false);
    m_host.addToHistory(QString());
}

void Startup::openHandedOver(const CommandLine& commandLine)
{
    if (commandLine.isEmpty())
        return;
    const QString given = commandLine.arguments(1);
    // The sending start made its folder absolute: a relative one says nothing about where.
    const bool absolute = QDir::isAbsolutePath(given);
    // A given "/home/u/a/../b/" is cleaned to "/home/u/b", which is then checked and becomes the
    // tree's folder.
    const QString folder = absolute ? treePath(QDir::cleanPath(given)) : given;
    const Error e = absolute ? checkFolder(m_fs, folder)
                             : makeError(ErrorNumber::PathNotFound, QStringLiteral("folder"),
                                 QStringLiteral("Not an absolute path"));
    if (e.failed()) {
        m_messenger.show(cannotOpenHandedOverMessage(given, e.description), QString(), Messenger::Buttons::Ok,
            Messenger::Icon::Exclamation);
        return;
    }
    // Both options are read before listing and set back after it, so a "/r" or any change listing
    // makes to them lasts for this one listing only.
    const bool recursed = m_options.recurse();
    const bool renamedFolders = m_options.renameFolders();
    // The comparison is exact: "/R" or "r" leaves the recursion as the user set it.
    if (commandLine.arguments(2) == QLatin1String("/r"))
        m_options.recurse.set(true);
    m_host.setStartFolder(folder);
    m_host.displayFiles();
    m_options.recurse.set(recursed);
    m_options.renameFolders.set(renamedFolders);
}

QString Startup::cannotOpenHandedOverMessage(const QString& folder, const QString& reason)
{
    // "\r" breaks the lines, as in the program's other messages.
    return QStringLiteral("This folder cannot be opened:\r") + folder + QStringLiteral("\r") + reason;
}

void Startup::countLogDay()
{
    const QString app = ProgramInfo::application();
    // The day count is kept only for log style "4"; with any other style nothing is read or saved.
    if (m_store.get(app, SettingsKeys::Settings, SettingsKeys::Logstyle) != QLatin1String("4"))
        return;
    const int days = static_cast<int>(
        Numbers::leadingNumber(m_store.get(app, SettingsKeys::Settings, SettingsKeys::Logday)));
    // Saved with a leading space: a stored count read as 6 is saved as " 7".
    m_store.save(app, SettingsKeys::Settings, SettingsKeys::Logday, u' ' + QString::number(days + 1));
}

void Startup::chooseStartFolder(const CommandLine& commandLine)
{
    // The folder stored at the last confirmed exit, or the home folder when none is stored.
    QString folder = m_store.get(
        ProgramInfo::application(), SettingsKeys::Settings, SettingsKeys::Path, m_places.homeFolder);
    if (!commandLine.isEmpty()) {
        // A command line whose first word is empty leaves folder empty, which fails checkFolder as
        // path not found and so ends in the home folder.
        folder = commandLine.arguments(1);
        // A relative folder is taken from where the program was started.
        if (!folder.isEmpty())
            folder = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
        m_startedWithFolder = true;
        // Unlike openHandedOver, "/r" at start-up sets recursion and leaves it set.
        if (commandLine.arguments(2) == QLatin1String("/r"))
            m_options.recurse.set(true);
    }
    folder = treePath(folder);

    const Error e = checkFolder(m_fs, folder);
    if (e.failed()) {
        switch (e.number) {
        case ErrorNumber::PathNotFound:
            m_messenger.show(QStringLiteral("Last directory you worked in has been deleted or moved\r"
                                            "Assuming Preset Defaults"),
                folder + QStringLiteral(" not found"));
            break;
        case ErrorNumber::DeviceUnavailable:
            m_messenger.show(
                QStringLiteral("Selected device OR the Last device accessed is currently unavailable\r"
                               "Assuming Preset Defaults"),
                QStringLiteral("Device Unavailable"));
            break;
        default:
            m_messenger.show(
                QStringLiteral("Oops !! The program just encounter error # ") + QString::number(e.number));
            break;
        }
        // Every failure, whatever its number, falls back to the home folder, which is not checked
        // again.
        folder = treePath(m_places.homeFolder);
    }
    m_host.setStartFolder(folder);
}

void Startup::askAboutFolderCommands()
{
    const QString shellExt
        = m_store.get(ProgramInfo::application(), SettingsKeys::Settings, SettingsKeys::ShellExt);
    // Stored "1" or "0" is applied without asking; any other non-empty value leaves the option as
    // loaded and asks nothing.
    if (shellExt == QLatin1String("1")) {
        m_options.folderCommands.set(true);
    } else if (shellExt == QLatin1String("0")) {
        m_options.folderCommands.set(false);
    } else if (shellExt.isEmpty()) {
        const Messenger::Answer answer = m_messenger.show(firstRunQuestion(),
            QStringLiteral("Shell Extensions"), Messenger::Buttons::YesNo, Messenger::Icon::Question);
        if (answer == Messenger::Answer::Yes) {
            // The host stores "1" or "0" for either answer, so the question is asked once, on the
            // first run.
            m_host.addFolderCommands();
            m_options.folderCommands.set(true);
        } else {
            m_host.removeFolderCommands();
            m_options.folderCommands.set(false);
        }
    }
}

bool confirmExit(Messenger& messenger, SettingsStore& store, const QString& currentFolder)
{
    if (messenger.show(
            QStringLiteral("Are you sure you want to Exit ?"), QString(), Messenger::Buttons::YesNo)
        != Messenger::Answer::Yes)
        return false;
    // Stored only on Yes, so the next start's chooseStartFolder opens the folder the user left.
    store.save(ProgramInfo::application(), SettingsKeys::Settings, SettingsKeys::Path, currentFolder);
    return true;
}
