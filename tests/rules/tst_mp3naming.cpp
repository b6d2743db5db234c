// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConverterRig.h"
#include "TagBlock.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// Checks the step that renames MP3 files from their ID3v1 tag: each test writes a file into a
// temporary folder with makeFile, runs it through a Pipeline built on ConverterRig and compares
// the name convert returns. The data-driven name test covers the start-up templates, the anchors,
// the placeholders for blank fields, genre numbers, control characters and the cases that keep the
// old name. The other tests cover how the step mixes with prefix and suffix, serial numbers,
// illegal-character replacement, FIFOs and rows converted one after another. kNoTag is audio
// followed by 200 filler bytes and no tag block.
const QByteArray kNoTag = kAudio + QByteArray(200, 'x');

// The pipeline as a preview pass runs it, with the case rules left out of the way.
struct Pipeline : ConverterRig {
    // Each test builds a fresh Pipeline, so an option it sets after construction applies only to
    // that test; the first convert call, with empty folder and name and its last flag true, runs
    // before any row is converted.
    Pipeline()
    {
        options.mp3Naming.set(true);
        keepCase();
        converter.convert(QString(), QString(), false, false, true);
    }

    // Passes false for the first flag and for the last one, the flag the constructor set;
    // startsFolder is true on the first row a test converts in a folder and false on later rows
    // there, which is how the tests below sequence several files.
    QString convert(const QString& folder, const QString& name, bool startsFolder = false)
    {
        return converter.convert(folder, name, false, startsFolder, false);
    }
};
}

// A Qt Test class: each private slot is a test, and name_data feeds name one row per case.
class TestMp3Naming : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the file to create, its full bytes, an optional template replacement and the
    // name convert must return.
    void name_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("index"); // template replaced, -1: the start-up templates
        QTest::addColumn<QString>("templ");
        QTest::addColumn<QString>("expected");

        // The four blocks differ only in which of artist and album is blank; the first four rows
        // show each gets a different start-up layout, and the rows that replace templates 0, 1 and
        // 2 pair with the full, blank-album and blank-artist blocks in the same way.
        const QByteArray beatles = kAudio + tagBlock("Yesterday", "The Beatles", "Help!");
        const QByteArray noAlbum = kAudio + tagBlock("Yesterday", "The Beatles", "");
        const QByteArray noArtist = kAudio + tagBlock("Yesterday", "", "Help!");
        // An artist of only spaces counts as blank, as the expected "Yesterday.mp3" shows.
        const QByteArray titleOnly = kAudio + tagBlock("Yesterday", "  ", "");

        QTest::newRow("artist and album") << "track01.mp3" << beatles << -1 << ""
                                          << "The Beatles - Yesterday (Help!).mp3";
        QTest::newRow("blank album") << "track01.mp3" << noAlbum << -1 << ""
                                     << "The Beatles - Yesterday.mp3";
        QTest::newRow("blank artist") << "track01.mp3" << noArtist << -1 << ""
                                      << "Yesterday (Help!).mp3";
        QTest::newRow("blank artist and album") << "track01.mp3" << titleOnly << -1 << ""
                                                << "Yesterday.mp3";

        // A blank field still fills its anchor with a placeholder in brackets, so "%t (%y)" gives
        // doubled brackets.
        QTest::newRow("blank year") << "t.mp3" << beatles << 0 << "%t (%y)"
                                    << "Yesterday ((Unknown Year)).mp3";
        QTest::newRow("blank comment") << "t.mp3" << beatles << 0 << "%t %c"
                                       << "Yesterday (Unknown Comment).mp3";
        QTest::newRow("blank album in its template") << "t.mp3" << noAlbum << 1 << "%t [%m]"
                                                     << "Yesterday [(Unknown Album)].mp3";
        QTest::newRow("blank artist in its template") << "t.mp3" << noArtist << 2 << "%a - %t"
                                                      << "(Unknown Artist) - Yesterday.mp3";
        QTest::newRow("year and comment")
            << "t.mp3" << kAudio + tagBlock("Yesterday", "The Beatles", "Help!", "1965", "Mono") << 0
            << "%y %t %c"
            << "1965 Yesterday Mono.mp3";
        // Genre is stored as a number: 0 gives Blues, 200, which has no name, gives a placeholder,
        // and the plain block in the "genre 255" row gives None.
        QTest::newRow("genre 0") << "t.mp3"
                                 << kAudio + tagBlock("Yesterday", "The Beatles", "Help!", "", "", 0) << 0
                                 << "%a %g"
                                 << "The Beatles Blues.mp3";
        QTest::newRow("genre 255") << "t.mp3" << beatles << 0 << "%a %g"
                                   << "The Beatles None.mp3";
        QTest::newRow("genre 200") << "t.mp3"
                                   << kAudio + tagBlock("Yesterday", "The Beatles", "Help!", "", "", 200) << 0
                                   << "%a %g"
                                   << "The Beatles (Unknown Genre).mp3";

        // Text brought in by %t is scanned again for %a and %f, but not for %t itself.
        QTest::newRow("%a inside a title")
            << "t.mp3" << kAudio + tagBlock("Ode to %a", "The Beatles", "Help!") << -1 << ""
            << "The Beatles - Ode to The Beatles (Help!).mp3";
        QTest::newRow("%t inside a title is not searched again")
            << "t.mp3" << kAudio + tagBlock("50%t", "", "") << -1 << ""
            << "50%t.mp3";
        // Traced: "100%%" holds no anchor and collapses to "100%"; in "%%t" and "%%a" the anchor
        // after the second % is still replaced, leaving "%Yesterday" and "%The Beatles".
        QTest::newRow("100%%") << "t.mp3" << beatles << 0 << "100%%"
                               << "100%.mp3";
        QTest::newRow("%%t") << "t.mp3" << beatles << 0 << "%%t"
                             << "%Yesterday.mp3";
        QTest::newRow("%%a: anchors before %%") << "t.mp3" << beatles << 0 << "%%a"
                                                << "%The Beatles.mp3";
        // Only the known lower-case anchors are replaced, each time they occur; %x and %T pass
        // through as written.
        QTest::newRow("unknown anchor stays") << "t.mp3" << beatles << 0 << "%t %x"
                                              << "Yesterday %x.mp3";
        QTest::newRow("anchors are case-sensitive") << "t.mp3" << beatles << 0 << "%T-%t"
                                                    << "%T-Yesterday.mp3";
        QTest::newRow("every occurrence") << "t.mp3" << beatles << 0 << "%t %t"
                                          << "Yesterday Yesterday.mp3";
        // An empty template leaves only the extension, ".mp3".
        QTest::newRow("empty template") << "t.mp3" << beatles << 0 << ""
                                        << ".mp3";
        // The tag byte 0xE9 is read as ISO-8859-1 and reaches the name as é.
        QTest::newRow("accented title")
            << "t.mp3" << kAudio + tagBlock("Caf\xe9", "", "") << -1 << "" << QString::fromUtf8("Café.mp3");
        QTest::newRow("%f in a title takes the original stem")
            << "track01.mp3" << kAudio + tagBlock("%f remix", "", "") << -1 << ""
            << "track01 remix.mp3";

        // The extension check ignores case and the extension keeps the case it was written in;
        // ".mp3" must end the name.
        QTest::newRow("upper-case extension qualifies") << "song.MP3" << noArtist << -1 << ""
                                                        << "Yesterday (Help!).MP3";
        QTest::newRow(".mp3.bak does not qualify") << "song.mp3.bak" << beatles << -1 << ""
                                                   << "song.mp3.bak";
        // From here on the rows expect the old name: no tag, a marker not spelled "TAG", a title
        // of blanks or of controls, and a file holding only the 128-byte block with no audio
        // before it.
        QTest::newRow("no tag") << "old name.mp3" << kNoTag << -1 << ""
                                << "old name.mp3";
        QTest::newRow("lower-case marker")
            << "old name.mp3" << kAudio + "tag" + tagBlock("Yesterday", "", "").mid(3) << -1 << ""
            << "old name.mp3";
        QTest::newRow("blank title") << "old name.mp3" << kAudio + tagBlock("   ", "The Beatles", "Help!")
                                     << -1 << ""
                                     << "old name.mp3";
        // A control character never reaches a name: a bell after the spaces of an ID3v1.1
        // comment, an escape, DEL and a C1 control (ISO-8859-1 0x85) go, with the spaces they
        // leave at either end.
        QTest::newRow("control characters dropped")
            << "t.mp3"
            << kAudio + tagBlock("Yes\x7fterday", "\x1b[1mThe Beatles", "Help!\x85", "", "A comment     \x07")
            << 0 << "%t - %a - %m - %c"
            << "Yesterday - [1mThe Beatles - Help! - A comment.mp3";
        QTest::newRow("title of controls only")
            << "old name.mp3" << kAudio + tagBlock("\x07\x07", "The Beatles") << -1 << ""
            << "old name.mp3";
        QTest::newRow("tag only, 128 bytes") << "old name.mp3" << tagBlock("Yesterday", "", "") << -1 << ""
                                             << "old name.mp3";
    }
    // Writes the row's file, replaces one template when index is 0 or more, converts the file as
    // the first row of its folder and requires that no message was shown, so none of these cases
    // is reported as an error.
    void name()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(int, index);
        QFETCH(QString, templ);
        QFETCH(QString, expected);
        TestFolder dir;
        const QString folder = dir.path() + u'/';
        makeFile(folder + fileName, content);
        Pipeline p;
        // The cast to size_t happens only after this check, so -1 never indexes mp3Templates.
        if (index >= 0)
            p.options.mp3Templates[static_cast<size_t>(index)].set(templ);
        QCOMPARE(p.convert(folder, fileName, true), expected);
        QVERIFY(p.messenger.shown().empty());
    }

    // A FIFO named like an MP3 file, or a link to one, is not waited for: it reads as a file
    // without a tag.
    void fifoIsNotWaitedFor()
    {
        TestFolder dir;
        const QString folder = dir.path() + u'/';
        // Opening a FIFO for reading blocks until a writer appears, and none ever does here; the
        // test finishing with both names unchanged shows the step does not wait on it.
        QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("pipe.mp3")).constData(), 0600), 0);
        // QFile::link makes a symbolic link here, so link.mp3 leads to the same FIFO.
        QVERIFY(QFile::link(folder + QStringLiteral("pipe.mp3"), folder + QStringLiteral("link.mp3")));
        Pipeline p;
        // ID3v2 reading is turned on as well, so that reader also meets the FIFO.
        p.options.readId3v2.set(true);
        QCOMPARE(p.convert(folder, QStringLiteral("pipe.mp3"), true), QStringLiteral("pipe.mp3"));
        QCOMPARE(p.convert(folder, QStringLiteral("link.mp3")), QStringLiteral("link.mp3"));
    }

    // The tag name replaces the whole stem built by the earlier steps; the tag is read from the
    // row's own file, not from a name those steps built.
    void tagReplacesEarlierSteps()
    {
        TestFolder dir;
        const QString folder = dir.path() + u'/';
        makeFile(folder + QStringLiteral("a.mp3"), kAudio + tagBlock("Yesterday", "", ""));
        makeFile(folder + QStringLiteral("b.mp3"), kNoTag);
        Pipeline p;
        p.options.prefixText.set(QStringLiteral("P-"));
        p.options.suffixText.set(QStringLiteral("-S"));
        // a gets the bare tag name without "P-" and "-S", while untagged b shows both, so the
        // earlier steps do run but their stem is dropped for a tagged file.
        QCOMPARE(p.convert(folder, QStringLiteral("a.mp3"), true), QStringLiteral("Yesterday.mp3"));
        QCOMPARE(p.convert(folder, QStringLiteral("b.mp3")), QStringLiteral("P-b-S.mp3"));
    }

    // A row without a tag after one with a tag keeps its own name: nothing carries over.
    void taggedThenUntagged()
    {
        TestFolder dir;
        const QString folder = dir.path() + u'/';
        makeFile(folder + QStringLiteral("1.mp3"), kAudio + tagBlock("Yesterday", "The Beatles", "Help!"));
        makeFile(folder + QStringLiteral("2.mp3"), kNoTag);
        makeFile(folder + QStringLiteral("3.mp3"), kAudio + tagBlock("Help!", "", ""));
        Pipeline p;
        QCOMPARE(p.convert(folder, QStringLiteral("1.mp3"), true),
            QStringLiteral("The Beatles - Yesterday (Help!).mp3"));
        QCOMPARE(p.convert(folder, QStringLiteral("2.mp3")), QStringLiteral("2.mp3"));
        // missing.mp3 is never created; a row whose file does not exist keeps its name, and the
        // check below shows no message is raised for it.
        QCOMPARE(p.convert(folder, QStringLiteral("missing.mp3")), QStringLiteral("missing.mp3"));
        // 3.mp3 gets only its own title, not the artist and album read from 1.mp3.
        QCOMPARE(p.convert(folder, QStringLiteral("3.mp3")), QStringLiteral("Help!.mp3"));
        QVERIFY(p.messenger.shown().empty());
    }

    // Characters a file name may not hold, coming from a tag, go through the illegal-character
    // step like any other text.
    void illegalCharactersFromTheTag()
    {
        TestFolder dir;
        const QString folder = dir.path() + u'/';
        makeFile(folder + QStringLiteral("a.mp3"), kAudio + tagBlock("AC/DC: Live", "", ""));
        Pipeline p;
        // Traced: in "AC/DC: Live" the slash and the colon each become "-", giving "AC-DC- Live".
        p.options.replaceIllegal.set(true);
        p.options.illegalReplacement.set(QStringLiteral("-"));
        QCOMPARE(p.convert(folder, QStringLiteral("a.mp3"), true), QStringLiteral("AC-DC- Live.mp3"));
    }

    // With serial naming on, a tagged file loses its number to the tag name; an untagged file
    // in the same folder keeps its serial name.
    void serialNumbersGiveWayToTags()
    {
        TestFolder dir;
        const QString folder = dir.path() + u'/';
        makeFile(folder + QStringLiteral("a.mp3"), kAudio + tagBlock("Yesterday", "", ""));
        makeFile(folder + QStringLiteral("b.mp3"), kNoTag);
        Pipeline p;
        p.options.serialNaming.set(true);
        p.options.fieldWidth.set(QStringLiteral("Exact"));
        // Restarting the counter makes the numbers in this test start from a known point.
        p.converter.serial().restart();
        QCOMPARE(p.convert(folder, QStringLiteral("a.mp3"), true), QStringLiteral("Yesterday.mp3"));
        // b gets 2, not 1: a's row still took a number even though its name came from the tag.
        QCOMPARE(p.convert(folder, QStringLiteral("b.mp3")), QStringLiteral(" 2.mp3"));
    }

    // The constructor turned MP3 naming on; turning it off afterwards leaves a fully tagged file
    // with its own name.
    void offLeavesTaggedFilesAlone()
    {
        TestFolder dir;
        const QString folder = dir.path() + u'/';
        makeFile(
            folder + QStringLiteral("track01.mp3"), kAudio + tagBlock("Yesterday", "The Beatles", "Help!"));
        Pipeline p;
        p.options.mp3Naming.set(false);
        QCOMPARE(p.convert(folder, QStringLiteral("track01.mp3"), true), QStringLiteral("track01.mp3"));
    }
};

// Runs the test class with a core application only, with no GUI.
QTEST_GUILESS_MAIN(TestMp3Naming)
#include "tst_mp3naming.moc"
