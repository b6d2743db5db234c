// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <algorithm>
#include <vector>

// Picture files put together by hand, byte by byte, with the Exif entries a test chooses.

namespace PhotoBlocks {

enum : quint16 {
    Ascii = 2,
    Long = 4,
    Model = 0x0110,
    DateTime = 0x0132,
    ExifPointer = 0x8769,
    DateTimeOriginal = 0x9003,
    DateTimeDigitized = 0x9004,
    OffsetTimeOriginal = 0x9011,
};

// One entry of a directory. An ASCII value is given without its closing NUL, which is added.
// count and offset, when set, are written in place of the true ones (a damaged entry).
struct Entry {
    quint16 tag = 0;
    QByteArray text;
    quint16 type = Ascii;
    qint64 count = -1;
    qint64 offset = -1;
};

inline QByteArray le16(quint32 n)
{
    QByteArray out(2, '\0');
    out[0] = static_cast<char>(n & 0xff);
    out[1] = static_cast<char>((n >> 8) & 0xff);
    return out;
}

inline QByteArray le32(quint32 n)
{
    return le16(n & 0xffff) + le16(n >> 16);
}

inline QByteArray be16(quint32 n)
{
    QByteArray out(2, '\0');
    out[0] = static_cast<char>((n >> 8) & 0xff);
    out[1] = static_cast<char>(n & 0xff);
    return out;
}

inline QByteArray be32(quint32 n)
{
    return be16(n >> 16) + be16(n & 0xffff);
}

// A little-endian TIFF block: the first directory holds image (and the pointer to the Exif
// directory when exif is not empty) and is followed by the values that do not fit in its
// entries; then, after exifGap bytes of padding, the Exif directory and its own values.
inline QByteArray tiff(
    const std::vector<Entry>& image, const std::vector<Entry>& exif = {}, quint32 exifGap = 0)
{
    // The directory of entries at offset at, with its values after it.
    const auto directory = [](std::vector<Entry> entries, quint32 at) -> QByteArray {
        const quint32 valuesAt = at + static_cast<quint32>(2 + 12 * entries.size() + 4);
        QByteArray values;
        QByteArray out = le16(static_cast<quint32>(entries.size()));
        for (const Entry& e : entries) {
            const QByteArray value = e.type == Ascii ? e.text + '\0' : e.text;
            const qint64 count = e.count >= 0 ? e.count : (e.type == Ascii ? value.size() : value.size() / 4);
            out += le16(e.tag) + le16(e.type) + le32(static_cast<quint32>(count));
            if (value.size() <= 4 && e.offset < 0) {
                out += value + QByteArray(4 - value.size(), '\0');
            } else {
                out += le32(static_cast<quint32>(e.offset >= 0 ? e.offset : valuesAt + values.size()));
                values += value;
                if (values.size() % 2)
                    values += '\0';
            }
        }
        return out + le32(0) + values;
    };
    std::vector<Entry> first = image;
    if (!exif.empty())
        first.push_back({ ExifPointer, QByteArray(4, '\0'), Long, 1 }); // the offset is set below
    QByteArray out = QByteArray("II*\0", 4) + le32(8) + directory(first, 8);
    if (exif.empty())
        return out;
    out += QByteArray(static_cast<qsizetype>(exifGap), '\0');
    const auto exifAt = static_cast<quint32>(out.size());
    out.replace(8 + 2 + 12 * static_cast<qsizetype>(image.size()) + 8, 4, le32(exifAt));
    return out + directory(exif, exifAt);
}

// A JPEG file: start of image, the Exif block in an APP1 segment (none when exifTiff is empty),
// padding bytes in an APP2 segment of their own, a few bytes of scan, end of image.
inline QByteArray jpeg(const QByteArray& exifTiff, int padding = 0)
{
    QByteArray out("\xff\xd8", 2);
    if (!exifTiff.isEmpty()) {
        const QByteArray body = QByteArray("Exif\0\0", 6) + exifTiff;
        out += QByteArray("\xff\xe1", 2) + be16(static_cast<quint32>(body.size() + 2)) + body;
    }
    // A segment holds at most 65533 bytes.
    for (int left = padding; left > 0; left -= 65000) {
        const int n = std::min(left, 65000);
        out += QByteArray("\xff\xe2", 2) + be16(static_cast<quint32>(n + 2)) + QByteArray(n, 'p');
    }
    return out + QByteArray("\xff\xda\x00\x02scan\xff\xd9", 10);
}

inline quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    return be32(static_cast<quint32>(data.size())) + type + data + be32(crc32(type + data));
}

// A 1x1 grey PNG file with the Exif block in an eXIf chunk.
inline QByteArray png(const QByteArray& exifTiff)
{
    const QByteArray header = be32(1) + be32(1) + QByteArray("\x08\x00\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("eXIf", exifTiff)
        + pngChunk("IDAT", QByteArray("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01", 10))
        + pngChunk("IEND", QByteArray());
}

inline QByteArray riffChunk(const QByteArray& id, const QByteArray& data)
{
    const QByteArray out = id + le32(static_cast<quint32>(data.size())) + data;
    return data.size() % 2 ? out + '\0' : out;
}

// A 1x1 lossless WebP file with the Exif block in an EXIF chunk (announced by its VP8X flags).
inline QByteArray webp(const QByteArray& exifTiff)
{
    const QByteArray extended = QByteArray(1, '\x08') + QByteArray(9, '\0');
    const QByteArray body = "WEBP" + riffChunk("VP8X", extended)
        + riffChunk("VP8L", QByteArray("\x2f\x00\x00\x00\x00\x88\x88\x08\x00", 9))
        + riffChunk("EXIF", exifTiff);
    return "RIFF" + le32(static_cast<quint32>(body.size())) + body;
}

// A JPEG file taken at original, with model and nothing else.
inline QByteArray takenAt(const QByteArray& original, const QByteArray& model = "Test Camera")
{
    return jpeg(tiff({ { Model, model } }, { { DateTimeOriginal, original } }));
}

}
