// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"
#include "app/widgets/Program.h"
#include "platform/ProgramInfo.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramInfo::application());
    QApplication::setApplicationVersion(ProgramInfo::version());
    // Under Wayland the compositor finds the desktop entry, and so the icon, by this name.
    QGuiApplication::setDesktopFileName(ProgramInfo::desktopId());
    QApplication::setQuitOnLastWindowClosed(false);

    QStringList words = QApplication::arguments();
    words.removeFirst();

    // A second start ends here, before anything is read or written.
    SingleInstance instance;
    if (!instance.claim())
        return 0;

    return Program::run(instance, words);
}
