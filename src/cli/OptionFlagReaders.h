// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/OptionTable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Options;

// What the option flags of one command line give, read in order: each flag of an option row
// (OptionFlag) is read as its FlagValue says, and a value that is refused ends the reading
// with a one-line error.
struct OptionFlagReading {
    std::vector<std::function<void(Options&)>> steps; // one per flag, applied in order
    QString error; // set by a flag whose value is refused

    // Reads one use of the flag, written as it was given ("--case", "-r"), with its value
    // (empty for a flag without one). On a refused value returns false with error set.
    bool read(const OptionRow& row, const OptionFlag& flag, const QString& written, const QString& value);

    // Once every flag is read: the replace list's flags become one last step. Each pair is kept
    // as it was written ("FROM=TO"): where it splits depends on whether the list is read as
    // patterns, which is known once every flag (and the stored setting) has been applied.
    void finish();

    // The replace list's flags gather here until finish().
    QStringList replacePairs;
    bool replaceDefaults = false;
    bool replaceExplicit = false;
};

// The place of value among the names of a choice ("each|first|upper"); -1 with error set when
// it is none of them.
qsizetype choiceIndex(const QString& names, const QString& written, const QString& value, QString& error);
