// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/PhotoNaming.h"

QString noDateTakenRemark()
{
    return QStringLiteral("No date taken");
}

QString photoName(const QString& templ, const PhotoReader::Taken& taken)
{
    const auto digits
        = [](int n, int width) { return QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')); };
    QString out;
    out.reserve(templ.size() + 16);
    for (qsizetype i = 0; i < templ.size(); ++i) {
        if (templ[i] != u'%' || i + 1 == templ.size()) {
            out += templ[i];
            continue;
        }
        switch (templ[i + 1].unicode()) {
        case u'Y':
            out += digits(taken.year, 4);
            break;
        case u'm':
            out += digits(taken.month, 2);
            break;
        case u'd':
            out += digits(taken.day, 2);
            break;
        case u'H':
            out += digits(taken.hour, 2);
            break;
        case u'M':
            out += digits(taken.minute, 2);
            break;
        case u'S':
            out += digits(taken.second, 2);
            break;
        case u'c':
            out += taken.model.isEmpty() ? QStringLiteral("(Unknown Camera)") : taken.model;
            break;
        default:
            out += templ[i];
            continue;
        }
        ++i;
    }
    return out;
}
