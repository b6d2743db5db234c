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
    static const std::array<QLatin1StringView, 16> kExtensions { QLatin1StringView(".jpg"),
        QLatin1StringView(".jpeg"), QLatin1StringView(".tif"), QLatin1StringView(".tiff"),
        QLatin1StringView(".png"), QLatin1StringView(".webp"), QLatin1StringView(".heic"),
        QLatin1StringView(".heif"), QLatin1StringView(".dng"), QLatin1StringView(".nef"),
        QLatin1StringView(".arw"), QLatin1StringView(".cr2"), QLatin1StringView(".orf"),
        QLatin1StringView(".rw2"), QLatin1StringView(".raf"), QLatin1StringView(".pef") };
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
    return decode(head, m_taken);
}

bool PhotoReader::decode(const QByteArray& head, Taken& taken)
{
    taken = {};
    if (head.isEmpty())
        return false;
    setUpExiv2();
    const auto* bytes = reinterpret_cast<const Exiv2::byte*>(head.constData());
    const auto size = static_cast<ExivSize>(head.size());
    try {
        if (!isPhotoType(Exiv2::ImageFactory::getType(bytes, size)))
            return false;
        const auto image = Exiv2::ImageFactory::open(bytes, size);
        if (!image.get())
            return false;
        try {
            image->readMetadata();
        } catch (...) {
            // A block that breaks off, or lies past the end of the head: whatever was decoded
            // before it still counts (each date is checked below).
        }
        static const Keys keys;
        const Exiv2::ExifData& exif = image->exifData();
        const bool dated = parseDateTime(textOf(exif, keys.original), taken)
            || parseDateTime(textOf(exif, keys.digitized), taken)
            || parseDateTime(textOf(exif, keys.changed), taken);
        if (!dated) {
            taken = {};
            return false;
        }
        taken.model = cleanModel(textOf(exif, keys.model));
        return true;
    } catch (...) {
        // Exiv2 reports every failure by an exception (Exiv2::AnyError up to 0.27, Exiv2::Error
        // from 0.28, std::bad_alloc for an absurd declared count): no date.
    }
    taken = {};
    return false;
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
