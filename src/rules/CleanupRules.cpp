// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/CleanupRules.h"

#include "platform/Characters.h"
#include "platform/Messenger.h"
#include "platform/Numbers.h"
#include "platform/ProgramInfo.h"
#include "settings/Options.h"

#include <algorithm>
#include <array>

namespace CleanupRules {

namespace {

// How many characters of a stem of `length` characters the strip rules keep.
qsizetype keptCharacters(qsizetype length, const QString& countText)
{
    // A negative leading number means nothing is stripped, so the whole length is kept.
    const double n = Numbers::leadingNumber(countText);
    if (n < 0)
        return length;
    // The kept count is L - N rounded half to even: a stem of 10 with an N of 3 keeps 7, with 2.5
    // keeps 8 (7.5 rounds to 8), and with 12 gets -2 and keeps 0.
    const double kept = Numbers::roundHalfEven(static_cast<double>(length) - n);
    if (!(kept > 0)) // also catches a count too large to subtract meaningfully
        return 0;
    return kept >= static_cast<double>(length) ? length : static_cast<qsizetype>(kept);
}

}

QString stripDigits(const QString& stem)
{
    QString out;
    out.reserve(stem.size());
    // Works per UTF-16 unit; a surrogate half is never an ASCII digit, so pairs pass through
    // whole.
    for (const QChar c : stem) {
        if (c < u'0' || c > u'9')
            out += c;
    }
    return out;
}

QString replaceToken(const QString& cell)
{
    if (cell == u"(Space)")
        return QStringLiteral(" ");
    if (cell == u"(Null)")
        return QString();
    return cell;
}

QString replaceIllegalCharacters(const QString& stem, Options& options)
{
    const std::vector<ReplacePair>& pairs = options.replaceList();
    // An empty list also switches the replace option off in options, so Converter skips this rule
    // on later rows.
    if (pairs.empty()) {
        options.replaceEnabled.set(false);
        return stem;
    }
    QString out = stem;
    // Each pair runs on the result of the one before, so pairs a→b then b→c turn "a" into "c".
    for (const ReplacePair& pair : pairs) {
        const QString from = replaceToken(pair.from);
        // QString::replace would put To between every two characters for an empty From.
        if (from.isEmpty())
            continue;
        out.replace(from, replaceToken(pair.to), Qt::CaseSensitive);
    }
    return out;
}

QString stripLeading(const QString& stem, const QString& countText)
{
    const qsizetype length = Characters::count(stem);
    const qsizetype kept = keptCharacters(length, countText);
    // The length - kept characters at the front are dropped, counted in UTF-16 units so a
    // surrogate pair is never split: "abcde" with "2" keeps 3 and gives "cde".
    return stem.mid(Characters::unitsOfFirst(stem, length - kept));
}

QString stripTrailing(const QString& stem, const QString& countText)
{
    const qsizetype kept = keptCharacters(Characters::count(stem), countText);
    return stem.left(Characters::unitsOfFirst(stem, kept));
}

QString collapseSpaces(const QString& name)
{
    if (!name.contains(QLatin1String("  ")))
        return name;
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        // A space is dropped when the input's previous unit is a space, so each run keeps its
        // first space: "a   b" gives "a b".
        if (name[i] == u' ' && i > 0 && name[i - 1] == u' ')
            continue;
        out += name[i];
    }
    return out;
}

QString stripLeadingSpaces(const QString& name)
{
    qsizetype i = 0;
    while (i < name.size() && name[i] == u' ')
        ++i;
    return name.mid(i);
}

QString illegalNameMessage(const QString& name)
{
    return QStringLiteral("The generated filename ") + name + QStringLiteral(" contains an illegal charector")
        + QStringLiteral("\r\n") + QStringLiteral("Original filename will be preserved.");
}

namespace {

// final cut to maxNameLength characters in its stem (see replaceIllegal).
QString cutToLength(const QString& final, const QString& extension)
{
    const qsizetype whole = Characters::unitsOfFirst(final, maxNameLength);
    if (whole == final.size())
        return final;
    // A name is cut in its stem, so that it keeps the extension that says what the file is.
    const qsizetype room = maxNameLength - Characters::count(extension);
    if (extension.isEmpty() || !final.endsWith(extension) || room < 1)
        return final.left(whole);
    const QString stem = final.left(final.size() - extension.size());
    return stem.left(Characters::unitsOfFirst(stem, room)) + extension;
}

}

QString replaceIllegal(const QString& final, const QString& extension, const QString& source,
    const Options& options, Messenger& messenger)
{
    static const char16_t illegal[] = { u'\\', u'/', u':', u'*', u'|', u'"', u'<', u'>', u'?' };

    const QString cut = cutToLength(final, extension);
    // The illegal characters are all ASCII: one bit each.
    static const std::array<quint64, 2> mask = [] {
        std::array<quint64, 2> bits { 0, 0 };
        for (const char16_t c : illegal)
            bits[c / 64] |= quint64(1) << (c % 64);
        return bits;
    }();
    const auto isIllegal
        = [](QChar c) { return c.unicode() < 128 && ((mask[c.unicode() / 64] >> (c.unicode() % 64)) & 1); };
    // With no illegal character, the cut name is returned without any replacing and without a
    // message.
    if (std::none_of(cut.cbegin(), cut.cend(), isIllegal))
        return cut;
    QString replaced = cut;
    const QString& with = options.illegalReplacement();
    for (const char16_t c : illegal)
        replaced.replace(QChar(c), with);
    // A replacement that equals every illegal character present, such as "?" for a name whose only
    // illegal character is "?", leaves the name as it was; it is returned without a message.
    if (replaced == cut)
        return cut;
    if (options.replaceIllegal())
        return replaced;
    // The message names the cut name before replacement, and the row keeps its old name.
    messenger.show(illegalNameMessage(cut), ProgramInfo::title(), Messenger::Buttons::Ok);
    return source;
}

}
