// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The song information a tag gives for a name, each text trimmed of spaces at both ends; empty
// when the tag lacks the field. The genre is a name, never a number.
struct SongFields {
    QString title, artist, album, year, comment, genre;
};
