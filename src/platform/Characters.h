// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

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

}
