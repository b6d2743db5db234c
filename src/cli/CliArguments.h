// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/RecordWriter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Options;

// The command line of tamecase-cli, parsed. Every flag that sets an option is kept as one
// step, applied to the Options in the order given, so that each runs its option's reactions.
struct CliArguments {
    bool help = false;
    bool version = false;
    bool apply = false;
    bool undo = false; // undo the last job instead of running one
    bool discardUndo = false; // drop the journal of a job that did not finish before renaming
    OutputFormat format = OutputFormat::Text;
    QString pattern = QStringLiteral("*.*");
    QString folder;
    std::vector<std::function<void(Options&)>> steps;

    // Parses args (without the program name). On a usage error or a bad number returns false
    // with a one-line error.
    bool parse(const QStringList& args, QString& error);

    // Applies the steps to options, then the rules of recursion: the pattern becomes "*.*" and
    // renameFolders off while recurse is on.
    void applyTo(Options& options);

    static QString helpText();

    // A flag as --help lists it, for the shell completions.
    struct FlagLine {
        QStringList written; // "-r", "--recursive"
        QString valueName; // empty: no value; "a|b|c": one of these
        QString text; // its description, on one line
    };
    // Every flag, in the order --help lists them (the usage lines' flags first).
    static std::vector<FlagLine> flagLines();
};
