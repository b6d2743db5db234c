// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "app/widgets/Program.h"
#include "platform/ConsoleText.h"
#include "platform/ProgramInfo.h"
#include "platform/widgets/FirstPaintStamp.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

// While the window system is being opened, Qt's own messages are held back: when no display
// can be opened Qt ends the process with a fatal message and a core dump; the user gets one
// line and exit status 1 instead. Once the window system is open the held messages go out.
QList<QByteArray>& heldMessages()
{
    static QList<QByteArray> held;
    return held;
}

void holdWhileOpeningDisplay(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fputs("cannot open a display: set DISPLAY or WAYLAND_DISPLAY\n", stderr);
        std::_Exit(1);
    }
    heldMessages() << message.toLocal8Bit();
}

} // namespace

int main(int argc, char* argv[])
{
    // Every word after the program's name is the program's own, exactly as it arrived; the
    // options are answered before any window system is touched.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    const CommandLine commandLine = CommandLine::parse(arguments);
    switch (commandLine.request()) {
    case CommandLine::Request::Help:
        writeText(stdout, CommandLine::helpText());
        return 0;
    case CommandLine::Request::Version:
        writeText(stdout, CommandLine::versionText());
        return 0;
    case CommandLine::Request::BadOption:
        writeText(stderr, commandLine.badOptionText());
        return 2;
    case CommandLine::Request::Start:
        break;
    }

    // Qt reads no word of the command line (a folder may be named "-style"): its settings come
    // from the environment (QT_QPA_PLATFORM and the like).
    int qtArgc = 1;
    const QtMessageHandler qtHandler = qInstallMessageHandler(holdWhileOpeningDisplay);
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(qtHandler);
    for (const QByteArray& message : std::as_const(heldMessages()))
        std::fprintf(stderr, "%s\n", message.constData());
    heldMessages().clear();
    stampFirstPaintWhenAsked(app);
    QApplication::setApplicationName(ProgramInfo::application());
    QApplication::setApplicationVersion(ProgramInfo::version());
    // Under Wayland the compositor finds the desktop entry, and so the icon, by this name.
    QGuiApplication::setDesktopFileName(ProgramInfo::desktopId());
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start hands its folder over and ends here, before anything is read or written.
    SingleInstance instance;
    if (!instance.claim(commandLine))
        return 0;

    return Program::run(instance, commandLine);
}
