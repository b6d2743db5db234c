// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LocalTime.h"

#include <ctime>

// QDateTime's own local-time conversion calls tzset(), which re-reads the zone file on every
// call when TZ is unset; localtime_r does not.
QDateTime localDateTime(qint64 seconds)
{
    const auto secs = static_cast<time_t>(seconds);
    struct tm local;
    if (!::localtime_r(&secs, &local))
        return QDateTime::fromSecsSinceEpoch(seconds);
    return QDateTime(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
        QTime(local.tm_hour, local.tm_min, local.tm_sec), Qt::OffsetFromUTC,
        static_cast<int>(local.tm_gmtoff));
}
