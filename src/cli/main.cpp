// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliArguments.h"
#include "cli/CliJob.h"
#include "cli/StderrMessenger.h"
#include "job/JobView.h"
#include "platform/ConsoleText.h"
#include "platform/FileSystem.h"
#include "platform/ProgramInfo.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);

    CliArguments args;
    QString error;
    // mid(1) drops the program name, and the steps follow runCli. Here the POSIX file system is
    // made only after parsing, --help and --version are dealt with, so those paths never create
    // it.
    if (!args.parse(QCoreApplication::arguments().mid(1), error)) {
        writeMessage(stderr, error);
        return 2;
    }
    if (args.help) {
        writeText(stdout, CliArguments::helpText());
        return 0;
    }
    if (args.version) {
        writeText(stdout, QStringLiteral("tamecase-cli ") + ProgramInfo::version() + u'\n');
        return 0;
    }

    // posix owns the file system and lives until main returns, so the reference fs stays valid for
    // the whole job.
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

    FileSystem& fs = *posix;
    StderrMessenger messenger;
    NullJobView view;
    return runCliJob(args, fs, messenger, view, stdout, stderr);
}
