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

    qint64 size() const { return m_file.size(); }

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

// The big-endian number of width bytes (at most 8) at at.
quint64 bigEndian(const QByteArray& bytes, qsizetype at, int width)
{
    quint64 out = 0;
    for (qsizetype k = 0; k < width; ++k)
        out = (out << 8) | static_cast<unsigned char>(bytes[at + k]);
    return out;
}

quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    return static_cast<quint32>(bigEndian(bytes, at, 4));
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

// The Exif item of an ISO media file (HEIF, HEIC, AVIF), found through its meta box: the
// top-level boxes are walked from the start to the meta box, which is read whole; its item
// information names the Exif item and its item locations tell where that item's bytes lie in
// the file, where they are read. At most 1,000 box headers are walked in all.
class ExifItem {
public:
    ExifItem(FileBytes& bytes, const QByteArray& head)
        : m_bytes(bytes)
        , m_media(head.mid(4, 4) == "ftyp")
    {
    }

    // The Exif block (a TIFF structure) of the item, or false.
    bool find(QByteArray& block)
    {
        QByteArray meta;
        if (!m_media || !metaBox(meta))
            return false;
        QByteArray itemInfo, locations;
        for (qint64 at = 4; at < meta.size(); at = m_box.end) {
            if (!childBox(meta, at))
                return false;
            if (m_box.type == "iinf")
                itemInfo = meta.mid(m_box.body, m_box.end - m_box.body);
            else if (m_box.type == "iloc")
                locations = meta.mid(m_box.body, m_box.end - m_box.body);
        }
        quint32 item = 0;
        if (!exifItemId(itemInfo, item) || !itemBytes(locations, item, block))
            return false;
        // The block starts with the offset of its TIFF header from the end of that number.
        const quint64 offset = block.size() >= 4 ? bigEndian32(block, 0) : quint64 { 0 };
        if (block.size() < 4 || offset > quint64(block.size() - 4))
            return false;
        block.remove(0, 4 + static_cast<qsizetype>(offset));
        return true;
    }

private:
    static constexpr int kMaxBoxes = 1000;

    struct Box {
        QByteArray type;
        qint64 body = 0, end = 0;
    };

    // The box whose header (its first 16 bytes, or fewer before the end) is header, at offset
    // at of a range that ends at end, into m_box; a size of 0 stands for the rest of the range.
    bool box(const QByteArray& header, qint64 at, qint64 end)
    {
        if (++m_boxes > kMaxBoxes || header.size() < 8)
            return false;
        quint64 size = bigEndian32(header, 0);
        qint64 headerSize = 8;
        if (size == 1) {
            if (header.size() < 16)
                return false;
            size = bigEndian(header, 8, 8);
            headerSize = 16;
        } else if (size == 0) {
            size = quint64(end - at);
        }
        if (size < quint64(headerSize) || size > quint64(end - at))
            return false;
        m_box = { header.mid(4, 4), at + headerSize, at + static_cast<qint64>(size) };
        return true;
    }

    // The box at at of bytes held in memory.
    bool childBox(const QByteArray& bytes, qint64 at) { return box(bytes.mid(at, 16), at, bytes.size()); }

    // The body of the first top-level meta box, its version and flags first.
    bool metaBox(QByteArray& meta)
    {
        const qint64 end = m_bytes.size();
        QByteArray header;
        for (qint64 at = 0; at < end; at = m_box.end) {
            if (!m_bytes.get(at, std::min<qint64>(16, end - at), header) || !box(header, at, end))
                return false;
            if (m_box.type == "meta")
                return m_bytes.get(m_box.body, m_box.end - m_box.body, meta);
        }
        return false;
    }

    // The id of the item of type Exif among the entries of the item information (iinf) box
    // body info (version and flags first).
    bool exifItemId(const QByteArray& info, quint32& item)
    {
        if (info.size() < 4)
            return false;
        qint64 at = info[0] == 0 ? 6 : 8;
        for (; at < info.size(); at = m_box.end) {
            if (!childBox(info, at))
                return false;
            const qint64 body = m_box.body, size = m_box.end - m_box.body;
            if (m_box.type != "infe" || size < 4)
                continue;
            const int version = static_cast<unsigned char>(info[body]);
            const int idWidth = version == 2 ? 2 : 4;
            if (version < 2 || size < 4 + idWidth + 2 + 4)
                continue;
            if (info.mid(body + 4 + idWidth + 2, 4) == "Exif") {
                item = static_cast<quint32>(bigEndian(info, body + 4, idWidth));
                return true;
            }
        }
        return false;
    }

    // The bytes of item, from the extents the item location (iloc) box body locations gives
    // it, read where they lie: versions 0 to 2, numbers of 0, 4 or 8 bytes, and items held in
    // the file itself at plain offsets only.
    bool itemBytes(const QByteArray& locations, quint32 item, QByteArray& out)
    {
        const auto size = static_cast<qint64>(locations.size());
        qint64 at = 0;
        bool ok = true;
        const auto take = [&](int width) -> quint64 {
            if (!ok || at + width > size) {
                ok = false;
                return 0;
            }
            const quint64 n = bigEndian(locations, at, width);
            at += width;
            return n;
        };
        const auto version = take(1);
        take(3);
        const auto sizes = take(2);
        const int offsetWidth = int(sizes >> 12), lengthWidth = int(sizes >> 8) & 15;
        const int baseWidth = int(sizes >> 4) & 15, indexWidth = version >= 1 ? int(sizes & 15) : 0;
        const auto valid = [](int width) { return width == 0 || width == 4 || width == 8; };
        if (!ok || version > 2 || !valid(offsetWidth) || !valid(lengthWidth) || !valid(baseWidth)
            || !valid(indexWidth))
            return false;
        const quint64 items = take(version < 2 ? 2 : 4);
        for (quint64 n = 0; ok && n < items; ++n) {
            const quint64 id = take(version < 2 ? 2 : 4);
            const quint64 method = version >= 1 ? take(2) & 15 : 0;
            const quint64 reference = take(2);
            const quint64 base = take(baseWidth);
            const quint64 extents = take(2);
            const bool wanted = id == item;
            if (wanted && (method != 0 || reference != 0 || extents == 0))
                return false;
            if (!wanted) {
                // The extents of another item are stepped over whole (they may take no bytes).
                at += static_cast<qint64>(extents) * (indexWidth + offsetWidth + lengthWidth);
                continue;
            }
            for (quint64 e = 0; ok && e < extents; ++e) {
                take(indexWidth);
                const quint64 offset = take(offsetWidth), length = take(lengthWidth);
                if (!ok)
                    return false;
                const quint64 fileSize = quint64(m_bytes.size());
                QByteArray extent;
                if (length == 0 || base > fileSize || offset > fileSize - base
                    || !m_bytes.get(qint64(base + offset), qint64(std::min(length, fileSize)), extent))
                    return false;
                out += extent;
            }
            return ok;
        }
        return false;
    }

    FileBytes& m_bytes;
    bool m_media;
    Box m_box;
    int m_boxes = 0;
};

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
        // A PNG or WebP file whose Exif chunk follows the pixels, or an ISO media file whose
        // Exif item does: the chunk or item is read where it lies, its block decoded on its own.
        if (!choose(decoded.fields, m_taken)
            && (exifChunk(bytes, head, block) || ExifItem(bytes, head).find(block)))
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
