// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

class FileSystem;

// The date and time a picture was taken, and the camera model, from the Exif metadata at the
// head of a photo file, decoded by Exiv2.
//
// The first kHeadBytes of a file (or all of a smaller one) are read with one positioned read
// through the FileSystem and handed to Exiv2 as a buffer in memory. In TIFF and the camera raw
// formats built on it, where directories and values may lie anywhere in the file, the first
// directory and the Exif directory it points to are then read where they lie, with a few small
// positioned reads (of at most 1,000 entries or 1,024 bytes each): the date of the last change
// stands in for the missing dates of the Exif directory only when that directory is absent or
// was read whole. In a PNG or WebP file without a date in its head, the chunk headers are
// walked (at most 1,000) and the Exif chunk alone is read where it lies and decoded; in an
// ISO media file (HEIF, HEIC, AVIF) without one, the top-level boxes are walked to the meta box,
// which is read whole, and the Exif item it locates (in the file, at plain offsets) is read
// where it lies and decoded, at most 1,000 box headers being walked in all. In the
// other formats metadata beyond the head is not seen. Reads past the head stop at 1,024 and
// 16 MiB per file. The date is the first of DateTimeOriginal, DateTimeDigitized and DateTime
// that holds a real moment ("YYYY:MM:DD HH:MM:SS", year 1 or later, a day the month has, a time
// of day); the time is the clock time as recorded, which an offset tag does not move. Only
// JPEG, TIFF (and the camera raw formats built on it), PNG, WebP and HEIF/HEIC contents are
// decoded; anything else, a damaged block, an entry past the end of the bytes or a failure of
// Exiv2 gives no date. Never throws, never shows a message, and Exiv2's own log messages are
// silenced.
class PhotoReader {
public:
    static constexpr qint64 kHeadBytes = qint64 { 1024 } * 1024;

    struct Taken {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        QString model; // the camera model, trimmed of spaces; empty when not recorded
    };

    explicit PhotoReader(FileSystem& fs);

    // Whether a file with this extension (dot included, such as ".JPG") is a picture whose
    // date is read, compared without regard to case. Other files are never opened.
    static bool readsExtension(QStringView extension);

    // Reads the file at path as above: true when it gives a date, which taken() then holds.
    // False, with an empty taken(), for a file without one or that cannot be read.
    bool load(const QString& path);

    const Taken& taken() const { return m_taken; }

    // The decoding of load(), on bytes held in memory that are the whole file.
    static bool decode(const QByteArray& head, Taken& taken);

    // A date and time in Exif's form, "YYYY:MM:DD HH:MM:SS" (trailing spaces and NULs aside),
    // when it names a real moment; taken's model is left alone.
    static bool parseDateTime(QStringView text, Taken& taken);

private:
    FileSystem& m_fs;
    Taken m_taken;
};
