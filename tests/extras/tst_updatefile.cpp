// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/UpdateFile.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Needed so the enum can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(UpdateOutcome::Kind)

namespace {

// A published update file: the marker, three lines not read, then the given lines, each
// ended by LF.
QString published(const QStringList& fromLine4)
{
    QString out = u"'tamecase core file\nhttps://tamecase.example.org\nnot read\nnot read\n"_s;
    for (const QString& line : fromLine4)
        out += line + u'\n';
    return out;
}

}

class TestUpdateFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void versionText_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("text");
        // Each part is preceded by a space and followed by ". " except the last, with no padding,
        // so 255 stays " 255".
        QTest::newRow("4.0.6") << 4 << 0 << 6 << u" 4. 0. 6"_s;
        QTest::newRow("none read") << 0 << 0 << 0 << u" 0. 0. 0"_s;
        QTest::newRow("wide numbers") << 255 << 10 << 100 << u" 255. 10. 100"_s;
    }
    void versionText()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, text);
        QCOMPARE((Version { major, minor, revision }.text()), text);
    }

    // Fixed when the program is built; the dialog tests expect the same " 4. 0. 6".
    void ownVersionComesFromTheBuild() { QCOMPARE(Version::own().text(), u" 4. 0. 6"_s); }

    // The local copy: each line ended by LF becomes a line ended by CR LF, and so does a last
    // line without a line end; a CR before an LF belongs to the line end.
    void localCopy_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("copy");
        QTest::newRow("LF lines") << u"a\nb\n"_s << u"a\r\nb\r\n"_s;
        QTest::newRow("last line without a line end") << u"a\nb"_s << u"a\r\nb\r\n"_s;
        QTest::newRow("no LF at all") << u"'tamecase core file"_s << u"'tamecase core file\r\n"_s;
        // An empty body gives an empty copy, not a lone CR LF.
        QTest::newRow("empty body") << QString() << QString();
        QTest::newRow("empty lines kept") << u"a\n\nb\n"_s << u"a\r\n\r\nb\r\n"_s;
        // An existing CR LF is taken as the line end, so it is not doubled into CR CR LF.
        QTest::newRow("CR LF lines read as LF lines") << u"a\r\nb\r\n"_s << u"a\r\nb\r\n"_s;
        // A lone CR is part of the line's text.
        QTest::newRow("a CR inside a line stays") << u"a\rb\n"_s << u"a\rb\r\n"_s;
    }
    void localCopy()
    {
        QFETCH(QString, body);
        QFETCH(QString, copy);
        QCOMPARE(UpdateFile::localCopy(body), copy);
    }

    // A published body judged against the program's own version 4.0.6.
    void judge_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<UpdateOutcome::Kind>("kind");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("releaseDate");
        QTest::addColumn<QString>("whatsNew");

        using K = UpdateOutcome::Kind;
        QTest::newRow("4.0.7 is newer")
            << published(
                   { u"4"_s, u"0"_s, u"7"_s, u"12 May 2004"_s, u"Faster previews"_s, u"Fewer clicks"_s })
            << K::Newer << u" 4. 0. 7"_s << u"12 May 2004"_s << u"Faster previews\r\nFewer clicks\r\n"_s;
        // Same or older versions both count as MostCurrent and leave "what's new" empty.
        QTest::newRow("4.0.6 is the same") << published({ u"4"_s, u"0"_s, u"6"_s, u"d"_s }) << K::MostCurrent
                                           << u" 4. 0. 6"_s << u"d"_s << QString();
        QTest::newRow("3.9.9 is older") << published({ u"3"_s, u"9"_s, u"9"_s, u"d"_s }) << K::MostCurrent
                                        << u" 3. 9. 9"_s << u"d"_s << QString();
        QTest::newRow("4.1.0 is newer") << published({ u"4"_s, u"1"_s, u"0"_s, u"d"_s }) << K::Newer
                                        << u" 4. 1. 0"_s << u"d"_s << QString();
        QTest::newRow("5.0.0 is newer")
            << published({ u"5"_s, u"0"_s, u"0"_s }) << K::Newer << u" 5. 0. 0"_s << QString() << QString();
        // With only the marker, or no body at all, the outcome is NoVersion (not Trashed) with
        // version 0.0.0.
        QTest::newRow("only the marker line")
            << u"'tamecase core file\n"_s << K::NoVersion << u" 0. 0. 0"_s << QString() << QString();
        QTest::newRow("no line feed at all")
            << u"'tamecase core file"_s << K::NoVersion << u" 0. 0. 0"_s << QString() << QString();
        QTest::newRow("empty response")
            << QString() << K::NoVersion << u" 0. 0. 0"_s << QString() << QString();
        // A line starting with an apostrophe is a comment and reads as 0, so only the minor number
        // becomes 0.
        QTest::newRow("line 5 a comment: minor 0") << published({ u"4"_s, u"'1"_s, u"7"_s, u"d"_s })
                                                   << K::Newer << u" 4. 0. 7"_s << u"d"_s << QString();
        // All three numbers read as 0 give NoVersion.
        QTest::newRow("every number a comment") << published({ u"'4"_s, u"'0"_s, u"'7"_s }) << K::NoVersion
                                                << u" 0. 0. 0"_s << QString() << QString();
        QTest::newRow("comment lines left out of what's new")
            << published({ u"4"_s, u"0"_s, u"7"_s, u"d"_s, u"one"_s, u"'hidden"_s, u"two"_s }) << K::Newer
            << u" 4. 0. 7"_s << u"d"_s << u"one\r\ntwo\r\n"_s;
        QTest::newRow("a last line without LF is read")
            << QString(published({ u"4"_s, u"0"_s, u"7"_s, u"d"_s }) + u"cut off"_s) << K::Newer
            << u" 4. 0. 7"_s << u"d"_s << u"cut off\r\n"_s;
        QTest::newRow("revision on a last line without LF")
            << u"'tamecase core file\n\n\n\n4\n0\n7"_s << K::Newer << u" 4. 0. 7"_s << QString() << QString();
        // replace(1, 1, "T") turns "tamecase" into "Tamecase"; the marker comparison is
        // case-sensitive.
        QTest::newRow("marker differing in case")
            << published({ u"4"_s, u"0"_s, u"7"_s }).replace(1, 1, u"T"_s) << K::Trashed << u" 0. 0. 0"_s
            << QString() << QString();
        QTest::newRow("an error page") << u"<html>\n<body>Not Found</body>\n</html>\n"_s << K::Trashed
                                       << u" 0. 0. 0"_s << QString() << QString();
        QTest::newRow("marker with a trailing space")
            << u"'tamecase core file \n\n\n\n4\n0\n7\n"_s << K::Trashed << u" 0. 0. 0"_s << QString()
            << QString();
        QTest::newRow("CR LF file read correctly")
            << published({ u"4"_s, u"0"_s, u"7"_s, u"d"_s, u"new"_s }).replace(u"\n"_s, u"\r\n"_s) << K::Newer
            << u" 4. 0. 7"_s << u"d"_s << u"new\r\n"_s;
        // Only each line's leading number counts: " 4 (major)" reads 4, "0x" reads 0, "7.2" reads
        // 7.
        QTest::newRow("numbers by their leading part") << published({ u" 4 (major)"_s, u"0x"_s, u"7.2"_s })
                                                       << K::Newer << u" 4. 0. 7"_s << QString() << QString();
        QTest::newRow("255 is a number") << published({ u"255"_s, u"0"_s, u"0"_s }) << K::Newer
                                         << u" 255. 0. 0"_s << QString() << QString();
        // A number out of range makes the file a damaged one, named as such.
        QTest::newRow("256 is out of range") << published({ u"4"_s, u"256"_s, u"7"_s }) << K::BadVersion
                                             << u" 4. 0. 7"_s << QString() << QString();
        QTest::newRow("negative is out of range") << published({ u"-1"_s, u"0"_s, u"0"_s }) << K::BadVersion
                                                  << u" 0. 0. 0"_s << QString() << QString();
        QTest::newRow("huge is out of range") << published({ u"99999999999"_s, u"0"_s, u"0"_s })
                                              << K::BadVersion << u" 0. 0. 0"_s << QString() << QString();
    }
    void judge()
    {
        QFETCH(QString, body);
        QFETCH(UpdateOutcome::Kind, kind);
        QFETCH(QString, latest);
        QFETCH(QString, releaseDate);
        QFETCH(QString, whatsNew);

        // The body is first turned into the CR LF copy, as the checker stores it, then judged
        // against 4.0.6.
        const UpdateOutcome outcome = UpdateOutcome::judge(UpdateFile::localCopy(body), Version { 4, 0, 6 });
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.contents.latest.text(), latest);
        QCOMPARE(outcome.contents.releaseDate, releaseDate);
        QCOMPARE(outcome.contents.whatsNew, whatsNew);
        // Each failing kind has its own message; the BadVersion message names the line held in
        // badVersionLine, and Newer and MostCurrent have none.
        switch (kind) {
        case UpdateOutcome::Kind::Trashed:
            QCOMPARE(outcome.message,
                u"Trashed Responce Received\r\r Maybe You Are Not Connected To The Internet\r-Please Try Again Later-"_s);
            break;
        case UpdateOutcome::Kind::NoVersion:
            QCOMPARE(outcome.message, u"Problem connecting to Remote Server.\rPlease try again later"_s);
            break;
        case UpdateOutcome::Kind::BadVersion:
            QVERIFY2(outcome.message.startsWith(
                         u"The update file is damaged: line %1 holds the version number '"_s.arg(
                             outcome.contents.badVersionLine)),
                qPrintable(outcome.message));
            break;
        default:
            QVERIFY(outcome.message.isEmpty());
        }
    }

    // The copy is read line by line with CR or CR LF ends, so a CR inside a published line ends
    // a line of the copy (and moves the numbers after it).
    void copyLinesEndAtCr()
    {
        const QString copy = u"'tamecase core file\r\n\r\n\r\n\r\n4\r0\r\n7\r\n"_s;
        const UpdateFile::Contents c = UpdateFile::read(copy);
        QCOMPARE(c.latest.text(), u" 4. 0. 7"_s);
    }

    // The designed reading of a CR LF file, for comparison: read without the mend, the empty
    // lines move every number.
    void crLfFileWithoutTheMendMovesTheNumbers()
    {
        const QString designedCopy = u"'tamecase core file\r\r\n\r\r\n\r\r\n\r\r\n4\r\r\n0\r\r\n7\r\r\n"_s;
        QCOMPARE(UpdateFile::read(designedCopy).latest.text(), u" 0. 0. 0"_s);
    }

    void ordering()
    {
        QVERIFY((Version { 4, 0, 6 } < Version { 4, 0, 7 }));
        // Compares major, then minor, then revision, so 4.0.255 is below 4.1.0.
        QVERIFY((Version { 4, 0, 255 } < Version { 4, 1, 0 }));
        QVERIFY((Version { 3, 255, 255 } < Version { 4, 0, 0 }));
        QVERIFY((Version { 4, 0, 6 } == Version { 4, 0, 6 }));
    }

    void messages()
    {
        // Parts of the message are separated by lone CRs, not by CR LF.
        QCOMPARE(UpdateOutcome::notConnectedMessage(),
            u"It appears that you are not connected to the Internet\r\rPlease try again later, when you are "
            u"connected to the internet"_s);
        QCOMPARE(
            UpdateOutcome::mostCurrentText(), u"You Have The Most Current Version\r\nNo Need To Update"_s);
    }
};

QTEST_GUILESS_MAIN(TestUpdateFile)
#include "tst_updatefile.moc"
