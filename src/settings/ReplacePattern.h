// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegularExpression>
#include <QString>

#include <optional>
#include <vector>

class Options;
struct ReplacePair;

// A From of the replace list read as a regular expression (the option "Use regular
// expressions"): a Perl-compatible pattern with Unicode properties, so that \w, \d and . take
// whole characters of any script. Each pattern carries a fixed match budget: one search that
// needs more steps (a pattern that would backtrack without end) gives up and comes back as an
// invalid match instead of holding the job.
//
// The options dialog checks a From here as it is entered, the job and tamecase-cli before the
// first row is converted, and the replace rule compiles its patterns here.
namespace ReplacePattern {

// The steps one search of one pattern may take: far more than any sensible pattern needs on a
// name of 255 characters, and reached within milliseconds by one that runs away.
inline constexpr int matchBudget = 100000;

// The pattern of a From whose tokens are already text, with a match budget of its own (at
// most matchBudget).
QRegularExpression compile(const QString& from, int budget = matchBudget);

struct Fault {
    QString error; // as the pattern library words it: "missing closing parenthesis"
    qsizetype offset = 0; // where in From it was found, in UTF-16 units
};

// Why From is no pattern; nothing when it is one. The tokens "(Space)" and "(Null)" are
// patterns as written, so a cell of the list can be checked as it stands.
std::optional<Fault> fault(const QString& from);

// "missing closing parenthesis at position 3": the error and the number of characters of From
// before the place it was found.
QString describe(const QString& from, const Fault& fault);

// When the replace list is in use and read as patterns: the message that names the first From
// that is no pattern and its error. Empty otherwise.
QString listFault(const Options& options);

}
