// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"
#include "rules/Converter.h"
#include "rules/Id3v2FrameWalker.h"
#include "rules/Id3v2Reader.h"
#include "settings/Options.h"

#include "FaultyFileSystem.h"
#include "ScriptedMessenger.h"
#include "TagBlock.h"
#include "TestSupport.h"

#include <QtTest>

#include <commentsframe.h>
#include <id3v2tag.h>
#include <textidentificationframe.h>

#include <algorithm>
#include <initializer_list>

namespace {

using Encoding = TagLib::String::Type;

// One frame for renderTag to build: a frame ID, plus the text it carries.
struct TextFrame {
    const char* id;
    QString text;
};

// The text goes through UTF-8 with the type named explicitly, so characters outside Latin-1
// (Greek, Japanese, emoji) reach TagLib intact.
TagLib::String tagString(const QString& text)
{
    return TagLib::String(text.toUtf8().toStdString(), TagLib::String::UTF8);
}

// An ID3v2 tag written by TagLib, with every frame in encoding. "COMM" is a comment without a
// description; every other ID is a text frame.
QByteArray renderTag(
    TagLib::ID3v2::Version version, Encoding encoding, std::initializer_list<TextFrame> frames)
{
    // addFrame hands each heap-allocated frame to the tag, which owns and deletes it; nothing here
    // frees them.
    TagLib::ID3v2::Tag tag;
    for (const TextFrame& f : frames) {
        if (qstrcmp(f.id, "COMM") == 0) {
            auto* comment = new TagLib::ID3v2::CommentsFrame(encoding);
            // A comment frame carries a three-letter language code ahead of its text, so one is
            // set.
            comment->setLanguage("eng");
            comment->setText(tagString(f.text));
            tag.addFrame(comment);
        } else {
            auto* text = new TagLib::ID3v2::TextIdentificationFrame(TagLib::ByteVector(f.id), encoding);
            text->setText(tagString(f.text));
            tag.addFrame(text);
        }
    }
    // render writes the header and frames in the requested version, and the bytes are copied into
    // a QByteArray the caller owns.
    const TagLib::ByteVector bytes = tag.render(version);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// 2.3 has no UTF-8 encoding, so its default is UTF-16 with a byte-order mark; 2.4 below defaults
// to UTF-8.
QByteArray v23(std::initializer_list<TextFrame> frames, Encoding encoding = TagLib::String::UTF16)
{
    return renderTag(TagLib::ID3v2::v3, encoding, frames);
}

QByteArray v24(std::initializer_list<TextFrame> frames, Encoding encoding = TagLib::String::UTF8)
{
    return renderTag(TagLib::ID3v2::v4, encoding, frames);
}

// Writes the 28-bit sync-safe form: four bytes of seven bits each, most significant first, with
// the high bit of each byte clear. For example, 200 = 1·128 + 72 gives 00 00 01 48. Bits above 28
// are lost.
QByteArray syncSafe(quint32 n)
{
    QByteArray out(4, '\0');
    for (int i = 3; i >= 0; --i, n >>= 7)
        out[i] = static_cast<char>(n & 0x7f);
    return out;
}

// Writes n in count bytes, most significant first; bits beyond 8·count are dropped. For example,
// 400 in three bytes gives 00 01 90.
QByteArray bigEndian(quint32 n, int count)
{
    QByteArray out(count, '\0');
    for (int i = count - 1; i >= 0; --i, n >>= 8)
        out[i] = static_cast<char>(n & 0xff);
    return out;
}

// A tag put together by hand (for what TagLib will not write): header of version major with
// flags, declaring exactly body's size unless declared says otherwise.
QByteArray rawTag(int major, const QByteArray& body, int flags = 0, qint64 declared = -1)
{
    // The header is "ID3", the major version, revision 0, the flags byte, then the sync-safe size.
    // That size counts only the body, not these ten header bytes.
    QByteArray out("ID3");
    out += static_cast<char>(major);
    out += '\0';
    out += static_cast<char>(flags);
    // When declared is given, it replaces the real size, so tests can build headers that claim
    // more or fewer bytes than follow them.
    out += syncSafe(static_cast<quint32>(declared < 0 ? body.size() : declared));
    return out + body;
}

// A Latin-1 text frame of version major; size overrides the declared size when not -1.
QByteArray rawFrame(
    int major, const QByteArray& id, const QByteArray& text, qint64 size = -1, int formatFlags = 0)
{
    // The payload is encoding byte 0 (Latin-1) followed by the text, with no terminator.
    const QByteArray payload = '\0' + text;
    const auto n = static_cast<quint32>(size < 0 ? payload.size() : size);
    // 2.2 frames have a three-byte ID and a three-byte plain size, with no flags. 2.3 uses a
    // four-byte plain size and 2.4 a sync-safe one, both followed by a zero status byte and then
    // the format-flags byte.
    if (major == 2)
        return id + bigEndian(n, 3) + payload;
    return id + (major == 4 ? syncSafe(n) : bigEndian(n, 4)) + '\0' + static_cast<char>(formatFlags)
        + payload;
}

// A frame of version major holding payload as it stands (encoding byte included).
QByteArray payloadFrame(int major, const QByteArray& id, const QByteArray& payload, int formatFlags = 0)
{
    // Unlike rawFrame, the declared size here always matches the payload, and the payload supplies
    // its own encoding byte.
    const auto n = static_cast<quint32>(payload.size());
    if (major == 2)
        return id + bigEndian(n, 3) + payload;
    return id + (major == 4 ? syncSafe(n) : bigEndian(n, 4)) + '\0' + static_cast<char>(formatFlags)
        + payload;
}

// Text in UTF-16 of either byte order, without a byte-order mark.
QByteArray utf16(const QString& text, bool bigEndian)
{
    // Each QChar is one UTF-16 code unit, so a character outside the BMP comes out as its two
    // surrogates in turn. No terminator is added.
    QByteArray out;
    for (const QChar c : text) {
        const char hi = static_cast<char>(c.unicode() >> 8);
        const char lo = static_cast<char>(c.unicode() & 0xff);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    }
    return out;
}

// FF FE marks little-endian UTF-16 and FE FF big-endian.
const QByteArray kLittle("\xff\xfe", 2); // byte-order marks
const QByteArray kBig("\xfe\xff", 2);

// Every field of a and b the same.
void compareFields(const Id3v2Reader::Fields& a, const Id3v2Reader::Fields& b)
{
    // QCOMPARE inside this helper returns only from the helper on a mismatch, so callers that loop
    // check QTest::currentTestFailed() afterwards.
    QCOMPARE(a.title, b.title);
    QCOMPARE(a.artist, b.artist);
    QCOMPARE(a.album, b.album);
    QCOMPARE(a.year, b.year);
    QCOMPARE(a.comment, b.comment);
    QCOMPARE(a.genre, b.genre);
}

// Audio bytes long enough to hold any of the small tags above many times.
const QByteArray kFrames = kAudio + QByteArray(4096, '\x55');

// The furthest a read from the start of a file reached, of the reads fs recorded.
qint64 headReach(const FaultyFileSystem& fs)
{
    // Only reads starting at offset 0 count; the result is the largest byte count among them, or 0
    // if none started there.
    qint64 reach = 0;
    for (const FaultyFileSystem::Read& read : fs.reads) {
        if (read.offset == 0)
            reach = std::max(reach, read.n);
    }
    return reach;
}

// The pipeline as a preview pass runs it, MP3 naming on and the case rules out of the way.
struct Rig {
    // Templates are overwritten only when templ is non-empty; otherwise the start-up templates
    // apply. The constructor then makes the empty reset call that resetCallChangesNoCounts shows
    // leaves the counters at zero, before any file is named.
    explicit Rig(bool id3v2, const QString& templ = QString())
    {
        options.mp3Naming.set(true);
        options.readId3v2.set(id3v2 ? 1 : 0);
        options.nameCase.set(4);
        options.capsAfter.set(false);
        options.extensionCase.set(2);
        if (!templ.isEmpty()) {
            for (Options::Text& t : options.mp3Templates)
                t.set(templ);
        }
        converter.convert(QString(), QString(), false, false, true);
    }
    // These are the same arguments tst_converter uses for a call that names a file and counts it.
    QString convert(const QString& folder, const QString& name)
    {
        return converter.convert(folder, name, false, true, false);
    }

    // Declaration order is construction order: posix must exist before fs wraps it, and options,
    // state, fs and messenger must all exist before converter takes references to them.
    Options options;
    ConversionState state;
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    // Wraps the real file system, records each read's offset and length and the count of each
    // operation, and can be told to fail on a given call.
    FaultyFileSystem fs { *posix };
    ScriptedMessenger messenger;
    Converter converter { options, state, fs, messenger };
};

// Reads a byte as 0 to 255; a plain char may be signed, which would turn 0xff into -1.
int byteOf(const QByteArray& bytes, qsizetype i)
{
    return static_cast<unsigned char>(bytes[i]);
}

// A template using all six field tokens; the rows show the order as title, artist, album, year,
// genre, comment.
const QString kEvery = QStringLiteral("%t, %a, %m, %y, %g, %c");

}

// Tests naming from ID3v2 tags end to end. It also tests the reader's own decode against
// decodeWithTagLib, along with the size and offset limits and the genre rules.
class TestId3v2 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each file named with the option on, then off; off, the ID3v2 tag is never read.
    void naming_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("templ"); // all four templates; "": the start-up ones
        QTest::addColumn<QString>("on");
        QTest::addColumn<QString>("off");

        const QString greek = QString::fromUtf8("Καλημέρα");
        const QString japanese = QString::fromUtf8("さくら");
        const QString cafe = QString::fromUtf8("Café");

        // With no template given, the start-up templates produce "artist - title (album)". With
        // the option off, no tag is read, so the old name stays.
        QTest::newRow("2.3, UTF-16 with BOM")
            << v23({ { "TIT2", greek }, { "TPE1", japanese }, { "TALB", cafe } }) + kFrames << ""
            << QString(japanese + u" - " + greek + u" (" + cafe + u").mp3") << "old name.mp3";
        QTest::newRow("2.3, Latin-1")
            << v23({ { "TIT2", cafe }, { "TPE1", QStringLiteral("Zoë") } }, TagLib::String::Latin1) + kFrames
            << "" << QString::fromUtf8("Zoë - Café.mp3") << "old name.mp3";
        QTest::newRow("2.4, UTF-8") << v24({ { "TIT2", japanese }, { "TALB", greek } }) + kFrames << ""
                                    << QString(japanese + u" (" + greek + u").mp3") << "old name.mp3";
        QTest::newRow("2.4, UTF-16 without BOM")
            << v24({ { "TIT2", greek } }, TagLib::String::UTF16BE) + kFrames << "" << QString(greek + u".mp3")
            << "old name.mp3";
        // TDRC "1965-08-06" contributes only its year, 1965, to the name.
        QTest::newRow("2.4, every field")
            << v24({ { "TIT2", QStringLiteral("Yesterday") }, { "TPE1", QStringLiteral("The Beatles") },
                   { "TALB", QStringLiteral("Help!") }, { "TDRC", QStringLiteral("1965-08-06") },
                   { "TCON", QStringLiteral("Pop") }, { "COMM", QStringLiteral("Mono") } })
                + kFrames
            << kEvery << "Yesterday, The Beatles, Help!, 1965, Pop, Mono.mp3"
            << "old name.mp3";
        // Fields the tag lacks are filled with "(Unknown …)" placeholders.
        QTest::newRow("2.3, year and comment")
            << v23({ { "TIT2", QStringLiteral("Yesterday") }, { "TDRC", QStringLiteral("1965") },
                   { "COMM", QStringLiteral("Mono") } })
                + kFrames
            << kEvery << "Yesterday, (Unknown Artist), (Unknown Album), 1965, (Unknown Genre), Mono.mp3"
            << "old name.mp3";
        // Genre "(17)" in a 2.2 TCO frame names Rock; the other missing fields get their
        // placeholders.
        QTest::newRow("2.2, built by hand")
            << rawTag(2,
                   rawFrame(2, "TT2", "Yesterday") + rawFrame(2, "TP1", "The Beatles")
                       + rawFrame(2, "TCO", "(17)"))
                + kFrames
            << kEvery
            << "Yesterday, The Beatles, (Unknown Album), (Unknown Year), Rock, (Unknown Comment).mp3"
            << "old name.mp3";

        // Both tags: each field of the ID3v2 tag that is not blank wins; ID3v1 fills the rest.
        const QByteArray v1 = tagBlock("Yesterday v1", "Beatles v1", "Help! v1", "1964", "v1 note", 13);
        // An album of two spaces counts as blank, so the ID3v1 album fills it; ID3v1 genre 13
        // gives Pop. With the option off, every field comes from ID3v1.
        QTest::newRow("both tags, field by field")
            << v24({ { "TIT2", QStringLiteral("Yesterday") }, { "TPE1", QStringLiteral("The Beatles") },
                   { "TALB", QStringLiteral("  ") } })
                + kFrames + v1
            << kEvery << "Yesterday, The Beatles, Help! v1, 1964, Pop, v1 note.mp3"
            << "Yesterday v1, Beatles v1, Help! v1, 1964, Pop, v1 note.mp3";
        // With no ID3v2 title, the ID3v1 title is used, while the ID3v2 year 1965 and genre Rock
        // replace ID3v1's 1964 and Pop.
        QTest::newRow("both tags, ID3v2 title blank")
            << v24({ { "TPE1", QStringLiteral("The Beatles") }, { "TDRC", QStringLiteral("1965") },
                   { "TCON", QStringLiteral("Rock") } })
                + kFrames + v1
            << kEvery << "Yesterday v1, The Beatles, Help! v1, 1965, Rock, v1 note.mp3"
            << "Yesterday v1, Beatles v1, Help! v1, 1964, Pop, v1 note.mp3";
        QTest::newRow("both tags, ID3v1 genre None kept") << v24({ { "TIT2", QStringLiteral("Yesterday") } })
                + kFrames + tagBlock("Old", "The Beatles", "Help!")
                                                          << ""
                                                          << "The Beatles - Yesterday (Help!).mp3"
                                                          << "The Beatles - Old (Help!).mp3";
        // An artist alone makes no name; without a title from either tag, the old name stays.
        QTest::newRow("ID3v2 without a title, no ID3v1")
            << v24({ { "TPE1", QStringLiteral("The Beatles") } }) + kFrames << ""
            << "old name.mp3"
            << "old name.mp3";

        const QString sixty = QStringLiteral("A Title Of Exactly Sixty Characters, Longer Than ID3v1 Holds");
        Q_ASSERT(sixty.size() == 60);
        // An ID3v1 title holds 30 characters, so with the option off the name is the first 30
        // characters, trimmed. With it on, all 60 come from ID3v2.
        QTest::newRow("60-character title")
            << v23({ { "TIT2", sixty } }) + kFrames + tagBlock(sixty.toLatin1()) << ""
            << QString(sixty + u".mp3") << QString(sixty.left(30).trimmed() + u".mp3");

        QTest::newRow("negative year reads as none")
            << v23({ { "TIT2", QStringLiteral("Song") }, { "TYER", QStringLiteral("-5") } }) + kFrames
            << "%t %y"
            << "Song (Unknown Year).mp3"
            << "old name.mp3";
        // "(17)" in 2.3 and a bare "17" in 2.4 both name Rock.
        QTest::newRow("genre (17)") << v23({ { "TIT2", QStringLiteral("Song") },
                                           { "TCON", QStringLiteral("(17)") } })
                + kFrames << "%t %g"
                                    << "Song Rock.mp3"
                                    << "old name.mp3";
        QTest::newRow("genre (7) named as the ID3v1 table names it")
            << v23({ { "TIT2", QStringLiteral("Song") }, { "TCON", QStringLiteral("(7)") } }) + kFrames
            << "%t %g"
            << "Song Hip Hop.mp3"
            << "old name.mp3";
        QTest::newRow("genre 17 in 2.4")
            << v24({ { "TIT2", QStringLiteral("Song") }, { "TCON", QStringLiteral("17") } }) + kFrames
            << "%t %g"
            << "Song Rock.mp3"
            << "old name.mp3";
        QTest::newRow("genre as text")
            << v23({ { "TIT2", QStringLiteral("Song") }, { "TCON", QStringLiteral("Trip-Hop") } }) + kFrames
            << "%t %g"
            << "Song Trip-Hop.mp3"
            << "old name.mp3";
        // "(17)Rock" gives Rock once, not "Rock Rock".
        QTest::newRow("genre (17)Rock once")
            << v23({ { "TIT2", QStringLiteral("Song") }, { "TCON", QStringLiteral("(17)Rock") } }) + kFrames
            << "%t %g"
            << "Song Rock.mp3"
            << "old name.mp3";
        // 200 has no name in the table, so the ID3v2 genre counts as blank and ID3v1 genre 0 gives
        // Blues.
        QTest::newRow("genre number without a name, ID3v1 fills it")
            << v23({ { "TIT2", QStringLiteral("Song") }, { "TCON", QStringLiteral("(200)") } }) + kFrames
                + tagBlock("Old", "", "", "", "", 0)
            << "%t %g"
            << "Song Blues.mp3"
            << "Old Blues.mp3";

        // Damaged tags keep the frames before the damage; unsound headers read as no ID3v2 tag,
        // and the ID3v1 tag alone names the file.
        const QByteArray tagged = v24({ { "TIT2", QStringLiteral("Yesterday") } });
        const QByteArray fallback = tagBlock("Fallback", "", "");
        // The file holds only the first half of the tag, and the title frame within that half
        // still names it.
        QTest::newRow("file cut inside the tag") << tagged.left(tagged.size() / 2) << ""
                                                 << "Yesterday.mp3"
                                                 << "old name.mp3";
        // With five bytes the header is incomplete, so there is no ID3v2 tag and the ID3v1 block
        // names the file.
        QTest::newRow("file cut inside the tag header, ID3v1 after") << tagged.left(5) + fallback << ""
                                                                     << "Fallback.mp3"
                                                                     << "Fallback.mp3";
        // 0x0fffffff is the largest sync-safe size, far past the file's end, yet the frame that is
        // present still reads.
        QTest::newRow("tag declared larger than the file")
            << rawTag(4, rawFrame(4, "TIT2", "Yesterday"), 0, 0x0fffffff) + kFrames + fallback << ""
            << "Yesterday.mp3"
            << "Fallback.mp3";
        // The second frame declares 400 bytes, running past the tag's end; the title before it is
        // kept.
        QTest::newRow("frame past the end of the tag")
            << rawTag(4, rawFrame(4, "TIT2", "Yesterday") + rawFrame(4, "TPE1", "The Beatles", 400)) + kFrames
                + fallback
            << ""
            << "Yesterday.mp3"
            << "Fallback.mp3";
        QTest::newRow("non-zero padding")
            << rawTag(3, rawFrame(3, "TIT2", "Yesterday") + QByteArray(300, '\xff')) + kFrames + fallback
            << ""
            << "Yesterday.mp3"
            << "Fallback.mp3";
        // Byte 6 is the first size byte; setting its high bit makes the size not sync-safe, so the
        // whole tag is rejected.
        QTest::newRow("size not sync-safe")
            << QByteArray(tagged).replace(6, 1, "\x80") + kFrames + fallback << ""
            << "Fallback.mp3"
            << "Fallback.mp3";
        // Byte 3 is the major version, and 5 is not accepted.
        QTest::newRow("version 2.5") << QByteArray(tagged).replace(3, 1, "\x05") + kFrames + fallback << ""
                                     << "Fallback.mp3"
                                     << "Fallback.mp3";

        // A tag that follows other bytes is found up to the first audio frame, within bounds.
        const QByteArray garbage = QByteArray("not audio, not a tag\n").repeated(50);
        // 1050 bytes of text (50 copies of a 21-byte line) come before the tag, and it is still
        // found.
        QTest::newRow("tag after other bytes") << garbage + tagged + kFrames + fallback << ""
                                               << "Yesterday.mp3"
                                               << "Fallback.mp3";
        // The first ten bytes are an "ID3" header whose size byte has its high bit set; it is
        // skipped and the sound tag right after it is used.
        QTest::newRow("tag after a broken tag header")
            << QByteArray("ID3\x04\0\0\x80\0\0\0", 10) + tagged + kFrames << ""
            << "Yesterday.mp3"
            << "old name.mp3";
        QTest::newRow("tag after an audio frame") << kFrames + tagged + kFrames << ""
                                                  << "old name.mp3"
                                                  << "old name.mp3";
        QTest::newRow("tag after other bytes, then audio") << garbage + kFrames + tagged + kFrames << ""
                                                           << "old name.mp3"
                                                           << "old name.mp3";
        // One byte more than kMaxTagOffset before the tag puts it out of reach.
        QTest::newRow("tag after too many other bytes")
            << QByteArray(Id3v2Reader::kMaxTagOffset + 1, 'g') + tagged + kFrames << ""
            << "old name.mp3"
            << "old name.mp3";
        // A tag only at the end is not looked for, and the tag bytes at the end are not an ID3v1
        // block either.
        QTest::newRow("ID3v2 tag at the end only") << kFrames + tagged << ""
                                                   << "old name.mp3"
                                                   << "old name.mp3";
    }
    // Writes each row's content to a real file, names it with the option on and then off, and
    // checks the name, the single open, that every read stays within the bounds below, and that no
    // message is shown.
    void naming()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, templ);
        QFETCH(QString, on);
        QFETCH(QString, off);
        TestFolder dir;
        const QString folder = dir.path() + u'/';
        const QString name = QStringLiteral("old name.mp3");
        makeFile(folder + name, content);
        // indexOf returns -1 when there is no "ID3", and max turns that into 0.
        const qsizetype tagAt = std::max<qsizetype>(content.indexOf("ID3"), 0);
        // declaredLength reads a ten-byte header and gives a negative value for one it rejects,
        // which the check on the next line relies on.
        const qint64 tagLength = Id3v2Reader::declaredLength(content.mid(tagAt, Id3v2Reader::kHeaderSize));
        // A tag at the start, or none that could follow other bytes: only the start is read.
        const bool atStart = Id3v2Reader::declaredLength(content) >= 0 || content.startsWith(kAudio);

        // A fresh Rig each time, so the file system's call and read records start empty.
        for (const bool id3v2 : { true, false }) {
            Rig rig(id3v2, templ);
            QCOMPARE(rig.convert(folder, name), id3v2 ? on : off);
            // One open either way: both tags at once, or the ID3v1 tail alone.
            QCOMPARE(rig.fs.calls(FaultyFileSystem::Op::OpenForReading), 1);
            // The ID3v1 read is exactly the last 128 bytes of the file.
            const auto tail = [&](const FaultyFileSystem::Read& read) {
                return read.offset == content.size() - 128 && read.n == 128;
            };
            if (id3v2 && atStart) {
                QVERIFY(headReach(rig.fs) > 0);
                // Never more than the header, or than the tag the header declares.
                QVERIFY(headReach(rig.fs) <= std::max<qint64>(Id3v2Reader::kHeaderSize, tagLength));
                QVERIFY(std::all_of(rig.fs.reads.cbegin(), rig.fs.reads.cend(),
                    [&](const FaultyFileSystem::Read& read) { return read.offset == 0 || tail(read); }));
            } else if (id3v2) {
                // The bytes a tag may follow, then no more than the tag found there declares.
                const qint64 reach = std::max<qint64>(
                    Id3v2Reader::kMaxTagOffset + Id3v2Reader::kHeaderSize, tagAt + tagLength);
                QVERIFY(std::all_of(
                    rig.fs.reads.cbegin(), rig.fs.reads.cend(), [&](const FaultyFileSystem::Read& read) {
                        return read.offset + read.n <= reach || tail(read);
                    }));
            } else {
                // With the option off, only the ID3v1 tail is read, once, and not at all when the
                // file is 128 bytes or shorter.
                QCOMPARE(rig.fs.reads.size(), size_t(content.size() > 128 ? 1 : 0));
                QVERIFY(std::all_of(rig.fs.reads.cbegin(), rig.fs.reads.cend(), tail));
            }
            // Nothing in these rows produces a message to the user, damaged tags included.
            QVERIFY(rig.messenger.shown().empty());
        }
    }

    // A read that fails on the way makes the file one that cannot be read: neither tag names it.
    void failedRead_data()
    {
        // Which read, counting from 1, is made to fail.
        QTest::addColumn<int>("read");
        QTest::newRow("the header") << 1;
        QTest::newRow("the tag") << 2;
        QTest::newRow("the ID3v1 tail") << 3;
    }
    void failedRead()
    {
        QFETCH(int, read);
        TestFolder dir;
        const QString folder = dir.path() + u'/';
        const QString name = QStringLiteral("old name.mp3");
        makeFile(
            folder + name, v24({ { "TIT2", QStringLiteral("Yesterday") } }) + kFrames + tagBlock("Fallback"));
        Rig rig(true);
        // After the chosen read fails, no further read is made, so the number of reads equals
        // read, and the old name stays.
        rig.fs.failOn(FaultyFileSystem::Op::Read, read);
        QCOMPARE(rig.convert(folder, name), name);
        QCOMPARE(rig.fs.reads.size(), size_t(read));
        QVERIFY(rig.messenger.shown().empty());
    }

    // No more of a tag than the cap is read: a frame that ends at the cap counts, one that ends
    // past it does not.
    void sizeCap_data()
    {
        // length is the whole tag's size, header included.
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("expected");
        QTest::newRow("at the cap") << Id3v2Reader::kMaxTagSize << "Big.mp3";
        QTest::newRow("one byte over") << Id3v2Reader::kMaxTagSize + 1 << "old name.mp3";
    }
    void sizeCap()
    {
        QFETCH(int, length);
        TestFolder dir;
        const QString folder = dir.path() + u'/';
        const QString name = QStringLiteral("old name.mp3");
        const QByteArray title = rawFrame(3, "TIT2", "Big");
        // The tag is laid out as the header, then a PRIV frame (10 header bytes + filler payload
        // bytes), then the title frame. That makes its total exactly length, so the title ends at
        // the cap, or one byte past it.
        const int filler = length - Id3v2Reader::kHeaderSize - static_cast<int>(title.size()) - 10;
        // The PRIV payload is rawFrame's encoding byte plus filler - 1 bytes, which makes it
        // filler bytes long.
        makeFile(
            folder + name, rawTag(3, rawFrame(3, "PRIV", QByteArray(filler - 1, 'p')) + title) + kFrames);
        Rig rig(true);
        QTEST(rig.convert(folder, name), "expected");
        // Even when the tag is too long, the reads from the start never go past the cap.
        QVERIFY(headReach(rig.fs) <= Id3v2Reader::kMaxTagSize);
    }

    // Whole tags as they would come from a file: sound or not, and the title they give.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<QString>("title");

        const QByteArray title3 = rawFrame(3, "TIT2", "Yesterday");
        const QByteArray title4 = rawFrame(4, "TIT2", "Yesterday");
        QTest::newRow("2.3") << rawTag(3, title3) << true << "Yesterday";
        QTest::newRow("2.3 with padding") << rawTag(3, title3 + QByteArray(100, '\0')) << true << "Yesterday";
        QTest::newRow("2.4") << rawTag(4, title4) << true << "Yesterday";
        QTest::newRow("no frames") << rawTag(3, QByteArray()) << true << "";
        // The 201-byte payload written as a plain 2.3 size has 0xc9 as its last byte, which a
        // sync-safe size cannot hold, yet the frame reads whole.
        QTest::newRow("2.4 frame sized as in 2.3")
            << rawTag(4, rawFrame(3, "TIT2", QByteArray(200, 'x'))) << true << QString(200, u'x');
        // Flag 0x40 marks an extended header. In 2.3 its size (6) excludes its own four bytes, so
        // six bytes follow it before the title.
        QTest::newRow("2.3 extended header")
            << rawTag(3, bigEndian(6, 4) + QByteArray(6, '\0') + title3, 0x40) << true << "Yesterday";
        // In 2.4 the extended header's sync-safe size 6 includes itself: four size bytes, the
        // flag-byte count 1, and one flags byte.
        QTest::newRow("2.4 extended header")
            << rawTag(4, syncSafe(6) + QByteArray("\x01\x00", 2) + title4, 0x40) << true << "Yesterday";
        // Flag 0x10 promises a footer that is not there; the short last frame is still read.
        QTest::newRow("2.4 footer flag, short last frame")
            << rawTag(4, rawFrame(4, "TPE1", "Someone") + rawFrame(4, "TIT2", "x"), 0x10) << true << "x";
        // Flag 0x80 marks the tag unsynchronised, so "\xff\x00" reads back as "\xff"; the frame's
        // size counts the eleven bytes as stored.
        QTest::newRow("2.3 unsynchronised")
            << rawTag(3, rawFrame(3, "TIT2", QByteArray("Yes\xff\x00terday", 11), 11), 0x80) << true
            << QString::fromLatin1("Yes\xffterday");

        // The rows from here to "header only" are rejected outright: wrong marker case, version 1,
        // revision 255, and a header shorter than ten bytes.
        QTest::newRow("marker in lower case")
            << QByteArray(rawTag(3, title3)).replace(0, 3, "id3") << false << "";
        QTest::newRow("version 2.1") << rawTag(1, title3) << false << "";
        QTest::newRow("revision 255") << QByteArray(rawTag(3, title3)).replace(4, 1, "\xff") << false << "";
        QTest::newRow("header only, too short") << QByteArray("ID3\x03\0\0\0\0", 8) << false << "";
        // One byte declared beyond the body is tolerated. In the next row, frames past a declared
        // size that is too short are not read.
        QTest::newRow("fewer bytes than declared")
            << rawTag(3, title3, 0, title3.size() + 1) << true << "Yesterday";
        QTest::newRow("more bytes than declared")
            << rawTag(3, title3 + rawFrame(3, "TPE1", "Someone"), 0, title3.size()) << true << "Yesterday";
        // A frame that runs past the tag gives no title, but the tag still counts as sound.
        QTest::newRow("frame past the end") << rawTag(3, rawFrame(3, "TIT2", "Yesterday", 100)) << true << "";
        QTest::newRow("frame past the end after a sound one")
            << rawTag(3, title3 + rawFrame(3, "TPE1", "Someone", 100)) << true << "Yesterday";
        QTest::newRow("frame size 0xffffffff")
            << rawTag(3, rawFrame(3, "TIT2", "Yesterday", 0xffffffff)) << true << "";
        // A frame ID with a control byte ends the walk: a title before it survives, and one after
        // it is lost.
        QTest::newRow("frame ID that is not one, after the title")
            << rawTag(3, title3 + rawFrame(3, "T\x01T2", "x")) << true << "Yesterday";
        QTest::newRow("frame ID that is not one, before the title")
            << rawTag(3, rawFrame(3, "T\x01T2", "x") + title3) << true << "";
        QTest::newRow("non-zero padding")
            << rawTag(3, title3 + QByteArray(40, ' ') + rawFrame(3, "TPE1", "x")) << true << "Yesterday";
        // 256 bytes of content sized as a plain number read as 128 sync-safe.
        const QByteArray plain256 = rawFrame(3, "TIT2", QByteArray(255, 'p'));
        // The same three contexts, followed by a frame, at the end, or followed by padding, must
        // all read the size as a plain number.
        QTest::newRow("2.4 frame sized as a plain number, another frame after")
            << rawTag(4, plain256 + rawFrame(4, "TPE1", "x")) << true << QString(255, u'p');
        QTest::newRow("2.4 frame sized as a plain number, last")
            << rawTag(4, plain256) << true << QString(255, u'p');
        QTest::newRow("2.4 frame sized as a plain number, padding after")
            << rawTag(4, plain256 + QByteArray(64, '\0')) << true << QString(255, u'p');
        // Sync-safe 128 lands on a frame, so it counts, and the frame ID past it is not one.
        QTest::newRow("2.4 sync-safe size that lands on a frame") << rawTag(
            4, rawFrame(4, "TIT2", QByteArray(127, 's')) + rawFrame(4, "TPE1", QByteArray(117, 'a')))
                                                                  << true << QString(127, u's');
        // An extended header claiming 600 bytes, or one of two bytes (below its own six), makes
        // the tag unsound.
        QTest::newRow("2.3 extended header past the end")
            << rawTag(3, bigEndian(600, 4) + title3, 0x40) << false << "";
        QTest::newRow("2.4 extended header too small")
            << rawTag(4, syncSafe(2) + title4, 0x40) << false << "";
        // In 2.2, flag 0x40 marks the whole tag compressed, which is rejected.
        QTest::newRow("2.2 compressed tag")
            << rawTag(2, rawFrame(2, "TT2", "Yesterday"), 0x40) << false << "";
        // Each payload is half of kMaxCompressedBytes plus its encoding byte, so the two
        // compressed naming frames together go two bytes over the limit.
        QTest::newRow("compressed naming frames over the limit") << rawTag(3,
            rawFrame(3, "COMM", QByteArray(Id3v2Reader::kMaxCompressedBytes / 2, 'z'), -1, 0x80)
                + rawFrame(3, "TCON", QByteArray(Id3v2Reader::kMaxCompressedBytes / 2, 'z'), -1, 0x80)
                + title3) << false << "";
        QTest::newRow("small compressed naming frame")
            << rawTag(3, rawFrame(3, "COMM", QByteArray(20, 'z'), -1, 0x80) + title3) << true << "Yesterday";
        // A compressed frame that names nothing, such as APIC, does not count against the limit,
        // however large.
        QTest::newRow("large compressed frame that gives no name") << rawTag(
            3, rawFrame(3, "APIC", QByteArray(Id3v2Reader::kMaxCompressedBytes * 4, 'z'), -1, 0x80) + title3)
                                                                   << true << "Yesterday";
    }
    // decode's return value tells whether the tag is sound; the title is checked even when it is
    // not, and is then expected empty.
    void decode()
    {
        QFETCH(QByteArray, tag);
        QFETCH(bool, sound);
        Id3v2Reader::Fields fields;
        QCOMPARE(Id3v2Reader::decode(tag, fields), sound);
        QTEST(fields.title, "title");
    }

    // Every single-byte change of a sound tag decodes without fault, never yields more than the
    // tag holds, and reads the same whether TagLib decodes every frame or only the ones it must.
    void damagedBytes_data()
    {
        // Four sound tags of different versions and encodings, each about to be damaged one byte
        // at a time.
        QTest::addColumn<QByteArray>("tag");
        QTest::newRow("2.3, UTF-16") << v23({ { "TIT2", QStringLiteral("Yesterday") },
            { "TPE1", QStringLiteral("The Beatles") }, { "COMM", QStringLiteral("x") } });
        QTest::newRow("2.4, UTF-8") << v24({ { "TIT2", QString::fromUtf8("Caf\u00e9") },
            { "TDRC", QStringLiteral("2004-05-06") }, { "TCON", QStringLiteral("(17)Eurodisco") } });
        QTest::newRow("2.3, two-valued UTF-16") << rawTag(3,
            payloadFrame(3, "TIT2",
                '\x01' + kLittle + utf16(QStringLiteral("Ab"), false) + QByteArray(2, '\0') + kBig
                    + utf16(QStringLiteral("Cd"), true))
                + payloadFrame(3, "TCON", QByteArray("\0(17)Rock\0(RX)", 14)));
        QTest::newRow("2.2") << rawTag(2,
            rawFrame(2, "TT2", "Yesterday") + payloadFrame(2, "COM", QByteArray("\0engd\0note", 10))
                + rawFrame(2, "TYE", "1965"));
    }
    void damagedBytes()
    {
        QFETCH(QByteArray, tag);
        // Keeps the version byte and only the first 110 body bytes, under a header that declares
        // exactly that. The tag can therefore end inside a frame, with at most 120 bytes and 960
        // damaged copies.
        const QByteArray sound = rawTag(byteOf(tag, 3), tag.mid(Id3v2Reader::kHeaderSize).left(110));
        for (qsizetype i = 0; i < sound.size(); ++i) {
            for (const char value : { '\x00', '\x01', '\x02', '\x03', '\x7f', '\x80', '\xfe', '\xff' }) {
                QByteArray damaged = sound;
                damaged[i] = value;
                Id3v2Reader::Fields fields, byTagLib;
                const bool read = Id3v2Reader::decode(damaged, fields);
                // Both decoders must agree on soundness and on every field for each damaged copy.
                QCOMPARE(Id3v2Reader::decodeWithTagLib(damaged, byTagLib), read);
                QVERIFY(fields.title.size() <= sound.size());
                compareFields(fields, byTagLib);
                // Failures inside compareFields return only from it, so the failure is caught
                // here; the loop stops after logging the byte and the value that caused it.
                if (QTest::currentTestFailed()) {
                    qWarning("byte %lld set to %d", static_cast<long long>(i), value);
                    return;
                }
            }
        }
    }

    // Each tag read with the frames decoded here where they are plain reads as TagLib reads it.
    void sameAsTagLib_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<bool>("byTagLib"); // whether decode must leave the tag to TagLib

        const QString greek = QString::fromUtf8("Καλημέρα");
        const QString japanese = QString::fromUtf8("さくら");
        const QString cafe = QString::fromUtf8("Café");
        const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80 smile");
        // A payload of encoding byte 0 (Latin-1) followed by the text.
        const auto latin1 = [](int major, const QByteArray& id, const QByteArray& text) {
            return payloadFrame(major, id, '\0' + text);
        };

        QTest::newRow("2.3, UTF-16 with BOM")
            << v23({ { "TIT2", greek }, { "TPE1", japanese }, { "TALB", cafe }, { "COMM", emoji } }) << false;
        QTest::newRow("2.3, Latin-1")
            << v23({ { "TIT2", cafe }, { "TPE1", QStringLiteral("Zoë") } }, TagLib::String::Latin1) << false;
        QTest::newRow("2.4, UTF-8") << v24({ { "TIT2", japanese }, { "TALB", greek }, { "COMM", emoji } })
                                    << false;
        QTest::newRow("2.4, UTF-16 without BOM")
            << v24({ { "TIT2", greek }, { "TPE1", emoji } }, TagLib::String::UTF16BE) << false;
        QTest::newRow("2.4, every field")
            << v24({ { "TIT2", QStringLiteral("Yesterday") }, { "TPE1", QStringLiteral("The Beatles") },
                   { "TALB", QStringLiteral("Help!") }, { "TDRC", QStringLiteral("1965-08-06") },
                   { "TCON", QStringLiteral("Pop") }, { "COMM", QStringLiteral("Mono") } })
            << false;
        QTest::newRow("2.3, year and comment") << v23({ { "TIT2", QStringLiteral("Yesterday") },
            { "TDRC", QStringLiteral("1965") }, { "COMM", QStringLiteral("Mono") } })
                                               << false;
        QTest::newRow("2.2, every field") << rawTag(2,
            latin1(2, "TT2", "Yesterday") + latin1(2, "TP1", "The Beatles") + latin1(2, "TAL", "Help!")
                + latin1(2, "TYE", "1965") + payloadFrame(2, "COM", QByteArray("\0eng\0Mono", 9))
                + latin1(2, "TCO", "(17)"))
                                          << false;
        QTest::newRow("2.2, UTF-16") << rawTag(2,
            payloadFrame(2, "TT2", '\x01' + kLittle + utf16(greek, false))
                + payloadFrame(2, "TP1", '\x01' + kBig + utf16(japanese, true) + QByteArray(2, '\0')))
                                     << false;
        QTest::newRow("Latin-1, high bytes")
            << rawTag(3, latin1(3, "TIT2", "\xe9\xff\x80\xa0x") + latin1(3, "TPE1", "  \xc3\xa9  ")) << false;
        QTest::newRow("UTF-8 with a byte-order mark") << rawTag(4,
            payloadFrame(4, "TIT2", QByteArray("\x03\xef\xbb\xbfTitle\0\xef\xbb\xbfSecond", 19))
                + payloadFrame(4, "TPE1", "\x03\xef\xbb\xbf\xef\xbb\xbf Two marks"))
                                                      << false;
        QTest::newRow("UTF-16 text that starts with U+FEFF") << rawTag(3,
            payloadFrame(3, "TIT2", '\x01' + kLittle + utf16(QChar(0xfeff) + QStringLiteral("Title"), false))
                + payloadFrame(3, "TCON", '\x02' + utf16(QChar(0xfeff) + QStringLiteral("(17)"), true)))
                                                             << false;

        // Several values in one frame.
        QTest::newRow("several values, Latin-1") << rawTag(3,
            latin1(3, "TIT2", QByteArray("One\0Two\0\0Three\0\0", 16))
                + latin1(3, "TPE1", QByteArray("\0\0Lead", 6)))
                                                 << false;
        QTest::newRow("several values, UTF-16 with a BOM each") << rawTag(3,
            payloadFrame(3, "TIT2",
                '\x01' + kLittle + utf16(QStringLiteral("One"), false) + QByteArray(2, '\0') + kBig
                    + utf16(QStringLiteral("Two"), true) + QByteArray(2, '\0')))
                                                                << false;
        QTest::newRow("several values, UTF-16 with the first BOM only") << rawTag(3,
            payloadFrame(3, "TIT2",
                '\x01' + kBig + utf16(QStringLiteral("One"), true) + QByteArray(2, '\0')
                    + utf16(QStringLiteral("Two"), true))) << false;
        QTest::newRow("several values, UTF-16 BOM without text") << rawTag(3,
            payloadFrame(3, "TIT2",
                '\x01' + kLittle + QByteArray(2, '\0') + kLittle + utf16(QStringLiteral("Two"), false)))
                                                                 << false;
        QTest::newRow("several values, UTF-8")
            << rawTag(4, payloadFrame(4, "TALB", QByteArray("\x03One\0Tw\xc3\xb6\0", 10))) << false;
        QTest::newRow("first title frame wins, empty or not") << rawTag(3,
            payloadFrame(3, "TIT2", QByteArray("\x01", 1)) + latin1(3, "TIT2", "Second")
                + latin1(3, "TPE1", "A") + latin1(3, "TPE1", "B"))
                                                              << false;

        // Years.
        const auto year = [&](int major, const QByteArray& id, const QByteArray& text) {
            return rawTag(major, latin1(major, "TIT2", "Song") + latin1(major, id, text));
        };
        QTest::newRow("TDRC 2004-05-06") << year(4, "TDRC", "2004-05-06") << false;
        QTest::newRow("TYER in 2.3") << year(3, "TYER", "1999") << false;
        QTest::newRow("TYER in 2.4 gives no year") << year(4, "TYER", "1999") << false;
        QTest::newRow("TYER before TDRC in 2.3")
            << rawTag(3, latin1(3, "TYER", "1999") + latin1(3, "TDRC", "2004")) << false;
        QTest::newRow("year with spaces and letters") << year(3, "TYER", " 12x") << false;
        QTest::newRow("year with a sign") << year(3, "TYER", "+0199") << false;
        QTest::newRow("negative year") << year(3, "TYER", "-5") << false;
        QTest::newRow("year of two values") << year(3, "TYER",
            QByteArray("19\0"
                       "99",
                5)) << false;
        QTest::newRow("year 0") << year(3, "TYER", "0000") << false;
        // Full-width digits make decode hand the tag to TagLib, as the true in this row requires.
        QTest::newRow("year in full-width digits") << year(4, "TDRC", "\xef\xbc\x91\xef\xbc\x99") << true;

        // Comments: the first without a description, else the first.
        const auto comm = [](const QByteArray& description, const QByteArray& text) {
            // Each comment is the encoding byte and "eng", then the description, a zero delimiter,
            // and the text.
            return payloadFrame(3, "COMM", QByteArray("\0eng", 4) + description + '\0' + text);
        };
        QTest::newRow("comment with a description, then without")
            << rawTag(3, comm("desc", "first") + comm("", "second")) << false;
        QTest::newRow("comment without a description, then with")
            << rawTag(3, comm("", "first") + comm("desc", "second")) << false;
        QTest::newRow("comments with descriptions only")
            << rawTag(3, comm("one", "first") + comm("two", "second")) << false;
        QTest::newRow("comment of four bytes first")
            << rawTag(3, payloadFrame(3, "COMM", QByteArray("\0eng", 4)) + comm("", "second")) << false;
        QTest::newRow("comment without a delimiter")
            << rawTag(3, payloadFrame(3, "COMM", QByteArray("\0engtext", 8)) + comm("", "second")) << false;
        QTest::newRow("comment ending at its delimiter")
            << rawTag(3, payloadFrame(3, "COMM", QByteArray("\0engdesc\0", 9)) + comm("x", "second"))
            << false;
        QTest::newRow("comment with a zero inside its text")
            << rawTag(3, comm("", QByteArray("text\0more", 9))) << false;
        QTest::newRow("comment in UTF-16") << rawTag(3,
            payloadFrame(3, "COMM",
                "\x01"
                "eng"
                    + kLittle + utf16(QStringLiteral("d"), false) + QByteArray(2, '\0') + kBig
                    + utf16(QStringLiteral("Text"), true) + QByteArray(2, '\0') + kBig
                    + utf16(QStringLiteral("More"), true))
                + payloadFrame(3, "COMM",
                    "\x01"
                    "eng"
                        + kLittle + QByteArray(2, '\0') + kLittle + utf16(QStringLiteral("Plain"), false)))
                                           << false;
        QTest::newRow("comment in UTF-16 without a description") << rawTag(3,
            payloadFrame(3, "COMM",
                "\x01"
                "eng"
                    + QByteArray(2, '\0') + kLittle + utf16(greek, false)))
                                                                 << false;

        // Genres, as TagLib rewrites the forms of 2.3 and before (in every version).
        const QList<QByteArray> genres { "(17)", "(17)Eurodisco", "Rock", "17", "(RX)", "(CR)", "((text)",
            "(17)Rock", "(17)(18)x", "( 17)", "(+5)", "(-0)", "(0017)", "(256)", "()x", "(", "(foo)Bar",
            "Trip-Hop", QByteArray("17\0Live\0(9)", 11), QByteArray("(0)\0Blues", 9) };
        // Each genre is tried in all three versions, under TCO for 2.2 and TCON otherwise.
        for (const int major : { 2, 3, 4 }) {
            for (const QByteArray& genre : genres) {
                // NULs become '|' in the row name, because %s would stop at the first zero.
                QTest::addRow("genre %s in 2.%d", QByteArray(genre).replace('\0', '|').constData(), major)
                    << rawTag(major, latin1(major, major == 2 ? "TCO" : "TCON", genre)) << false;
            }
        }
        QTest::newRow("two genre frames")
            << rawTag(3, latin1(3, "TCON", "(17)") + latin1(3, "TCON", "Live")) << false;
        QTest::newRow("genre in UTF-16") << rawTag(
            3, payloadFrame(3, "TCON", '\x01' + kLittle + utf16(QStringLiteral("(17)Eurodisco"), false)))
                                         << false;
        QTest::newRow("genre number in full-width digits")
            << rawTag(4, payloadFrame(4, "TCON", "\x03(\xef\xbc\x91\xef\xbc\x97)")) << true;

        // Frames left to TagLib.
        const QByteArray title3 = latin1(3, "TIT2", "Yesterday");
        // qCompress puts a four-byte big-endian length before the zlib data, the same layout a 2.3
        // compressed frame carries.
        const QByteArray compressed = qCompress(QByteArray("\0Compressed", 11));
        QTest::newRow("compressed frame")
            << rawTag(3, payloadFrame(3, "TIT2", compressed, 0x80) + latin1(3, "TPE1", "A")) << true;
        QTest::newRow("encrypted frame")
            << rawTag(3, payloadFrame(3, "TIT2", "\x01xyz", 0x40) + title3) << true;
        QTest::newRow("grouped frame")
            << rawTag(3, payloadFrame(3, "TPE1", QByteArray("\x05\0Grouped", 9), 0x20) + title3) << true;
        QTest::newRow("2.4 frame unsynchronised")
            << rawTag(4, payloadFrame(4, "TIT2", QByteArray("\0Yes\xff\x00terday", 12), 0x02)) << true;
        QTest::newRow("2.4 tag unsynchronised")
            << rawTag(4, payloadFrame(4, "TIT2", QByteArray("\0Yes\xff\x00terday", 12)), 0x80) << true;
        QTest::newRow("2.4 data length indicator")
            << rawTag(4, payloadFrame(4, "TIT2", syncSafe(10) + QByteArray("\0Yesterday", 10), 0x01)) << true;
        QTest::newRow("unknown encoding")
            << rawTag(3, payloadFrame(3, "TIT2", "\x04Yesterday") + title3) << true;
        QTest::newRow("UTF-16 without BOM")
            << rawTag(3, payloadFrame(3, "TIT2", '\x01' + utf16(QStringLiteral("Title"), false))) << true;
        QTest::newRow("UTF-16 of odd length")
            << rawTag(3, payloadFrame(3, "TIT2", '\x01' + kLittle + QByteArray("T\0i", 3))) << true;
        QTest::newRow("UTF-16 lone surrogate")
            << rawTag(3, payloadFrame(3, "TIT2", '\x01' + kLittle + QByteArray("\x00\xd8T\x00", 4))) << true;
        QTest::newRow("broken UTF-8") << rawTag(4,
            payloadFrame(4, "TIT2",
                "\x03"
                "Caf\xc3")) << true;
        QTest::newRow("overlong UTF-8") << rawTag(4, payloadFrame(4, "TIT2", "\x03\xc0\xafx")) << true;
        QTest::newRow("empty frame, then others")
            << rawTag(3, payloadFrame(3, "TPE1", QByteArray()) + title3) << true;
    }
    // decode must succeed and report through its third argument whether it left the tag to TagLib.
    // That report must match the row, and both decoders must give the same fields.
    void sameAsTagLib()
    {
        QFETCH(QByteArray, tag);
        Id3v2Reader::Fields fields, byTagLib;
        bool leftToTagLib = false;
        QVERIFY(Id3v2Reader::decode(tag, fields, &leftToTagLib));
        QTEST(leftToTagLib, "byTagLib");
        QVERIFY(Id3v2Reader::decodeWithTagLib(tag, byTagLib));
        compareFields(fields, byTagLib);
    }

    // Tags of naming frames with contents made of the bytes that matter to their reading
    // (delimiters, byte-order marks, surrogates, UTF-8 lead bytes, brackets, digits) read the
    // same whether TagLib decodes every frame or only the ones it must.
    void randomTags()
    {
        // A fixed seed, so every run builds the same 20000 tags and a failure can be repeated.
        QRandomGenerator random(20240607);
        static const char letters[] = "\0\0\0\x01\x02\x03\xff\xfe\xd8\xdc\xc3\xa9\xef\xbb\xbf()(17RXC 9-+Ab";
        // The length drops only the literal's final terminator, so the zeros inside the alphabet
        // stay as bytes.
        const QByteArray alphabet(letters, sizeof letters - 1);
        const char* const ids3[] = { "TIT2", "TPE1", "TALB", "TYER", "TDRC", "COMM", "TCON" };
        const char* const ids2[] = { "TT2", "TP1", "TAL", "TYE", "COM", "TCO" };
        int direct = 0;
        for (int round = 0; round < 20000; ++round) {
            // bounded(3) gives 0 to 2, so major is 2, 3 or 4.
            const int major = 2 + static_cast<int>(random.bounded(3));
            QByteArray body;
            const int frames = 1 + static_cast<int>(random.bounded(4));
            for (int f = 0; f < frames; ++f) {
                const QByteArray id = major == 2 ? ids2[random.bounded(6)] : ids3[random.bounded(7)];
                // The first payload byte is an encoding byte from 0 to 3, with no regard for which
                // values the version allows.
                QByteArray payload(1, static_cast<char>(random.bounded(4)));
                // Comment frames get a language code, then 1 to 12 random alphabet bytes like the
                // other frames.
                if (id.startsWith("COM"))
                    payload += "eng";
                const int length = 1 + static_cast<int>(random.bounded(12));
                for (int i = 0; i < length; ++i)
                    payload += alphabet[static_cast<qsizetype>(random.bounded(alphabet.size()))];
                body += payloadFrame(major, id, payload);
            }
            const QByteArray tag = rawTag(major, body);
            Id3v2Reader::Fields fields, byTagLib;
            // Only rounds in which decode clears the flag count as read directly.
            bool leftToTagLib = true;
            QVERIFY(Id3v2Reader::decode(tag, fields, &leftToTagLib));
            QVERIFY(Id3v2Reader::decodeWithTagLib(tag, byTagLib));
            direct += leftToTagLib ? 0 : 1;
            compareFields(fields, byTagLib);
            if (QTest::currentTestFailed()) {
                qWarning("tag %s", tag.toHex(' ').constData());
                return;
            }
        }
        // More than 1000 of the 20000 rounds must take the direct path, or the comparison would
        // mostly be checking TagLib against itself.
        QVERIFY2(direct > 1000, "the tags were hardly ever read directly");
    }

    // Of the naming frames, the walk keeps the first of each text and a few comments and genres,
    // and of each only its start; both decodings read the same of them.
    void framesKept()
    {
        // 40 each of title, artist, comment and genre frames: 160 frames in all.
        QByteArray body;
        for (int i = 0; i < 40; ++i) {
            body += rawFrame(3, "TIT2", "Title " + QByteArray::number(i));
            body += rawFrame(3, "TPE1", "Artist " + QByteArray::number(i));
            body += payloadFrame(3, "COMM", QByteArray("\0engd\0Note ", 11) + QByteArray::number(i));
            body += rawFrame(3, "TCON", "Genre " + QByteArray::number(i));
        }
        const QByteArray tag = rawTag(3, body);
        Id3v2::NamingFrames naming;
        QVERIFY(Id3v2::walkNamingFrames(tag, naming));
        // The first title and the first artist, plus up to kMaxFramesOfRole comment frames and as
        // many genre frames.
        QCOMPARE(naming.frames.size(), 2 + 2 * Id3v2::kMaxFramesOfRole);
        Id3v2Reader::Fields fields, byTagLib;
        QVERIFY(Id3v2Reader::decode(tag, fields));
        QVERIFY(Id3v2Reader::decodeWithTagLib(tag, byTagLib));
        compareFields(fields, byTagLib);
        QCOMPARE(fields.title, QStringLiteral("Title 0"));
        QCOMPARE(fields.comment, QStringLiteral("Note 0"));
        QStringList genres;
        for (int i = 0; i < Id3v2::kMaxFramesOfRole; ++i)
            genres << QStringLiteral("Genre %1").arg(i);
        // The genre joins, with spaces, the kept genre frames in order.
        QCOMPARE(fields.genre, genres.join(u' '));
    }

    // A frame longer than the walk reads gives its start, directly and through TagLib alike;
    // a genre repeated many times gives its name once.
    void longFrames_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<bool>("byTagLib");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("genre");
        // One byte of the kept frame bytes is the encoding byte, so the text holds one byte fewer
        // than kMaxFrameBytes.
        const auto cut = static_cast<qsizetype>(Id3v2::kMaxFrameBytes - 1);
        QTest::newRow("long title") << rawTag(3, rawFrame(3, "TIT2", QByteArray(20000, 'x'))) << false
                                    << QString(cut, u'x') << "";
        // Flag 0x01 adds a four-byte data length indicator and sends the tag to TagLib. The
        // expected title is four characters shorter, those four bytes being among the bytes kept.
        QTest::newRow("long title in a 2.4 tag that TagLib decodes")
            << rawTag(4, payloadFrame(4, "TIT2", syncSafe(20001) + '\0' + QByteArray(20000, 'x'), 0x01))
            << true << QString(cut - 4, u'x') << "";
        // Nine thousand bytes of one repeated "(1)" code give its name once.
        QTest::newRow("genre code repeated")
            << rawTag(3, rawFrame(3, "TIT2", "t") + rawFrame(3, "TCON", QByteArray("(1)").repeated(3000)))
            << false << "t"
            << "Classic Rock";
        // The encrypted title (flag 0x40) leaves the tag to TagLib and gives no title; the genre
        // still reads.
        QTest::newRow("genre code repeated, decoded by TagLib") << rawTag(
            3, payloadFrame(3, "TIT2", "\x01t", 0x40) + rawFrame(3, "TCON", QByteArray("(1)").repeated(3000)))
                                                                << true << ""
                                                                << "Classic Rock";
    }
    void longFrames()
    {
        QFETCH(QByteArray, tag);
        Id3v2Reader::Fields fields, byTagLib;
        bool leftToTagLib = false;
        QVERIFY(Id3v2Reader::decode(tag, fields, &leftToTagLib));
        QTEST(leftToTagLib, "byTagLib");
        QVERIFY(Id3v2Reader::decodeWithTagLib(tag, byTagLib));
        compareFields(fields, byTagLib);
        QTEST(fields.title, "title");
        QTEST(fields.genre, "genre");
    }

    void genreOf_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("genre");
        // A bare number names the table entry; 255 gives "None", a number without a name gives
        // nothing, and four digits stay as text.
        QTest::newRow("number") << QStringList { QStringLiteral("0") } << "Blues";
        QTest::newRow("255") << QStringList { QStringLiteral("255") } << "None";
        QTest::newRow("number without a name") << QStringList { QStringLiteral("200") } << "";
        QTest::newRow("text") << QStringList { QStringLiteral(" Trip-Hop ") } << "Trip-Hop";
        // A number followed by text joins them with a space, unless the text repeats the number's
        // name.
        QTest::newRow("number and text")
            << QStringList { QStringLiteral("17"), QStringLiteral("Live") } << "Rock Live";
        QTest::newRow("repeat left out")
            << QStringList { QStringLiteral("17"), QStringLiteral("Rock") } << "Rock";
        QTest::newRow("long number stays text") << QStringList { QStringLiteral("1999") } << "1999";
        QTest::newRow("blank") << QStringList { QStringLiteral("  ") } << "";
        QStringList many;
        for (int i = 10; i < 50; ++i)
            many << QStringLiteral("Genre %1").arg(i);
        // 25 of 8 characters, spaces between: 224 characters, the first past 215.
        QTest::newRow("stops past 215 characters") << many << QStringList(many.mid(0, 25)).join(u' ');
        QTest::newRow("repeats many times") << QStringList(1000, QStringLiteral("17")) << "Rock";
        // 300 BEL characters do not count toward the 215-character limit, so the genre after them
        // is still added.
        const QString bells(300, QChar(7));
        QTest::newRow("control characters do not count")
            << QStringList { bells, QStringLiteral("Rock") } << QString(bells + u" Rock");
    }
    // genreOf is called directly on the list of values a frame would hold.
    void genreOf()
    {
        QFETCH(QStringList, values);
        QTEST(Id3v2Reader::genreOf(values), "genre");
    }
};

// A main() without a GUI application that runs every slot of TestId3v2.
QTEST_GUILESS_MAIN(TestId3v2)
#include "tst_id3v2.moc"
