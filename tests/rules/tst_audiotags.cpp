// SPDX-License-Identifier: GPL-3.0-or-later
#include "AudioBlocks.h"
#include "ConverterRig.h"
#include "FaultyFileSystem.h"
#include "TagBlock.h"
#include "TestFolder.h"

#include "rules/AudioTagReader.h"
#include "rules/AudioTagStream.h"

#include <QFile>
#include <QtTest>

using namespace AudioBlocks;

namespace {

// The pipeline as a preview pass runs it, MP3 naming and the audio tags on, the case rules out
// of the way, over the real file system with its reads recorded.
struct Pipeline {
    Pipeline()
    {
        // Both options must be on for any audio file other than MP3 to be opened at all, as
        // optionOff shows.
        rig.options.mp3Naming.set(true);
        rig.options.audioTags.set(true);
        // With the case rules kept out of the way, the expected names can be written exactly as
        // the tags spell them.
        rig.keepCase();
        // This call runs with an empty folder and name before any fixture file exists.
        converter.convert(QString(), QString(), false, false, true);
    }

    // The new name of a file name holding content, made in a folder of its own.
    QString nameOf(const QString& name, const QByteArray& content)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        // A short write would make every expectation meaningless, so qFatal ends the whole run
        // instead of failing one row.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write the fixture");
        file.close();
        // Clearing the record here leaves only the reads of the conversion below in bytesRead and
        // in the reads checked by unreadable.
        recorded.reads.clear();
        // The folder is passed with a trailing slash, and the third flag is false, unlike in the
        // constructor's call.
        return converter.convert(folder.path() + u'/', name, false, false, false);
    }

    // Sums the length of every recorded read. Bytes read twice count twice, so comparing the sum
    // with the file size bounds the total work, not just how far the reads reach.
    qint64 bytesRead() const
    {
        qint64 n = 0;
        for (const FaultyFileSystem::Read& r : recorded.reads)
            n += r.n;
        return n;
    }

    // Members initialise in declaration order. recorded wraps rig.fs, and converter uses rig and
    // recorded, so this order must stay.
    ConverterRig rig;
    TestFolder folder;
    FaultyFileSystem recorded { rig.fs };
    Converter converter { rig.options, rig.state, recorded, rig.messenger };
};

// The same three values appear under the Vorbis, ID3v2.3 and APE keys below, so every format
// expects the same new name.
const Items kBeatles { { "TITLE", QStringLiteral("Yesterday") }, { "ARTIST", QStringLiteral("The Beatles") },
    { "ALBUM", QStringLiteral("Help!") } };

// The ilst items of title, artist and album.
QByteArray beatlesItems()
{
    // Literals are split after "\xa9" wherever the next letter is a hex digit (A, a, d, c).
    // Otherwise C++ would read that letter as part of the escape.
    return mp4Text("\xa9nam", QStringLiteral("Yesterday"))
        + mp4Text("\xa9"
                  "ART",
            QStringLiteral("The Beatles"))
        + mp4Text("\xa9"
                  "alb",
            QStringLiteral("Help!"));
}

const Items kBeatlesId3 { { "TIT2", QStringLiteral("Yesterday") }, { "TPE1", QStringLiteral("The Beatles") },
    { "TALB", QStringLiteral("Help!") } };

const Items kBeatlesApe { { "Title", QStringLiteral("Yesterday") },
    { "Artist", QStringLiteral("The Beatles") }, { "Album", QStringLiteral("Help!") } };

// A CHAP frame that embeds the one given, depth times over: TagLib 1.13 decodes such a nesting
// by recursion.
QByteArray nestedChapters(int depth)
{
    // Each level is a 10-byte frame header, the element ID "c", its end and 16 bytes of times.
    constexpr int kLevel = 28;
    QByteArray frames;
    // The product is taken in qsizetype so that a large depth cannot overflow int.
    frames.reserve(qsizetype { depth } * kLevel);
    // The outermost frame is emitted first, and its size covers every level inside it. Level L
    // states 28*L-10 bytes, its own 18 after the header plus 28 per inner level: level 1 states 18
    // and level 2 states 46.
    for (int level = depth; level >= 1; --level)
        frames += "CHAP" + bigEndian(static_cast<quint64>(kLevel * level - 10), 4) + QByteArray(2, '\0') + 'c'
            + QByteArray(17, '\0');
    return frames;
}

// Wraps body in an ID3v2.3 header, with the version bytes 3 and 0 and no flags.
QByteArray id3v23WithFrames(const QByteArray& body)
{
    QByteArray size(4, '\0');
    // The size is written as four 7-bit groups, most significant first. For example, a 300-byte
    // body gives 0, 0, 2, 44, since 300 = 2*128 + 44.
    for (int i = 3, n = static_cast<int>(body.size()); i >= 0; --i, n >>= 7)
        size[i] = static_cast<char>(n & 0x7f);
    // The header literal has an explicit length of 6 because it holds NUL bytes.
    return QByteArray("ID3\x03\x00\x00", 6) + size + body;
}

}

// Drives AudioTagReader through the Converter over fixture files. The tests check both the
// resulting names and the reads the file system recorded.
class TestAudioTags : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every format named from its own tags, each of them read through the one bounded reader.
    void eachFormat_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        const auto named = [](const char* extension) -> QString {
            return QStringLiteral("The Beatles - Yesterday (Help!)") + QLatin1String(extension);
        };

        QTest::newRow("flac") << "01.flac" << flac(kBeatles) << named(".flac");
        QTest::newRow("ogg vorbis") << "01.ogg" << oggVorbis(kBeatles) << named(".ogg");
        QTest::newRow("oga") << "01.oga" << oggVorbis(kBeatles) << named(".oga");
        QTest::newRow("opus") << "01.opus" << opus(kBeatles) << named(".opus");
        // An Opus stream in a .ogg file is still named, so which Ogg codec is read is settled by
        // the content, not by the extension.
        QTest::newRow("opus named .ogg") << "01.ogg" << opus(kBeatles) << named(".ogg");
        QTest::newRow("m4a") << "01.m4a" << m4a(beatlesItems()) << named(".m4a");
        // The second argument true writes the media before the tag items, so the tags must be
        // found behind it.
        QTest::newRow("m4b, media first") << "01.m4b" << m4a(beatlesItems(), true) << named(".m4b");
        QTest::newRow("wma") << "01.wma"
                             << wma(QStringLiteral("Yesterday"), QStringLiteral("The Beatles"), QString(),
                                    { { "WM/AlbumTitle", QStringLiteral("Help!") } })
                             << named(".wma");
        QTest::newRow("wav id3") << "01.wav" << wav(chunk("id3 ", id3v23(kBeatlesId3))) << named(".wav");
        QTest::newRow("wav ID3") << "01.wav" << wav(chunk("ID3 ", id3v23(kBeatlesId3))) << named(".wav");
        QTest::newRow("wav info") << "01.wav"
                                  << wav(wavInfo({ { "INAM", QStringLiteral("Yesterday") },
                                         { "IART", QStringLiteral("The Beatles") },
                                         { "IPRD", QStringLiteral("Help!") } }))
                                  << named(".wav");
        QTest::newRow("aiff") << "01.aiff" << aiff(chunk("ID3 ", id3v23(kBeatlesId3), false))
                              << named(".aiff");
        QTest::newRow("aif") << "01.aif" << aiff(chunk("ID3 ", id3v23(kBeatlesId3), false)) << named(".aif");
        QTest::newRow("ape") << "01.ape"
                             << "MAC " + kSamples + apeTag(kBeatlesApe) << named(".ape");
        QTest::newRow("wavpack") << "01.wv"
                                 << "wvpk" + kSamples + apeTag(kBeatlesApe) << named(".wv");
        QTest::newRow("musepack") << "01.mpc"
                                  << "MPCK" + kSamples + apeTag(kBeatlesApe) << named(".mpc");
        // Matching the extension ignores case, and the new name keeps the extension as it was
        // written.
        QTest::newRow("extension in capitals") << "01.FLAC" << flac(kBeatles) << named(".FLAC");
        // Fields fill in from the next tag of the same file.
        QTest::newRow("flac, ID3v1 tail fills blanks")
            << "01.flac"
            << flac(Items { { "TITLE", QStringLiteral("Yesterday") } })
                + tagBlock("Other", "The Beatles", "Help!")
            << named(".flac");
        // With no other tag in the file, the ID3v1 block at the end supplies every field.
        QTest::newRow("ape, ID3v1 tail alone")
            << "01.ape"
            << "MAC " + kSamples + tagBlock("Yesterday", "The Beatles", "Help!") << named(".ape");
        // The album comes from the ID3v2 tag in front, and the other fields come from the FLAC
        // comment behind it.
        QTest::newRow("flac behind an ID3v2 tag") << "01.flac"
                                                  << id3v23({ { "TALB", QStringLiteral("Help!") } })
                + flac(Items {
                    { "TITLE", QStringLiteral("Yesterday") }, { "ARTIST", QStringLiteral("The Beatles") } })
                                                  << named(".flac");
        // The ID3v2 title wins over the INFO "Other", and only the blank fields come from INFO.
        QTest::newRow("wav, INFO fills blanks of ID3v2")
            << "01.wav"
            << wav(chunk("id3 ", id3v23({ { "TIT2", QStringLiteral("Yesterday") } }))
                   + wavInfo({ { "INAM", QStringLiteral("Other") }, { "IART", QStringLiteral("The Beatles") },
                       { "IPRD", QStringLiteral("Help!") } }))
            << named(".wav");
        // Not a format of the list, or not a file of its format: the name stays.
        QTest::newRow("other extension") << "01.mp4" << m4a(beatlesItems()) << "01.mp4";
        // The extension picks the format, and content of another format under it is not named.
        QTest::newRow("flac that is an ogg") << "01.flac" << oggVorbis(kBeatles) << "01.flac";
        QTest::newRow("ogg of another codec")
            << "01.ogg" << oggPage("\x80theora" + QByteArray(40, '\0'), 0, 2) << "01.ogg";
        QTest::newRow("empty file") << "01.m4a" << QByteArray() << "01.m4a";
    }
    void eachFormat()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        Pipeline p;
        QTEST(p.nameOf(fileName, content), "expected");
        // No conversion may read more in total than the file holds, even for files it names.
        QVERIFY(p.bytesRead() <= content.size());
    }

    // Present and missing fields choose the template and the fallbacks, as for MP3 files.
    void fields_data()
    {
        QTest::addColumn<QString>("templ"); // replaces template 0..3 ("" keeps the start-up ones)
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");

        // TRACKNUMBER is present but unused by the template, and DATE is cut to its year.
        const Items all { { "TITLE", QStringLiteral("Yesterday") },
            { "ARTIST", QStringLiteral("The Beatles") }, { "ALBUM", QStringLiteral("Help!") },
            { "DATE", QStringLiteral("1965-08-06") }, { "GENRE", QStringLiteral("Pop") },
            { "COMMENT", QStringLiteral("Mono") }, { "TRACKNUMBER", QStringLiteral("13") } };
        // "%%" yields a single "%".
        QTest::newRow("vorbis: every field")
            << "%t;%a;%m;%y;%g;%c;%%"
            << "1.flac" << flac(all) << "Yesterday;The Beatles;Help!;1965;Pop;Mono;%.flac";
        QTest::newRow("vorbis: YEAR when no DATE")
            << "%t %y"
            << "1.ogg"
            << oggVorbis({ { "TITLE", QStringLiteral("Yesterday") }, { "YEAR", QStringLiteral("1965") } })
            << "Yesterday 1965.ogg";
        // Keys match in any case. With the start-up templates, artist and title give "Artist -
        // Title".
        QTest::newRow("vorbis: lower-case keys")
            << ""
            << "1.opus"
            << opus({ { "title", QStringLiteral("Yesterday") }, { "artist", QStringLiteral("The Beatles") } })
            << "The Beatles - Yesterday.opus";
        QTest::newRow("vorbis: title only")
            << ""
            << "1.flac" << flac(Items { { "TITLE", QStringLiteral("Yesterday") } }) << "Yesterday.flac";
        // Without an artist, the start-up templates fall back to "Title (Album)".
        QTest::newRow("vorbis: album, no artist")
            << ""
            << "1.flac"
            << flac(Items { { "TITLE", QStringLiteral("Yesterday") }, { "ALBUM", QStringLiteral("Help!") } })
            << "Yesterday (Help!).flac";
        // A field of spaces only counts as missing, so the artist becomes "(Unknown Artist)" like
        // the absent fields.
        QTest::newRow("vorbis: blanks become the unknowns")
            << "%t;%a;%m;%y;%g;%c"
            << "1.flac"
            << flac(Items { { "TITLE", QStringLiteral("Yesterday") }, { "ARTIST", QStringLiteral("  ") } })
            << "Yesterday;(Unknown Artist);(Unknown Album);(Unknown Year);(Unknown Genre);(Unknown "
               "Comment).flac";
        // A title is required, and without one the name stays even though the artist is present.
        QTest::newRow("vorbis: no title keeps the name")
            << ""
            << "1.flac" << flac(Items { { "ARTIST", QStringLiteral("The Beatles") } }) << "1.flac";
        QTest::newRow("vorbis: title of spaces keeps the name")
            << ""
            << "1.flac" << flac(Items { { "TITLE", QStringLiteral("   ") } }) << "1.flac";
        QTest::newRow("vorbis: spaces trimmed")
            << ""
            << "1.flac" << flac(Items { { "TITLE", QStringLiteral("  Yesterday ") } }) << "Yesterday.flac";
        QTest::newRow("vorbis: no comment block") << ""
                                                  << "1.flac" << flac(QList<QByteArray>()) << "1.flac";

        const QByteArray mp4All = mp4Text("\xa9nam", QStringLiteral("Yesterday"))
            + mp4Text("\xa9"
                      "ART",
                QStringLiteral("The Beatles"))
            + mp4Text("\xa9"
                      "alb",
                QStringLiteral("Help!"))
            + mp4Text("\xa9"
                      "day",
                QStringLiteral("1965-08-06T00:00:00Z"))
            + mp4Text("\xa9gen", QStringLiteral("Pop"))
            + mp4Text("\xa9"
                      "cmt",
                QStringLiteral("Mono"))
            + mp4Track(13, 14);
        // A date with a time part is cut to its year, and the track item is present but unused.
        QTest::newRow("mp4: every field")
            << "%t;%a;%m;%y;%g;%c"
            << "1.m4a" << m4a(mp4All) << "Yesterday;The Beatles;Help!;1965;Pop;Mono.m4a";
        QTest::newRow("mp4: title only")
            << ""
            << "1.m4a" << m4a(mp4Text("\xa9nam", QStringLiteral("Yesterday"))) << "Yesterday.m4a";
        QTest::newRow("mp4: no title keeps the name") << ""
                                                      << "1.m4a"
                                                      << m4a(mp4Text("\xa9"
                                                                     "ART",
                                                             QStringLiteral("X")))
                                                      << "1.m4a";

        // The arguments are title, artist, comment and then further attributes, so all six fields
        // come from the two places.
        QTest::newRow("asf: every field")
            << "%t;%a;%m;%y;%g;%c"
            << "1.wma"
            << wma(QStringLiteral("Yesterday"), QStringLiteral("The Beatles"), QStringLiteral("Mono"),
                   { { "WM/AlbumTitle", QStringLiteral("Help!") }, { "WM/Year", QStringLiteral("1965") },
                       { "WM/Genre", QStringLiteral("Pop") } })
            << "Yesterday;The Beatles;Help!;1965;Pop;Mono.wma";
        QTest::newRow("asf: no title keeps the name")
            << ""
            << "1.wma" << wma(QString(), QStringLiteral("The Beatles"), QString(), {}) << "1.wma";

        QTest::newRow("ape: every field") << "%t;%a;%m;%y;%g;%c"
                                          << "1.ape"
                                          << "MAC " + kSamples
                + apeTag(
                    { { "Title", QStringLiteral("Yesterday") }, { "Artist", QStringLiteral("The Beatles") },
                        { "Album", QStringLiteral("Help!") }, { "Year", QStringLiteral("1965") },
                        { "Genre", QStringLiteral("Pop") }, { "Comment", QStringLiteral("Mono") } })
                                          << "Yesterday;The Beatles;Help!;1965;Pop;Mono.ape";

        // ID3v2 in WAV and AIFF reads as it does in MP3 files: a genre number is named from the
        // same table.
        QTest::newRow("wav id3: every field")
            << "%t;%a;%m;%y;%g;%c"
            << "1.wav"
            << wav(chunk("id3 ",
                   id3v23({ { "TIT2", QStringLiteral("Yesterday") },
                       { "TPE1", QStringLiteral("The Beatles") }, { "TALB", QStringLiteral("Help!") },
                       { "TYER", QStringLiteral("1965") }, { "TCON", QStringLiteral("(13)") } })))
            << "Yesterday;The Beatles;Help!;1965;Pop;(Unknown Comment).wav";
        QTest::newRow("wav info: every field")
            << "%t;%a;%m;%y;%g;%c"
            << "1.wav"
            << wav(wavInfo(
                   { { "INAM", QStringLiteral("Yesterday") }, { "IART", QStringLiteral("The Beatles") },
                       { "IPRD", QStringLiteral("Help!") }, { "ICRD", QStringLiteral("1965") },
                       { "IGNR", QStringLiteral("Pop") }, { "ICMT", QStringLiteral("Mono") } }))
            << "Yesterday;The Beatles;Help!;1965;Pop;Mono.wav";
        // A bare genre number is named from the same table as the "(13)" form in the row above.
        QTest::newRow("aiff: genre number")
            << "%t %g"
            << "1.aiff"
            << aiff(chunk("ID3 ",
                   id3v23({ { "TIT2", QStringLiteral("Yesterday") }, { "TCON", QStringLiteral("17") } }),
                   false))
            << "Yesterday Rock.aiff";
        // The genre of a Vorbis comment is its text, even when it is a number.
        QTest::newRow("vorbis: genre number is text")
            << "%t %g"
            << "1.flac"
            << flac(Items { { "TITLE", QStringLiteral("Yesterday") }, { "GENRE", QStringLiteral("17") } })
            << "Yesterday 17.flac";
    }
    void fields()
    {
        QFETCH(QString, templ);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        Pipeline p;
        // Every entry of mp3Templates gets the row's template, so whichever entry the present
        // fields choose, the result is the same.
        if (!templ.isEmpty())
            for (auto& t : p.rig.options.mp3Templates)
                t.set(templ);
        QTEST(p.nameOf(fileName, content), "expected");
    }

    // With the option off, or MP3 naming off, other audio files are not even opened.
    void optionOff_data()
    {
        QTest::addColumn<bool>("mp3");
        QTest::addColumn<bool>("audio");
        QTest::newRow("audio tags off") << true << false;
        QTest::newRow("mp3 naming off") << false << true;
    }
    void optionOff()
    {
        QFETCH(bool, mp3);
        QFETCH(bool, audio);
        Pipeline p;
        p.rig.options.mp3Naming.set(mp3);
        p.rig.options.audioTags.set(audio);
        QCOMPARE(p.nameOf(QStringLiteral("01.flac"), flac(kBeatles)), QStringLiteral("01.flac"));
        // Zero OpenForReading calls shows that a disabled file is not opened at all, not merely
        // opened and ignored.
        QCOMPARE(p.recorded.calls(FaultyFileSystem::Op::OpenForReading), 0);
    }

    // A file that cannot be opened, or whose reading fails at any read, keeps its name.
    void unreadable_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("flac") << "1.flac" << flac(kBeatles);
        // The 20000 bytes of media sit in front of the tags, so the reads span more than one
        // region.
        QTest::newRow("m4a, media first") << "1.m4a" << m4a(beatlesItems(), true, QByteArray(20000, 'x'));
        QTest::newRow("wav") << "1.wav" << wav(chunk("id3 ", id3v23(kBeatlesId3)));
        // The file carries both an APE tag and an ID3v1 tail, so the read of either can fail.
        QTest::newRow("ape with ID3v1") << "1.ape"
                                        << "MAC " + kSamples + apeTag(kBeatlesApe) + tagBlock("Yesterday");
    }
    void unreadable()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        {
            Pipeline p;
            // Only the first open fails, with EACCES, and the name must stay.
            p.recorded.failOn(FaultyFileSystem::Op::OpenForReading, 1, EACCES);
            QCOMPARE(p.nameOf(fileName, content), fileName);
        }
        // The n-th read fails, for each n until the file is read before any fails.
        for (int n = 1;; ++n) {
            Pipeline p;
            p.recorded.failOn(FaultyFileSystem::Op::Read, n, EIO);
            const QString name = p.nameOf(fileName, content);
            if (static_cast<int>(p.recorded.reads.size()) < n) {
                // n > 1 shows that naming needed at least one read. The name check below shows
                // that the same file names fine when no read fails.
                QVERIFY(n > 1);
                QVERIFY(name.startsWith(QLatin1String("The Beatles - Yesterday")));
                break;
            }
            QCOMPARE(name, fileName);
        }
    }

    // Damaged files end fast, read no more than they hold and keep their names (or get the
    // name of what is sound in them).
    void damaged_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        const auto named = [](const char* extension) -> QString {
            return QStringLiteral("The Beatles - Yesterday (Help!)") + QLatin1String(extension);
        };

        const QByteArray comment = vorbisComment(kBeatles);
        // The fourth argument states a block size of 0xffffff, far past the end of the file.
        QTest::newRow("flac block past the end")
            << "1.flac" << flac(QList<QByteArray> { flacBlock(4, comment, true, 0xffffff) }) << "1.flac";
        QTest::newRow("flac zero-sized comment")
            << "1.flac" << flac(QList<QByteArray> { flacBlock(4, QByteArray(), true) }) << "1.flac";
        // The four bytes at offset 10 of the comment are overwritten with 0xffffffff, a count of
        // fields no file this size can hold.
        QTest::newRow("flac field count past the end")
            << "1.flac"
            << flac(QList<QByteArray> {
                   flacBlock(4, comment.left(10) + littleEndian(0xffffffffu, 4) + comment.mid(14), true) })
            << "1.flac";
        // The file has 300000 bytes and no FLAC stream header anywhere.
        QTest::newRow("flac, stream header missing") << "1.flac" << QByteArray(300000, 'x') << "1.flac";
        // The four size bytes 0x7f decode as 7-bit groups to 0x0fffffff, about 256 MiB, so the
        // tag's end lies far past the file.
        QTest::newRow("flac behind an ID3v2 tag past the end")
            << "1.flac" << QByteArray("ID3\x03\x00\x00\x7f\x7f\x7f\x7f", 10) + flac(kBeatles) << "1.flac";
        // The tag is 20000 nested CHAP frames, 560000 bytes in all. It may neither end the run nor
        // hide the FLAC behind it, which must still be named.
        QTest::newRow("flac behind nested chapters")
            << "1.flac" << id3v23WithFrames(nestedChapters(20000)) + flac(kBeatles)
            << "The Beatles - Yesterday (Help!).flac";

        const QByteArray ogg = oggVorbis(kBeatles);
        QTest::newRow("ogg cut in the comment") << "1.ogg" << ogg.left(100) << "1.ogg";
        // Only the 27-byte header and the 255-entry segment table of the second page are kept, so
        // its payload never arrives.
        QTest::newRow("ogg page that never ends")
            << "1.ogg" << ogg.left(58) + oggPage(QByteArray(255 * 254, 'x'), 1, 0).left(27 + 255) << "1.ogg";

        const QByteArray items = beatlesItems();
        QTest::newRow("mp4 item past the end")
            << "1.m4a" << m4a(box("\xa9nam", QByteArray(), 0x7fffffff) + items) << "1.m4a";
        // A box of size 0 extends to the end of the file, so the tags in front of it still count.
        QTest::newRow("mp4 box of size 0 runs to the end")
            << "1.m4a" << m4a(items) + box("free", QByteArray(16, '\0'), 0)
            << "The Beatles - Yesterday (Help!).m4a";
        // A stated size of 4 is smaller than the 8-byte box header, and the whole file keeps its
        // name.
        QTest::newRow("mp4 box smaller than its header")
            << "1.m4a" << box("ftyp", "M4A ", 4) + m4a(items) << "1.m4a";
        // Size 1 means a 64-bit size follows the type. Here it points past the end, behind the
        // tags, which still count.
        QTest::newRow("mp4 64-bit size past the end")
            << "1.m4a" << m4a(items) + bigEndian(1, 4) + "free" + bigEndian(0x7fffffffffffffffull, 8)
            << "The Beatles - Yesterday (Help!).m4a";
        {
            QByteArray nested;
            const int depth = 100000;
            nested.reserve(depth * 8);
            for (int i = 0; i < depth; ++i)
                nested += bigEndian(static_cast<quint64>(8 * (depth - i)), 4) + "moov";
            QTest::newRow("mp4 boxes nested 100000 deep") << "1.m4a" << nested << "1.m4a";
        }
        // Millions of tiny parts would each cost TagLib a read and an object: it is given no more
        // reads than sound files need, and the tag behind them is out of reach.
        QByteArray tinyBoxes;
        // Each free box is an 8-byte header with no body, giving 1.6 MB of boxes before the file's
        // own.
        for (int i = 0; i < 200000; ++i)
            tinyBoxes += bigEndian(8, 4) + "free";
        QTest::newRow("mp4 tag behind 200000 boxes") << "1.m4a" << tinyBoxes + m4a(items) << "1.m4a";
        QByteArray emptyBlocks;
        // 200000 empty blocks come before the comment block, which is the only one flagged true.
        for (int i = 0; i < 200000; ++i)
            emptyBlocks += flacBlock(1, QByteArray(), false);
        QTest::newRow("flac comment behind 200000 blocks")
            << "1.flac" << flac(QList<QByteArray> { emptyBlocks + flacBlock(4, comment, true) }) << "1.flac";

        // A LIST chunk stating 0xfffffff0 bytes, and no tag to fall back on, leaves the name.
        QTest::newRow("wav chunk past the end")
            << "1.wav" << wav(chunk("LIST", QByteArray("INFO"), true, 0xfffffff0)) << "1.wav";
        // A whole tag in a chunk that claims more than the file holds still counts.
        QTest::newRow("wav id3 chunk past the end")
            << "1.wav" << wav(chunk("id3 ", id3v23(kBeatlesId3), true, 0x7ffffff0)) << named(".wav");
        // The chunk size is right, but the tag inside is cut to 30 bytes, so no name comes from
        // it.
        QTest::newRow("wav id3 tag past its chunk")
            << "1.wav" << wav(chunk("id3 ", id3v23(kBeatlesId3).left(30))) << "1.wav";
        // The RIFF body is 200000 zero bytes, which read as 8-byte chunk headers of size 0, that
        // is 25000 empty chunks.
        QTest::newRow("wav of empty chunks") << "1.wav" << wav(QByteArray(200000, '\0')) << "1.wav";
        // mid(10) drops the second tag's own header, so its frames follow the chapters inside one
        // tag body, and they must still be reached.
        QTest::newRow("wav with nested chapters")
            << "1.wav"
            << wav(chunk("id3 ", id3v23WithFrames(nestedChapters(20000) + id3v23(kBeatlesId3).mid(10))))
            << "The Beatles - Yesterday (Help!).wav";
        // As with WAV, a whole tag inside an oversized chunk still names the file.
        QTest::newRow("aiff chunk past the end")
            << "1.aiff" << aiff(chunk("ID3 ", id3v23(kBeatlesId3), false, 0xfffffff0)) << named(".aiff");
        // Cutting the last 20 bytes takes the end of the tag with it.
        QTest::newRow("aiff tag cut by the end")
            << "1.aiff" << aiff(chunk("ID3 ", id3v23(kBeatlesId3), false)).chopped(20) << "1.aiff";

        QTest::newRow("ape tag size past the end")
            << "1.ape"
            << "MAC " + kSamples + apeTag(kBeatlesApe, 0x7ffffff0) << "1.ape";
        // Dropping the first 40 bytes leaves a cut tag and no "MAC " header.
        QTest::newRow("ape tag cut") << "1.ape" << apeTag(kBeatlesApe).mid(40) << "1.ape";

        QByteArray wmaObjects = wma(QStringLiteral("Yesterday"), QString(), QString(), {});
        // The ASF header's GUID and 64-bit size fill the first 24 bytes, so this overwrites its
        // object count. The file is then cut to 200 bytes.
        wmaObjects.replace(24, 4, littleEndian(0x7fffffff, 4));
        QTest::newRow("wma object count past the end") << "1.wma" << wmaObjects.left(200) << "1.wma";
    }
    void damaged()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        Pipeline p;
        QTEST(p.nameOf(fileName, content), "expected");
        QVERIFY(p.bytesRead() <= content.size());
    }

    // A file larger than the bound, whose headers send the reader on and on: at most the bound
    // is read, and no read goes past the file.
    void boundedRead_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("head");
        // A picture block that claims nearly 16 MiB before the comment.
        QTest::newRow("flac picture") << "1.flac"
                                      << flac(QList<QByteArray> { flacBlock(6, QByteArray(), false, 0xfffff0),
                                             flacBlock(4, vorbisComment(kBeatles), true) });
        QTest::newRow("no stream header") << "1.flac" << QByteArray("junk");
        QTest::newRow("ogg packet of many pages") << "1.ogg" << oggVorbis(kBeatles).left(58);
        QTest::newRow("mp4 item of 1 GiB") << "1.m4a" << m4a(box("\xa9nam", QByteArray(), 0x40000000));
        QTest::newRow("ape tag of 1 GiB") << "1.ape" << apeTag(kBeatlesApe, 0x40000000);
    }
    void boundedRead()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, head);
        Pipeline p;
        // The fixture is written here rather than by nameOf, so that it can be grown to 40 MiB
        // before conversion.
        const QString path = p.folder.filePath(fileName);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(head);
            // The rest of 40 MiB: a hole where the file system allows, read as pages of Ogg
            // packet continuations for the Ogg file.
            QVERIFY(file.resize(40 * 1024 * 1024));
        }
        // The size is taken after the QFile above has closed, so it includes the resize.
        const qint64 size = QFileInfo(path).size();
        QCOMPARE(p.converter.convert(p.folder.path() + u'/', fileName, false, false, false), fileName);
        // The total of all reads must stay within kMaxBytes, however far the headers point.
        QVERIFY2(p.bytesRead() <= AudioTagReader::kMaxBytes, qPrintable(QString::number(p.bytesRead())));
        // Each read must end within the file, whatever size a header states.
        for (const FaultyFileSystem::Read& r : p.recorded.reads)
            QVERIFY(r.offset + r.n <= size);
    }

    // An M4A file whose tags sit after the media is read by seeking over the media.
    void mediaIsSeekedOver()
    {
        Pipeline p;
        // 8 MiB of media come before the tags, so reading through them would far exceed the bound
        // checked below.
        const QByteArray file = m4a(beatlesItems(), true, QByteArray(8 * 1024 * 1024, '\x5a'));
        QCOMPARE(
            p.nameOf(QStringLiteral("1.m4a"), file), QStringLiteral("The Beatles - Yesterday (Help!).m4a"));
        // Fewer than four pages read in total shows that the media was skipped by seeking rather
        // than read.
        QVERIFY2(p.bytesRead() < 4 * PagedFile::kPageSize, qPrintable(QString::number(p.bytesRead())));
    }

    void readsExtension_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("read");
        // Mixed and upper case, as in ".Flac" and ".WV", are accepted.
        for (const char* e : { ".flac", ".ogg", ".oga", ".opus", ".m4a", ".m4b", ".wma", ".wav", ".aif",
                 ".aiff", ".ape", ".wv", ".mpc", ".Flac", ".WV" })
            QTest::newRow(e) << QString::fromLatin1(e) << true;
        // The argument is the extension with its dot. A missing dot, a further suffix, a near name
        // such as ".fla", or a bare dot is refused.
        for (const char* e : { ".mp3", ".mp4", ".flac.bak", "flac", ".fla", "", "." })
            QTest::newRow(e) << QString::fromLatin1(e) << false;
    }
    void readsExtension()
    {
        QFETCH(QString, extension);
        QTEST(AudioTagReader::readsExtension(extension), "read");
    }
};

QTEST_GUILESS_MAIN(TestAudioTags)
#include "tst_audiotags.moc"
