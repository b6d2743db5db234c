// SPDX-License-Identifier: GPL-3.0-or-later
// Writes tamecase-cli's shell completions into the folder given: tamecase-cli (bash),
// _tamecase-cli (zsh) and tamecase-cli.fish. Run by the build; not installed.
#include "cli/CliCompletions.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: tamecase-completions FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + u'/';
    const std::pair<QString, QString> files[] = {
        { QStringLiteral("tamecase-cli"), CliCompletions::bash() },
        { QStringLiteral("_tamecase-cli"), CliCompletions::zsh() },
        { QStringLiteral("tamecase-cli.fish"), CliCompletions::fish() },
    };
    for (const auto& [name, text] : files) {
        QFile file(folder + name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
            std::fprintf(stderr, "tamecase-completions: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
