#include "rules/Id3v2Reader.h"

#include "platform/FileSystem.h"
#include "rules/Id3v1Reader.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include <id3v1genres.h>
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

// What a naming frame gives, by frame ID of either form (three letters in 2.2).
enum class Role { None, Title, Artist, Album, Year, Comment, Genre };

Role roleOf(const char* id, int idLength, unsigned major)
{
    if (idLength == 3) {
        static constexpr std::array<std::pair<const char*, Role>, 6> ids { { { "TT2", Role::Title },
            { "TP1", Role::Artist }, { "TAL", Role::Album }, { "TYE", Role::Year }, { "COM", Role::Comment },
            { "TCO", Role::Genre } } };
        for (const auto& [known, role] : ids) {
            if (std::equal(id, id + 3, known))
                return role;
        }
        return Role::None;
    }
    static constexpr std::array<std::pair<const char*, Role>, 7> ids { { { "TIT2", Role::Title },
        { "TPE1", Role::Artist }, { "TALB", Role::Album }, { "TYER", Role::Year }, { "TDRC", Role::Year },
        { "COMM", Role::Comment }, { "TCON", Role::Genre } } };
    for (const auto& [known, role] : ids) {
        if (std::equal(id, id + 4, known)) {
            // TYER gives the year up to 2.3 only: 2.4 keeps it as a frame of its own.
            return role == Role::Year && major == 4 && id[1] == 'Y' ? Role::None : role;
        }
    }
    return Role::None;
}

// A naming frame within NamingFrames::body.
struct FrameAt {
    qsizetype at = 0; // where its header starts
    qsizetype size = 0; // of its content, the header left out
    Role role = Role::None;
};

// Of a tag, the frames that give names, as they stand: without an extended header, other
// frames or padding, and resynchronised when the whole tag is unsynchronised.
struct NamingFrames {
    unsigned major = 0;
    int headerLength = 0; // of each frame
    QByteArray body; // the tag after its header; refers to the tag's own bytes unless resynchronised
    QVarLengthArray<FrameAt, 8> frames; // in the tag's order
    qsizetype bytes = 0; // of the naming frames, headers included
};

// Walks tag (a whole tag, header first) for its naming frames. False unless every frame of the
// tag lies within it with a real ID, any extended header fits, and the naming frames stored
// compressed stay small.
bool namingFrames(const QByteArray& tag, NamingFrames& out)
{
    const unsigned major = byteAt(tag, 3);
    const unsigned flags = byteAt(tag, 5);
    // Version 2.2 gives compression of the whole tag no defined form: such a tag is unreadable.
    if (major == 2 && (flags & 0x40))
        return false;
    out.major = major;
    out.body = QByteArray::fromRawData(
        tag.constData() + Id3v2Reader::kHeaderSize, tag.size() - Id3v2Reader::kHeaderSize);
    const QByteArray& body = out.body;
    // Up to 2.3 unsynchronisation covers the whole tag, frame sizes included; in 2.4 it is
    // a matter of each frame's content.
    if (major <= 3 && (flags & 0x80))
        out.body.replace(QByteArray("\xff\x00", 2), QByteArray("\xff"));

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

    out.headerLength = major == 2 ? 6 : 10;
    const int idLength = major == 2 ? 3 : 4;
    qint64 compressed = 0;
    while (body.size() - pos >= out.headerLength) {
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
        if (qint64(size) > body.size() - pos - out.headerLength)
            return false;
        const Role role = roleOf(body.constData() + pos, idLength, major);
        if (role != Role::None) {
            if (major >= 3) {
                const unsigned format = byteAt(body, pos + 9);
                if (major == 3 ? (format & 0x80) : (format & 0x08)) {
                    compressed += size;
                    if (compressed > Id3v2Reader::kMaxCompressedBytes)
                        return false;
                }
            }
            out.frames.append({ pos, static_cast<qsizetype>(size), role });
            out.bytes += out.headerLength + static_cast<qsizetype>(size);
        }
        pos += out.headerLength + static_cast<qsizetype>(size);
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

// Spaces at both ends removed (spaces only, as for the ID3v1 texts).
QString trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}

// ---- The naming frames decoded here -------------------------------------------------------
//
// Each function below gives what TagLib gives for the same bytes, or false ("unsure") where
// TagLib's answer is not plain to repeat: the tag is then decoded by TagLib after all.

constexpr char16_t kBom = 0xfeff;

// A text as it arrives after TagLib: TagLib's UTF-8 form read by QString::fromUtf8, which
// drops one byte-order mark at the start.
QString afterUtf8(QString text)
{
    if (text.startsWith(QChar(kBom)))
        text.remove(0, 1);
    return text;
}

// Sound UTF-8 only: no overlong forms, no surrogates, nothing past U+10FFFF.
bool validUtf8(const unsigned char* p, qsizetype n)
{
    qsizetype i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned min = 0;
        unsigned code = 0;
        if ((c & 0xe0) == 0xc0) {
            more = 1, min = 0x80, code = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            more = 2, min = 0x800, code = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            more = 3, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (n - i <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned next = p[i + k];
            if ((next & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3f);
        }
        if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += more + 1;
    }
    return true;
}

// UTF-16 of either byte order, without a byte-order mark; false unless every surrogate pairs.
bool utf16(const char* bytes, qsizetype n, bool bigEndian, QString& out)
{
    if (n % 2 != 0)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    out.resize(n / 2);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    bool pending = false; // a high surrogate waits for its low one
    for (qsizetype i = 0; i < n / 2; ++i) {
        const auto hi = p[2 * i + (bigEndian ? 0 : 1)];
        const auto lo = p[2 * i + (bigEndian ? 1 : 0)];
        const auto unit = static_cast<char16_t>((hi << 8) | lo);
        const bool high = unit >= 0xd800 && unit <= 0xdbff;
        const bool low = unit >= 0xdc00 && unit <= 0xdfff;
        if (low != pending)
            return false;
        pending = high;
        to[i] = unit;
    }
    return !pending;
}

// The byte-order mark at the start of bytes: 1 little-endian, 2 big-endian, 0 none.
int bomOf(const char* bytes, qsizetype n)
{
    if (n < 2)
        return 0;
    const auto a = static_cast<unsigned char>(bytes[0]);
    const auto b = static_cast<unsigned char>(bytes[1]);
    return a == 0xff && b == 0xfe ? 1 : a == 0xfe && b == 0xff ? 2 : 0;
}

// One text of encoding as TagLib reads a string of it. For encoding 1 a string starts with its
// byte-order mark; without one it reads as empty (unsure here), unless byteOrder says which to
// use (1 or 2; 0 for none).
bool decodeString(const char* bytes, qsizetype n, unsigned encoding, int byteOrder, QString& out)
{
    if (n == 0) {
        out.clear();
        return true;
    }
    switch (encoding) {
    case 0:
        out = QString::fromLatin1(bytes, n);
        return true;
    case 3: {
        if (!validUtf8(reinterpret_cast<const unsigned char*>(bytes), n))
            return false;
        // QString::fromUtf8 would drop a byte-order mark that TagLib keeps.
        qsizetype marks = 0;
        while (n - 3 * marks >= 3 && std::equal(bytes + 3 * marks, bytes + 3 * marks + 3, "\xef\xbb\xbf"))
            ++marks;
        out = QString(marks, QChar(kBom)) + QString::fromUtf8(bytes + 3 * marks, n - 3 * marks);
        return true;
    }
    case 2:
        return utf16(bytes, n, true, out);
    default:
        if (const int bom = bomOf(bytes, n))
            return utf16(bytes + 2, n - 2, bom == 2, out);
        return byteOrder != 0 && utf16(bytes, n, byteOrder == 2, out);
    }
}

// The width of an encoding's characters, and so of its delimiter.
int widthOf(unsigned encoding)
{
    return encoding == 1 || encoding == 2 ? 2 : 1;
}

// Where the encoding's delimiter (a zero character of width bytes, at a multiple of width) is
// next found in bytes from from on; -1 when it is not.
qsizetype delimiter(const char* bytes, qsizetype n, qsizetype from, int width)
{
    for (qsizetype i = from; i + width <= n; i += width) {
        if (bytes[i] == 0 && (width == 1 || bytes[i + 1] == 0))
            return i;
    }
    return -1;
}

using Values = QVarLengthArray<QString, 4>;

// The values of a text frame's content, as TagLib's text frame holds them: the encoding byte,
// then texts separated by the delimiter, zero bytes at the end left out, empty texts dropped;
// in encoding 1 a text without a byte-order mark takes the first text's byte order.
bool textValues(const char* data, qsizetype size, Values& values)
{
    values.clear();
    if (size < 2)
        return true;
    const auto encoding = static_cast<unsigned char>(data[0]);
    if (encoding > 3)
        return false;
    const int width = widthOf(encoding);
    qsizetype length = size - 1;
    while (length > 0 && data[length] == 0)
        --length;
    while (length % width != 0)
        ++length;
    length = std::min(length, size - 1);
    if (length % width != 0)
        return false;

    const char* texts = data + 1;
    int firstOrder = 0;
    qsizetype start = 0;
    bool first = true;
    while (start <= length) {
        qsizetype end = delimiter(texts, length, start, width);
        if (end < 0)
            end = length;
        const qsizetype n = end - start;
        if (encoding == 1 && first)
            firstOrder = bomOf(texts + start, n);
        if (n > 0) {
            QString text;
            if (!decodeString(texts + start, n, encoding, first ? 0 : firstOrder, text))
                return false;
            values.append(text);
        }
        first = false;
        start = end + width;
    }
    return true;
}

QString joined(const Values& values)
{
    QString out;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += u' ';
        out += values[i];
    }
    return out;
}

// A comment frame's content: the encoding byte, a 3-byte language, the description up to the
// delimiter, then the text (read up to its first zero character). Without a delimiter, or
// shorter than 5 bytes, both are empty.
bool commentOf(const char* data, qsizetype size, bool& described, QString& text)
{
    described = false;
    text.clear();
    if (size < 5)
        return true;
    const auto encoding = static_cast<unsigned char>(data[0]);
    if (encoding > 3)
        return false;
    const int width = widthOf(encoding);
    const char* rest = data + 4;
    const qsizetype n = size - 4;
    const qsizetype end = delimiter(rest, n, 0, width);
    if (end < 0 || end + width >= n)
        return true;
    QString description;
    if (!decodeString(rest, end, encoding, 0, description))
        return false;
    described = !description.isEmpty();
    if (!decodeString(rest + end + width, n - end - width, encoding, 0, text))
        return false;
    const qsizetype zero = text.indexOf(QChar(u'\0'));
    if (zero >= 0)
        text.truncate(zero);
    return true;
}

// strtol's reading of a number in base 10 (white space, a sign, digits), for ASCII text only.
// ok when the whole text was read; false (unsure) for other text.
bool leadingNumber(const QString& text, long& value, bool& ok)
{
    value = 0;
    ok = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    while (i < n && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    const qsizetype digits = i;
    while (i < n && text[i] >= u'0' && text[i] <= u'9' && value < 100000000L)
        value = value * 10 + (text[i++].unicode() - u'0');
    if (i < n && text[i] >= u'0' && text[i] <= u'9')
        return false; // larger than a genre or year ever is: left to TagLib
    if (negative)
        value = -value;
    ok = i > digits && i == n;
    return true;
}

// TagLib's names of the ID3v1 genres 0 to 255, to compare with the text after a "(n)".
const std::array<QString, 256>& tagLibGenres()
{
    static const std::array<QString, 256> names = [] {
        std::array<QString, 256> out;
        for (int i = 0; i < 256; ++i)
            out[static_cast<size_t>(i)] = QString::fromStdString(TagLib::ID3v1::genre(i).to8Bit(true));
        return out;
    }();
    return names;
}

// A content-type value as TagLib rewrites it for frames of every version: each leading
// "(code)" gives code when it is a number 0 to 255 whose genre is not the text that follows,
// or "RX" or "CR"; the text left after them follows when not empty.
bool genreValues(QString value, QStringList& out)
{
    while (!value.isEmpty() && value[0] == u'(') {
        const qsizetype end = value.indexOf(u')', 1);
        if (end <= 0)
            break;
        const QString code = value.mid(1, end - 1);
        value = value.mid(end + 1);
        long n = 0;
        bool ok = false;
        if (!leadingNumber(code, n, ok))
            return false;
        if ((ok && n >= 0 && n <= 255 && tagLibGenres()[static_cast<size_t>(n)] != value) || code == u"RX"
            || code == u"CR")
            out << afterUtf8(code);
    }
    if (!value.isEmpty())
        out << afterUtf8(value);
    return true;
}

// The naming frames decoded without TagLib; false (fields then undefined) when one of them is
// stored in a form that is left to TagLib: compressed, encrypted, grouped, unsynchronised,
// with a data length, empty, or in an unknown encoding.
bool decodeDirectly(const QByteArray& tag, const NamingFrames& naming, Id3v2Reader::Fields& fields)
{
    if (naming.major == 4 && (byteAt(tag, 5) & 0x80))
        return false;
    bool haveTitle = false, haveArtist = false, haveAlbum = false, haveYear = false;
    bool haveComment = false, commentDescribed = false;
    QString comment;
    QStringList genres;
    Values values;
    for (const FrameAt& frame : naming.frames) {
        if (frame.size == 0)
            return false; // TagLib stops reading at an empty frame
        if (naming.major >= 3 && byteAt(naming.body, frame.at + 9) != 0)
            return false;
        const char* data = naming.body.constData() + frame.at + naming.headerLength;
        QString* target = nullptr;
        switch (frame.role) {
        case Role::Title:
            target = std::exchange(haveTitle, true) ? nullptr : &fields.title;
            break;
        case Role::Artist:
            target = std::exchange(haveArtist, true) ? nullptr : &fields.artist;
            break;
        case Role::Album:
            target = std::exchange(haveAlbum, true) ? nullptr : &fields.album;
            break;
        case Role::Year:
            if (!std::exchange(haveYear, true)) {
                if (!textValues(data, frame.size, values))
                    return false;
                long year = 0;
                bool whole = false;
                if (!leadingNumber(joined(values).left(4), year, whole))
                    return false;
                if (year > 0)
                    fields.year = QString::number(year);
            }
            break;
        case Role::Comment: {
            // The first comment without a description, else the first comment.
            bool described = false;
            QString text;
            if (!commentOf(data, frame.size, described, text))
                return false;
            if (!haveComment || (commentDescribed && !described)) {
                comment = text;
                commentDescribed = described;
            }
            haveComment = true;
            break;
        }
        case Role::Genre:
            if (!textValues(data, frame.size, values))
                return false;
            for (const QString& value : values) {
                if (!genreValues(value, genres))
                    return false;
            }
            break;
        case Role::None:
            break;
        }
        if (target) {
            if (!textValues(data, frame.size, values))
                return false;
            *target = trimSpaces(afterUtf8(joined(values)));
        }
    }
    fields.comment = trimSpaces(afterUtf8(comment));
    fields.genre = Id3v2Reader::genreOf(genres);
    return true;
}

// ---- TagLib -------------------------------------------------------------------------------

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

void readWithTagLib(const QByteArray& tag, const NamingFrames& naming, Id3v2Reader::Fields& fields)
{
    fields = {};
    // TagLib is given the naming frames alone, so that it spends nothing on pictures and
    // padding; without the extended header (which TagLib measures wrongly in 2.3) and, up to
    // 2.3, resynchronised. The footer flag goes too: TagLib would take the footer's length off
    // the frames, which come without one.
    QByteArray clean;
    clean.reserve(Id3v2Reader::kHeaderSize + naming.bytes);
    const unsigned major = naming.major;
    clean += tag.left(5);
    clean += static_cast<char>(byteAt(tag, 5) & (major <= 3 ? ~0xc0u : ~0x50u));
    clean += syncSafeBytes(static_cast<quint32>(naming.bytes));
    for (const FrameAt& frame : naming.frames)
        clean += QByteArrayView(naming.body.constData() + frame.at, naming.headerLength + frame.size);

    const TagLib::ByteVector bytes(clean.constData(), static_cast<unsigned>(clean.size()));
    TagLib::ByteVectorStream stream(bytes);
    TagBytes file(&stream);
    const TagLib::ID3v2::Tag parsed(&file, 0);

    fields.title = trimSpaces(toQString(parsed.title()));
    fields.artist = trimSpaces(toQString(parsed.artist()));
    fields.album = trimSpaces(toQString(parsed.album()));
    fields.comment = trimSpaces(toQString(parsed.comment()));
    // TagLib gives a negative year as a large unsigned number.
    const auto year = static_cast<int>(parsed.year());
    if (year > 0)
        fields.year = QString::number(year);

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
    fields.genre = Id3v2Reader::genreOf(genres);
}

}

Id3v2Reader::Id3v2Reader(FileSystem& fs)
    : m_fs(fs)
{
}

namespace {

// The header decides how much follows, unless the tag would reach past the file or the cap.
qint64 tagExtent(const QByteArray& header, qint64 size)
{
    const qint64 length = Id3v2Reader::declaredLength(header);
    return length <= size && length <= Id3v2Reader::kMaxTagSize ? length : 0;
}

}

bool Id3v2Reader::loadWithId3v1(const QString& fileName, Id3v1Reader& v1)
{
    m_fields = {};
    std::unique_ptr<ReadableFile> file;
    QByteArray tag;
    // The header, then the whole tag it declares when that fits the file.
    bool read = m_fs.openForReading(fileName, file).ok() && file->read(0, kHeaderSize, tag).ok();
    if (read && tag.size() == kHeaderSize) {
        const qint64 length = tagExtent(tag, file->size());
        if (length > tag.size())
            read = file->read(0, length, tag).ok();
    }
    if (!read || !v1.load(*file)) {
        v1.clear();
        return false;
    }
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

bool Id3v2Reader::decode(const QByteArray& tag, Fields& fields, bool* byTagLib)
{
    fields = {};
    NamingFrames naming;
    if (declaredLength(tag) != tag.size() || !namingFrames(tag, naming))
        return false;
    const bool direct = decodeDirectly(tag, naming, fields);
    if (!direct)
        readWithTagLib(tag, naming, fields);
    if (byTagLib)
        *byTagLib = !direct;
    return true;
}

bool Id3v2Reader::decodeWithTagLib(const QByteArray& tag, Fields& fields)
{
    fields = {};
    NamingFrames naming;
    if (declaredLength(tag) != tag.size() || !namingFrames(tag, naming))
        return false;
    readWithTagLib(tag, naming, fields);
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
            name = Id3v1Reader::genreName(name.toInt());
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names.join(u' ');
}
