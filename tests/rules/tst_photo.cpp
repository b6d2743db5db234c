// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"
#include "rules/Converter.h"
#include "rules/PhotoNaming.h"
#include "rules/PhotoReader.h"
#include "settings/OptionTable.h"
#include "settings/Options.h"

#include "FaultyFileSystem.h"
#include "MemoryFileSystem.h"
#include "PhotoBlocks.h"
#include "ScriptedMessenger.h"
#include "TestSupport.h"

#include <QtTest>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace PhotoBlocks;
using namespace Qt::StringLiterals;

namespace {

// The folder in the memory file system where each converted file is placed.
const QString kFolder = u"/pictures/"_s;
// With kOriginal this gives "2026-08-12 10.15.02".
const QString kDefault = u"%Y-%m-%d %H.%M.%S"_s;

// A picture written by Exiv2 itself: its blank image of type with these Exif values.
template <typename Type>
QByteArray writtenByExiv2(Type type, const std::vector<std::pair<const char*, const char*>>& values)
{
    // Creating the image from a type alone gives one held in memory. After the Exif values are
    // written, the position is set back to the start so the copy begins at byte 0 and takes the
    // whole image.
    auto image = Exiv2::ImageFactory::create(type);
    Exiv2::ExifData exif;
    for (const auto& [key, value] : values)
        exif[key] = std::string(value);
    image->setExifData(exif);
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    QByteArray out(static_cast<qsizetype>(io.size()), '\0');
    io.seek(0, Exiv2::BasicIo::beg);
    io.read(reinterpret_cast<Exiv2::byte*>(out.data()), static_cast<long>(out.size()));
    return out;
}

// The furthest any read reached into a file, of the reads fs recorded.
qint64 reach(const FaultyFileSystem& fs)
{
    // Zero when nothing was read. Otherwise the largest offset plus length of any recorded read.
    qint64 out = 0;
    for (const FaultyFileSystem::Read& read : fs.reads)
        out = std::max(out, read.offset + read.n);
    return out;
}

// The pipeline as a preview pass runs it over a memory file system, the case rules out of the
// way, photo naming on with templ (off when templ is empty).
struct Rig {
    explicit Rig(const QString& templ = kDefault)
    {
        options.nameCase.set(4);
        options.capsAfter.set(false);
        options.extensionCase.set(2);
        options.replaceIllegal.set(true); // as every run starts
        options.photoNaming.set(templ.isEmpty() ? 0 : 1);
        options.photoTemplate.set(templ);
        // Called once with an empty folder and name, before the rows convert any file.
        converter.convert(QString(), QString(), false, false, true);
    }
    // The new name of the file name holding content.
    QString convert(const QString& name, const QByteArray& content)
    {
        // Setting the file replaces any earlier one of that name, so a Rig can convert the same
        // name twice with different content.
        memory.setFile(kFolder + name, content);
        return converter.convert(kFolder, name, false, true, false);
    }

    // Members are built in declaration order: memory before the fs that wraps it, and the
    // converter last, after everything it is given.
    Options options;
    ConversionState state;
    MemoryFileSystem memory;
    FaultyFileSystem fs { memory };
    ScriptedMessenger messenger;
    Converter converter { options, state, fs, messenger };
};

const QByteArray kOriginal = "2026:08:12 10:15:02";
const QByteArray kDigitized = "2026:08:13 11:16:03";
const QByteArray kChanged = "2026:09:01 12:00:00";

// A JPEG with all three dates and a model.
QByteArray threeDates()
{
    // The first list holds Model and DateTime, the second the two Exif dates.
    return jpeg(tiff({ { Model, "Pocket 7" }, { DateTime, kChanged } },
        { { DateTimeOriginal, kOriginal }, { DateTimeDigitized, kDigitized } }));
}

// An ISO media box of type around body, and one with a version and flags first.
QByteArray box(const char* type, const QByteArray& body)
{
    // The size counts the 8 header bytes: a 16-byte body gives a size of 24.
    return be32(static_cast<quint32>(8 + body.size())) + type + body;
}

QByteArray fullBox(const char* type, int version, const QByteArray& body)
{
    // One version byte and three zero flag bytes come before the body.
    return box(type, QByteArray(1, char(version)) + QByteArray(3, '\0') + body);
}

}

class TestPhoto : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each file named with the option on, then off. Off, no file is ever opened; on, only the
    // listed extensions are, and never beyond the bounded head.
    void naming_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("expected"); // with the option on
        QTest::addColumn<bool>("opened");

        const QString none; // no date: the old name, with the remark
        // DateTimeOriginal wins over the other two dates.
        QTest::newRow("original date first")
            << u"IMG_4711.JPG"_s << threeDates() << kDefault << u"2026-08-12 10.15.02.JPG"_s << true;
        QTest::newRow("digitized next")
            << u"a.jpg"_s << jpeg(tiff({ { DateTime, kChanged } }, { { DateTimeDigitized, kDigitized } }))
            << kDefault << u"2026-08-13 11.16.03.jpg"_s << true;
        QTest::newRow("changed last") << u"a.jpeg"_s << jpeg(tiff({ { DateTime, kChanged } })) << kDefault
                                      << u"2026-09-01 12.00.00.jpeg"_s << true;
        // A year of 0 is not a valid date, so the digitized date is used.
        QTest::newRow("a zero date falls through")
            << u"a.jpg"_s
            << jpeg(tiff(
                   {}, { { DateTimeOriginal, "0000:00:00 00:00:00" }, { DateTimeDigitized, kDigitized } }))
            << kDefault << u"2026-08-13 11.16.03.jpg"_s << true;
        // A date of spaces and colons is skipped, and the next date, DateTime, names the file.
        QTest::newRow("blank date falls through")
            << u"a.jpg"_s
            << jpeg(tiff({ { DateTime, kChanged } }, { { DateTimeOriginal, "    :  :     :  :  " } }))
            << kDefault << u"2026-09-01 12.00.00.jpg"_s << true;
        // The offset is not applied: the name keeps the camera's clock time.
        QTest::newRow("offset leaves the clock time")
            << u"a.jpg"_s
            << jpeg(tiff({}, { { DateTimeOriginal, kOriginal }, { OffsetTimeOriginal, "+09:00" } }))
            << kDefault << u"2026-08-12 10.15.02.jpg"_s << true;
        // %c is the model and the date anchors are filled in. The unknown %x and the lone % are
        // copied as text.
        QTest::newRow("every anchor") << u"a.jpg"_s << threeDates() << u"%c %d.%m.%Y %H-%M-%S %x%"_s
                                      << u"Pocket 7 12.08.2026 10-15-02 %x%.jpg"_s << true;
        // The model is inserted once and not searched for anchors again, so its "%Y" stays.
        QTest::newRow("model put in is not searched again")
            << u"a.jpg"_s << takenAt(kOriginal, "Cam %Y") << u"%c"_s << u"Cam %Y.jpg"_s << true;
        // "/" and ":" each become "-": "Cam/Pro: X" gives "Cam-Pro- X".
        QTest::newRow("illegal characters of the model replaced")
            << u"a.jpg"_s << takenAt(kOriginal, "Cam/Pro: X") << u"%c"_s << u"Cam-Pro- X.jpg"_s << true;
        // Newline, tab and the other control characters are dropped and the spaces at both ends
        // trimmed, leaving "CamX".
        QTest::newRow("control characters of the model")
            << u"a.jpg"_s << takenAt(kOriginal, " Cam\nX\t\x7f\xc2\x85 ") << u"%c"_s << u"CamX.jpg"_s << true;
        // With no model, %c gives "(Unknown Camera)".
        QTest::newRow("no model") << u"a.jpg"_s << jpeg(tiff({}, { { DateTimeOriginal, kOriginal } }))
                                  << u"%Y %c"_s << u"2026 (Unknown Camera).jpg"_s << true;
        QTest::newRow("leap day") << u"a.jpg"_s << takenAt("2024:02:29 23:59:59") << kDefault
                                  << u"2024-02-29 23.59.59.jpg"_s << true;
        // The extension keeps the case it had, as set in the Rig.
        QTest::newRow("TIFF named .tif") << u"scan.TIF"_s << tiff({ { DateTime, kChanged } }) << kDefault
                                         << u"2026-09-01 12.00.00.TIF"_s << true;
        QTest::newRow("TIFF named .dng") << u"raw.dng"_s << tiff({}, { { DateTimeOriginal, kOriginal } })
                                         << kDefault << u"2026-08-12 10.15.02.dng"_s << true;
        QTest::newRow("PNG eXIf by hand") << u"shot.png"_s << png(tiff({ { DateTime, kChanged } }))
                                          << kDefault << u"2026-09-01 12.00.00.png"_s << true;
        QTest::newRow("WebP EXIF chunk")
            << u"pic.webp"_s << webp(tiff({}, { { DateTimeOriginal, kOriginal } })) << kDefault
            << u"2026-08-12 10.15.02.webp"_s << true;
        QTest::newRow("JPEG written by Exiv2")
            << u"b.jpg"_s
            << writtenByExiv2(Exiv2::ImageType::jpeg,
                   { { "Exif.Image.Model", "Writer" },
                       { "Exif.Photo.DateTimeOriginal", kOriginal.constData() } })
            << u"%c %Y-%m-%d"_s << u"Writer 2026-08-12.jpg"_s << true;
        QTest::newRow("PNG written by Exiv2")
            << u"b.png"_s
            << writtenByExiv2(
                   Exiv2::ImageType::png, { { "Exif.Photo.DateTimeDigitized", kDigitized.constData() } })
            << kDefault << u"2026-08-13 11.16.03.png"_s << true;

        // No date: the row keeps the name the other rules give it.
        QTest::newRow("no metadata") << u"IMG_1.jpg"_s << jpeg(QByteArray()) << kDefault << u"IMG_1.jpg"_s
                                     << true;
        // An out-of-range date is refused whole, not corrected, so the name stays.
        QTest::newRow("date out of range")
            << u"a.jpg"_s << takenAt("2026:13:40 25:61:61") << kDefault << u"a.jpg"_s << true;
        // 2023 is not a leap year, so February 29 is refused.
        QTest::newRow("not a leap year")
            << u"a.jpg"_s << takenAt("2023:02:29 10:00:00") << kDefault << u"a.jpg"_s << true;
        // The value's offset points far past the Exif block, so it cannot be read.
        QTest::newRow("date past the end of the block")
            << u"a.jpg"_s << jpeg(tiff({}, { { DateTimeOriginal, kOriginal, Ascii, -1, 0x7fffff00 } }))
            << kDefault << u"a.jpg"_s << true;
        // The count claims far more bytes than the block holds.
        QTest::newRow("count past the end of the block")
            << u"a.jpg"_s << jpeg(tiff({}, { { DateTimeOriginal, kOriginal, Ascii, 0x7fffffff } }))
            << kDefault << u"a.jpg"_s << true;
        // The Exif block is cut to 30 bytes, before the date.
        QTest::newRow("Exif block cut short")
            << u"a.jpg"_s << jpeg(tiff({}, { { DateTimeOriginal, kOriginal } }).left(30)) << kDefault
            << u"a.jpg"_s << true;
        QTest::newRow("text named .jpg")
            << u"a.jpg"_s << QByteArray("hello\n") << kDefault << u"a.jpg"_s << true;
        // Opened because of its extension, but empty, so there is no date and the remark is set.
        QTest::newRow("empty .heic") << u"a.heic"_s << QByteArray() << kDefault << u"a.heic"_s << true;

        // Files of other extensions are never opened.
        QTest::newRow("gif") << u"a.gif"_s << threeDates() << kDefault << u"a.gif"_s << false;
        QTest::newRow("jpg.bak") << u"a.jpg.bak"_s << threeDates() << kDefault << u"a.jpg.bak"_s << false;
        QTest::newRow("no extension") << u"jpg"_s << threeDates() << kDefault << u"jpg"_s << false;
        QTest::newRow("mp3") << u"a.mp3"_s << threeDates() << kDefault << u"a.mp3"_s << false;
    }
    // With the option on, the name, the remark, the open count, the farthest read and the absence
    // of messages are checked. The same content is then converted by a second Rig with an empty
    // template.
    void naming()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, templ);
        QFETCH(QString, expected);
        QFETCH(bool, opened);

        Rig on(templ);
        QCOMPARE(on.convert(name, content), expected);
        // A row counts as dated when its expected name differs from the file's: "a.jpg" expected
        // for "a.jpg" means no date, and the remark is then expected.
        const bool dated = expected != name;
        QCOMPARE(on.state.rowRemark, opened && !dated ? noDateTakenRemark() : QString());
        QCOMPARE(on.fs.calls(FaultyFileSystem::Op::OpenForReading), opened ? 1 : 0);
        // No read may go past the head bound, even for rows with offsets or counts pointing beyond
        // it.
        QVERIFY(reach(on.fs) <= PhotoReader::kHeadBytes);
        QVERIFY(on.messenger.shown().empty());

        Rig off { QString() };
        QCOMPARE(off.convert(name, content), name);
        QCOMPARE(off.fs.calls(FaultyFileSystem::Op::OpenForReading), 0);
        QVERIFY(off.state.rowRemark.isEmpty());
    }

    // A photo name takes the place of the stem the serial number, prefix and suffix give; the
    // extension follows its rule; a row without a date keeps the other rules' name.
    void replacesTheStemOfOtherRules()
    {
        Rig rig;
        rig.options.prefixEnabled.set(true);
        rig.options.prefixText.set(u"p_"_s);
        rig.options.suffixEnabled.set(true);
        rig.options.suffixText.set(u"_s"_s);
        rig.options.extensionCase.set(0);
        // The dated name replaces prefix, stem and suffix together. Extension case 0 turns "JPG"
        // into "jpg".
        QCOMPARE(rig.convert(u"IMG.JPG"_s, threeDates()), u"2026-08-12 10.15.02.jpg"_s);
        // Without a date the other rules' name is kept: prefix, stem, suffix and the lower-cased
        // extension.
        QCOMPARE(rig.convert(u"IMG.JPG"_s, jpeg(QByteArray())), u"p_IMG_s.jpg"_s);
        QCOMPARE(rig.state.rowRemark, u"No date taken"_s);
    }

    // The bound: a 50 MB file of zeros named .jpg is read no further than the first MiB, and
    // metadata beyond the first MiB is not seen, while a large picture whose metadata sits in
    // the head is named.
    void readsTheHeadOnly_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        // No picture markers, so no date. The check below still requires a single read of the
        // head.
        QTest::newRow("50 MB of zeros") << QByteArray(50 * 1000 * 1000, '\0') << u"big.jpg"_s;
        QTest::newRow("metadata in the head of 20 MB")
            << takenAt(kOriginal) + QByteArray(20 * 1000 * 1000, '\x55') << u"2026-08-12 10.15.02.jpg"_s;
        // A JPEG built with the head size, its last 10 bytes cut, then an APP1 segment whose
        // length counts its own 2 bytes and the 6-byte Exif header (hence + 8). Its date lies past
        // the head, so it is not seen.
        QTest::newRow("metadata past the first MiB")
            << jpeg(QByteArray(), int(PhotoReader::kHeadBytes)).chopped(10) + QByteArray("\xff\xe1", 2)
                + be16(static_cast<quint32>(tiff({}, { { DateTimeOriginal, kOriginal } }).size() + 8))
                + QByteArray("Exif\0\0", 6) + tiff({}, { { DateTimeOriginal, kOriginal } })
                + QByteArray("\xff\xda\x00\x02scan\xff\xd9", 10)
            << u"big.jpg"_s;
    }
    void readsTheHeadOnly()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        Rig rig;
        QCOMPARE(rig.convert(u"big.jpg"_s, content), expected);
        // One read call, reaching exactly kHeadBytes, whatever the file's size.
        QCOMPARE(rig.fs.calls(FaultyFileSystem::Op::Read), 1);
        QCOMPARE(reach(rig.fs), PhotoReader::kHeadBytes);
    }

    // A TIFF whose Exif directory lies past the head: the directory and the values a name needs
    // are read where they lie, with a few small reads; the date of the last change stands in
    // only for an Exif directory that was read whole, never for one that could not be read.
    void tiffDirectoriesPastTheHead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("failingRead"); // 0: none
        QTest::addColumn<QString>("expected");

        // kHeadBytes is passed as tiff's third argument, which places the Exif directory past the
        // head, while Model and DateTime stay in the first directory.
        const auto far = [](const std::vector<Entry>& exif) {
            return tiff({ { Model, "Pocket 7" }, { DateTime, kChanged } }, exif,
                static_cast<quint32>(PhotoReader::kHeadBytes));
        };
        const QByteArray dated = far({ { DateTimeOriginal, kOriginal }, { DateTimeDigitized, kDigitized } });
        // The Exif directory with two dates ends the file: a 2-byte count, two 12-byte entries, a
        // 4-byte next offset and two 20-byte date values. Subtracting those 70 bytes gives its
        // start.
        const qsizetype exifAt = dated.size() - (2 + 2 * 12 + 4 + 2 * 20);
        QByteArray crowded = dated;
        // The entry count becomes 65535, far more entries than the file holds.
        crowded.replace(exifAt, 2, le16(0xffff));

        QTest::newRow("original date") << dated << 0 << u"2026-08-12 10.15.02.tif"_s;
        QTest::newRow("digitized date")
            << far({ { DateTimeDigitized, kDigitized } }) << 0 << u"2026-08-13 11.16.03.tif"_s;
        // The Exif directory was read whole but has no date, so DateTime stands in.
        QTest::newRow("read whole, without dates")
            << far({ { OffsetTimeOriginal, "+01:00" } }) << 0 << u"2026-09-01 12.00.00.tif"_s;
        QTest::newRow("date value past the end of the file")
            << far({ { DateTimeOriginal, kOriginal, Ascii, -1, 0x7fffff00 } }) << 0 << u"a.tif"_s;
        // Cut at the directory's start, so it cannot be read, and DateTime is not used either.
        QTest::newRow("directory past the end of the file") << dated.left(exifAt) << 0 << u"a.tif"_s;
        QTest::newRow("directory of 65535 entries") << crowded << 0 << u"a.tif"_s;
        // The second read fails, so the directory is unread and there is no date.
        QTest::newRow("read fails") << dated << 2 << u"a.tif"_s;
        QTest::newRow("no Exif directory")
            << tiff({ { DateTime, kChanged } }) + QByteArray(int(PhotoReader::kHeadBytes), '\0') << 0
            << u"2026-09-01 12.00.00.tif"_s;
    }
    void tiffDirectoriesPastTheHead()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, failingRead);
        QFETCH(QString, expected);
        // Guards every row, so each really has bytes past the head.
        QVERIFY(content.size() > PhotoReader::kHeadBytes);
        Rig rig;
        if (failingRead > 0)
            rig.fs.failOn(FaultyFileSystem::Op::Read, failingRead);
        QCOMPARE(rig.convert(u"a.tif"_s, content), expected);
        QCOMPARE(rig.state.rowRemark, expected == u"a.tif"_s ? noDateTakenRemark() : QString());
        // At most six reads, and no more than 1000 bytes beyond the head in total.
        QVERIFY(rig.fs.calls(FaultyFileSystem::Op::Read) <= 6);
        qint64 readBytes = 0;
        for (const FaultyFileSystem::Read& read : rig.fs.reads)
            readBytes += read.n;
        QVERIFY(readBytes <= PhotoReader::kHeadBytes + 1000);
    }

    // A PNG or WebP file whose Exif chunk follows more than a MiB of pixels: the chunk headers
    // are walked and the chunk alone read where it lies.
    void exifChunkAfterThePixels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");

        const QByteArray exif = tiff({ { Model, "Pocket 7" } }, { { DateTimeOriginal, kOriginal } });
        // A thousand and one bytes longer than the head, so the Exif chunk starts past it.
        const QByteArray pixels(int(PhotoReader::kHeadBytes) + 1001, 'x');
        // The PNG signature and a header chunk for a 1 by 1 image.
        const QByteArray pngStart = QByteArray("\x89PNG\r\n\x1a\n", 8)
            + pngChunk("IHDR", be32(1) + be32(1) + QByteArray("\x08\x00\x00\x00\x00", 5));
        // Wraps the chunks in a RIFF "WEBP" file after a VP8X chunk. The RIFF size counts the body
        // after the size field.
        const auto webpOf = [](const QByteArray& chunks) -> QByteArray {
            const QByteArray body
                = "WEBP" + riffChunk("VP8X", QByteArray(1, '\x08') + QByteArray(9, '\0')) + chunks;
            return "RIFF" + le32(static_cast<quint32>(body.size())) + body;
        };

        QTest::newRow("PNG") << u"a.png"_s
                             << pngStart + pngChunk("IDAT", pixels) + pngChunk("eXIf", exif)
                + pngChunk("IEND", QByteArray())
                             << u"2026-08-12 10.15.02.png"_s;
        // An eXIf chunk after IEND is not looked for.
        QTest::newRow("PNG, Exif after the end")
            << u"a.png"_s
            << pngStart + pngChunk("IDAT", pixels) + pngChunk("IEND", QByteArray()) + pngChunk("eXIf", exif)
            << u"a.png"_s;
        // The Exif chunk is 30 bytes short of its declared length, so it runs past the end of the
        // file.
        QTest::newRow("PNG, chunk past the end of the file")
            << u"a.png"_s << pngStart + pngChunk("IDAT", pixels) + pngChunk("eXIf", exif).chopped(30)
            << u"a.png"_s;
        // Replacing each of 1000 'x's with a tEXt chunk puts eXIf after more than a thousand
        // chunks, where the walk does not reach it.
        QTest::newRow("PNG, Exif past 1,000 chunks") << u"a.png"_s
                                                     << pngStart + pngChunk("IDAT", pixels)
                + QByteArray(1000, 'x').replace("x", pngChunk("tEXt", QByteArray("k\0v", 3)))
                + pngChunk("eXIf", exif) + pngChunk("IEND", QByteArray())
                                                     << u"a.png"_s;
        QTest::newRow("WebP") << u"a.webp"_s << webpOf(riffChunk("VP8L", pixels) + riffChunk("EXIF", exif))
                              << u"2026-08-12 10.15.02.webp"_s;
        // The "Exif\0\0" header before the TIFF data is accepted as well.
        QTest::newRow("WebP, Exif header first")
            << u"a.webp"_s
            << webpOf(riffChunk("VP8L", pixels) + riffChunk("EXIF", QByteArray("Exif\0\0", 6) + exif))
            << u"2026-08-12 10.15.02.webp"_s;
        // Only an XMP chunk follows the pixels, so there is no date.
        QTest::newRow("WebP without Exif")
            << u"a.webp"_s << webpOf(riffChunk("VP8L", pixels) + riffChunk("XMP ", "<x/>")) << u"a.webp"_s;
    }
    void exifChunkAfterThePixels()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        Rig rig;
        QCOMPARE(rig.convert(name, content), expected);
        QCOMPARE(rig.state.rowRemark, expected == name ? noDateTakenRemark() : QString());
        qint64 readBytes = 0;
        for (const FaultyFileSystem::Read& read : rig.fs.reads)
            readBytes += read.n;
        // The bound allows the head, 8 bytes of header for each of 1000 chunks, and 4096 bytes
        // more.
        QVERIFY(readBytes <= PhotoReader::kHeadBytes + 1000 * 8 + 4096);
    }

    // An ISO media file (HEIF and the like) whose Exif item lies past a MiB of pixels: the
    // top-level boxes are walked to the meta box, and the item is read where iloc puts it.
    void exifItemAfterThePixels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");

        // ftyp with brand "heic", version 0 and the compatible brands "mif1" and "heic".
        const QByteArray ftyp = box("ftyp", QByteArray("heic") + be32(0) + "mif1heic");
        const QByteArray pixels(int(PhotoReader::kHeadBytes) + 1001, 'x');
        const QByteArray mdat = box("mdat", pixels);
        const QByteArray exif = tiff({ { Model, "Pocket 7" } }, { { DateTimeOriginal, kOriginal } });
        // The Exif item starts with a 4-byte offset, 6, that skips "Exif\0\0" to reach the TIFF
        // data.
        const QByteArray item = be32(6) + QByteArray("Exif\0\0", 6) + exif;
        const QByteArray hdlr = fullBox("hdlr", 0, be32(0) + "pict" + QByteArray(13, '\0'));
        // Two item entries: item 1 of type hvc1 and item 7 of type Exif. Every iloc below locates
        // item 7.
        const QByteArray iinf = fullBox("iinf", 0,
            be16(2) + fullBox("infe", 2, be16(1) + be16(0) + "hvc1")
                + fullBox("infe", 2, be16(7) + be16(0) + "Exif"));
        // The file: ftyp, then the pixels, then meta (with iloc made by locate from the offset
        // of the Exif item's bytes, which follow meta), then the item. extra goes after ftyp.
        const auto heif = [&](const std::function<QByteArray(quint32)>& locate, const QByteArray& extra = {},
                              const QByteArray& itemBytes = {}) -> QByteArray {
            // meta is built once with offset 0 only to measure it. iloc's size does not depend on
            // the offset's value, so the item lands right after the real meta.
            const QByteArray probe = fullBox("meta", 0, hdlr + iinf + locate(0));
            const auto itemAt = static_cast<quint32>(ftyp.size() + extra.size() + mdat.size() + probe.size());
            // A null itemBytes means the plain item. The TIFF-offset row passes its own bytes
            // instead.
            return ftyp + extra + mdat + fullBox("meta", 0, hdlr + iinf + locate(itemAt))
                + (itemBytes.isNull() ? item : itemBytes);
        };
        const auto length = static_cast<quint32>(item.size());
        // iloc version 0 with 4-byte offsets and lengths: a first item, then the Exif item.
        const auto iloc0 = [&](quint32 at) -> QByteArray {
            return fullBox("iloc", 0,
                be16(0x4400) + be16(2) + be16(1) + be16(0) + be16(1)
                    + be32(static_cast<quint32>(ftyp.size()) + 8) + be32(10) + be16(7) + be16(0) + be16(1)
                    + be32(at) + be32(length));
        };
        // Version 1, 8-byte offsets and a base offset, the item split in two extents.
        const auto iloc1 = [&](quint32 at) -> QByteArray {
            const QByteArray zero = be32(0);
            return fullBox("iloc", 1,
                be16(0x8480) + be16(1) + be16(7) + be16(0) + be16(0) + zero + be32(at) + be16(2) + zero
                    + be32(0) + be32(10) + zero + be32(10) + be32(length - 10));
        };
        // Version 2 with 32-bit ids, the item kept in idat (construction method 1).
        const auto iloc2Idat = [&](quint32 at) -> QByteArray {
            return fullBox("iloc", 2,
                be16(0x4400) + be32(1) + be32(7) + be16(1) + be16(0) + be16(1) + be32(at) + be32(length));
        };
        // Builds an iloc giving item 7 a single extent of the requested length. itemLength is
        // captured by value because it must outlive the outer call.
        const auto ilocLength = [&](quint32 itemLength) {
            return [&, itemLength](quint32 at) -> QByteArray {
                return fullBox("iloc", 0,
                    be16(0x4400) + be16(1) + be16(7) + be16(0) + be16(1) + be32(at) + be32(itemLength));
            };
        };

        QTest::newRow("HEIF") << u"a.heic"_s << heif(iloc0) << u"2026-08-12 10.15.02.heic"_s;
        QTest::newRow("HEIF, iloc 1, two extents")
            << u"a.heif"_s << heif(iloc1) << u"2026-08-12 10.15.02.heif"_s;
        // An item kept in idat is not read, so there is no date.
        QTest::newRow("HEIF, item in idat") << u"a.heic"_s << heif(iloc2Idat) << u"a.heic"_s;
        // One byte longer than the item, so the extent runs past the file's end.
        QTest::newRow("HEIF, extent past the end")
            << u"a.heic"_s << heif(ilocLength(length + 1)) << u"a.heic"_s;
        QTest::newRow("HEIF, extent of 4 GiB") << u"a.heic"_s << heif(ilocLength(0xffffffff)) << u"a.heic"_s;
        // The leading offset is replaced by a value far past the item's end, so the TIFF data is
        // not found.
        QTest::newRow("HEIF, TIFF offset past the item")
            << u"a.heic"_s << heif(iloc0, {}, be32(0x7fffffff) + item.mid(4)) << u"a.heic"_s;
        // Size 1 says an 8-byte size follows: 24 bytes in all, the 8-byte header, the 8-byte size
        // and 8 bytes of body. The walk steps over it to meta.
        QTest::newRow("HEIF, a 64-bit box size")
            << u"a.hif"_s
            << heif(iloc0, be32(1) + "free" + QByteArray(4, '\0') + be32(24) + be32(0) + be32(0))
            << u"2026-08-12 10.15.02.hif"_s;
        // The 64-bit size reaches far past the end of the file, so the walk stops without a date.
        QTest::newRow("HEIF, a 64-bit box size past the end")
            << u"a.heic"_s << heif(iloc0, be32(1) + "free" + be32(1) + be32(0)) << u"a.heic"_s;
        // A size of 4 is smaller than the 8-byte header the box itself needs.
        QTest::newRow("HEIF, a box size below its header")
            << u"a.heic"_s << heif(iloc0, be32(4) + "free") << u"a.heic"_s;
        // Size 0 means the box runs to the end of the file, so meta after it is never reached.
        QTest::newRow("HEIF, a box of size 0 (to the end) first")
            << u"a.heic"_s << heif(iloc0, be32(0) + "free") << u"a.heic"_s;
        // A thousand empty free boxes of 8 bytes each, placed before the pixels and meta.
        QByteArray boxes;
        for (int n = 0; n < 1000; ++n)
            boxes += be32(8) + "free";
        QTest::newRow("HEIF, meta past 1,000 boxes") << u"a.avif"_s << heif(iloc0, boxes) << u"a.avif"_s;
        QTest::newRow("HEIF without meta") << u"a.heic"_s << ftyp + mdat + item << u"a.heic"_s;
    }
    void exifItemAfterThePixels()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        Rig rig;
        QCOMPARE(rig.convert(name, content), expected);
        QCOMPARE(rig.state.rowRemark, expected == name ? noDateTakenRemark() : QString());
        // Besides the result, at most 1010 reads and at most the head plus 16 bytes for each of
        // 1000 boxes and 4096 more.
        QVERIFY(rig.fs.calls(FaultyFileSystem::Op::Read) <= 1010);
        qint64 readBytes = 0;
        for (const FaultyFileSystem::Read& read : rig.fs.reads)
            readBytes += read.n;
        QVERIFY(readBytes <= PhotoReader::kHeadBytes + 1000 * 16 + 4096);
    }

    // A HEIF file whose meta box (in the first MiB) and Exif item (past it) are damaged at
    // random: the walk never crashes nor reads past its bounds.
    void mutatedExifItemsNeverCrash()
    {
        const QByteArray pixels = box("mdat", QByteArray(int(PhotoReader::kHeadBytes), 'x'));
        const QByteArray item = be32(0) + tiff({}, { { DateTimeOriginal, kOriginal } });
        const QByteArray ftyp = box("ftyp", QByteArray("heic") + be32(0) + "mif1heic");
        const QByteArray iinf = fullBox("iinf", 0, be16(1) + fullBox("infe", 2, be16(7) + be16(0) + "Exif"));
        // One item entry and an iloc giving item 7 one extent of the item's size. This meta has no
        // hdlr box.
        const auto meta = [&](quint32 at) -> QByteArray {
            return fullBox("meta", 0,
                iinf
                    + fullBox("iloc", 0,
                        be16(0x4400) + be16(1) + be16(7) + be16(0) + be16(1) + be32(at)
                            + be32(static_cast<quint32>(item.size()))));
        };
        // meta(0) is measured as in heif above, so the item offset points just past the pixels.
        const QByteArray start
            = ftyp + meta(static_cast<quint32>(ftyp.size() + meta(0).size() + pixels.size()));
        // A fixed seed, so every run damages the same bytes.
        std::mt19937 random(20261214);
        // below(n) draws evenly from 0 to n - 1. An n of 0 or less is treated as 1, giving 0.
        const auto below = [&random](qsizetype n) {
            return static_cast<qsizetype>(
                std::uniform_int_distribution<qint64>(0, std::max<qint64>(n, 1) - 1)(random));
        };
        MemoryFileSystem memory;
        FaultyFileSystem fs { memory };
        PhotoReader reader(fs);
        int dated = 0;
        for (int round = 0; round < 400; ++round) {
            QByteArray head = start, tail = item;
            // Half the rounds damage the head with its meta box, the other half the Exif item past
            // the pixels.
            QByteArray& part = below(2) ? head : tail;
            // One to four bytes are overwritten. Two times in three with a random byte, otherwise
            // with 0xff.
            for (int e = 1 + static_cast<int>(below(4)); e > 0; --e)
                part[below(part.size())] = static_cast<char>(below(3) ? below(256) : 0xff);
            memory.setFile(u"/a.heic"_s, head + pixels + tail);
            // Cleared each round so the bounds below hold per file.
            fs.reads.clear();
            dated += reader.load(u"/a.heic"_s) ? 1 : 0;
            QVERIFY(fs.reads.size() <= 1025);
            qint64 readBytes = 0;
            for (const FaultyFileSystem::Read& read : fs.reads)
                readBytes += read.n;
            // Bytes read stay within the head plus 16 MiB.
            QVERIFY(readBytes <= PhotoReader::kHeadBytes + qint64 { 16 } * 1024 * 1024);
        }
        QVERIFY(dated > 0);
    }

    // A file that cannot be opened or read has no date.
    void unreadableFile()
    {
        Rig rig;
        // The first read fails, so the dated file keeps its name and gets the remark.
        rig.fs.failOn(FaultyFileSystem::Op::Read, 1);
        QCOMPARE(rig.convert(u"a.jpg"_s, threeDates()), u"a.jpg"_s);
        QCOMPARE(rig.state.rowRemark, noDateTakenRemark());
        // gone.jpg was never put in the memory file system, so it cannot be opened. The remark is
        // set for that row too.
        QCOMPARE(rig.converter.convert(kFolder, u"gone.jpg"_s, false, false, false), u"gone.jpg"_s);
        QCOMPARE(rig.state.rowRemark, noDateTakenRemark());
    }

    // Only "YYYY:MM:DD HH:MM:SS" in ASCII digits with a real calendar date is accepted. Trailing
    // NULs and spaces may follow, but nothing may lead.
    void dateTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << u"2026:08:12 10:15:02"_s << true;
        QTest::newRow("trailing NUL and spaces") << u"2026:08:12 10:15:02\u0000  "_s << true;
        QTest::newRow("first day") << u"0001:01:01 00:00:00"_s << true;
        QTest::newRow("last moment") << u"9999:12:31 23:59:59"_s << true;
        QTest::newRow("year 0") << u"0000:01:01 00:00:00"_s << false;
        QTest::newRow("month 0") << u"2026:00:12 10:15:02"_s << false;
        QTest::newRow("day 0") << u"2026:08:00 10:15:02"_s << false;
        QTest::newRow("April 31") << u"2026:04:31 10:15:02"_s << false;
        QTest::newRow("hour 24") << u"2026:08:12 24:00:00"_s << false;
        QTest::newRow("second 60") << u"2026:08:12 10:15:60"_s << false;
        QTest::newRow("dashes") << u"2026-08-12 10:15:02"_s << false;
        QTest::newRow("short") << u"2026:08:12 10:15"_s << false;
        QTest::newRow("leading space") << u" 2026:08:12 10:15:02"_s << false;
        // The last digit is a digit of another script, which is refused.
        QTest::newRow("other digits") << u"2026:08:12 10:15:0\u0663"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void dateTimes()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        PhotoReader::Taken taken;
        // parseDateTime fills taken and reports whether the text was valid.
        QCOMPARE(PhotoReader::parseDateTime(text, taken), valid);
    }

    void extensions()
    {
        // The match ignores case and needs the leading dot.
        for (const char* e : { ".jpg", ".JPEG", ".Tif", ".tiff", ".png", ".webp", ".heic", ".HEIF", ".HIF",
                 ".avif", ".dng", ".nef", ".arw", ".cr2", ".orf", ".rw2", ".raf", ".pef" })
            QVERIFY2(PhotoReader::readsExtension(QString::fromLatin1(e)), e);
        // "jpg" without its dot is refused, as are near misses such as ".jp" and ".jpgx".
        for (const char* e : { "", ".", ".gif", ".jp", ".jpgx", ".cr3", ".mp4", "jpg" })
            QVERIFY2(!PhotoReader::readsExtension(QString::fromLatin1(e)), e);
    }

    // Mutated fixtures, a few thousand from a fixed seed: bytes changed, cut, doubled and
    // moved. None may crash or hang the reader, and a date it gives is a real one.
    void mutatedFixturesNeverCrash()
    {
        const std::vector<QByteArray> seeds = { threeDates(), png(tiff({ { DateTime, kChanged } })),
            webp(tiff({}, { { DateTimeDigitized, kDigitized } })),
            tiff({ { Model, "M" } }, { { DateTimeOriginal, kOriginal }, { OffsetTimeOriginal, "+01:00" } }),
            writtenByExiv2(
                Exiv2::ImageType::jpeg, { { "Exif.Photo.DateTimeOriginal", kOriginal.constData() } }) };
        std::mt19937 random(20261213);
        const auto below = [&random](qsizetype n) {
            return static_cast<qsizetype>(
                std::uniform_int_distribution<qint64>(0, std::max<qint64>(n, 1) - 1)(random));
        };
        int dated = 0;
        for (int round = 0; round < 4000; ++round) {
            // Rounds take the five seeds in turn.
            QByteArray bytes = seeds[static_cast<size_t>(round) % seeds.size()];
            const int edits = 1 + static_cast<int>(below(8));
            // Stops early when a cut has emptied the bytes.
            for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
                const qsizetype at = below(bytes.size());
                switch (below(5)) {
                case 0: // a byte changed
                    bytes[at] = static_cast<char>(below(256));
                    break;
                case 1: // a byte at the edge of a number
                    bytes[at] = static_cast<char>(below(2) ? 0xff : 0x00);
                    break;
                case 2: // cut short
                    bytes.truncate(at);
                    break;
                case 3: // a run doubled
                    // A copy of up to 16 bytes from at is inserted at at. mid shortens it near the
                    // end.
                    bytes.insert(at, bytes.mid(at, 1 + below(16)));
                    break;
                default: // a run dropped
                    bytes.remove(at, 1 + below(16));
                    break;
                }
            }
            PhotoReader::Taken taken;
            // decode works on the bytes directly, with no file system.
            if (PhotoReader::decode(bytes, taken)) {
                ++dated;
                // Any date decode gives must be a real calendar date and time.
                QVERIFY(QDate::isValid(taken.year, taken.month, taken.day));
                QVERIFY(taken.hour < 24 && taken.minute < 60 && taken.second < 60);
            }
        }
        QVERIFY(dated > 0); // the mutations leave some of the dates whole
        // Exiv2's warnings about the damage never reach standard error.
        QVERIFY(Exiv2::LogMsg::level() == Exiv2::LogMsg::mute);
        QVERIFY(!Exiv2::LogMsg::handler());
    }

    // The option's rows: the log line names the template; --photo refuses an empty one.
    void optionRows()
    {
        Options o;
        o.photoNaming.set(true);
        o.photoTemplate.set(u"%Y %c"_s);
        // With the option on, logLines gives one line naming the template.
        QCOMPARE(OptionTable::row(&Options::photoNaming).logLines(o),
            QStringList { u"Pictures were named from the date they were taken, formatted as '%Y %c'"_s });
        o.photoNaming.set(false);
        // With the option off, the row logs nothing.
        QVERIFY(OptionTable::row(&Options::photoNaming).logLines(o).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPhoto)
#include "tst_photo.moc"
