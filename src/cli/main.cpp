// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliArguments.h"
#include "cli/CliJob.h"
#include "cli/StderrMessenger.h"
#include "job/JobView.h"
#include "platform/FileSystem.h"
#include "platform/ProgramInfo.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void write(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);

    CliArguments args;
    QString error;
    if (!args.parse(QCoreApplication::arguments().mid(1), error)) {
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

    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();

    FileSystem& fs = *posix;
    StderrMessenger messenger;
    NullJobView view;
    return runCliJob(args, fs, messenger, view, stdout, stderr);
}
