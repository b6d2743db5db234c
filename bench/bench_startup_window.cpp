// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of bench_startup: a Qt Widgets program built with the same flags as tamecase
// that shows one empty window and stamps its first paint the same way.
#include "platform/widgets/FirstPaintStamp.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    stampFirstPaintWhenAsked(app);
    QWidget window;
    window.resize(400, 300);
    window.show();
    return QApplication::exec();
}
