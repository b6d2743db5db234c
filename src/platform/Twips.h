// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Twips, the unit the window layouts are measured in: 1440 to the inch, so 15 to a pixel at
// 96 dots per inch.
constexpr int twipsToPixels(int twips)
{
    return twips / 15;
}
