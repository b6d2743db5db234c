#include "rules/Mp3Naming.h"

#include "rules/MP3TagEditor.h"
#include "settings/Options.h"

QString mp3name(const QString& stem, const QString& fileName, const Options& options, MP3TagEditor& reader)
{
    // A file that cannot be read counts as a file without a tag.
    reader.LoadMP3(fileName);
    if (!reader.TagExists())
        return stem;
    // The reader gives its texts trimmed of spaces, so blank means empty here.
    const QString title = reader.Title();
    if (title.isEmpty())
        return stem;
    QString artist = reader.Artist();
    QString album = reader.Album();
    QString year = reader.Year();
    QString comment = reader.Comment();
    QString genre = MP3TagEditor::GenraLookupByID(reader.Genra());

    // 0: artist and album, 1: artist only, 2: album only, 3: neither.
    const int which = (artist.isEmpty() ? 2 : 0) + (album.isEmpty() ? 1 : 0);
    QString name = options.txtMP3fmt[static_cast<size_t>(which)]();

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
