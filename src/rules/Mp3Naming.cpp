// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Mp3Naming.h"

#include "platform/Characters.h"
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
    // the title is blank.
    QString title, artist, album, year, comment, genre;
    if (reader.tagExists()) {
        title = reader.title();
        artist = reader.artist();
        album = reader.album();
        year = reader.year();
        comment = reader.comment();
        genre = Id3v1Reader::genreName(reader.genre());
    }
    if (id3v2) {
        const Id3v2Reader::Fields& v2 = v2reader.fields();
        const auto prefer = [](QString& field, const QString& value) {
            if (!value.isEmpty())
                field = value;
        };
        prefer(title, v2.title);
        prefer(artist, v2.artist);
        prefer(album, v2.album);
        prefer(year, v2.year);
        prefer(comment, v2.comment);
        prefer(genre, v2.genre);
    }
    // A tag's text holds no control character once in a name (a bell at the end of an ID3v1
    // comment, say); the spaces it leaves at either end go too.
    for (QString* field : { &title, &artist, &album, &year, &comment, &genre })
        if (Characters::hasControl(*field))
            *field = Id3v2Reader::trimSpaces(Characters::withoutControls(*field));
    if (title.isEmpty())
        return stem;

    // 0: artist and album, 1: artist only, 2: album only, 3: neither.
    const int which = (artist.isEmpty() ? 2 : 0) + (album.isEmpty() ? 1 : 0);
    QString name = options.mp3Templates[static_cast<size_t>(which)]();

    if (artist.isEmpty())
        artist = QStringLiteral("(Unknown Artist)");
    if (album.isEmpty())
        album = QStringLiteral("(Unknown Album)");
    if (year.isEmpty())
        year = QStringLiteral("(Unknown Year)");
    if (genre.isEmpty())
        genre = QStringLiteral("(Unknown Genre)");
    if (comment.isEmpty())
        comment = QStringLiteral("(Unknown Comment)");

    // Each anchor in turn, on the result of the one before; "%%" last.
    name.replace(QLatin1String("%t"), title);
    name.replace(QLatin1String("%a"), artist);
    name.replace(QLatin1String("%m"), album);
    name.replace(QLatin1String("%y"), year);
    name.replace(QLatin1String("%g"), genre);
    name.replace(QLatin1String("%c"), comment);
    name.replace(QLatin1String("%%"), QLatin1String("%"));
    return name;
}
