// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "rules/SongFields.h"

#include <QString>

class Options;
class AudioTagReader;
class Id3v1Reader;
class Id3v2Reader;

// The new stem of an MP3 row from the tag of fileName (the row's own file, as gathered):
// the template of options.mp3Templates chosen by which of artist and album are blank, with its
// anchors replaced; stem unchanged when there is no tag or the title is blank.
// The ID3v1 tag is always read. With options.readId3v2 set the ID3v2 tag is read too, in the
// same open, and each of its fields that is not blank takes the place of the ID3v1 one; without
// it v2reader is never used and the ID3v1 tail is the only read.
QString mp3name(const QString& stem, const QString& fileName, const Options& options, Id3v1Reader& reader,
    Id3v2Reader& v2reader);

// The new stem of a row of another audio format (AudioTagReader::readsExtension) from the tags
// of fileName, named exactly as an MP3 file is.
QString audioName(
    const QString& stem, const QString& fileName, const Options& options, AudioTagReader& reader);

// The name that song gives with the templates of options: stem when its title is blank,
// otherwise the template chosen by which of artist and album are blank, every anchor replaced
// ("%t", "%a", "%m", "%y", "%g", "%c", then "%%", each on the result of the one before) and
// the fallback text in place of each blank field.
QString songName(const QString& stem, SongFields song, const Options& options);
