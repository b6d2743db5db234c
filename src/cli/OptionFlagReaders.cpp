// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/OptionFlagReaders.h"

#include "platform/Numbers.h"
#include "settings/Options.h"

#include <QLocale>

#include <optional>

namespace {

using Reading = OptionFlagReading;

// A whole number written in plain decimal digits, with an optional minus sign.
std::optional<int> plainInteger(const QString& text)
{
    // The added checks refuse a leading '+' and any surrounding whitespace even where toInt would
    // take them: "+3" and " 3" give nullopt, "-3" gives -3; callers check the range.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok || text.startsWith(u'+') || text.trimmed() != text)
        return std::nullopt;
    return value;
}

// The step that sets the row's field to value, after the flag's box.
bool step(Reading& r, const OptionRow& row, const OptionFlag& flag, OptionValue value)
{
    // row is captured by reference, so the OptionRow must outlive the step until it is applied;
    // the member pointer turnsOn and the value are copied in. The flag's box is switched on before
    // the field is set.
    r.steps.push_back([&row, turnsOn = flag.turnsOn, value = std::move(value)](Options& o) {
        if (turnsOn)
            (o.*turnsOn).set(true);
        OptionTable::set(o, row, value);
    });
    return true;
}

// Flags without a value.
bool turnOn(Reading& r, const OptionRow& row, const OptionFlag& flag, const QString&, const QString&)
{
    // A flag without a value stores true for its row; the value text is ignored.
    return step(r, row, flag, true);
}

bool turnOff(Reading& r, const OptionRow& row, const OptionFlag& flag, const QString&, const QString&)
{
    // Stores false for the row, again ignoring any value text.
    return step(r, row, flag, false);
}

// One of the names of the flag's value ("each|first|..."), the part of the same place.
bool readChoice(
    Reading& r, const OptionRow& row, const OptionFlag& flag, const QString& written, const QString& v)
{
    // The value is looked up among the names of the flag's help value split at '|', and the part
    // of row.parts at the same index is stored: "first" in "each|first|upper" is index 1, giving
    // row.parts[1].value.
    const qsizetype index = choiceIndex(QLatin1String(flag.help.valueName), written, v, r.error);
    if (index < 0)
        return false;
    return step(r, row, flag, row.parts[static_cast<size_t>(index)].value);
}

bool readText(Reading& r, const OptionRow& row, const OptionFlag& flag, const QString&, const QString& v)
{
    return step(r, row, flag, v);
}

bool readCharacters(
    Reading& r, const OptionRow& row, const OptionFlag& flag, const QString&, const QString& v)
{
    QStringList characters;
    // Splitting by code point rather than by UTF-16 unit keeps a character outside the BMP as one
    // entry instead of two surrogate halves.
    for (char32_t c : v.toUcs4())
        characters << QString::fromUcs4(&c, 1);
    return step(r, row, flag, characters);
}

bool readCount(
    Reading& r, const OptionRow& row, const OptionFlag& flag, const QString& written, const QString& v)
{
    const std::optional<int> n = plainInteger(v);
    // Negative counts are refused. The count is stored as its decimal text, so "007" becomes "7".
    if (!n || *n < 0) {
        r.error = QStringLiteral("option %1 needs a count of characters, not '%2'").arg(written, v);
        return false;
    }
    return step(r, row, flag, QString::number(*n));
}

bool readNumber(
    Reading& r, const OptionRow& row, const OptionFlag& flag, const QString& written, const QString& v)
{
    bool ok = false;
    // Only checks that the text reads as a whole number in the system locale; the step stores the
    // text as written, not the parsed number.
    Numbers::wholeNumber(v, QLocale::system(), &ok);
    if (!ok) {
        r.error = QStringLiteral("option %1 needs a number, not '%2'").arg(written, v);
        return false;
    }
    return step(r, row, flag, v);
}

bool readIllegal(Reading& r, const OptionRow& row, const OptionFlag& flag, const QString&, const QString& v)
{
    // Counted in code points, so a single character outside the BMP passes; an empty value passes
    // both checks and is stored as empty.
    if (v.toUcs4().size() > 1) {
        r.error = QStringLiteral("option --illegal takes at most one character, not '%1'").arg(v);
        return false;
    }
    // v is at most one character here, so this substring test asks whether it is one of the nine
    // characters listed.
    if (!v.isEmpty() && QStringLiteral("\\/:*|\"<>?").contains(v)) {
        r.error = QStringLiteral("option --illegal: '%1' is itself a character that file names may not "
                                 "hold (\\ / : * | \" < > ?)")
                      .arg(v);
        return false;
    }
    return step(r, row, flag, v);
}

bool readWidth(Reading& r, const OptionRow& row, const OptionFlag& flag, const QString&, const QString& v)
{
    // "exact" in any letter case maps to the first of Options::fieldChoices().
    if (v.compare(QLatin1String("exact"), Qt::CaseInsensitive) == 0)
        return step(r, row, flag, Options::fieldChoices().first());
    // A width must be 1 or more. The step below gives widths 2 to 10 a leading space (5 becomes "
    // 5"), while 1 and 11 or more stay plain ("1", "12").
    const std::optional<int> w = plainInteger(v);
    if (!w || *w < 1) {
        r.error = QStringLiteral("option --width takes exact or a width of 1 or more, not '%1'").arg(v);
        return false;
    }
    // The widths the dialog offers are written with the sign place in front.
    return step(r, row, flag, (*w >= 2 && *w <= 10 ? QStringLiteral(" ") : QString()) + QString::number(*w));
}

bool readScope(Reading& r, const OptionRow& row, const OptionFlag& flag, const QString&, const QString& v)
{
    const std::optional<int> n = plainInteger(v);
    // Only 0 to 5 pass, and the step stores the number itself, not its text.
    if (!n || *n < 0 || *n > 5) {
        r.error = QStringLiteral("option --scope takes a number from 0 to 5, not '%1'").arg(v);
        return false;
    }
    return step(r, row, flag, *n);
}

// "I=TEMPLATE": template I alone.
bool readTemplate(Reading& r, const OptionRow&, const OptionFlag&, const QString&, const QString& v)
{
    // eq > 0 requires an index before '=', so "=X" and a value without '=' fail. "2=ABC" sets
    // template 2 to "ABC". The template is everything after the first '=' and may be empty or hold
    // more '='.
    const qsizetype eq = v.indexOf(u'=');
    const std::optional<int> n = eq > 0 ? plainInteger(v.left(eq)) : std::nullopt;
    if (!n || *n < 0 || *n > 3) {
        r.error = QStringLiteral("option --mp3-format needs I=TEMPLATE with I from 0 to 3, not '%1'").arg(v);
        return false;
    }
    // Unlike step(), this writes one slot of mp3Templates directly and switches on no box.
    r.steps.push_back([which = static_cast<size_t>(*n), templ = v.mid(eq + 1)](
                          Options& o) { o.mp3Templates[which].set(templ); });
    return true;
}

bool readPhotoTemplate(
    Reading& r, const OptionRow& row, const OptionFlag& flag, const QString& written, const QString& v)
{
    // A template of only whitespace is refused, but a template that passes is stored untrimmed.
    if (v.trimmed().isEmpty()) {
        r.error = QStringLiteral("option %1 needs a name template").arg(written);
        return false;
    }
    return step(r, row, flag, v);
}

bool readReplacePair(Reading& r, const OptionRow&, const OptionFlag&, const QString&, const QString& v)
{
    // Only the shape is checked here: "a=" passes with an empty TO, while "=b" and "ab" are
    // refused.
    const qsizetype eq = v.indexOf(u'=');
    if (eq < 0) {
        r.error = QStringLiteral("option --replace needs FROM=TO, not '%1'").arg(v);
        return false;
    }
    if (eq == 0) {
        r.error = QStringLiteral("option --replace needs a FROM text before '='");
        return false;
    }
    r.replacePairs << v;
    r.replaceExplicit = true;
    return true;
}

// A pair as --replace gives it: split at the first "=". When From is a pattern, "\=" in it is a
// literal "=" (so that a look-behind "(?<=x)" can be written "(?<\=x)") and the split is at the
// first "=" without a backslash; "\\" stays the pattern's escaped backslash. Without such an
// "=" the pair splits as plain text would, and its From fails as a pattern where it is checked.
ReplacePair splitPair(const QString& written, bool pattern)
{
    // As a pattern, "(?<\=x)=y" splits into "(?<=x)" and "y": the escaped '=' is copied without
    // its backslash, and the next bare '=' is the split.
    if (pattern) {
        QString from;
        for (qsizetype i = 0; i < written.size(); ++i) {
            const QChar c = written[i];
            if (c == u'=')
                return { from, written.mid(i + 1) };
            // An escape consumes two characters at once: a backslash before '=' is dropped, and
            // any other pair keeps both. So in "\\=", the two backslashes are the pattern's
            // escaped backslash and the '=' is the split.
            if (c == u'\\' && i + 1 < written.size()) {
                if (written[i + 1] != u'=')
                    from += c;
                from += written[++i];
                continue;
            }
            from += c;
        }
    }
    // Reached for plain text and for a pattern with no bare '='. The split is then at the first
    // '=', escaped or not; pairs stored by readReplacePair always hold one.
    const qsizetype eq = written.indexOf(u'=');
    return { written.left(eq), written.mid(eq + 1) };
}

bool readReplaceDefaults(Reading& r, const OptionRow&, const OptionFlag&, const QString&, const QString&)
{
    // This flag only records that the default pairs go first; the list itself is built in
    // finish().
    r.replaceDefaults = true;
    return true;
}

} // namespace

qsizetype choiceIndex(const QString& names, const QString& written, const QString& value, QString& error)
{
    // The match is exact and case-sensitive against the '|'-separated names; if a name appears
    // twice, the first place is returned.
    const qsizetype index = names.split(u'|').indexOf(value);
    if (index < 0)
        error = QStringLiteral("option %1 takes one of %2, not '%3'").arg(written, names, value);
    return index;
}

bool OptionFlagReading::read(
    const OptionRow& row, const OptionFlag& flag, const QString& written, const QString& value)
{
    // Each FlagValue has its own reader, and all of them take the same arguments; some ignore
    // written or value.
    switch (flag.value) {
    case FlagValue::TurnsOn:
        return turnOn(*this, row, flag, written, value);
    case FlagValue::TurnsOff:
        return turnOff(*this, row, flag, written, value);
    case FlagValue::Choice:
        return readChoice(*this, row, flag, written, value);
    case FlagValue::Text:
        return readText(*this, row, flag, written, value);
    case FlagValue::Characters:
        return readCharacters(*this, row, flag, written, value);
    case FlagValue::Count:
        return readCount(*this, row, flag, written, value);
    case FlagValue::Number:
        return readNumber(*this, row, flag, written, value);
    case FlagValue::IllegalReplacement:
        return readIllegal(*this, row, flag, written, value);
    case FlagValue::Width:
        return readWidth(*this, row, flag, written, value);
    case FlagValue::Scope:
        return readScope(*this, row, flag, written, value);
    case FlagValue::Mp3Template:
        return readTemplate(*this, row, flag, written, value);
    case FlagValue::PhotoTemplate:
        return readPhotoTemplate(*this, row, flag, written, value);
    case FlagValue::ReplacePair:
        return readReplacePair(*this, row, flag, written, value);
    case FlagValue::ReplaceDefaults:
        return readReplaceDefaults(*this, row, flag, written, value);
    }
    return false;
}

void OptionFlagReading::finish()
{
    // With neither --replace nor the defaults flag, no step is added and the stored replace list
    // is left as it is.
    if (!replaceDefaults && !replaceExplicit)
        return;
    // The step captures copies, so it does not depend on this reading once finish() returns.
    // o.replaceRegex() is read when the step runs, after the earlier steps may have changed it.
    // The defaults come first, then the pairs in the order written, and replacing is switched on.
    steps.push_back([defaults = replaceDefaults, written = replacePairs](Options& o) {
        std::vector<ReplacePair> list = defaults ? Options::defaultReplaceList() : std::vector<ReplacePair>();
        for (const QString& pair : written)
            list.push_back(splitPair(pair, o.replaceRegex()));
        o.replaceEnabled.set(true);
        o.replaceList.set(list);
    });
}
