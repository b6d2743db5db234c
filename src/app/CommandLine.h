// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The desktop program's command line: word 1 is a folder path, word 2 an optional "/r".
// The words are the process's arguments as Linux passes them: launchers, file managers and
// shells hand them over already split and unquoted, and a name may begin or end with a
// double quote, so every character of a word is kept.
class CommandLine {
public:
    // What the arguments ask for.
    enum class Request {
        Start, // start the program with the words
        Help, // print the usage, open no window
        Version, // print the version, open no window
        BadOption, // a word beginning with "--" that is no option
    };

    CommandLine() = default;
    // words: the command line's words, options already taken out (parse()).
    explicit CommandLine(QStringList words);

    // Reads the arguments after the program's name. "--help" or "-h" and "--version" ask for
    // those texts; any other word beginning with "--" is a bad option; the first option found
    // decides. "--" ends the options: every word after it is a word of the command line, as
    // is every word before it that is no option.
    static CommandLine parse(const QStringList& arguments);

    Request request() const { return m_request; }

    bool isEmpty() const { return m_words.isEmpty(); }

    // Word n (from 1) exactly as it arrived; "" when the command line has fewer words.
    QString arguments(int n) const;

    // The usage and the version, each ending with a line break: printed on standard output.
    static QString helpText();
    static QString versionText();
    // The one line (ending with a line break) that names the bad option: printed on standard
    // error.
    QString badOptionText() const;

private:
    QStringList m_words;
    Request m_request = Request::Start;
    QString m_badOption;
};
