// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Id3v2Reader.h"

#include "platform/Characters.h"
#include "platform/FileSystem.h"
#include "rules/Id3v1Reader.h"
#include "rules/Id3v2DirectDecoder.h"
#include "rules/Id3v2FrameWalker.h"
#include "rules/Id3v2TagLibDecoder.h"

#include <algorithm>
#include <memory>

Id3v2Reader::Id3v2Reader(FileSystem& fs, Decoding decoding)
    : m_fs(fs)
    , m_decoding(decoding)
{
}

namespace {

// The naming frames of tag (header first), as far as it declares.
bool walk(const QByteArray& tag, Id3v2::NamingFrames& naming)
{
    const qint64 length = Id3v2Reader::declaredLength(tag);
    if (length < 0)
        return false;
    return Id3v2::walkNamingFrames(
        tag.size() > length ? QByteArray::fromRawData(tag.constData(), static_cast<qsizetype>(length)) : tag,
        naming);
}

// Whether an MPEG audio frame header starts at i: frame sync, then a version, layer, bit rate
// and sample rate that are not reserved.
bool mpegFrameAt(const QByteArray& bytes, qsizetype i)
{
    if (bytes.size() - i < 4 || Id3v2::byteAt(bytes, i) != 0xff)
        return false;
    const unsigned b1 = Id3v2::byteAt(bytes, i + 1);
    const unsigned b2 = Id3v2::byteAt(bytes, i + 2);
    const unsigned bitRate = b2 >> 4;
    return (b1 & 0xe0) == 0xe0 && ((b1 >> 3) & 3) != 1 && ((b1 >> 1) & 3) != 0 && bitRate != 0
        && bitRate != 15 && ((b2 >> 2) & 3) != 3;
}

// Where the ID3v2 tag of file starts, given the first bytes head (its header at least when the
// tag starts the file): at 0, or after other bytes within kMaxTagOffset, but not past the first
// MPEG audio frame; length is the length its header declares. offset is -1 when there is none;
// false when a read failed.
bool findTag(ReadableFile& file, const QByteArray& head, qint64& offset, qint64& length)
{
    offset = -1;
    length = Id3v2Reader::declaredLength(head);
    if (length >= 0) {
        offset = 0;
        return true;
    }
    if (head.size() < Id3v2Reader::kHeaderSize || mpegFrameAt(head, 0))
        return true;
    QByteArray start;
    if (!file.read(0, Id3v2Reader::kMaxTagOffset + Id3v2Reader::kHeaderSize, start).ok())
        return false;
    for (qsizetype i = 1; i + Id3v2Reader::kHeaderSize <= start.size(); ++i) {
        if (mpegFrameAt(start, i))
            return true;
        if (start.at(i) != 'I')
            continue;
        length = Id3v2Reader::declaredLength(
            QByteArray::fromRawData(start.constData() + i, Id3v2Reader::kHeaderSize));
        if (length >= 0) {
            offset = i;
            return true;
        }
    }
    return true;
}

}

bool Id3v2Reader::loadWithId3v1(const QString& fileName, Id3v1Reader& v1)
{
    m_fields = {};
    std::unique_ptr<ReadableFile> file;
    QByteArray tag;
    qint64 offset = -1;
    qint64 length = -1;
    // The header (or, when the file does not start with one, the bytes it may follow), then the
    // tag it declares, as far as the file and the cap reach.
    bool read = m_fs.openForReading(fileName, file).ok() && file->read(0, kHeaderSize, tag).ok()
        && findTag(*file, tag, offset, length);
    length = std::min({ length, file ? file->size() - offset : 0, qint64(kMaxTagSize) });
    if (read && offset >= 0 && (offset > 0 || length > tag.size()))
        read = file->read(offset, length, tag).ok();
    if (!read || !v1.load(*file)) {
        v1.clear();
        return false;
    }
    if (offset < 0)
        return false;
    return m_decoding == Decoding::TagLibOnly ? decodeWithTagLib(tag, m_fields) : decode(tag, m_fields);
}

qint64 Id3v2Reader::declaredLength(const QByteArray& header)
{
    if (header.size() < kHeaderSize || !header.startsWith("ID3"))
        return -1;
    const unsigned major = Id3v2::byteAt(header, 3);
    if (major < 2 || major > 4 || Id3v2::byteAt(header, 4) == 0xff || !Id3v2::syncSafe(header, 6, 4))
        return -1;
    return kHeaderSize + qint64(Id3v2::number(header, 6, 4, 7));
}

bool Id3v2Reader::decode(const QByteArray& tag, Fields& fields, bool* byTagLib)
{
    fields = {};
    Id3v2::NamingFrames naming;
    if (!walk(tag, naming))
        return false;
    const bool direct = Id3v2::decodeDirectly(tag, naming, fields);
    if (!direct)
        Id3v2::readWithTagLib(tag, naming, fields);
    if (byTagLib)
        *byTagLib = !direct;
    return true;
}

bool Id3v2Reader::decodeWithTagLib(const QByteArray& tag, Fields& fields)
{
    fields = {};
    Id3v2::NamingFrames naming;
    if (!walk(tag, naming))
        return false;
    Id3v2::readWithTagLib(tag, naming, fields);
    return true;
}

bool Id3v2Reader::GenreText::add(const QString& value)
{
    if (m_shown > kEnough)
        return false;
    QString name = trimSpaces(value);
    const bool digits = !name.isEmpty() && name.size() <= 3
        && std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digits)
        name = Id3v1Reader::genreName(name.toInt());
    if (!name.isEmpty() && !m_seen.contains(name)) {
        m_seen.insert(name);
        m_shown += (m_names.isEmpty() ? 0 : 1)
            + std::count_if(name.cbegin(), name.cend(), [](QChar c) { return !Characters::isControl(c); });
        m_names << std::move(name);
    }
    return m_shown <= kEnough;
}

QString Id3v2Reader::genreOf(const QStringList& values)
{
    GenreText genres;
    for (const QString& value : values) {
        if (!genres.add(value))
            break;
    }
    return genres.text();
}

QString Id3v2Reader::trimSpaces(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}
