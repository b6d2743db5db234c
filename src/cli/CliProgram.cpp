// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliProgram.h"

#include "cli/CliArguments.h"
#include "cli/CliJob.h"
#include "cli/StderrMessenger.h"
#include "job/JobView.h"
#include "platform/ProgramInfo.h"

#include <cstdio>

namespace {

void write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

} // namespace

int runCli(const QStringList& arguments, FileSystem& fs)
{
    CliArguments args;
    QString error;
    if (!args.parse(arguments, error)) {
        write(stderr, QStringLiteral("tamecase-cli: ") + error + u'\n');
        return 2;
    }
    if (args.help) {
        write(stdout, CliArguments::helpText());
        return 0;
    }
    if (args.version) {
        write(stdout, QStringLiteral("tamecase-cli ") + ProgramInfo::version() + u'\n');
        return 0;
    }

    StderrMessenger messenger;
    NullJobView view;
    return runCliJob(args, fs, messenger, view, stdout, stderr);
}
