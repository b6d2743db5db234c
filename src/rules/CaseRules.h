// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

// The case rules: they change the capitals of a name and nothing else. Upper and lower case
// are the simple Unicode case mapping, one character for one: a character with no single
// capital or small form (ß, the ligature ﬁ) stays as it is, and capital dotted I lowers to a
// plain i. A character raised at the start of a word takes its title-case form (ǆ becomes ǅ).
// Characters without case never change. Stems of any length are handled. A character is a
// code point: a surrogate pair is one character.
namespace CaseRules {

// The stem with the case that nameCase selects: 0 lower case with the first character and every
// character after a space raised ("Capitalize Each Word"), 1 lower case with the first character
// raised, 2 upper case, 3 lower case, 4 or anything else unchanged. For 0 the space (U+0020) is
// the only word boundary, looked up in the lower-cased stem.
QString applyCaseChoice(const QString& stem, int nameCase);

// The characters after which caseStem raises one: the entries of a caps list of exactly one
// character. Read once for a whole job.
class CapsAfter {
public:
    explicit CapsAfter(const QStringList& caps);
    bool contains(char32_t c) const
    {
        if (c < 128)
            return (m_ascii[c / 64] >> (c % 64)) & 1;
        return std::find(m_chars.cbegin(), m_chars.cend(), c) != m_chars.cend();
    }

private:
    quint64 m_ascii[2] = { 0, 0 }; // the ASCII ones, one bit each
    std::vector<char32_t> m_chars; // the others
};

// applyCaseChoice(stem, nameCase) and then, when caps is given, capitals after separators: the
// first character, and every character whose predecessor (as the name case left it) equals one
// of caps, in title case. Only entries of exactly one character match, exactly and
// case-sensitively; nothing is lowered by that second rule. Both rules in one pass over the stem.
QString caseStem(const QString& stem, int nameCase, const CapsAfter* caps);

// The extension (dot included) by extensionCase: 0 lower, 1 upper, anything else unchanged.
QString extensionCase(const QString& extension, int extensionCase);

}
