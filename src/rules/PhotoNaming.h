// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/PhotoReader.h"

#include <QString>

// The Remarks text of a picture row whose file gives no date taken; the row keeps the name the
// other rules give it.
QString noDateTakenRemark();

// The stem templ gives for a picture taken at taken: each anchor replaced, in one pass from the
// left, by %Y the year (4 digits), %m the month, %d the day, %H the hour, %M the minute, %S the
// second (2 digits each) and %c the camera model ("(Unknown Camera)" when not recorded). Text the
// anchors put in is not searched again; any other "%" stays as it is.
QString photoName(const QString& templ, const PhotoReader::Taken& taken);
