// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The caption of a menu entry that shows a folder: a folder's name may hold "&", which a
// menu would otherwise take for an access key.
inline QString menuCaption(QString folder)
{
    return folder.replace(u'&', QStringLiteral("&&"));
}
