// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <algorithm>

// Walking text by characters rather than by UTF-16 units: a surrogate pair is one character,
// a lone surrogate is a character of its own. The rules count, cut and compare characters
// this way, so that no rule ever leaves half a character in a name.
namespace Characters {

// The number of UTF-16 units of the character that starts at unit i (1 or 2); i < text.size().
inline qsizetype unitsAt(const QString& text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// The code point of the character that starts at unit i; i < text.size().
inline char32_t codePointAt(const QString& text, qsizetype i)
{
    return unitsAt(text, i) == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
}

// The number of characters of text.
inline qsizetype count(const QString& text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i))
        ++n;
    return n;
}

// The unit index just after the first n characters of text (text.size() when it has fewer).
inline qsizetype unitsOfFirst(const QString& text, qsizetype n)
{
    qsizetype i = 0;
    for (; n > 0 && i < text.size(); --n)
        i += unitsAt(text, i);
    return i;
}

// Whether c is a control character: C0 (U+0000 to U+001F), DEL (U+007F) or C1 (U+0080 to
// U+009F). No name the program makes holds one.
inline bool isControl(QChar c)
{
    return c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f);
}

inline bool hasControl(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isControl(c); });
}

// text without its control characters.
inline QString withoutControls(const QString& text)
{
    if (!hasControl(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!isControl(c))
            out += c;
    return out;
}

}
