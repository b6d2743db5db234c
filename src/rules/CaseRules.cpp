#include "rules/CaseRules.h"

#include "rules/Characters.h"

namespace CaseRules {

namespace {

// One character for one: the simple case mapping of each code point. A character whose mapped
// form is not a single character (ß has no single capital, the ligature ﬁ none either) maps to
// itself, so a name never grows or loses characters by a change of case.
enum class Mapping { Upper, Lower, Title };

char32_t mapped(char32_t c, Mapping mapping)
{
    // Qt leaves a character alone wherever its full mapping is longer than one character, even
    // where the simple mapping has one: capital dotted I lowers to i, and a Greek small letter
    // with ypogegrammeni raises to its title-case form (ᾳ to ᾼ).
    switch (mapping) {
    case Mapping::Upper: {
        const char32_t upper = QChar::toUpper(c);
        return upper != c ? upper : QChar::toTitleCase(c);
    }
    case Mapping::Lower:
        return c == U'\u0130' ? U'i' : QChar::toLower(c);
    case Mapping::Title:
        return QChar::toTitleCase(c);
    }
    return c;
}

void append(QString& out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(static_cast<char16_t>(c));
    }
}

QString mapAll(const QString& text, Mapping mapping)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); i += Characters::unitsAt(text, i))
        append(out, mapped(Characters::codePointAt(text, i), mapping));
    return out;
}

// text with every character for which raise(isFirst, previousCodePoint) holds in its capital
// form. A raised character starts a word, so it takes the title-case form: the same as the
// capital for every letter but the digraphs (ǆ becomes ǅ, not Ǆ). The decision reads text as
// given, never a character already raised.
template <typename Raise> QString raiseWhere(const QString& text, Raise raise)
{
    QString out;
    out.reserve(text.size());
    char32_t previous = 0;
    for (qsizetype i = 0; i < text.size(); i += Characters::unitsAt(text, i)) {
        const char32_t c = Characters::codePointAt(text, i);
        append(out, raise(i == 0, previous) ? mapped(c, Mapping::Title) : c);
        previous = c;
    }
    return out;
}

}

QString filecase(const QString& stem, int optcase)
{
    switch (optcase) {
    case 0:
        return raiseWhere(mapAll(stem, Mapping::Lower),
            [](bool first, char32_t previous) { return first || previous == U' '; });
    case 1:
        return raiseWhere(mapAll(stem, Mapping::Lower), [](bool first, char32_t) { return first; });
    case 2:
        return mapAll(stem, Mapping::Upper);
    case 3:
        return mapAll(stem, Mapping::Lower);
    default:
        return stem;
    }
}

CapsAfter::CapsAfter(const QStringList& caps)
{
    for (const QString& entry : caps) {
        if (!entry.isEmpty() && Characters::unitsAt(entry, 0) == entry.size())
            m_chars.push_back(Characters::codePointAt(entry, 0));
    }
}

QString MidCAPS(const QString& stem, const QStringList& caps)
{
    return MidCAPS(stem, CapsAfter(caps));
}

QString MidCAPS(const QString& stem, const CapsAfter& caps)
{
    return raiseWhere(
        stem, [&caps](bool first, char32_t previous) { return first || caps.contains(previous); });
}

QString extensionCase(const QString& extension, int option1)
{
    switch (option1) {
    case 0:
        return mapAll(extension, Mapping::Lower);
    case 1:
        return mapAll(extension, Mapping::Upper);
    default:
        return extension;
    }
}

}
