// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The picture at path (a 1x PNG, with its "@2x" drawing beside it) for a screen of pixel ratio
// dpr: drawn from the drawing with the pixels the screen has, not the 1x one scaled up.
inline QPixmap sharpPicture(const QString& path, qreal dpr)
{
    const QSize size = QPixmap(path).size();
    return QIcon(path).pixmap(size, dpr);
}
