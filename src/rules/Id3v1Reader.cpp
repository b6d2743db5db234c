// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Id3v1Reader.h"

#include "platform/FileSystem.h"

#include <QByteArray>

#include <iterator>
#include <memory>

namespace {

// A fixed-width text of the tag, one ISO-8859-1 byte per character, with the spaces at both
// ends removed (spaces only: other white space is part of the text).
QString tagText(const QByteArray& block, int offset, int length)
{
    // Trims within [offset, offset + length): a 30-byte field holding "Abc" and 27 spaces gives
    // "Abc".
    int begin = offset;
    int end = offset + length;
    while (begin < end && block[begin] == ' ')
        ++begin;
    while (end > begin && block[end - 1] == ' ')
        --end;
    // Latin-1 maps each byte to the code point of the same value.
    return QString::fromLatin1(block.constData() + begin, end - begin);
}

}

Id3v1Reader::Id3v1Reader(FileSystem& fs)
    : m_fs(fs)
{
}

bool Id3v1Reader::loadFile(const QString& fileName)
{
    std::unique_ptr<ReadableFile> file;
    if (m_fs.openForReading(fileName, file).failed()) {
        // An open failure also leaves the empty state and returns false.
        clear();
        return false;
    }
    return load(*file);
}

bool Id3v1Reader::load(ReadableFile& file)
{
    // Clears first, so every return below, true or false, leaves no tag from an earlier file.
    clear();
    const qint64 size = file.size();
    // A file of 128 bytes or fewer counts as examined, with no tag.
    if (size <= kTagSize)
        return true;
    // The last 128 bytes are read with one positioned read; a failed or short read returns false
    // and leaves the empty state.
    QByteArray block;
    // A file that shrank since it was opened cannot give its tail either.
    if (file.read(size - kTagSize, kTagSize, block).failed() || block.size() != kTagSize)
        return false;
    // A tail that does not start with "TAG" is examined with no tag found, so this returns true.
    if (!block.startsWith("TAG"))
        return true;

    // The genre is taken before zeros become spaces, or a genre byte of 0 (Blues) would read as 32
    // (Classical).
    m_genre = static_cast<unsigned char>(block[kTagSize - 1]);
    // Zero padding and space padding read alike.
    block.replace('\0', ' ');
    m_tagExists = true;
    // The fixed layout of the 128 bytes: "TAG" at 0, title 3–32, artist 33–62, album 63–92, year
    // 93–96, comment 97–126 and genre at 127.
    m_title = tagText(block, 3, 30);
    m_artist = tagText(block, 33, 30);
    m_album = tagText(block, 63, 30);
    m_year = tagText(block, 93, 4);
    m_comment = tagText(block, 97, 30);
    return true;
}

void Id3v1Reader::clear()
{
    m_tagExists = false;
    m_title.clear();
    m_artist.clear();
    m_album.clear();
    m_year.clear();
    m_comment.clear();
    m_genre = 255;
}

SongFields Id3v1Reader::songFields() const
{
    // Without a tag the fields are default-constructed, so the genre is empty rather than "None".
    if (!m_tagExists)
        return {};
    // The genre goes by name through genreName, so 255 gives "None" and 148 to 254 give "".
    return { m_title, m_artist, m_album, m_year, m_comment, genreName(m_genre) };
}

QString Id3v1Reader::genreName(int genre)
{
    // clang-format off
    static const char* const names[] = {
        /*   0 */ "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip Hop", "Jazz", "Metal",
        /*  10 */ "New Age", "Oldies", "Other", "Pop", "Rhythm and Blues", "Rap", "Reggae", "Rock", "Techno", "Industrial",
        /*  20 */ "Alternative", "Ska", "DeathMetal", "Pranks", "Soundtrack", "Euro Techno", "Ambient", "Trip Hop", "Vocal", "Jazz Funk",
        /*  30 */ "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise",
        /*  40 */ "Alternative Rock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
        /*  50 */ "Darkwave", "Techno Industrial", "Electronic", "Pop Folk", "Eurodance", "Dream", "Southern Rock", "Comedy", "Cult", "Gangsta",
        /*  60 */ "Top 40", "Christian Rap", "Pop Funk", "Jungle", "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Show Tunes",
        /*  70 */ "Trailer", "Lo Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock n Roll", "Hard Rock",
        /*  80 */ "Folk", "Folk Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic", "Bluegrass",
        /*  90 */ "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic",
        /* 100 */ "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove",
        /* 110 */ "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhytmic Soul", "Freestyle",
        /* 120 */ "Duet", "Punk Rock", "Drum Solo", "Acapella", "Euro House", "Dance Hall", "Goa", "Drum n Bass", "Club House", "Hardcore",
        /* 130 */ "Terror", "Indie", "Brit Pop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal", "Black Metal", "Crossover",
        /* 140 */ "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Trash Metal", "Anime", "J Pop", "Synth Pop"
    };
    // clang-format on
    static_assert(std::size(names) == 148);
    // m_genre comes from one unsigned byte, so load only passes 0 to 255; the table covers 0 to
    // 147.
    if (genre >= 0 && genre < static_cast<int>(std::size(names)))
        return QString::fromLatin1(names[genre]);
    if (genre == 255)
        return QStringLiteral("None");
    return QString();
}
