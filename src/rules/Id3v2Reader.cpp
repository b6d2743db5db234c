// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Id3v2Reader.h"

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

// The header decides how much follows, unless the tag would reach past the file or the cap.
qint64 tagExtent(const QByteArray& header, qint64 size)
{
    const qint64 length = Id3v2Reader::declaredLength(header);
    return length <= size && length <= Id3v2Reader::kMaxTagSize ? length : 0;
}

// The naming frames of tag when it is a whole sound tag.
bool walk(const QByteArray& tag, Id3v2::NamingFrames& naming)
{
    return Id3v2Reader::declaredLength(tag) == tag.size() && Id3v2::walkNamingFrames(tag, naming);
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
