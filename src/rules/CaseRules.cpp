// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/CaseRules.h"

#include "platform/CaseMapping.h"
#include "platform/Characters.h"

namespace CaseRules {

namespace {

using CaseMapping::mapAll;
using CaseMapping::mapped;
using CaseMapping::Mapping;
using CaseMapping::TextWriter;

// text with every character for which raise(isFirst, previousCodePoint) holds in its capital
// form. A raised character starts a word, so it takes the title-case form: the same as the
// capital for every letter but the digraphs (ǆ becomes ǅ, not Ǆ). The decision reads text as
// given, never a character already raised.
template <typename Raise> QString raiseWhere(const QString& text, Raise raise)
{
    TextWriter out(text.size());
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
    TextWriter out(stem.size());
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
