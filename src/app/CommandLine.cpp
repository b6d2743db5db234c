// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <utility>

CommandLine::CommandLine(QStringList words)
    : m_words(std::move(words))
{
}

QString CommandLine::arguments(int n) const
{
    if (n < 1 || n > m_words.size())
        return QString();
    QString word = m_words[n - 1];
    if (word.startsWith(u'"'))
        word.remove(0, 1);
    if (word.endsWith(u'"'))
        word.chop(1);
    return word;
}
