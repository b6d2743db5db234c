// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Mp3Naming.h"

#include "platform/Characters.h"
#include "rules/AudioTagReader.h"
#include "rules/Id3v1Reader.h"
#include "rules/Id3v2Reader.h"
#include "settings/Options.h"

QString mp3name(const QString& stem, const QString& fileName, const Options& options, Id3v1Reader& reader,
    Id3v2Reader& v2reader)
{
    // A file that cannot be read counts as a file without a tag. Both tags are read with one
    // open when the ID3v2 tag is wanted too.
    bool id3v2 = false;
    if (options.readId3v2())
        id3v2 = v2reader.loadWithId3v1(fileName, reader);
    else
        reader.loadFile(fileName);
    // The readers give their texts trimmed of spaces, so blank means empty here; without a tag
    // the title is blank. ID3v2's fields win where they are not blank.
    SongFields song = reader.songFields();
    if (id3v2) {
        SongFields preferred = v2reader.fields();
        fillBlanks(preferred, song);
        song = std::move(preferred);
    }
    return songName(stem, std::move(song), options);
}

QString audioName(
    const QString& stem, const QString& fileName, const Options& options, AudioTagReader& reader)
{
    // A file that cannot be read, or has no tag, gives a blank title.
    reader.load(fileName);
    return songName(stem, reader.fields(), options);
}

QString songName(const QString& stem, SongFields song, const Options& options)
{
    // A tag's text holds no control character once in a name (a bell at the end of an ID3v1
    // comment, say); the spaces it leaves at either end go too.
    for (QString* field : { &song.title, &song.artist, &song.album, &song.year, &song.comment, &song.genre })
        if (Characters::hasControl(*field))
            *field = Id3v2Reader::trimSpaces(Characters::withoutControls(*field));
    if (song.title.isEmpty())
        return stem;

    // 0: artist and album, 1: artist only, 2: album only, 3: neither.
    const int which = (song.artist.isEmpty() ? 2 : 0) + (song.album.isEmpty() ? 1 : 0);
    QString name = options.mp3Templates[static_cast<size_t>(which)]();

    const auto orElse = [](QString& field, const char* unknown) {
        if (field.isEmpty())
            field = QLatin1String(unknown);
    };
    orElse(song.artist, "(Unknown Artist)");
    orElse(song.album, "(Unknown Album)");
    orElse(song.year, "(Unknown Year)");
    orElse(song.genre, "(Unknown Genre)");
    orElse(song.comment, "(Unknown Comment)");

    // Each anchor in turn, on the result of the one before; "%%" last.
    name.replace(QLatin1String("%t"), song.title);
    name.replace(QLatin1String("%a"), song.artist);
    name.replace(QLatin1String("%m"), song.album);
    name.replace(QLatin1String("%y"), song.year);
    name.replace(QLatin1String("%g"), song.genre);
    name.replace(QLatin1String("%c"), song.comment);
    name.replace(QLatin1String("%%"), QLatin1String("%"));
    return name;
}
