// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>

// The local wall-clock time of secs (seconds since the epoch), with its offset from UTC.
QDateTime localDateTime(qint64 secs);
