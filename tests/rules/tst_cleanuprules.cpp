// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include "platform/Messenger.h"
#include "platform/ProgramInfo.h"
#include "rules/CleanupRules.h"
#include "settings/Options.h"

#include <QtTest>

namespace {

// Pairs written as From, To, From, To ...
std::vector<ReplacePair> pairsOf(const QStringList& cells)
{
    std::vector<ReplacePair> out;
    for (qsizetype i = 0; i + 1 < cells.size(); i += 2)
        out.push_back({ cells[i], cells[i + 1] });
    return out;
}

QStringList cellsOf(const std::vector<ReplacePair>& pairs)
{
    QStringList out;
    for (const ReplacePair& p : pairs)
        out << p.from << p.to;
    return out;
}

}

class TestCleanupRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stripDigits_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("result");
        QTest::newRow("digits anywhere") << "08Helpme2"
                                         << "Helpme";
        QTest::newRow("only digits") << "123"
                                     << "";
        QTest::newRow("no digits") << "song"
                                   << "song";
        QTest::newRow("other scripts' digits stay") << "a٣b²"
                                                    << "a٣b²";
        QTest::newRow("empty") << ""
                               << "";
    }
    void stripDigits()
    {
        QFETCH(QString, stem);
        QFETCH(QString, result);
        QCOMPARE(CleanupRules::stripDigits(stem), result);
    }

    void replaceIllegalCharacters_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QString>("result");
        QTest::newRow("default list")
            << "My_Song%20Remix" << cellsOf(Options::defaultReplaceList()) << "My Song Remix";
        QTest::newRow("later pair changes earlier output")
            << "abcab" << strings({ "a", "b", "b", "c" }) << "ccccc";
        QTest::newRow("pairs in list order") << "ab" << strings({ "b", "c", "a", "b" }) << "bc";
        QTest::newRow("(Null) as From changes nothing") << "abc" << strings({ "(Null)", "x" }) << "abc";
        QTest::newRow("(Null) as To deletes") << "abcb" << strings({ "b", "(Null)" }) << "ac";
        QTest::newRow("empty From changes nothing") << "abc" << strings({ "", "x" }) << "abc";
        QTest::newRow("empty To deletes") << "abcb" << strings({ "b", "" }) << "ac";
        QTest::newRow("(Space) as From") << "a b  c" << strings({ "(Space)", "_" }) << "a_b__c";
        QTest::newRow("token only as the whole cell")
            << "a (Space)x" << strings({ "(Space)x", "y" }) << "a y";
        QTest::newRow("token is case-sensitive") << "a(space)b c" << strings({ "(space)", "-" }) << "a-b c";
        QTest::newRow("left to right without overlap") << "aaa" << strings({ "aa", "b" }) << "ba";
        QTest::newRow("inserted text not searched again") << "aba" << strings({ "a", "aa" }) << "aabaa";
        QTest::newRow("case-sensitive match") << "aA" << strings({ "A", "x" }) << "ax";
        QTest::newRow("non-ASCII") << "café" << strings({ "é", "e" }) << "cafe";
        QTest::newRow("empty stem") << "" << strings({ "a", "b" }) << "";
    }
    void replaceIllegalCharacters()
    {
        QFETCH(QString, stem);
        QFETCH(QStringList, pairs);
        QFETCH(QString, result);
        Options options;
        options.replaceEnabled.set(1);
        options.replaceList.set(pairsOf(pairs));
        QCOMPARE(CleanupRules::replaceIllegalCharacters(stem, options), result);
        QCOMPARE(options.replaceEnabled(), 1);
    }

    void emptyReplaceListClearsTheOption()
    {
        Options options;
        options.replaceEnabled.set(1);
        int reactions = 0;
        options.replaceEnabled.onChange([&reactions](int) { ++reactions; });
        QCOMPARE(
            CleanupRules::replaceIllegalCharacters(QStringLiteral("a_b"), options), QStringLiteral("a_b"));
        QCOMPARE(options.replaceEnabled(), 0);
        QCOMPARE(reactions, 1);
    }

    void strip_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("leading");
        QTest::addColumn<QString>("trailing");
        QTest::newRow("two") << "abcde"
                             << "2"
                             << "cde"
                             << "abc";
        QTest::newRow("more than the stem") << "abcde"
                                            << "9"
                                            << ""
                                            << "";
        QTest::newRow("the whole stem") << "abcde"
                                        << "5"
                                        << ""
                                        << "";
        QTest::newRow("zero") << "abcde"
                              << "0"
                              << "abcde"
                              << "abcde";
        QTest::newRow("negative keeps the whole stem") << "abcde"
                                                       << "-1"
                                                       << "abcde"
                                                       << "abcde";
        QTest::newRow("leading spaces and text after the number") << "abcde"
                                                                  << "  2x"
                                                                  << "cde"
                                                                  << "abc";
        QTest::newRow("no leading number is 0") << "abcde"
                                                << "x2"
                                                << "abcde"
                                                << "abcde";
        QTest::newRow("empty count is 0") << "abcde"
                                          << ""
                                          << "abcde"
                                          << "abcde";
        QTest::newRow("half rounds up to even") << "abcde"
                                                << "1.5"
                                                << "bcde"
                                                << "abcd";
        QTest::newRow("half rounds down to even") << "abcde"
                                                  << "2.5"
                                                  << "de"
                                                  << "ab";
        QTest::newRow("huge count") << "abcde"
                                    << "99999999999999999999999"
                                    << ""
                                    << "";
        QTest::newRow("serial number width 5") << "00001"
                                               << "2"
                                               << "001"
                                               << "000";
        QTest::newRow("empty stem") << ""
                                    << "2"
                                    << ""
                                    << "";
        QTest::newRow("surrogate pairs count as one") << "a𐐀b𐐁"
                                                      << "1"
                                                      << "𐐀b𐐁"
                                                      << "a𐐀b";
        QTest::newRow("surrogate pairs, three") << "a𐐀b𐐁"
                                                << "3"
                                                << "𐐁"
                                                << "a";
    }
    void strip()
    {
        QFETCH(QString, stem);
        QFETCH(QString, count);
        QFETCH(QString, leading);
        QFETCH(QString, trailing);
        QCOMPARE(CleanupRules::stripLeading(stem, count), leading);
        QCOMPARE(CleanupRules::stripTrailing(stem, count), trailing);
    }

    void spaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("collapsed");
        QTest::addColumn<QString>("unled");
        QTest::newRow("runs inside") << "letter      to     mom.rtf"
                                     << "letter to mom.rtf"
                                     << "letter      to     mom.rtf";
        QTest::newRow("three leading spaces") << "   abc"
                                              << " abc"
                                              << "abc";
        QTest::newRow("trailing run") << "abc   .txt"
                                      << "abc .txt"
                                      << "abc   .txt";
        QTest::newRow("only spaces") << "   "
                                     << " "
                                     << "";
        QTest::newRow("other white space kept") << "\t\t a"
                                                << "\t\t a"
                                                << "\t\t a";
        QTest::newRow("no-break space is no space") << "\u00a0\u00a0a"
                                                    << "\u00a0\u00a0a"
                                                    << "\u00a0\u00a0a";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void spaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, collapsed);
        QFETCH(QString, unled);
        QCOMPARE(CleanupRules::collapseSpaces(name), collapsed);
        QCOMPARE(CleanupRules::stripLeadingSpaces(name), unled);
    }

    void replaceIllegal_data()
    {
        QTest::addColumn<QString>("final");
        QTest::addColumn<int>("replace");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message"); // the name the message shows, or null: no message

        const QString source = QStringLiteral("source.mp3");
        QTest::newRow("replaced by hyphen") << "AC/DC: Live.mp3" << 1 << "-"
                                            << "AC-DC- Live.mp3" << QString();
        QTest::newRow("removed when empty") << "AC/DC: Live.mp3" << 1 << ""
                                            << "ACDC Live.mp3" << QString();
        QTest::newRow("kept original") << "AC/DC: Live.mp3" << 0 << "-" << source << "AC/DC: Live.mp3";
        QTest::newRow("all nine") << "a\\b/c:d*e|f\"g<h>i?j" << 1 << "_"
                                  << "a_b_c_d_e_f_g_h_i_j" << QString();
        QTest::newRow("clean name with the option clear") << "Song.mp3" << 0 << "-"
                                                          << "Song.mp3" << QString();
        QTest::newRow("replacement equal to the character changes nothing") << "a?b" << 0 << "?"
                                                                            << "a?b" << QString();

        const QString x215 = QStringLiteral("x").repeated(215);
        QTest::newRow("230 characters cut to 215")
            << x215 + QStringLiteral("abcdefghi.txt") << 1 << "-" << x215 << QString();
        QTest::newRow("215 characters stay") << x215 << 0 << "-" << x215 << QString();
        QTest::newRow("illegal character cut off first")
            << x215 + QStringLiteral("abcd:fghi.txt") << 0 << "-" << x215 << QString();
        QTest::newRow("message names the cut name")
            << QStringLiteral(":") + x215 + QStringLiteral("abcdefghi.txt") << 0 << "-" << source
            << QStringLiteral(":") + x215.left(214);
        const QString x214 = QStringLiteral("x").repeated(214);
        QTest::newRow("surrogate pair at the limit is one character")
            << x214 + QStringLiteral("𐐀yy") << 1 << "-" << x214 + QStringLiteral("𐐀") << QString();
        QTest::newRow("surrogate pair after the limit goes whole")
            << x215 + QStringLiteral("𐐀") << 1 << "-" << x215 << QString();
    }
    void replaceIllegal()
    {
        QFETCH(QString, final);
        QFETCH(int, replace);
        QFETCH(QString, with);
        QFETCH(QString, result);
        QFETCH(QString, message);
        Options options;
        options.replaceIllegal.set(replace);
        options.illegalReplacement.set(with);
        options.silentMode.set(1); // silent mode does not hide this message
        ScriptedMessenger messenger;
        QCOMPARE(
            CleanupRules::replaceIllegal(final, QStringLiteral("source.mp3"), options, messenger), result);
        if (message.isNull()) {
            QVERIFY(messenger.shown().empty());
            return;
        }
        QCOMPARE(messenger.shown().size(), size_t(1));
        const ScriptedMessenger::Shown& shown = messenger.shown().front();
        QCOMPARE(shown.text,
            QStringLiteral("The generated filename ") + message
                + QStringLiteral(" contains an illegal charector\r\nOriginal filename will be preserved."));
        QCOMPARE(shown.caption, ProgramInfo::title());
        QCOMPARE(shown.buttons, Messenger::Buttons::Ok);
    }
};

QTEST_GUILESS_MAIN(TestCleanupRules)
#include "tst_cleanuprules.moc"
