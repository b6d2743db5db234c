// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ReplacePattern.h"

#include "settings/Options.h"

#include <algorithm>

namespace ReplacePattern {

namespace {

// Set at the head of every pattern: PCRE2 lets a pattern lower its own match limit.
QString budgetPrefix(int budget = matchBudget)
{
    return QStringLiteral("(*LIMIT_MATCH=%1)").arg(budget);
}

}

QRegularExpression compile(const QString& from, int budget)
{
    // The budget can only be lowered below matchBudget; the budget directive comes before From.
    return QRegularExpression(
        budgetPrefix(std::min(budget, matchBudget)) + from, QRegularExpression::UseUnicodePropertiesOption);
}

std::optional<Fault> fault(const QString& from)
{
    const QRegularExpression re = compile(from);
    if (re.isValid())
        return std::nullopt;
    // The library's offset counts from the start of the prefixed pattern. With the default prefix
    // of 21 characters, an error at 24 is offset 3 in From. The clamp keeps errors inside the
    // prefix, or past the end, within From.
    const qsizetype offset = re.patternErrorOffset() - budgetPrefix().size();
    return Fault { re.errorString(), std::clamp<qsizetype>(offset, 0, from.size()) };
}

QString describe(const QString& from, const Fault& fault)
{
    // Counts code points, so a surrogate pair before the error counts as one position.
    const qsizetype characters = QStringView(from).left(fault.offset).toUcs4().size();
    return QStringLiteral("%1 at position %2").arg(fault.error).arg(characters);
}

QString listFault(const Options& options)
{
    if (!options.replaceEnabled() || !options.replaceRegex())
        return QString();
    // Stops at the first From that is no pattern; later ones are not checked.
    for (const ReplacePair& pair : options.replaceList()) {
        if (const std::optional<Fault> f = fault(pair.from))
            return QStringLiteral("The replace list's pattern '%1' is not a valid regular expression: %2")
                .arg(pair.from, describe(pair.from, *f));
    }
    return QString();
}

}
