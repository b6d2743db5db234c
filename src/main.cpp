#include "app/CommandLine.h"
#include "app/ProgramInfo.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "app/widgets/Form1.h"
#include "platform/FileSystem.h"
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
    SettingsStore store;
    QtMessenger messenger;
    Options options(&store);
    const StartupPlaces places = StartupPlaces::ofThisProgram();

    Form1 window(options, store, fs, messenger, places.dataFolder);
    messenger.setParent(&window);
    QObject::connect(&instance, &SingleInstance::raiseRequested, &window, &Form1::bringToFront);
    QObject::connect(&window, &Form1::exitConfirmed, &app, [] { QCoreApplication::exit(0); });

    Startup startup(window, options, store, fs, messenger, places);
    startup.run(CommandLine(words));
    return app.exec();
}
