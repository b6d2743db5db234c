#include "app/ProgramInfo.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramInfo::title());
    QLabel label(ProgramInfo::title());
    label.show();
    return app.exec();
}
