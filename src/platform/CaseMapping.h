// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

// One character for one: the simple case mapping of each code point, as the case rules change
// names and as a listing orders them. A character whose mapped form is not a single character
// (ß has no single capital, the ligature ﬁ none either) maps to itself, so a name never grows
// or loses characters by a change of case.
namespace CaseMapping {

enum class Mapping { Upper, Lower, Title };

inline char32_t mapped(char32_t c, Mapping mapping)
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
class TextWriter {
public:
    explicit TextWriter(qsizetype units)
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

// text with every character mapped; text already in the wanted case is given back as it is.
QString mapAll(const QString& text, Mapping mapping);

}
