// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Options;
class Messenger;

// The cleanup rules: they remove, replace and add text in a name. A character is a code point:
// counts and cuts never split a surrogate pair.
namespace CleanupRules {

// The stem without the digits "0" to "9" (other digits of Unicode are kept).
QString stripDigits(const QString& stem);

// The stem with options.replaceList applied, pair after pair in list order. In each pair
// "(Space)" stands for one space and "(Null)" for the empty text, only as the whole From or To;
// every occurrence of From is replaced by To, left to right, without overlap, exactly and
// case-sensitively, and the text put in is not searched again by the same pair; an empty From
// changes nothing. With an empty list: clears options.replaceEnabled and returns the stem unchanged.
QString replaceIllegalCharacters(const QString& stem, Options& options);

// The text a replace-list cell stands for: "(Space)" is one space, "(Null)" the empty text,
// anything else itself.
QString replaceToken(const QString& cell);

// The stem reduced to its last (stripLeading) or first (stripTrailing) L - N characters, L the
// stem's length, N the leading number of countText (Numbers::leadingNumber) and L - N rounded
// half to even: empty when that is 0 or less, the whole stem when N is negative.
QString stripLeading(const QString& stem, const QString& countText);
QString stripTrailing(const QString& stem, const QString& countText);

// The name with each run of one or more spaces (U+0020 only) turned into one space.
QString collapseSpaces(const QString& name);

// The name without the spaces (U+0020 only) at its start.
QString stripLeadingSpaces(const QString& name);

// The most characters a generated name keeps.
inline constexpr qsizetype maxNameLength = 215;

// The length limit and the illegal characters, run on every name. A final longer than 215
// characters is cut to 215 in its stem: extension (the end of final, its last "." on) stays
// whole, unless final does not end with it or it leaves no character of the stem, when the
// first 215 characters are kept. Then each of \ / : * | " < > ? (in that order) is replaced by
// options.illegalReplacement (removed when it is empty). When that changed the name and
// options.replaceIllegal is not 1, the illegal-name message naming the cut name is shown through
// messenger (OK, program title), whatever silent mode says, and source is returned as it is.
// Otherwise the cut and replaced name is returned.
QString replaceIllegal(const QString& final, const QString& extension, const QString& source,
    const Options& options, Messenger& messenger);

// The text of that message for the given generated name.
QString illegalNameMessage(const QString& name);

}
