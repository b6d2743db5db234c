#include "rules/CaseRules.h"

#include "rules/Characters.h"

#include <QSet>

namespace CaseRules {

namespace {

// text with every character for which raise(isFirst, previousCodePoint) holds in upper case.
// The decision reads text as given, never a character already raised.
template <typename Raise> QString raiseWhere(const QString& text, Raise raise)
{
    QString out;
    qsizetype copied = 0;
    char32_t previous = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = Characters::unitsAt(text, i);
        if (raise(i == 0, previous)) {
            out += QStringView(text).mid(copied, i - copied);
            out += QStringView(text).mid(i, units).toString().toUpper();
            copied = i + units;
        }
        previous = Characters::codePointAt(text, i);
        i += units;
    }
    if (copied == 0)
        return text;
    out += QStringView(text).mid(copied);
    return out;
}

}

QString filecase(const QString& stem, int optcase)
{
    switch (optcase) {
    case 0:
        return raiseWhere(
            stem.toLower(), [](bool first, char32_t previous) { return first || previous == U' '; });
    case 1:
        return raiseWhere(stem.toLower(), [](bool first, char32_t) { return first; });
    case 2:
        return stem.toUpper();
    case 3:
        return stem.toLower();
    default:
        return stem;
    }
}

QString MidCAPS(const QString& stem, const QStringList& caps)
{
    QSet<char32_t> after;
    for (const QString& entry : caps) {
        if (!entry.isEmpty() && Characters::unitsAt(entry, 0) == entry.size())
            after.insert(Characters::codePointAt(entry, 0));
    }
    return raiseWhere(
        stem, [&after](bool first, char32_t previous) { return first || after.contains(previous); });
}

QString extensionCase(const QString& extension, int option1)
{
    switch (option1) {
    case 0:
        return extension.toLower();
    case 1:
        return extension.toUpper();
    default:
        return extension;
    }
}

}
