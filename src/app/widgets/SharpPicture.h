// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QString>

// The picture at path (a 1x PNG, with its "@2x" drawing beside it) for a screen of pixel ratio
// dpr: drawn from the drawing with the pixels the screen has, not the 1x one scaled up.
inline QPixmap sharpPicture(const QString& path, qreal dpr)
{
    // The size is read from the file's header: the drawing is decoded once, by the icon.
    const QSize size = QImageReader(path).size();
    return QIcon(path).pixmap(size, dpr);
}
