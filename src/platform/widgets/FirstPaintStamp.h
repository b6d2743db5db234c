// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// When the environment sets TAMECASE_FIRST_PAINT (to anything but empty or "0"), the first paint
// event of any widget writes "first-paint SECONDS" to stderr, read from CLOCK_MONOTONIC, so that
// a benchmark can time a start from exec to the first painted frame. Otherwise nothing is
// installed and nothing is written.
void stampFirstPaintWhenAsked(QCoreApplication& app);
