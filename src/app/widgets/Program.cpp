#include "app/widgets/Program.h"

#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "app/widgets/FolderBrowser.h"
#include "app/widgets/Form1.h"
#include "job/Gatherer.h"
#include "job/JobUndo.h"
#include "job/UndoJournal.h"
#include "job/widgets/Form2.h"
#include "job/widgets/JobSession.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/widgets/QtMessenger.h"
#include "settings/FolderCommands.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPushButton>

Program::Program(const ProgramServices& services)
    : m_services(services)
    , m_main(std::make_unique<Form1>(
          services.options, services.store, services.fs, services.messenger, services.places.dataFolder))
{
    connectMainWindow();
}

Program::~Program()
{
    // The job window has no parent: it goes before the main window it reports to.
    delete m_job.data();
}

int Program::run(SingleInstance& instance, const QStringList& arguments)
{
    PosixFileSystem fs;
    SettingsStore store(fs);
    QtMessenger messenger;
    Options options(&store);
    Program program({ options, store, fs, messenger, StartupPlaces::ofThisProgram() });
    Form1& window = program.mainWindow();
    messenger.setParent(&window);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window, &Form1::bringToFront);
    QObject::connect(&window, &Form1::exitConfirmed, &window, [] { QCoreApplication::exit(0); });

    program.start(CommandLine(arguments));
    return QApplication::exec();
}

void Program::start(const CommandLine& commandLine)
{
    Startup startup(*m_main, m_services.options, m_services.store, m_services.fs, m_services.messenger,
        m_services.places);
    startup.run(commandLine);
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
    Form1::Calls& c = m_main->calls();

    // Rename job (job window, undo).
    c.displayFiles = [this] { displayFiles(); };
    c.undoLastJob = [this] { undoLastJob(); };

    // Folder commands for the file managers; both store "ShellExt". A failure (say, a data
    // folder that cannot be written) is not shown: it goes to the diagnostic output only.
    c.addshell = [this] { reportShellFailure(folderCommands().addshell()); };
    c.removeshell = [this] { reportShellFailure(folderCommands().removeshell()); };

    // The log file and the help file open in the user's application for them.
    c.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    // Not built yet, and so left unset (they do nothing):
    // - options dialog frmOptions: showOptions, loadOptionsDialog;
    // - history and favourites: UpdateHistory, updatemenu, manageFavourites, addCurrentPath;
    // - tip window frmTip: showTip; guider notes frmInfo: fileListClicked;
    // - update window frmUpdate: checkForNewVersion.
}

Form2* Program::jobWindow() const
{
    return m_job && m_job->isVisible() ? m_job.data() : nullptr;
}

Form2* Program::openJobWindow()
{
    if (Form2* open = jobWindow()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    // A closed window is on its way out (deleted on close); its job is discarded.
    auto* form = new Form2(m_services.options, m_main->windowIcon());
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
    h.updateHistory = [this] { m_main->UpdateHistory(m_main->currentFolder()); };
    h.undoAvailable = [this](bool exists) { m_main->setUndoEnabled(exists); };
    h.logAvailable = [this](bool exists) { m_main->setLogEnabled(exists); };
    h.refreshMainWindow = [this] { return m_main->folders().refresh(); };
}

void Program::displayFiles()
{
    Form2* form = openJobWindow();
    Gatherer gatherer(m_services.options, m_services.fs, m_services.messenger, *form, form->list());
    gatherer.displayFiles(m_main->currentFolder(), m_main->folders().filePattern(), m_locale);
    if (m_services.options.chksubdir != 1 && m_job)
        form->jobButton()->setFocus();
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
    m_main->setUndoEnabled(undo.run().journalExists);
}
