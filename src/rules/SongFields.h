// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The song information a tag gives for a name, each text trimmed of spaces at both ends; empty
// when the tag lacks the field. The genre is a name, never a number.
struct SongFields {
    QString title, artist, album, year, comment, genre;
};

// Each blank field of into takes the text of from: into's tag is preferred, from's fills in.
inline void fillBlanks(SongFields& into, const SongFields& from)
{
    for (auto field : { &SongFields::title, &SongFields::artist, &SongFields::album, &SongFields::year,
             &SongFields::comment, &SongFields::genre })
        if ((into.*field).isEmpty())
            into.*field = from.*field;
}
