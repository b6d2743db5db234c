// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/Program.h"

#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "app/widgets/FavouritesDialog.h"
#include "app/widgets/FavouritesMenu.h"
#include "app/widgets/FolderBrowser.h"
#include "app/widgets/HistoryMenu.h"
#include "app/widgets/MainWindow.h"
#include "app/widgets/SplashWindow.h"
#include "extras/Connectivity.h"
#include "extras/GuiderNotes.h"
#include "extras/TipOfDay.h"
#include "extras/UpdateAddress.h"
#include "extras/UpdateChecker.h"
#include "extras/widgets/AboutDialog.h"
#include "extras/widgets/GuiderNoteDialog.h"
#include "extras/widgets/TipDialog.h"
#include "extras/widgets/UpdateDialog.h"
#include "job/Gatherer.h"
#include "job/Job.h"
#include "job/JobLog.h"
#include "job/JobUndo.h"
#include "job/UndoJournal.h"
#include "job/widgets/JobSession.h"
#include "job/widgets/JobSummaryDialog.h"
#include "job/widgets/JobWindow.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/widgets/QtMessenger.h"
#include "platform/widgets/WindowPlacement.h"
#include "rules/widgets/SuggestionDialog.h"
#include "settings/FolderCommands.h"
#include "settings/Options.h"
#include "settings/OptionsDialogLogic.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/OptionsDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

// Members are built in declaration order, so the history, the favourites and the options logic
// exist before the main window. The options logic is given the log's path: the data folder
// followed by JobLog::fileName(). Until setUrlOpener replaces it, files open through
// QDesktopServices::openUrl.
Program::Program(const ProgramServices& services)
    : m_services(services)
    , m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
    , m_history(services.store, services.messenger)
    , m_favourites(services.store, services.messenger)
    , m_optionsLogic(std::make_unique<OptionsDialogLogic>(services.options, services.store,
          services.messenger, services.fs, services.places.dataFolder + JobLog::fileName()))
    , m_main(std::make_unique<MainWindow>(
          services.options, services.store, services.fs, services.messenger, services.places.dataFolder))
{
    // All three connect to the main window built above. connectFolderLists creates the history and
    // favourites menu helpers, so m_historyMenu and m_favouritesMenu stay null until it has run.
    connectMainWindow();
    connectOptionsDialog();
    connectFolderLists();
}

// m_jobWindow is a QPointer: once the window has deleted itself on close it reads null, and the
// delete then does nothing.
Program::~Program()
{
    // The job window has no parent: it goes before the main window it reports to.
    delete m_jobWindow.data();
}

namespace {

// The activation token a later start was given, for this instance's next window activation:
// under Wayland a window comes to the front only with one. Qt's Wayland shell takes it from the
// environment on that activation and clears it.
void offerActivationToken(const QString& token)
{
    // The token is set only when it is not empty and the platform name starts with "wayland"; on
    // other platforms it is ignored.
    if (!token.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", token.toLatin1());
}

} // namespace

// The services are locals declared before program, so they are destroyed after it, in reverse
// order. That keeps ProgramServices' rule that they outlive the Program.
int Program::run(SingleInstance& instance, const CommandLine& commandLine)
{
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FileSystem& fs = *posix;
    SettingsStore store(fs);
    QtMessenger messenger;
    Options options(&store);
    Program program({ options, store, fs, messenger, StartupPlaces::ofThisProgram() });
    MainWindow& window = program.mainWindow();
    // The finder is asked each time, so the parent follows Program::messageParent as windows open
    // and close.
    messenger.setParent(&window);
    messenger.setParentFinder([&program] { return program.messageParent(); });
    // The window is the connection's context, so the connection ends with it. The token is offered
    // before bringToFront so that this activation can use it.
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window, [&window](const QString& token) {
        offerActivationToken(token);
        window.bringToFront();
    });
    QObject::connect(&instance, &SingleInstance::openRequested, &program,
        [&program](const QStringList& words, const QString& token) {
            offerActivationToken(token);
            program.openHandedOver(CommandLine(words));
        });
    // The event loop ends with 0, so the exec below returns 0 to the caller.
    QObject::connect(&window, &MainWindow::exitConfirmed, &window, [] { QCoreApplication::exit(0); });

    // The start-up runs before the main event loop starts; m_started is still false while it runs.
    program.start(commandLine);
    return QApplication::exec();
}

void Program::start(const CommandLine& commandLine)
{
    Startup startup(
        *this, m_services.options, m_services.store, m_services.fs, m_services.messenger, m_services.places);
    startup.run(commandLine);
    // Set only after the start-up returns. Until then openHandedOver parks each request instead of
    // opening it.
    m_started = true;
    // Started with a folder: the main window was shown last, yet the job window is where the
    // user goes on.
    if (jobWindow())
        bringJobWindowForward();
}

// "\r" breaks the line, as in cannotOpenMessage.
QString Program::finishJobFirstMessage(const QString& folder)
{
    return QStringLiteral("Please finish the current job first, then open this folder again:\r") + folder;
}

void Program::openHandedOver(const CommandLine& commandLine)
{
    // A later start with no arguments only raises this window.
    if (commandLine.isEmpty()) {
        m_main->bringToFront();
        return;
    }
    // The start-up and modal windows come first: the latest folder waits for them.
    const bool waiting = m_handedOver.has_value();
    m_handedOver = commandLine;
    if (!m_started || QApplication::activeModalWidget()) {
        m_main->bringToFront();
        if (!waiting)
            retryHandedOver();
        return;
    }
    // Cleared before going on, so a request arriving while this one runs is not taken for a
    // pending one.
    m_handedOver.reset();
    if (jobWindow()) {
        // The job window comes forward before the message, so the box's parent, taken from
        // messageParent, is that window.
        bringJobWindowForward();
        m_services.messenger.show(finishJobFirstMessage(commandLine.arguments(1)), QString(),
            Messenger::Buttons::Ok, Messenger::Icon::Exclamation);
        return;
    }
    m_main->bringToFront();
    // A fresh Startup over the same services handles each handed-over command line.
    Startup startup(
        *this, m_services.options, m_services.store, m_services.fs, m_services.messenger, m_services.places);
    startup.openHandedOver(commandLine);
    if (jobWindow())
        bringJobWindowForward();
}

void Program::retryHandedOver()
{
    // The timer's context is this, so it never fires after the Program is gone. Each retry calls
    // openHandedOver, which either opens the folder or waits another 250 ms.
    QTimer::singleShot(HandOverRetryMs, this, [this] {
        if (!m_handedOver)
            return;
        // Copied, then cleared, so openHandedOver sees no pending request and starts a new timer
        // if it is still blocked.
        const CommandLine waiting = *m_handedOver;
        m_handedOver.reset();
        openHandedOver(waiting);
    });
}

namespace {

void reportShellFailure(const Error& e)
{
    // Only a failed Error is written, to the diagnostic output; success is silent.
    if (e.failed())
        qWarning("Folder commands: error %d in %s: %s", e.number, qUtf8Printable(e.source),
            qUtf8Printable(e.description));
}

}

FolderCommands Program::folderCommands() const
{
    // A new FolderCommands is built on each call, for the program path programFolder() followed by
    // "tamecase".
    return FolderCommands(
        m_services.fs, m_services.store, Folders::programFolder() + QStringLiteral("tamecase"));
}

void Program::connectMainWindow()
{
    MainWindow* main = m_main.get();
    connect(main, &MainWindow::displayFilesRequested, this, &Program::displayFiles);
    connect(main, &MainWindow::undoRequested, this, &Program::undoLastJob);
    connect(main, &MainWindow::optionsRequested, this, &Program::showOptions);
    connect(main, &MainWindow::manageFavouritesRequested, this, &Program::manageFavourites);
    // The folder added is the main window's current folder at the time of the click.
    connect(main, &MainWindow::addFavouriteRequested, this,
        [this] { m_favourites.add(m_main->currentFolder()); });
    connect(main, &MainWindow::newVersionCheckRequested, this, &Program::checkForNewVersion);
    connect(main, &MainWindow::aboutRequested, this, &Program::showAbout);
    connect(main, &MainWindow::fileListClicked, this, [this] { showGuiderNote(GuiderNotes::JobAssessPane); });
    connect(main, &MainWindow::fileOpenRequested, this, &Program::openFile);
    connect(main, &MainWindow::lookAgainRequested, this, [this] {
        // Skipped when there is no data folder, since there are no data files to look at.
        if (!m_services.places.dataFolder.isEmpty())
            showDataFiles(*this, m_services.fs, m_services.places.dataFolder);
    });
}

// The options dialog: loaded hidden at start-up, shown modally by "&Options" and the toolbar.
void Program::connectOptionsDialog()
{
    // The hooks are set once; the options dialog logic calls back into the Program through them.
    OptionsDialogLogic::Hooks& o = m_optionsLogic->hooks();
    o.showGuiderNote = [this](int number) { showGuiderNote(number); };
    o.addFolderCommands = [this] { addFolderCommands(); };
    o.removeFolderCommands = [this] { removeFolderCommands(); };
    o.fileListShowsHidden = [this](bool show) { m_main->folders().setFileListShowsHidden(show); };
}

void Program::showOptions()
{
    // Creates the dialog only if the start-up has not loaded it yet, or if it has since been
    // deleted (the QPointer then reads null).
    loadOptionsDialog();
    m_optionsWindow->present();
}

void Program::showAbout()
{
    AboutDialog about(m_main.get());
    about.exec();
}

QString Program::cannotOpenMessage(const QString& path)
{
    // For example, "/d/Tamecase.log" gives "Unable to open Tamecase.log", then the line about no
    // application, then "The file is in /d".
    const QFileInfo file(path);
    return QStringLiteral("Unable to open ") + file.fileName()
        + QStringLiteral("\rNo application could be started to show it.\rThe file is in ")
        + QDir::toNativeSeparators(file.absolutePath());
}

void Program::openFile(const QString& path)
{
    // The opener returns false when no application could start. Only then is the message shown.
    if (!m_openUrl(QUrl::fromLocalFile(path)))
        m_services.messenger.show(
            cannotOpenMessage(path), QString(), Messenger::Buttons::Ok, Messenger::Icon::Exclamation);
}

void Program::showSplash(const QString& fcount)
{
    SplashWindow splash(fcount, m_main.get());
    splash.exec();
}

void Program::setHelpFile(const QString& path)
{
    m_main->setHelpFile(path);
}

void Program::setStarting(bool starting)
{
    m_main->setStarting(starting);
}

void Program::setTitle(const QString& title)
{
    m_main->setWindowTitle(title);
}

void Program::setPatterns(const QStringList& patterns)
{
    m_main->folders().setPatterns(patterns);
}

void Program::setUndoEnabled(bool enabled)
{
    m_main->setUndoEnabled(enabled);
}

void Program::setLogEnabled(bool enabled)
{
    m_main->setLogEnabled(enabled);
}

void Program::setStartFolder(const QString& folder)
{
    m_main->folders().showFolder(folder);
}

void Program::addFolderCommands()
{
    reportShellFailure(folderCommands().addFolderCommands());
}

void Program::removeFolderCommands()
{
    reportShellFailure(folderCommands().removeFolderCommands());
}

void Program::rebuildFavouritesMenu()
{
    m_favouritesMenu->rebuildFavouritesMenu();
}

void Program::addToHistory(const QString& path)
{
    m_historyMenu->addToHistory(path);
}

void Program::showTip()
{
    // On the first call, TipOfDay is created before the dialog that is built on it; later calls
    // reuse both.
    if (!m_tip) {
        m_tips = std::make_unique<TipOfDay>(m_services.store);
        m_tip = new TipDialog(*m_tips, m_main.get());
    }
    // When loading the tips file fails, nothing is shown, not even the main window.
    if (!m_tip->load(Folders::programFile(QStringLiteral("TIPOFDAY.TXT"))))
        return;
    // The main window is shown first, so the modal tip appears over a visible window.
    m_main->show();
    centreOnScreen(*m_tip);
    m_tip->exec();
}

TipDialog* Program::tipWindow() const
{
    return m_tip;
}

UpdateDialog* Program::updateWindow() const
{
    return m_update;
}

void Program::showGuiderNote(int number)
{
    ::showGuiderNote(m_services.store, number, m_main.get());
}

void Program::checkForNewVersion()
{
    // While an update window is open, a new request raises it instead of starting a second check.
    if (m_update) {
        m_update->raise();
        m_update->activateWindow();
        return;
    }
    // An empty m_online falls back to isOnline.
    auto* checker = new UpdateChecker(UpdateAddress::updateFile(), m_services.places.dataFolder,
        m_online ? m_online : std::function<bool()>(isOnline));
    auto* window
        = new UpdateDialog(m_services.messenger, checker, UpdateAddress::downloadPage(), m_main.get());
    // Deleted on close, so m_update reads null afterwards and the next request builds a new
    // window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_update = window;
    window->show();
}

void Program::loadOptionsDialog()
{
    if (!m_optionsWindow)
        m_optionsWindow = new OptionsDialog(*m_optionsLogic, m_main.get());
}

void Program::connectFolderLists()
{
    MainWindow& main = *m_main;
    // Each helper's parent is its menu (the last argument), so Qt deletes it with the menu; the
    // Program keeps only raw pointers.
    m_historyMenu = new HistoryMenu(m_history, main.fileMenu(), main.historyTopSeparator(),
        main.historyBottomSeparator(), main.fileMenu());
    m_favouritesMenu = new FavouritesMenu(
        m_favourites, main.myFavouritesMenu(), main.firstFavouriteEntry(), main.myFavouritesMenu());
    // After each save of the favourites, the "My Favourites" menu is rebuilt.
    m_favourites.setSavedHook([this] { rebuildFavouritesMenu(); });
    connect(m_historyMenu, &HistoryMenu::chosen, this, [this](const QString& folder) {
        // The list opens the chosen folder through makeCurrentFolder, which returns the folder
        // browser's Error.
        m_history.open(folder, [this](const QString& f) { return makeCurrentFolder(f); });
    });
    connect(m_favouritesMenu, &FavouritesMenu::chosen, this, [this](const QString& folder) {
        m_favourites.open(folder, [this](const QString& f) { return makeCurrentFolder(f); });
    });
}

Error Program::makeCurrentFolder(const QString& folder)
{
    return m_main->folders().setCurrentFolder(folder);
}

void Program::manageFavourites()
{
    // The dialog gets the current folder as it is when the dialog opens.
    FavouritesDialog dialog(m_favourites, m_services.fs, m_main->currentFolder(), m_main.get());
    dialog.exec();
}

JobWindow* Program::jobWindow() const
{
    // A hidden window, or one already deleted on close, counts as no job window.
    return m_jobWindow && m_jobWindow->isVisible() ? m_jobWindow.data() : nullptr;
}

Job* Program::job() const
{
    // A job exists only while both the visible window and its session exist.
    return jobWindow() && m_jobSession ? &m_jobSession->job() : nullptr;
}

QWidget* Program::messageParent() const
{
    // Precedence: the active modal widget, then the job window while displayFiles fills it, then a
    // visible active window, then the open job window, then the main window.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (m_messageOwner)
        return m_messageOwner;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    if (JobWindow* job = jobWindow())
        return job;
    return m_main.get();
}

void Program::bringJobWindowForward()
{
    JobWindow* window = jobWindow();
    if (!window)
        return;
    // A minimised job window comes back maximised.
    if (window->isMinimized())
        window->showMaximized();
    window->raise();
    window->activateWindow();
}

JobWindow* Program::openJobWindow()
{
    if (JobWindow* open = jobWindow()) {
        bringJobWindowForward();
        return open;
    }
    // A closed window is on its way out (deleted on close); its job is discarded.
    auto* window = new JobWindow(m_main->windowIcon());
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_jobWindow = window;
    auto* session
        = new JobSession(*window, m_services.options, m_services.store, m_services.fs, m_services.messenger);
    m_jobSession = session;
    // The hooks are in place before the window is shown.
    connectJob(*session, *window);
    window->showMaximized();
    return window;
}

void Program::connectJob(JobSession& session, JobWindow& window)
{
    // The pause is taken when a session is connected, so setWeedPauseMs affects only job windows
    // opened later.
    session.setWeedPauseMs(m_weedPauseMs);
    JobDriver& driver = session.job().driver();
    if (!m_services.places.dataFolder.isEmpty())
        driver.setDataFolder(m_services.places.dataFolder);
    JobDriver::Hooks& h = driver.hooks();
    // The entry is the main window's current folder at the time the driver calls the hook.
    h.updateHistory = [this] { addToHistory(m_main->currentFolder()); };
    h.undoAvailable = [this](bool exists) { m_main->setUndoEnabled(exists); };
    h.undoLastJob = [this] { undoLastJob(); };
    h.logAvailable = [this](bool exists) { m_main->setLogEnabled(exists); };
    h.refreshMainWindow = [this] { return m_main->folders().refresh(); };
    // The job's dialogs are modal over its window, which outlives them.
    h.showSuggestions = [&window](SuggestionList& list) { SuggestionDialog::ask(list, &window); };
    h.showDone = [&window](const JobSummary& summary) { showJobSummary(summary, &window); };
}

void Program::displayFiles()
{
    JobWindow* window = openJobWindow();
    // Its messages belong to the job window, which keeps the focus when they close.
    m_messageOwner = window;
    Gatherer gatherer(
        m_services.options, m_services.fs, m_services.messenger, *window, m_jobSession->job().list());
    gatherer.displayFiles(m_main->currentFolder(), m_main->folders().filePattern(), m_locale);
    // Reset after gathering, so later messages follow the normal precedence again.
    m_messageOwner = nullptr;
    // If the window was closed during gathering, the QPointer reads null and the now-deleted
    // window is not touched.
    if (!m_jobWindow)
        return;
    // The job button gets the focus only when folders are not recursed.
    if (!m_services.options.recurse())
        window->jobButton()->setFocus();
    bringJobWindowForward();
}

void Program::undoLastJob()
{
    UndoJournal journal(m_services.fs, m_services.places.dataFolder);
    JobUndo undo(journal, m_services.fs, m_services.messenger);
    // Each busy call pushes the wait cursor and each idle call pops it, so the two stay paired.
    undo.hooks().setBusyPointer = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    undo.hooks().refreshLists = [this] { m_main->folders().refresh(); };
    // Paints and other pending non-input events only: the user cannot act during the undo.
    undo.hooks().keepResponsive = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // After the undo, the undo entry stays enabled only if a journal still exists.
    m_main->setUndoEnabled(undo.run().journalExists);
}
