// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScreen>
#include <QWidget>

// Sizes window to its contents and puts it in the middle of the free area of its screen (its
// parent's screen when it has a parent).
inline void centreOnScreen(QWidget& window)
{
    window.adjustSize();
    const QScreen* screen = window.parentWidget() ? window.parentWidget()->screen() : window.screen();
    if (screen)
        window.move(screen->availableGeometry().center() - window.rect().center());
}
