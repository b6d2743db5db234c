#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/widgets/Form1.h"
#include "app/widgets/JobWindowController.h"
#include "job/JobUndo.h"
#include "job/UndoJournal.h"
#include "job/widgets/JobSession.h"
#include "platform/FileSystem.h"
#include "platform/ProgramInfo.h"
#include "platform/widgets/QtMessenger.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramInfo::application());
    QApplication::setApplicationVersion(ProgramInfo::version());
    QApplication::setQuitOnLastWindowClosed(false);

    QStringList words = QApplication::arguments();
    words.removeFirst();

    // A second start ends here, before anything is read or written.
    SingleInstance instance;
    if (!instance.claim())
        return 0;

    PosixFileSystem fs;
    SettingsStore store(fs);
    QtMessenger messenger;
    Options options(&store);
    const StartupPlaces places = StartupPlaces::ofThisProgram();

    Form1 window(options, store, fs, messenger, places.dataFolder);
    messenger.setParent(&window);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window, &Form1::bringToFront);
    QObject::connect(&window, &Form1::exitConfirmed, &app, [] { QCoreApplication::exit(0); });

    // "&Display Files" opens the job window; each window's job runs in its own session.
    JobWindowController jobs(options, fs, messenger);
    jobs.setWindowIcon(window.windowIcon());
    jobs.setRefreshMainLists([&window] { window.refreshLists(); });
    jobs.setWindowOpened([&](Form2& form) {
        JobServices services { options, store, fs, messenger,
            [&window] { window.UpdateHistory(window.currentFolder()); },
            [&window](bool exists) { window.setUndoEnabled(exists); },
            [&window](bool exists) { window.setLogEnabled(exists); }, 500, places.dataFolder };
        JobSession::attach(form, services);
    });
    window.calls().displayFiles = [&] { jobs.displayFiles(window.currentFolder(), window.filePattern()); };

    window.calls().undoLastJob = [&] {
        UndoJournal journal(fs, places.dataFolder);
        JobUndo undo(journal, fs, messenger);
        undo.hooks().setBusyPointer = [](bool busy) {
            if (busy)
                QApplication::setOverrideCursor(Qt::WaitCursor);
            else
                QApplication::restoreOverrideCursor();
        };
        undo.hooks().refreshLists = [&window] { window.refreshLists(); };
        window.setUndoEnabled(undo.run().journalExists);
    };

    Startup startup(window, options, store, fs, messenger, places);
    startup.run(CommandLine(words));
    return app.exec();
}
