// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliProgram.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const std::unique_ptr<FileSystem> fs = makePosixFileSystem();
    return runCli(QCoreApplication::arguments().mid(1), *fs);
}
