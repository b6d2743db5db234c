// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/PhotoReader.h"

#include "platform/Characters.h"
#include "platform/FileSystem.h"

#include <QDate>

#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp> // not among the headers of exiv2.hpp in 0.27

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

namespace {

// The size argument of Exiv2's in-memory open changed type with 0.28.
#if EXIV2_TEST_VERSION(0, 28, 0)
using ExivSize = size_t;
#else
using ExivSize = long;
#endif

// Exiv2 writes its warnings about damaged metadata to standard error unless told not to;
// 0.27 also reads HEIF and the other ISO media files only once they are switched on.
void setUpExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::LogMsg::setHandler(nullptr);
#if defined(EXV_ENABLE_BMFF) && !EXIV2_TEST_VERSION(0, 28, 0)
        Exiv2::enableBMFF(true);
#endif
    });
}

// The kinds of content whose Exif metadata is read; the others (video, other image formats)
// are not handed to Exiv2 at all, whatever the file's name.
template <typename Type> bool isPhotoType(Type type)
{
    return type == Exiv2::ImageType::jpeg || type == Exiv2::ImageType::tiff || type == Exiv2::ImageType::png
        || type == Exiv2::ImageType::webp || type == Exiv2::ImageType::cr2 || type == Exiv2::ImageType::orf
        || type == Exiv2::ImageType::rw2 || type == Exiv2::ImageType::raf
#ifdef EXV_ENABLE_BMFF
        || type == Exiv2::ImageType::bmff
#endif
        ;
}

// The text of the first datum under key, or "" when there is none.
QString textOf(const Exiv2::ExifData& exif, const Exiv2::ExifKey& key)
{
    const auto found = exif.findKey(key);
    if (found == exif.end())
        return QString();
    return QString::fromStdString(found->toString());
}

// The keys read, in the order they are tried; made once, as each is looked up by name.
struct Keys {
    Exiv2::ExifKey original { "Exif.Photo.DateTimeOriginal" };
    Exiv2::ExifKey digitized { "Exif.Photo.DateTimeDigitized" };
    Exiv2::ExifKey changed { "Exif.Image.DateTime" };
    Exiv2::ExifKey model { "Exif.Image.Model" };
};

// A camera model as it can stand in a name: without control characters (NULs included) and
// the white space around it.
QString cleanModel(const QString& model)
{
    return Characters::withoutControls(model).trimmed();
}

// The Exif values a date and name are taken from, as text; empty where not found.
struct Fields {
    QString original, digitized, changed, model;
};

// What Exiv2 decoded from bytes held in memory, and whether their offsets count from the start
// of the file (TIFF and the camera raw formats built on it), so that metadata past the end of
// the bytes was left out without a word.
struct Decoded {
    Fields fields;
    bool fileOffsets = false;
};

Decoded decodeFields(const QByteArray& head)
{
    Decoded out;
    if (head.isEmpty())
        return out;
    setUpExiv2();
    const auto* bytes = reinterpret_cast<const Exiv2::byte*>(head.constData());
    const auto size = static_cast<ExivSize>(head.size());
    try {
        const auto type = Exiv2::ImageFactory::getType(bytes, size);
        if (!isPhotoType(type))
            return out;
        out.fileOffsets = type == Exiv2::ImageType::tiff || type == Exiv2::ImageType::cr2
            || type == Exiv2::ImageType::orf || type == Exiv2::ImageType::rw2;
        const auto image = Exiv2::ImageFactory::open(bytes, size);
        if (!image.get())
            return out;
        try {
            image->readMetadata();
        } catch (...) {
            // A block that breaks off, or lies past the end of the head: whatever was decoded
            // before it still counts (each date is checked when chosen).
        }
        static const Keys keys;
        const Exiv2::ExifData& exif = image->exifData();
        // Each look-up walks the whole list: a later date is looked up only when needed.
        Fields& fields = out.fields;
        PhotoReader::Taken probe;
        fields.original = textOf(exif, keys.original);
        if (!PhotoReader::parseDateTime(fields.original, probe)) {
            fields.digitized = textOf(exif, keys.digitized);
            if (!PhotoReader::parseDateTime(fields.digitized, probe))
                fields.changed = textOf(exif, keys.changed);
        }
        fields.model = textOf(exif, keys.model);
    } catch (...) {
        // Exiv2 reports every failure by an exception (Exiv2::AnyError up to 0.27, Exiv2::Error
        // from 0.28, std::bad_alloc for an absurd declared count): nothing found.
        out.fields = {};
    }
    return out;
}

// Ranges of a file for the walks below: from the head where they lie in it, else with one
// positioned read each, at most 1,024 reads and 16 MiB in all.
class FileBytes {
public:
    FileBytes(ReadableFile& file, const QByteArray& head)
        : m_file(file)
        , m_head(head)
    {
    }

    // The n bytes at offset, all of them, or false.
    bool get(qint64 offset, qint64 n, QByteArray& out)
    {
        if (offset < 0 || n < 0 || offset + n > m_file.size())
            return false;
        if (offset + n <= m_head.size()) {
            out = m_head.mid(offset, n);
            return true;
        }
        m_bytesLeft -= n;
        if (++m_reads > kMaxReads || m_bytesLeft < 0 || m_file.read(offset, n, out).failed())
            return false;
        return out.size() == n;
    }

private:
    static constexpr int kMaxReads = 1024;
    ReadableFile& m_file;
    const QByteArray& m_head;
    int m_reads = 0;
    qint64 m_bytesLeft = qint64 { 16 } * 1024 * 1024;
};

// The first directory of a TIFF structure that starts the file, and the Exif directory it
// points to, read where they lie: the fields of a date and name, and whether the Exif directory
// is known to be absent or was read whole (only then may the date of the last change stand
// in for the missing dates of the Exif directory).
class TiffWalk {
public:
    TiffWalk(FileBytes& bytes, const QByteArray& head)
        : m_bytes(bytes)
        , m_little(head.startsWith("II"))
    {
        m_firstDirectory = head.size() >= 8 ? number(head, 4, 4) : -1;
    }

    void run(Fields& fields, bool& exifWhole)
    {
        exifWhole = false;
        QByteArray image;
        if (!directory(m_firstDirectory, image))
            return;
        fields.model = text(image, kModel);
        fields.changed = text(image, kDateTime);
        const int pointer = find(image, kExifPointer);
        if (pointer < 0) {
            exifWhole = true;
            return;
        }
        QByteArray exif;
        if (number(image, pointer + 2, 2) != kLong || !directory(number(image, pointer + 8, 4), exif))
            return;
        bool valuesRead = true;
        fields.original = text(exif, kDateTimeOriginal, &valuesRead);
        fields.digitized = text(exif, kDateTimeDigitized, &valuesRead);
        exifWhole = valuesRead;
    }

private:
    static constexpr quint32 kAscii = 2, kLong = 4;
    static constexpr quint32 kModel = 0x0110, kDateTime = 0x0132, kExifPointer = 0x8769;
    static constexpr quint32 kDateTimeOriginal = 0x9003, kDateTimeDigitized = 0x9004;
    static constexpr qint64 kMaxEntries = 1000, kMaxText = 1024;

    qint64 number(const QByteArray& bytes, qsizetype at, int width) const
    {
        quint32 out = 0;
        for (int k = 0; k < width; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[at + (m_little ? width - 1 - k : k)]);
            out = (out << 8) | byte;
        }
        return out;
    }

    // The entries of the directory at offset (12 bytes each), when it can be read whole.
    bool directory(qint64 offset, QByteArray& entries)
    {
        QByteArray count;
        if (offset < 8 || !m_bytes.get(offset, 2, count))
            return false;
        const qint64 n = number(count, 0, 2);
        return n <= kMaxEntries && m_bytes.get(offset + 2, 12 * n, entries);
    }

    // The index in entries of the first entry with tag, or -1.
    int find(const QByteArray& entries, quint32 tag) const
    {
        for (qsizetype at = 0; at + 12 <= entries.size(); at += 12)
            if (number(entries, at, 2) == tag)
                return static_cast<int>(at);
        return -1;
    }

    // The text of the first entry with tag, "" when there is none or it cannot be read (then
    // *read, when given, becomes false).
    QString text(const QByteArray& entries, quint32 tag, bool* read = nullptr)
    {
        const int at = find(entries, tag);
        if (at < 0)
            return QString();
        const qint64 count = number(entries, at + 4, 4);
        QByteArray value;
        bool ok = number(entries, at + 2, 2) == kAscii && count <= kMaxText;
        if (ok && count <= 4)
            value = entries.mid(at + 8, count);
        else if (ok)
            ok = m_bytes.get(number(entries, at + 8, 4), count, value);
        if (!ok) {
            if (read)
                *read = false;
            return QString();
        }
        const qsizetype end = value.indexOf('\0');
        return QString::fromLatin1(end < 0 ? value : value.left(end));
    }

    FileBytes& m_bytes;
    bool m_little;
    qint64 m_firstDirectory;
};

quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    quint32 out = 0;
    for (qsizetype k = 0; k < 4; ++k)
        out = (out << 8) | static_cast<unsigned char>(bytes[at + k]);
    return out;
}

quint32 littleEndian32(const QByteArray& bytes, qsizetype at)
{
    quint32 out = 0;
    for (qsizetype k = 3; k >= 0; --k)
        out = (out << 8) | static_cast<unsigned char>(bytes[at + k]);
    return out;
}

// The Exif block (a TIFF structure) of a PNG file's eXIf chunk or a WebP file's EXIF chunk,
// wherever it lies: the chunk headers are walked from the start, at most 1,000 of them, and
// only the block itself is read.
bool exifChunk(FileBytes& bytes, const QByteArray& head, QByteArray& block)
{
    const bool png = head.startsWith("\x89PNG\r\n\x1a\n");
    const bool webp = head.startsWith("RIFF") && head.mid(8, 4) == "WEBP";
    if (!png && !webp)
        return false;
    constexpr int kMaxChunks = 1000;
    qint64 at = png ? 8 : 12;
    QByteArray header;
    for (int n = 0; n < kMaxChunks && bytes.get(at, 8, header); ++n) {
        const QByteArray type = png ? header.mid(4, 4) : header.left(4);
        const qint64 size = png ? bigEndian32(header, 0) : littleEndian32(header, 4);
        if (type == (png ? "eXIf" : "EXIF")) {
            if (!bytes.get(at + 8, size, block))
                return false;
            if (block.startsWith(QByteArray("Exif\0\0", 6)))
                block.remove(0, 6);
            return true;
        }
        if (png && type == "IEND")
            return false;
        at += 8 + size + (png ? 4 : size % 2);
    }
    return false;
}

// The date of fields (the first that holds a real moment) and the model into taken.
bool choose(const Fields& fields, PhotoReader::Taken& taken)
{
    taken = {};
    const bool dated = PhotoReader::parseDateTime(fields.original, taken)
        || PhotoReader::parseDateTime(fields.digitized, taken)
        || PhotoReader::parseDateTime(fields.changed, taken);
    if (!dated) {
        taken = {};
        return false;
    }
    taken.model = cleanModel(fields.model);
    return true;
}

int twoDigits(QStringView text, qsizetype at)
{
    const char16_t a = text[at].unicode(), b = text[at + 1].unicode();
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a - u'0') * 10 + (b - u'0');
}

}

PhotoReader::PhotoReader(FileSystem& fs)
    : m_fs(fs)
{
}

bool PhotoReader::readsExtension(QStringView extension)
{
    static const std::array<QLatin1StringView, 18> kExtensions { QLatin1StringView(".jpg"),
        QLatin1StringView(".jpeg"), QLatin1StringView(".tif"), QLatin1StringView(".tiff"),
        QLatin1StringView(".png"), QLatin1StringView(".webp"), QLatin1StringView(".heic"),
        QLatin1StringView(".heif"), QLatin1StringView(".hif"), QLatin1StringView(".avif"),
        QLatin1StringView(".dng"), QLatin1StringView(".nef"), QLatin1StringView(".arw"),
        QLatin1StringView(".cr2"), QLatin1StringView(".orf"), QLatin1StringView(".rw2"),
        QLatin1StringView(".raf"), QLatin1StringView(".pef") };
    return std::any_of(kExtensions.begin(), kExtensions.end(),
        [extension](QLatin1StringView known) { return extension.compare(known, Qt::CaseInsensitive) == 0; });
}

bool PhotoReader::load(const QString& path)
{
    m_taken = {};
    std::unique_ptr<ReadableFile> file;
    QByteArray head;
    if (m_fs.openForReading(path, file).failed()
        || file->read(0, std::min(file->size(), kHeadBytes), head).failed())
        return false;
    Decoded decoded = decodeFields(head);
    if (head.size() == file->size())
        return choose(decoded.fields, m_taken);
    FileBytes bytes(*file, head);
    QByteArray block;
    if (!decoded.fileOffsets) {
        // A PNG or WebP file whose Exif chunk follows the pixels: the chunk is read where it
        // lies, its block decoded on its own.
        if (!choose(decoded.fields, m_taken) && exifChunk(bytes, head, block))
            decoded = decodeFields(block);
    } else if (Taken original; !parseDateTime(decoded.fields.original, original)) {
        // Directories and values past the head were left out by Exiv2: read the ones a name
        // needs where they lie. The date of the last change stands in for the others only
        // when the Exif directory is known to be absent or was read whole.
        Fields far;
        bool exifWhole = false;
        TiffWalk(bytes, head).run(far, exifWhole);
        Fields& fields = decoded.fields;
        for (auto field : { &Fields::original, &Fields::digitized, &Fields::changed, &Fields::model })
            if ((fields.*field).isEmpty())
                fields.*field = far.*field;
        if (!exifWhole)
            fields.changed.clear();
    }
    return choose(decoded.fields, m_taken);
}

bool PhotoReader::decode(const QByteArray& head, Taken& taken)
{
    return choose(decodeFields(head).fields, taken);
}

bool PhotoReader::parseDateTime(QStringView text, Taken& taken)
{
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\0'))
        text.chop(1);
    if (text.size() != 19 || text[4] != u':' || text[7] != u':' || text[10] != u' ' || text[13] != u':'
        || text[16] != u':')
        return false;
    const int century = twoDigits(text, 0), yearInCentury = twoDigits(text, 2);
    const int month = twoDigits(text, 5), day = twoDigits(text, 8);
    const int hour = twoDigits(text, 11), minute = twoDigits(text, 14), second = twoDigits(text, 17);
    if (century < 0 || yearInCentury < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return false;
    const int year = century * 100 + yearInCentury;
    if (year < 1 || !QDate::isValid(year, month, day) || hour > 23 || minute > 59 || second > 59)
        return false;
    taken.year = year;
    taken.month = month;
    taken.day = day;
    taken.hour = hour;
    taken.minute = minute;
    taken.second = second;
    return true;
}
