// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The desktop program's command line: word 1 is a folder path, word 2 an optional "/r".
// Word n is argument n of the process (the program's own name is word 0 and not kept).
class CommandLine {
public:
    CommandLine() = default;
    // words: the arguments after the program's name, as the process received them.
    explicit CommandLine(QStringList words);

    bool isEmpty() const { return m_words.isEmpty(); }

    // Word n (from 1) with one double quote at its start and one at its end removed; "" when
    // the command line has fewer words.
    QString arguments(int n) const;

private:
    QStringList m_words;
};
