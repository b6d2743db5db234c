// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Numbers.h"

#include <cmath>

namespace Numbers {

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const qsizetype digitsStart = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    // A sign with no digits, such as "-x", sets no digit flag and gives 0.
    bool any = i > digitsStart;
    if (i < text.size() && text[i] == u'.') {
        qsizetype j = i + 1;
        while (j < text.size() && text[j] >= u'0' && text[j] <= u'9')
            ++j;
        // "5." counts through its integer digits and ".5" through its fraction, but "." alone
        // counts neither.
        if (j > i + 1)
            any = true;
        i = j;
    }
    if (!any)
        return 0;
    // For " -3.25abc", start skips the space and the slice is "-3.25", giving -3.25.
    return text.mid(start, i - start).toDouble();
}

double wholeNumber(const QString& text, const QLocale& locale, bool* ok)
{
    const QString t = text.trimmed();
    bool good = false;
    double value = locale.toDouble(t, &good);
    if (!good) {
        // Retries without a leading "+", for a locale that refuses an explicit plus sign.
        QString plain = t;
        if (plain.startsWith(u'+'))
            plain.remove(0, 1);
        value = locale.toDouble(plain, &good);
    }
    if (ok)
        *ok = good && std::isfinite(value);
    return good ? value : 0;
}

double roundHalfEven(double value)
{
    // 2.5 gives 2 and 3.5 gives 4, as long as the mode is not changed elsewhere.
    return std::nearbyint(value); // the default rounding mode rounds halves to even
}

}
