// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileSystem.h"
#include "rules/Id3v1Reader.h"

#include "FaultyFileSystem.h"
#include "TagBlock.h"
#include "TestSupport.h"

#include <QSet>
#include <QtTest>

namespace {

// Asserts the reader's empty state, which it must reach whenever no tag is found: every text field
// is an empty QString and the genre is 255, the one value above 147 that the genre table names
// ("None") rather than leaving blank.
void expectEmpty(const Id3v1Reader& tags)
{
    QVERIFY(!tags.tagExists());
    QCOMPARE(tags.title(), QString());
    QCOMPARE(tags.artist(), QString());
    QCOMPARE(tags.album(), QString());
    QCOMPARE(tags.year(), QString());
    QCOMPARE(tags.comment(), QString());
    QCOMPARE(tags.genre(), 255);
}

}

class TestMp3Tag : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows sized around the 128-byte tag block. A tag counts only when the file is longer than 128
    // bytes and its last 128 bytes begin with the upper-case marker. With a trailing "x", the last
    // 128 bytes start at the tag's second byte, 'A', so nothing is found.
    void fileSize_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("tagged");
        const QByteArray tag = tagBlock("Yesterday");
        QTest::newRow("empty file") << QByteArray() << false;
        // One byte short of a whole block, so nothing can be read as a tag.
        QTest::newRow("127 bytes") << tag.left(127) << false;
        // Equal to the block size, the file is not longer than 128 bytes, so it is neither read
        // nor tagged.
        QTest::newRow("exactly 128 bytes: not examined") << tag << false;
        QTest::newRow("129 bytes") << QByteArray(1, 'x') + tag << true;
        QTest::newRow("audio and tag") << kAudio + tag << true;
        // The seventh argument is the padding byte and the eighth the marker. The match is
        // case-sensitive, so "tag" is refused.
        QTest::newRow("lower-case marker")
            << kAudio + tagBlock("Yesterday", {}, {}, {}, {}, 255, '\0', "tag") << false;
        QTest::newRow("TAG not at the start of the last 128 bytes") << kAudio + tag + "x" << false;
    }
    void fileSize()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, tagged);
        TestFolder dir;
        const QString file = makeFile(dir.filePath(QStringLiteral("song.mp3")), content);
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        // The faulty wrapper passes calls through to the real file system and records each open
        // and each read (offset and length), which the checks below count.
        FaultyFileSystem fs(*posix);
        Id3v1Reader tags(fs);
        QVERIFY(tags.loadFile(file));
        // One open, and of the file its last 128 bytes alone when it has more.
        QCOMPARE(fs.calls(FaultyFileSystem::Op::OpenForReading), 1);
        // Files of 128 bytes or less are opened but never read. A longer file gets a single read.
        QCOMPARE(fs.reads.size(), size_t(content.size() > 128 ? 1 : 0));
        if (content.size() > 128) {
            // For the 129-byte row the read starts at offset 1 and takes 128 bytes, so no audio
            // before the tag is read.
            QCOMPARE(fs.reads[0].offset, qint64(content.size() - 128));
            QCOMPARE(fs.reads[0].n, qint64(128));
        }
        QCOMPARE(tags.tagExists(), tagged);
        QCOMPARE(tags.title(), tagged ? QStringLiteral("Yesterday") : QString());
        if (!tagged)
            expectEmpty(tags);
    }

    void fields_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("comment");

        QTest::newRow("zero padded") << tagBlock("Yesterday", "The Beatles", "Help!", "1965", "Nice", 17,
            '\0') << "Yesterday"
                                     << "The Beatles"
                                     << "1965"
                                     << "Nice";
        QTest::newRow("space padded")
            << tagBlock("Yesterday", "The Beatles", "Help!", "1965", "Nice", 17, ' ') << "Yesterday"
            << "The Beatles"
            << "1965"
            << "Nice";
        // The explicit length 12 keeps the leading zero byte, which a plain C string would end at.
        // Leading zeros and spaces are trimmed from both fields.
        QTest::newRow("leading spaces and zeros")
            << tagBlock(QByteArray("\0  Yesterday", 12), "  The Beatles") << "Yesterday"
            << "The Beatles"
            << ""
            << "";
        // The zero lies between other bytes, so it is not trimmed but read as a space:
        // "Yes\0terday" gives "Yes terday".
        QTest::newRow("inner zero reads as space") << tagBlock(QByteArray("Yes\0terday", 10)) << "Yes terday"
                                                   << ""
                                                   << ""
                                                   << "";
        // Four zero bytes are all padding, so the year comes back empty rather than as four
        // spaces.
        QTest::newRow("year of four zero bytes")
            << tagBlock("Yesterday", {}, {}, QByteArray(4, '\0')) << "Yesterday"
            << ""
            << ""
            << "";
        // Thirty characters fill the title field with no room for a terminating zero, and all
        // thirty are kept.
        QTest::newRow("full width title")
            << tagBlock("123456789012345678901234567890") << "123456789012345678901234567890"
            << ""
            << ""
            << "";
        // Only spaces and zero bytes are trimmed, so a trailing tab stays in the title.
        QTest::newRow("tab is not trimmed") << tagBlock("Yesterday\t") << "Yesterday\t"
                                            << ""
                                            << ""
                                            << "";
        // Bytes are read as ISO-8859-1: 0xE9 becomes é and 0xF6 becomes ö. The expected strings
        // are written in UTF-8 and decoded to match.
        QTest::newRow("ISO-8859-1 text") << tagBlock("Caf\xe9", "Bj\xf6rk") << QString::fromUtf8("Café")
                                         << QString::fromUtf8("Björk") << ""
                                         << "";
        // A track number in the comment's last two bytes is not recognised: its zero reads as
        // a space and the number's byte stays in the text.
        QTest::newRow("track number stays in the comment")
            << tagBlock("Yesterday", {}, {}, {},
                   QByteArray("Nice").leftJustified(28, '\0') + QByteArray("\0\x07", 2))
            << "Yesterday"
            << ""
            << "" << QStringLiteral("Nice") + QString(25, u' ') + QChar(7);
    }
    void fields()
    {
        QFETCH(QByteArray, block);
        QFETCH(QString, title);
        QFETCH(QString, artist);
        QFETCH(QString, year);
        QFETCH(QString, comment);
        TestFolder dir;
        // The block follows audio bytes, so it sits in the last 128 bytes of a longer file, as it
        // must to be read.
        const QString file = makeFile(dir.filePath(QStringLiteral("song.mp3")), kAudio + block);
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        Id3v1Reader tags(fs);
        QVERIFY(tags.loadFile(file));
        QVERIFY(tags.tagExists());
        QCOMPARE(tags.title(), title);
        QCOMPARE(tags.artist(), artist);
        QCOMPARE(tags.year(), year);
        // In the track-number row "Nice" is followed by 24 zero bytes of padding and the zero
        // before byte 7. All 25 lie inside the text, so they become 25 spaces, and byte 7 ends the
        // comment.
        QCOMPARE(tags.comment(), comment);
    }

    // Each genre is written as the tag's genre byte and read back unchanged as an int from 0 to
    // 255. 200 has no name; 255 is named "None".
    void genreByte_data()
    {
        QTest::addColumn<int>("genre");
        QTest::addColumn<QString>("name");
        // Read before zero bytes become spaces: 0 must not turn into 32.
        QTest::newRow("0") << 0 << "Blues";
        QTest::newRow("32") << 32 << "Classical";
        QTest::newRow("147") << 147 << "Synth Pop";
        QTest::newRow("200") << 200 << "";
        QTest::newRow("255") << 255 << "None";
    }
    void genreByte()
    {
        QFETCH(int, genre);
        QFETCH(QString, name);
        TestFolder dir;
        const QString file = makeFile(
            dir.filePath(QStringLiteral("song.mp3")), kAudio + tagBlock("Yesterday", {}, {}, {}, {}, genre));
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        Id3v1Reader tags(fs);
        QVERIFY(tags.loadFile(file));
        QCOMPARE(tags.genre(), genre);
        QCOMPARE(Id3v1Reader::genreName(tags.genre()), name);
    }

    // Each load starts from nothing. After a tagged file, loading a file without a tag, a missing
    // file or one that cannot be opened leaves the empty state, and the last two make loadFile
    // return false.
    void eachLoadReplacesTheLast()
    {
        TestFolder dir;
        const QString tagged = makeFile(dir.filePath(QStringLiteral("a.mp3")),
            kAudio + tagBlock("Yesterday", "The Beatles", "Help!", "1965", "Nice", 0));
        const QString untagged
            = makeFile(dir.filePath(QStringLiteral("b.mp3")), kAudio + QByteArray(200, 'x'));
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FaultyFileSystem fs(*posix);
        Id3v1Reader tags(fs);

        QVERIFY(tags.loadFile(tagged));
        QVERIFY(tags.tagExists());
        QVERIFY(tags.loadFile(untagged));
        expectEmpty(tags);

        QVERIFY(tags.loadFile(tagged));
        QVERIFY(!tags.loadFile(dir.filePath(QStringLiteral("missing.mp3"))));
        expectEmpty(tags);

        QVERIFY(tags.loadFile(tagged));
        // Makes the following open fail with EACCES, so the next load of the same tagged file
        // fails and must still clear the earlier result.
        fs.failOn(FaultyFileSystem::Op::OpenForReading, 1, EACCES);
        QVERIFY(!tags.loadFile(tagged));
        expectEmpty(tags);
    }

    // Names exactly as the table spells them. Ids 148 to 254 have none, 255 is "None", and ids
    // outside a byte (256, -1) give an empty name rather than reading outside the table.
    void genreTable_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "Blues";
        QTest::newRow("7") << 7 << "Hip Hop";
        QTest::newRow("14") << 14 << "Rhythm and Blues";
        QTest::newRow("22") << 22 << "DeathMetal";
        QTest::newRow("40") << 40 << "Alternative Rock";
        QTest::newRow("67") << 67 << "Psychadelic";
        QTest::newRow("78") << 78 << "Rock n Roll";
        QTest::newRow("85") << 85 << "Bebob";
        QTest::newRow("93") << 93 << "Psychedelic Rock";
        QTest::newRow("118") << 118 << "Rhytmic Soul";
        QTest::newRow("123") << 123 << "Acapella";
        QTest::newRow("127") << 127 << "Drum n Bass";
        QTest::newRow("133") << 133 << "Negerpunk";
        QTest::newRow("136") << 136 << "Christian Gangsta Rap";
        QTest::newRow("144") << 144 << "Trash Metal";
        QTest::newRow("146") << 146 << "J Pop";
        QTest::newRow("147") << 147 << "Synth Pop";
        QTest::newRow("148") << 148 << "";
        QTest::newRow("254") << 254 << "";
        QTest::newRow("255") << 255 << "None";
        QTest::newRow("256") << 256 << "";
        QTest::newRow("-1") << -1 << "";
    }
    void genreTable()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QCOMPARE(Id3v1Reader::genreName(id), name);
    }

    // Each id from 0 to 147 has a non-empty name with no edge spaces, and the set of 148 entries
    // proves no two names are equal.
    void genreTableHas148DistinctNames()
    {
        QSet<QString> names;
        for (int id = 0; id <= 147; ++id) {
            const QString name = Id3v1Reader::genreName(id);
            QVERIFY2(!name.isEmpty(), qPrintable(QString::number(id)));
            QVERIFY2(name == name.trimmed(), qPrintable(name));
            names.insert(name);
        }
        QCOMPARE(names.size(), 148);
    }
};

// Builds a main without a GUI application. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMp3Tag)
#include "tst_mp3tag.moc"
