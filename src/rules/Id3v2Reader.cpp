#include "rules/Id3v2Reader.h"

#include "platform/FileSystem.h"
#include "rules/MP3TagEditor.h"

#include <QStringList>

#include <algorithm>

#include <id3v2tag.h>
#include <tbytevectorstream.h>
#include <textidentificationframe.h>
#include <tfile.h>

namespace {

unsigned byteAt(const QByteArray& bytes, qsizetype i)
{
    return static_cast<unsigned char>(bytes[i]);
}

// A big-endian number of count bytes, 8 or 7 (sync-safe) bits each.
quint32 number(const QByteArray& bytes, qsizetype at, int count, int bits)
{
    quint32 out = 0;
    for (int i = 0; i < count; ++i)
        out = (out << bits) | byteAt(bytes, at + i);
    return out;
}

bool syncSafe(const QByteArray& bytes, qsizetype at, int count)
{
    for (int i = 0; i < count; ++i) {
        if (byteAt(bytes, at + i) & 0x80)
            return false;
    }
    return true;
}

bool isFrameIdChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The frames that give names: title, artist, album, year, comment and genre, in both forms of
// frame ID (three letters in 2.2).
bool naming(const char* id, int idLength)
{
    static const char* const ids[] = { "TIT2", "TPE1", "TALB", "TYER", "TDRC", "COMM", "TCON", "TT2", "TP1",
        "TAL", "TYE", "COM", "TCO" };
    for (const char* known : ids) {
        if (qstrlen(known) == static_cast<size_t>(idLength) && std::equal(id, id + idLength, known))
            return true;
    }
    return false;
}

// Of tag (a whole tag, header first), the frames that give names, as they stand: without an
// extended header, other frames or padding, and resynchronised when the whole tag is
// unsynchronised. False unless every frame of the tag lies within it with a real ID, any
// extended header fits, and the naming frames stored compressed stay small.
bool namingFrames(const QByteArray& tag, QByteArray& frames)
{
    const unsigned major = byteAt(tag, 3);
    const unsigned flags = byteAt(tag, 5);
    // Version 2.2 gives compression of the whole tag no defined form: such a tag is unreadable.
    if (major == 2 && (flags & 0x40))
        return false;
    QByteArray body = QByteArray::fromRawData(
        tag.constData() + Id3v2Reader::kHeaderSize, tag.size() - Id3v2Reader::kHeaderSize);
    // Up to 2.3 unsynchronisation covers the whole tag, frame sizes included; in 2.4 it is
    // a matter of each frame's content.
    if (major <= 3 && (flags & 0x80))
        body.replace(QByteArray("\xff\x00", 2), QByteArray("\xff"));

    qsizetype pos = 0;
    if (major >= 3 && (flags & 0x40)) {
        if (body.size() < 4)
            return false;
        qint64 extended = 0;
        if (major == 3) {
            extended = qint64(number(body, 0, 4, 8)) + 4; // the size leaves itself out
        } else {
            if (!syncSafe(body, 0, 4))
                return false;
            extended = number(body, 0, 4, 7);
        }
        if (extended < 6 || extended > body.size())
            return false;
        pos = static_cast<qsizetype>(extended);
    }

    const int headerLength = major == 2 ? 6 : 10;
    const int idLength = major == 2 ? 3 : 4;
    qint64 compressed = 0;
    while (body.size() - pos >= headerLength) {
        if (body.at(pos) == '\0')
            break; // padding
        for (int i = 0; i < idLength; ++i) {
            if (!isFrameIdChar(body.at(pos + i)))
                return false;
        }
        quint32 size = 0;
        if (major == 2)
            size = number(body, pos + 3, 3, 8);
        else if (major == 3 || !syncSafe(body, pos + 4, 4))
            size = number(body, pos + 4, 4, 8); // 2.4 frames some writers sized as in 2.3
        else
            size = number(body, pos + 4, 4, 7);
        if (qint64(size) > body.size() - pos - headerLength)
            return false;
        const qsizetype length = headerLength + static_cast<qsizetype>(size);
        if (naming(body.constData() + pos, idLength)) {
            if (major >= 3) {
                const unsigned format = byteAt(body, pos + 9);
                if (major == 3 ? (format & 0x80) : (format & 0x08)) {
                    compressed += size;
                    if (compressed > Id3v2Reader::kMaxCompressedBytes)
                        return false;
                }
            }
            frames += QByteArrayView(body.constData() + pos, length);
        }
        pos += length;
    }
    return true;
}

QByteArray syncSafeBytes(quint32 n)
{
    QByteArray out(4, '\0');
    for (int i = 3; i >= 0; --i, n >>= 7)
        out[i] = static_cast<char>(n & 0x7f);
    return out;
}

// Tag bytes held in memory, as TagLib reads a file: nothing but a stream to read from.
class TagBytes : public TagLib::File {
public:
    explicit TagBytes(TagLib::IOStream* stream)
        : TagLib::File(stream)
    {
    }
    TagLib::Tag* tag() const override { return nullptr; }
    TagLib::AudioProperties* audioProperties() const override { return nullptr; }
    bool save() override { return false; }
};

QString toQString(const TagLib::String& text)
{
    return QString::fromStdString(text.to8Bit(true));
}

// Spaces at both ends removed (spaces only, as for the ID3v1 texts).
QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

}

Id3v2Reader::Id3v2Reader(FileSystem& fs)
    : m_fs(fs)
{
}

bool Id3v2Reader::load(const QString& fileName)
{
    m_fields = {};
    // The header decides how much follows, unless the tag would reach past the file or the cap.
    const auto extent = [](const QByteArray& header, qint64 size) {
        const qint64 length = declaredLength(header);
        return length <= size && length <= kMaxTagSize ? length : 0;
    };
    QByteArray tag;
    qint64 fileSize = 0;
    if (m_fs.readHead(fileName, kHeaderSize, extent, tag, fileSize).failed())
        return false;
    return decode(tag, m_fields);
}

qint64 Id3v2Reader::declaredLength(const QByteArray& header)
{
    if (header.size() < kHeaderSize || !header.startsWith("ID3"))
        return -1;
    const unsigned major = byteAt(header, 3);
    if (major < 2 || major > 4 || byteAt(header, 4) == 0xff || !syncSafe(header, 6, 4))
        return -1;
    return kHeaderSize + qint64(number(header, 6, 4, 7));
}

bool Id3v2Reader::decode(const QByteArray& tag, Fields& fields)
{
    fields = {};
    QByteArray frames;
    if (declaredLength(tag) != tag.size() || !namingFrames(tag, frames))
        return false;

    // TagLib is given the naming frames alone, so that it spends nothing on pictures and
    // padding; without the extended header (which TagLib measures wrongly in 2.3) and, up to
    // 2.3, resynchronised.
    const unsigned major = byteAt(tag, 3);
    char flags = tag[5];
    flags = static_cast<char>(flags & (major <= 3 ? ~0xc0 : ~0x40));
    const QByteArray clean
        = tag.left(5) + flags + syncSafeBytes(static_cast<quint32>(frames.size())) + frames;
    const TagLib::ByteVector bytes(clean.constData(), static_cast<unsigned>(clean.size()));
    TagLib::ByteVectorStream stream(bytes);
    TagBytes file(&stream);
    const TagLib::ID3v2::Tag parsed(&file, 0);

    fields.title = trimSpaces(toQString(parsed.title()));
    fields.artist = trimSpaces(toQString(parsed.artist()));
    fields.album = trimSpaces(toQString(parsed.album()));
    fields.comment = trimSpaces(toQString(parsed.comment()));
    if (parsed.year() > 0)
        fields.year = QString::number(parsed.year());

    QStringList genres;
    const TagLib::ID3v2::FrameListMap& frameMap = parsed.frameListMap();
    const auto found = frameMap.find("TCON"); // 2.2's TCO arrives under its 2.4 name
    if (found != frameMap.end()) {
        for (const TagLib::ID3v2::Frame* frame : found->second) {
            if (const auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame)) {
                for (const TagLib::String& value : text->fieldList())
                    genres << toQString(value);
            }
        }
    }
    fields.genre = genreOf(genres);
    return true;
}

QString Id3v2Reader::genreOf(const QStringList& values)
{
    QStringList names;
    for (const QString& value : values) {
        QString name = trimSpaces(value);
        const bool digits = !name.isEmpty() && name.size() <= 3
            && std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (digits)
            name = MP3TagEditor::GenraLookupByID(name.toInt());
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names.join(u' ');
}
