// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliProgram.h"

#include "cli/CliArguments.h"
#include "cli/CliJob.h"
#include "cli/StderrMessenger.h"
#include "job/JobView.h"
#include "platform/ConsoleText.h"
#include "platform/ProgramInfo.h"

#include <cstdio>

// A parse failure exits with status 2 and the error on stderr, and --help and --version print to
// stdout and exit with 0 without using fs. Otherwise the job runs with a stderr messenger and a
// view that shows nothing.
int runCli(const QStringList& arguments, FileSystem& fs)
{
    CliArguments args;
    QString error;
    if (!args.parse(arguments, error)) {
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

    StderrMessenger messenger;
    NullJobView view;
    return runCliJob(args, fs, messenger, view, stdout, stderr);
}
