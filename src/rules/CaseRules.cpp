// SPDX-License-Identifier: GPL-3.0-or-later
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
    // Plain ASCII first: most names are, and the tables are not needed for them.
    if (c < 0x80) {
        if (mapping == Mapping::Lower)
            return c >= U'A' && c <= U'Z' ? c + 32 : c;
        return c >= U'a' && c <= U'z' ? c - 32 : c;
    }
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

// Builds a text character by character straight into its buffer, sized for the usual case
// of as many units out as in.
class Writer {
public:
    explicit Writer(qsizetype units)
        : m_out(units, Qt::Uninitialized)
        , m_data(m_out.data())
    {
    }

    void put(char32_t c)
    {
        const bool pair = QChar::requiresSurrogates(c);
        if (m_at + (pair ? 2 : 1) > m_out.size()) {
            m_out.resize(2 * m_out.size() + 2);
            m_data = m_out.data();
        }
        if (pair) {
            m_data[m_at++] = QChar(QChar::highSurrogate(c));
            m_data[m_at++] = QChar(QChar::lowSurrogate(c));
        } else {
            m_data[m_at++] = QChar(static_cast<char16_t>(c));
        }
    }

    QString take()
    {
        m_out.truncate(m_at);
        return std::move(m_out);
    }

private:
    QString m_out;
    QChar* m_data;
    qsizetype m_at = 0;
};

QString mapAll(const QString& text, Mapping mapping)
{
    // Text already in the wanted case (an extension, most often) is given back as it is.
    qsizetype from = 0;
    while (from < text.size()) {
        const char32_t c = Characters::codePointAt(text, from);
        if (mapped(c, mapping) != c)
            break;
        from += Characters::unitsAt(text, from);
    }
    if (from == text.size())
        return text;
    Writer out(text.size());
    for (qsizetype i = 0; i < from; ++i)
        out.put(text[i].unicode());
    for (qsizetype i = from; i < text.size(); i += Characters::unitsAt(text, i))
        out.put(mapped(Characters::codePointAt(text, i), mapping));
    return out.take();
}

// text with every character for which raise(isFirst, previousCodePoint) holds in its capital
// form. A raised character starts a word, so it takes the title-case form: the same as the
// capital for every letter but the digraphs (ǆ becomes ǅ, not Ǆ). The decision reads text as
// given, never a character already raised.
template <typename Raise> QString raiseWhere(const QString& text, Raise raise)
{
    Writer out(text.size());
    char32_t previous = 0;
    for (qsizetype i = 0; i < text.size(); i += Characters::unitsAt(text, i)) {
        const char32_t c = Characters::codePointAt(text, i);
        out.put(raise(i == 0, previous) ? mapped(c, Mapping::Title) : c);
        previous = c;
    }
    return out.take();
}

}

QString applyCaseChoice(const QString& stem, int nameCase)
{
    switch (nameCase) {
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
        if (entry.isEmpty() || Characters::unitsAt(entry, 0) != entry.size())
            continue;
        const char32_t c = Characters::codePointAt(entry, 0);
        if (c < 128)
            m_ascii[c / 64] |= quint64(1) << (c % 64);
        else
            m_chars.push_back(c);
    }
}

QString caseStem(const QString& stem, int nameCase, const CapsAfter* caps)
{
    if (!caps)
        return applyCaseChoice(stem, nameCase);
    Writer out(stem.size());
    char32_t lowered = 0; // the character before, lowered: what "each word" looks at
    char32_t cased
        = 0; // the character before as the name case left it: what the capitals after separators look at
    for (qsizetype i = 0; i < stem.size(); i += Characters::unitsAt(stem, i)) {
        const char32_t c = Characters::codePointAt(stem, i);
        const bool first = i == 0;
        char32_t named = c;
        switch (nameCase) {
        case 0: {
            const char32_t lower = mapped(c, Mapping::Lower);
            named = first || lowered == U' ' ? mapped(lower, Mapping::Title) : lower;
            lowered = lower;
            break;
        }
        case 1:
            named = mapped(c, Mapping::Lower);
            if (first)
                named = mapped(named, Mapping::Title);
            break;
        case 2:
            named = mapped(c, Mapping::Upper);
            break;
        case 3:
            named = mapped(c, Mapping::Lower);
            break;
        default:
            break;
        }
        out.put(first || caps->contains(cased) ? mapped(named, Mapping::Title) : named);
        cased = named;
    }
    return out.take();
}

QString extensionCase(const QString& extension, int extensionCase)
{
    switch (extensionCase) {
    case 0:
        return mapAll(extension, Mapping::Lower);
    case 1:
        return mapAll(extension, Mapping::Upper);
    default:
        return extension;
    }
}

}
