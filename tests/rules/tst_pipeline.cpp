// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConverterRig.h"

#include "platform/ProgramInfo.h"

#include <QtTest>

namespace {

// One converter over options at their start-up values, as every run begins.
struct Pipeline : ConverterRig {
    // Every option reads its start-up value here, so a test only has to set the options it
    // changes.
    Pipeline() { options.loadStartupValues(); }

    // Each call uses the same folder path and the same three flag values, so the rows below differ
    // only in the name and the options.
    QString convert(const QString& name)
    {
        return converter.convert(QStringLiteral("/nowhere/"), name, false, true, false);
    }
};

}

class TestPipeline : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // At start-up values the extension is lowered and each word is raised, also after '-' and '('
    // and for a non-ASCII letter: "mY fIle-one (live).MP3" becomes "My File-One (Live).mp3".
    void startupValues()
    {
        Pipeline p;
        QCOMPARE(
            p.convert(QStringLiteral("mY fIle-one (live).MP3")), QStringLiteral("My File-One (Live).mp3"));
        QCOMPARE(p.convert(QStringLiteral("élan vital.TXT")), QStringLiteral("Élan Vital.txt"));
    }

    void combinations_data()
    {
        QTest::addColumn<QString>("name");
        // As the rows use it, 0 raises the first letter of the name, 2 raises every letter and 4
        // leaves the case as it is.
        QTest::addColumn<int>("nameCase");
        QTest::addColumn<bool>("capAfter");
        QTest::addColumn<bool>("noDigits");
        QTest::addColumn<bool>("replace"); // the default replace list
        QTest::addColumn<QString>("prefix"); // null: no prefix
        QTest::addColumn<QString>("result");

        QTest::newRow("each word") << "hello-world.txt" << 0 << false << false << false << QString()
                                   << "Hello-world.txt";
        QTest::newRow("each word and caps after")
            << "hello-world.txt" << 0 << true << false << false << QString() << "Hello-World.txt";
        QTest::newRow("caps after raises the first even when left as is")
            << "iPod.txt" << 4 << true << false << false << QString() << "IPod.txt";
        // The digits "08" and "2" leave the stem, so "08Helpme2" becomes "Helpme" before the case
        // rules raise its first letter.
        QTest::newRow("digits and case")
            << "08Helpme2.txt" << 0 << true << true << false << QString() << "Helpme.txt";
        QTest::newRow("extension digits kept")
            << "song.mp3" << 0 << false << true << false << QString() << "Song.mp3";
        // The default list turns '_' and "%20" into spaces here, and the extension is lowered to
        // ".mp3".
        QTest::newRow("replace and case")
            << "01_my_song%20remix.MP3" << 0 << true << false << true << QString() << "01 My Song Remix.mp3";
        // Digits go before the replace list reads the stem, so "%20" is no longer there.
        QTest::newRow("digits, replace and case")
            << "01_my_song%20remix.MP3" << 0 << true << true << true << QString() << " My Song%remix.mp3";
        // "%f" in the prefix is replaced by the stem, so "%f-" on "song" gives "song-song.wav".
        QTest::newRow("prefix with anchor") << "song.wav" << 4 << false << false << false << "%f-"
                                            << "song-song.wav";
        // The case rules raise the prefix; the original stem keeps its own capitals.
        QTest::newRow("anchor brings the original stem")
            << "mY song.wav" << 0 << true << false << false << "%f - "
            << "mY song - My Song.wav";
        // The anchor takes the stem as it was read, "08_a", while the stem itself loses "08" and
        // has '_' replaced, leaving " a".
        QTest::newRow("anchor after digits and replace") << "08_a.wav" << 3 << false << true << true << "%f="
                                                         << "08_a= a.wav";
        // The anchor is matched case-sensitively: ALL CAPS raises it to "%F", which stays.
        QTest::newRow("anchor raised by all caps stays")
            << "song.wav" << 2 << false << false << false << "%f-"
            << "%F-SONG.wav";
        // ALL CAPS raises the prefix text along with the stem.
        QTest::newRow("prefix raised by all caps") << "song.wav" << 2 << false << false << false << "Best of "
                                                   << "BEST OF SONG.wav";
    }
    void combinations()
    {
        QFETCH(QString, name);
        QFETCH(int, nameCase);
        QFETCH(bool, capAfter);
        QFETCH(bool, noDigits);
        QFETCH(bool, replace);
        QFETCH(QString, prefix);
        QFETCH(QString, result);
        Pipeline p;
        p.options.nameCase.set(nameCase);
        p.options.capsAfter.set(capAfter ? 1 : 0);
        p.options.removeDigits.set(noDigits ? 1 : 0);
        p.options.replaceEnabled.set(replace ? 1 : 0);
        // A null prefix leaves both prefix options at their start-up values.
        if (!prefix.isNull()) {
            p.options.prefixText.set(prefix);
            p.options.prefixEnabled.set(true);
        }
        QCOMPARE(p.convert(name), result);
        // No row may show a message to the user.
        QVERIFY(p.messenger.shown().empty());
    }

    void spaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("removeExtraSpaces");
        QTest::addColumn<bool>("stripLeadingSpaces");
        QTest::addColumn<QString>("result");
        // Each run of spaces is cut to one space, and the words are raised by the start-up case
        // rules.
        QTest::newRow("runs collapsed")
            << "letter      to     mom.rtf" << true << false << "Letter To Mom.rtf";
        QTest::newRow("three leading spaces keep one") << "   intro.txt" << true << false << " Intro.txt";
        QTest::newRow("three leading spaces removed") << "   intro.txt" << true << true << "Intro.txt";
        // Stripping leading spaces on its own leaves the inner double space alone.
        QTest::newRow("leading spaces removed alone") << "   intro  a.txt" << false << true << "Intro  A.txt";
        // Spaces before the extension are cut to one and kept.
        QTest::newRow("spaces before the extension") << "a   .txt" << true << false << "A .txt";
    }
    void spaces()
    {
        QFETCH(QString, name);
        QFETCH(bool, removeExtraSpaces);
        QFETCH(bool, stripLeadingSpaces);
        QFETCH(QString, result);
        Pipeline p;
        p.options.removeExtraSpaces.set(removeExtraSpaces ? 1 : 0);
        p.options.stripLeadingSpaces.set(stripLeadingSpaces ? 1 : 0);
        QCOMPARE(p.convert(name), result);
    }

    void stripAndSuffix()
    {
        Pipeline p;
        p.options.stripPrefix.set(true);
        p.options.stripPrefixCount.set(QStringLiteral("2"));
        p.options.stripSuffix.set(true);
        p.options.stripSuffixCount.set(QStringLiteral("1"));
        p.options.suffixText.set(QStringLiteral(" (%f)")); // sets suffixEnabled too
        p.options.nameCase.set(4);
        p.options.capsAfter.set(false);
        // "01 Track9" loses two characters at the front and one at the end, giving " Track", and "
        // (%f)" then appends the stem as it was read: " Track (01 Track9).ogg".
        QCOMPARE(p.convert(QStringLiteral("01 Track9.ogg")), QStringLiteral(" Track (01 Track9).ogg"));
        // Stripping three characters from the two-character stem "ab" leaves it empty, so only the
        // suffix remains.
        QCOMPARE(p.convert(QStringLiteral("ab.ogg")), QStringLiteral(" (ab).ogg"));
    }

    void emptyReplaceListSwitchesTheRuleOff()
    {
        Pipeline p;
        p.options.capsAfter.set(false);
        p.options.replaceList.set({});
        p.options.replaceEnabled.set(true);
        // The empty list leaves '_' in place, and the converter switches the option off, as the
        // next check shows.
        QCOMPARE(p.convert(QStringLiteral("a_b.txt")), QStringLiteral("A_b.txt"));
        QCOMPARE(p.options.replaceEnabled(), false);
        // A list filled again is not used until the option is set again.
        p.options.replaceList.set(Options::defaultReplaceList());
        QCOMPARE(p.convert(QStringLiteral("a_b.txt")), QStringLiteral("A_b.txt"));
        p.options.replaceEnabled.set(true);
        QCOMPARE(p.convert(QStringLiteral("a_b.txt")), QStringLiteral("A B.txt"));
    }

    void illegalCharacters()
    {
        Pipeline p; // replaceIllegal and silentMode are set at start-up
        // The list turns '+' into '/', which is an illegal character in a file name.
        p.options.replaceList.set({ { QStringLiteral("+"), QStringLiteral("/") } });
        p.options.replaceEnabled.set(true);
        // At start-up values the illegal '/' is replaced by '-', and the letter after it is still
        // raised.
        QCOMPARE(p.convert(QStringLiteral("ac+dc.txt")), QStringLiteral("Ac-Dc.txt"));
        QVERIFY(p.messenger.shown().empty());

        p.options.illegalReplacement.set(QString());
        // With an empty replacement the illegal character is removed.
        QCOMPARE(p.convert(QStringLiteral("ac+dc.txt")), QStringLiteral("AcDc.txt"));

        // Option clear: the message names the generated name, shown even in silent mode, and
        // the row's original name comes back, so the row does not change.
        p.options.replaceIllegal.set(false);
        QCOMPARE(p.convert(QStringLiteral("ac+dc.TXT")), QStringLiteral("ac+dc.TXT"));
        QCOMPARE(p.messenger.texts(),
            QStringList { QStringLiteral("The generated filename Ac/Dc.txt contains an illegal charector\r\n"
                                         "Original filename will be preserved.") });
        QCOMPARE(p.messenger.shown().front().caption, ProgramInfo::title());
        // All three conversions count, including the one that kept its original name.
        QCOMPARE(p.state.convertedCount, 3);
        QCOMPARE(p.convert(QStringLiteral("plain.txt")), QStringLiteral("Plain.txt"));
        // A name with no illegal character adds no message, so the one message is still the only
        // one.
        QCOMPARE(p.messenger.shown().size(), size_t(1));
    }

    void longNameCut()
    {
        Pipeline p;
        p.options.nameCase.set(3);
        p.options.capsAfter.set(false);
        // With 226 characters plus ".TXT" the name is too long, so the stem is cut to 211
        // characters and ".txt" follows.
        const QString stem = QStringLiteral("a").repeated(226);
        // The stem is cut, so that the name keeps its extension.
        QCOMPARE(p.convert(stem + QStringLiteral(".TXT")), stem.left(211) + QStringLiteral(".txt"));
        // Only the last step limits the length: a prefix on a short stem still counts.
        p.options.prefixText.set(QStringLiteral("p").repeated(300));
        // The prefix of 300 characters plus the stem "a" makes 301 characters, which are cut to
        // 211, all of them prefix characters.
        QCOMPARE(
            p.convert(QStringLiteral("a.TXT")), QStringLiteral("p").repeated(211) + QStringLiteral(".txt"));
    }
};

QTEST_GUILESS_MAIN(TestPipeline)
#include "tst_pipeline.moc"
