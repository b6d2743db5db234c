#include "app/widgets/Program.h"

#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "app/widgets/FavouritesDialog.h"
#include "app/widgets/FavouritesMenu.h"
#include "app/widgets/FolderBrowser.h"
#include "app/widgets/HistoryMenu.h"
#include "app/widgets/MainWindow.h"
#include "extras/Connectivity.h"
#include "extras/GuiderNotes.h"
#include "extras/TipOfDay.h"
#include "extras/UpdateAddress.h"
#include "extras/UpdateChecker.h"
#include "extras/widgets/GuiderNoteDialog.h"
#include "extras/widgets/TipDialog.h"
#include "extras/widgets/UpdateDialog.h"
#include "job/Gatherer.h"
#include "job/JobLog.h"
#include "job/JobUndo.h"
#include "job/UndoJournal.h"
#include "job/widgets/JobSession.h"
#include "job/widgets/JobWindow.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/widgets/QtMessenger.h"
#include "platform/widgets/WindowPlacement.h"
#include "settings/FolderCommands.h"
#include "settings/Options.h"
#include "settings/OptionsDialogLogic.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/OptionsDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QPushButton>

Program::Program(const ProgramServices& services)
    : m_services(services)
    , m_history(services.store, services.messenger)
    , m_favourites(services.store, services.messenger)
    , m_optionsLogic(std::make_unique<OptionsDialogLogic>(services.options, services.store,
          services.messenger, services.fs, services.places.dataFolder + JobLog::fileName()))
    , m_main(std::make_unique<MainWindow>(
          services.options, services.store, services.fs, services.messenger, services.places.dataFolder))
{
    connectMainWindow();
    connectFolderLists();
}

Program::~Program()
{
    // The job window has no parent: it goes before the main window it reports to.
    delete m_job.data();
}

int Program::run(SingleInstance& instance, const QStringList& arguments)
{
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FileSystem& fs = *posix;
    SettingsStore store(fs);
    QtMessenger messenger;
    Options options(&store);
    Program program({ options, store, fs, messenger, StartupPlaces::ofThisProgram() });
    MainWindow& window = program.mainWindow();
    messenger.setParent(&window);
    messenger.setParentFinder([&program] { return program.messageParent(); });
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window, &MainWindow::bringToFront);
    QObject::connect(&window, &MainWindow::exitConfirmed, &window, [] { QCoreApplication::exit(0); });

    program.start(CommandLine(arguments));
    return QApplication::exec();
}

void Program::start(const CommandLine& commandLine)
{
    Startup startup(*m_main, m_services.options, m_services.store, m_services.fs, m_services.messenger,
        m_services.places);
    startup.run(commandLine);
    // Started with a folder: the main window was shown last, yet the job window is where the
    // user goes on.
    if (jobWindow())
        bringJobWindowForward();
}

namespace {

void reportShellFailure(const Error& e)
{
    if (e.failed())
        qWarning("Folder commands: error %d in %s: %s", e.number, qUtf8Printable(e.source),
            qUtf8Printable(e.description));
}

}

FolderCommands Program::folderCommands() const
{
    return FolderCommands(
        m_services.fs, m_services.store, Folders::programFolder() + QStringLiteral("tamecase"));
}

void Program::connectMainWindow()
{
    MainWindow::Calls& c = m_main->calls();

    // Rename job (job window, undo).
    c.displayFiles = [this] { displayFiles(); };
    c.undoLastJob = [this] { undoLastJob(); };

    // Folder commands for the file managers; both store "ShellExt". A failure (say, a data
    // folder that cannot be written) is not shown: it goes to the diagnostic output only.
    c.addFolderCommands = [this] { reportShellFailure(folderCommands().addFolderCommands()); };
    c.removeFolderCommands = [this] { reportShellFailure(folderCommands().removeFolderCommands()); };

    // Options dialog: loaded hidden at start-up, shown modally by "&Options" and the toolbar.
    OptionsDialogLogic::Hooks& o = m_optionsLogic->hooks();
    o.showGuiderNote = [this](int number) { showGuiderNote(number); };
    o.addFolderCommands = [this] { m_main->addFolderCommands(); };
    o.removeFolderCommands = [this] { m_main->removeFolderCommands(); };
    o.fileListShowsHidden = [this](bool show) { m_main->folders().setFileListShowsHidden(show); };
    c.loadOptionsDialog = [this] { loadOptionsDialog(); };
    c.showOptions = [this] {
        loadOptionsDialog();
        m_optionsWindow->present();
    };

    // The log file and the help file open in the user's application for them.
    c.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    // Side windows: the tip of the day, the guider note of the file list, the update check.
    c.showTip = [this] { showTip(); };
    c.fileListClicked = [this] { showGuiderNote(GuiderNotes::JobAssessPane); };
    c.checkForNewVersion = [this] { checkForNewVersion(); };
}

void Program::showTip()
{
    if (!m_tip) {
        m_tips = std::make_unique<TipOfDay>(m_services.store);
        m_tip = new TipDialog(*m_tips, m_main.get());
    }
    if (!m_tip->load(Folders::programFile(QStringLiteral("TIPOFDAY.TXT"))))
        return;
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
    if (m_update) {
        m_update->raise();
        m_update->activateWindow();
        return;
    }
    auto* checker = new UpdateChecker(UpdateAddress::updateFile(), m_services.places.dataFolder,
        m_online ? m_online : std::function<bool()>(isOnline));
    auto* window
        = new UpdateDialog(m_services.messenger, checker, UpdateAddress::downloadPage(), m_main.get());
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
    m_historyMenu = new HistoryMenu(m_history, main.fileMenu(), main.historyTopSeparator(),
        main.historyBottomSeparator(), main.fileMenu());
    m_favouritesMenu = new FavouritesMenu(
        m_favourites, main.myFavouritesMenu(), main.firstFavouriteEntry(), main.myFavouritesMenu());
    m_favourites.setSavedHook([this] { m_favouritesMenu->rebuildFavouritesMenu(); });
    QObject::connect(m_historyMenu, &HistoryMenu::chosen, &main, [this](const QString& folder) {
        m_history.open(folder, [this](const QString& f) { return makeCurrentFolder(f); });
    });
    QObject::connect(m_favouritesMenu, &FavouritesMenu::chosen, &main, [this](const QString& folder) {
        m_favourites.open(folder, [this](const QString& f) { return makeCurrentFolder(f); });
    });

    MainWindow::Calls& c = main.calls();
    c.addToHistory = [this](const QString& path) { m_historyMenu->addToHistory(path); };
    c.rebuildFavouritesMenu = [this] { m_favouritesMenu->rebuildFavouritesMenu(); };
    c.manageFavourites = [this] { manageFavourites(); };
    c.addCurrentPath = [this] { m_favourites.add(m_main->currentFolder()); };
}

Error Program::makeCurrentFolder(const QString& folder)
{
    return m_main->folders().setCurrentFolder(folder);
}

void Program::manageFavourites()
{
    FavouritesDialog dialog(m_favourites, m_services.fs, m_main->currentFolder(), m_main.get());
    dialog.exec();
}

JobWindow* Program::jobWindow() const
{
    return m_job && m_job->isVisible() ? m_job.data() : nullptr;
}

QWidget* Program::messageParent() const
{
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
    JobWindow* form = jobWindow();
    if (!form)
        return;
    if (form->isMinimized())
        form->showMaximized();
    form->raise();
    form->activateWindow();
}

JobWindow* Program::openJobWindow()
{
    if (JobWindow* open = jobWindow()) {
        bringJobWindowForward();
        return open;
    }
    // A closed window is on its way out (deleted on close); its job is discarded.
    auto* form = new JobWindow(m_services.options, m_main->windowIcon());
    form->setAttribute(Qt::WA_DeleteOnClose);
    m_job = form;
    auto* session
        = new JobSession(*form, m_services.options, m_services.store, m_services.fs, m_services.messenger);
    connectJob(*session);
    form->showMaximized();
    return form;
}

void Program::connectJob(JobSession& session)
{
    session.setWeedPauseMs(m_weedPauseMs);
    JobDriver& driver = session.driver();
    if (!m_services.places.dataFolder.isEmpty())
        driver.setDataFolder(m_services.places.dataFolder);
    JobDriver::Hooks& h = driver.hooks();
    h.updateHistory = [this] { m_main->addToHistory(m_main->currentFolder()); };
    h.undoAvailable = [this](bool exists) { m_main->setUndoEnabled(exists); };
    h.logAvailable = [this](bool exists) { m_main->setLogEnabled(exists); };
    h.refreshMainWindow = [this] { return m_main->folders().refresh(); };
}

void Program::displayFiles()
{
    JobWindow* form = openJobWindow();
    // Its messages belong to the job window, which keeps the focus when they close.
    m_messageOwner = form;
    Gatherer gatherer(m_services.options, m_services.fs, m_services.messenger, *form, form->list());
    gatherer.displayFiles(m_main->currentFolder(), m_main->folders().filePattern(), m_locale);
    m_messageOwner = nullptr;
    if (!m_job)
        return;
    if (m_services.options.recurse != 1)
        form->jobButton()->setFocus();
    bringJobWindowForward();
}

void Program::undoLastJob()
{
    UndoJournal journal(m_services.fs, m_services.places.dataFolder);
    JobUndo undo(journal, m_services.fs, m_services.messenger);
    undo.hooks().setBusyPointer = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    undo.hooks().refreshLists = [this] { m_main->folders().refresh(); };
    // Paints and other pending non-input events only: the user cannot act during the undo.
    undo.hooks().keepResponsive = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    m_main->setUndoEnabled(undo.run().journalExists);
}
