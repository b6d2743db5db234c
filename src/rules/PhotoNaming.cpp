// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/PhotoNaming.h"

#include <algorithm>
#include <iterator>

// Makes the texts of a picture row: a fixed remark for a missing date, and a stem built by copying
// the template left to right, with each known two-character anchor swapped for a date part or the
// camera model.
QString noDateTakenRemark()
{
    return QStringLiteral("No date taken");
}

QString photoName(const QString& templ, const PhotoReader::Taken& taken)
{
    struct Number {
        char16_t anchor;
        int value;
        int width;
    };
    const Number numbers[] = { { u'Y', taken.year, 4 }, { u'm', taken.month, 2 }, { u'd', taken.day, 2 },
        { u'H', taken.hour, 2 }, { u'M', taken.minute, 2 }, { u'S', taken.second, 2 } };
    QString out;
    out.reserve(templ.size() + 16);
    for (qsizetype i = 0; i < templ.size(); ++i) {
        // NUL when templ[i] is not "%" or is the last character; no anchor is NUL, so the
        // character is copied.
        const char16_t next = i + 1 < templ.size() && templ[i] == u'%' ? templ[i + 1].unicode() : u'\0';
        const auto number = std::find_if(
            std::begin(numbers), std::end(numbers), [next](const Number& n) { return n.anchor == next; });
        if (next == u'c') {
            out += taken.model.isEmpty() ? QStringLiteral("(Unknown Camera)") : taken.model;
        } else if (next != u'\0' && number != std::end(numbers)) {
            // Zero-padded to at least width: month 7 gives "07", year 987 gives "0987".
            out += QStringLiteral("%1").arg(number->value, number->width, 10, QLatin1Char('0'));
        } else {
            out += templ[i];
            continue;
        }
        // Steps over the anchor letter, so "%%Y" gives "%" then the year.
        ++i;
    }
    return out;
}
