// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "platform/ProgramInfo.h"

#include <utility>

CommandLine::CommandLine(QStringList words)
    : m_words(std::move(words))
{
}

CommandLine CommandLine::parse(const QStringList& arguments)
{
    CommandLine line;
    // Once "--" has been seen this is false, and every later word, even "--help", is kept as a
    // word.
    bool options = true;
    for (const QString& word : arguments) {
        if (options && word == QLatin1String("--")) {
            options = false;
        } else if (options && (word == QLatin1String("--help") || word == QLatin1String("-h"))) {
            // Only the first option changes the request: with "--version --help" the request is
            // already Version when "--help" comes, so Version stays, and a second bad option does
            // not replace the first one's name.
            if (line.m_request == Request::Start)
                line.m_request = Request::Help;
        } else if (options && word == QLatin1String("--version")) {
            if (line.m_request == Request::Start)
                line.m_request = Request::Version;
        } else if (options && word.startsWith(QLatin1String("--"))) {
            if (line.m_request == Request::Start) {
                line.m_request = Request::BadOption;
                line.m_badOption = word;
            }
        } else {
            // Words are collected even after Help, Version or BadOption has been chosen.
            line.m_words << word;
        }
    }
    return line;
}

QString CommandLine::arguments(int n) const
{
    // n counts from 1, so arguments(1) is m_words[0]; 0, negatives and any n beyond the size give
    // a null QString.
    if (n < 1 || n > m_words.size())
        return QString();
    return m_words[n - 1];
}

QString CommandLine::helpText()
{
    return QStringLiteral(
        "Usage: tamecase [FOLDER [/r]]\n"
        "Reformats the names of files: start with FOLDER listed (with /r, its sub-folders too),\n"
        "or without one in the folder you last worked in.\n"
        "When Tamecase is already running, FOLDER opens there.\n"
        "\n"
        "  -h, --help     show this help and exit\n"
        "      --version  show the version and exit\n"
        "      --         end of options: a FOLDER that begins with \"--\" follows\n");
}

QString CommandLine::versionText()
{
    return QStringLiteral("tamecase ") + ProgramInfo::version() + u'\n';
}

QString CommandLine::badOptionText() const
{
    return QStringLiteral("tamecase: unknown option '%1' (tamecase --help lists the options)\n")
        .arg(m_badOption);
}
