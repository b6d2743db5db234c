// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedMessenger.h"
#include "TestSupport.h"

#include "platform/ProgramInfo.h"
#include "rules/CleanupRules.h"
#include "rules/PatternReplacer.h"
#include "settings/Options.h"
#include "settings/ReplacePattern.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// Pairs written as From, To, From, To ...
std::vector<ReplacePair> pairsOf(const QStringList& cells)
{
    // Cells are taken two at a time; i + 1 < size drops a trailing cell that has no To.
    std::vector<ReplacePair> out;
    for (qsizetype i = 0; i + 1 < cells.size(); i += 2)
        out.push_back({ cells[i], cells[i + 1] });
    return out;
}

// This is the inverse of pairsOf, used to feed the default list through a QStringList column.
QStringList cellsOf(const std::vector<ReplacePair>& pairs)
{
    QStringList out;
    for (const ReplacePair& p : pairs)
        out << p.from << p.to;
    return out;
}

// What the rule gives: the new stem, or "<too complex>" when a search ran out of budget.
QString replaced(PatternReplacer& replacer, const QString& stem, const QStringList& cells)
{
    // A fresh Options is built for each call, with the list on and read as patterns, while the
    // replacer passed in keeps its state across calls.
    Options options;
    options.replaceEnabled.set(true);
    options.replaceRegex.set(true);
    options.replaceList.set(pairsOf(cells));
    const std::optional<QString> out = replacer.apply(stem, options);
    // A nullopt from apply means a search ran out of budget; it is turned into a marker string so
    // that rows can compare it with QCOMPARE.
    return out ? *out : QStringLiteral("<too complex>");
}

}

// Covers the plain cleanup rules, the illegal-character and length rule with its message, and the
// pattern replacer with its budget, compiled list and pattern faults.
class TestCleanupRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only ASCII digits are removed; Arabic-Indic digits and superscripts stay.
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

    // These rows use plain (non-pattern) pairs: each From is found literally and pairs apply in
    // list order.
    void replaceIllegalCharacters_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QString>("result");
        // The default list turns both the underscore and "%20" into spaces here.
        QTest::newRow("default list")
            << "My_Song%20Remix" << cellsOf(Options::defaultReplaceList()) << "My Song Remix";
        // "abcab" first becomes "bbcbb" by a→b, then b→c acts on that output and gives "ccccc".
        QTest::newRow("later pair changes earlier output")
            << "abcab" << strings({ "a", "b", "b", "c" }) << "ccccc";
        // With b→c first, "ab" becomes "ac", and only then a→b gives "bc".
        QTest::newRow("pairs in list order") << "ab" << strings({ "b", "c", "a", "b" }) << "bc";
        // "(Null)" is a token for nothing: as From the pair matches nothing, and as To it deletes
        // the match.
        QTest::newRow("(Null) as From changes nothing") << "abc" << strings({ "(Null)", "x" }) << "abc";
        QTest::newRow("(Null) as To deletes") << "abcb" << strings({ "b", "(Null)" }) << "ac";
        QTest::newRow("empty From changes nothing") << "abc" << strings({ "", "x" }) << "abc";
        QTest::newRow("empty To deletes") << "abcb" << strings({ "b", "" }) << "ac";
        QTest::newRow("(Space) as From") << "a b  c" << strings({ "(Space)", "_" }) << "a_b__c";
        // A token is read only when it is the whole cell; "(Space)x" is searched literally.
        QTest::newRow("token only as the whole cell")
            << "a (Space)x" << strings({ "(Space)x", "y" }) << "a y";
        QTest::newRow("token is case-sensitive") << "a(space)b c" << strings({ "(space)", "-" }) << "a-b c";
        // Matches run left to right without overlap: "aa" takes the first two a's and the third
        // stays, giving "ba".
        QTest::newRow("left to right without overlap") << "aaa" << strings({ "aa", "b" }) << "ba";
        // Text put in by a pair is not searched again by the same pair, so each "a" becomes "aa"
        // exactly once.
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
        options.replaceEnabled.set(true);
        options.replaceList.set(pairsOf(pairs));
        QCOMPARE(CleanupRules::replaceIllegalCharacters(stem, options), result);
        // A non-empty list leaves the option switched on.
        QCOMPARE(options.replaceEnabled(), true);
    }

    // An empty list leaves the stem unchanged and switches replaceEnabled off, which fires its
    // onChange reaction exactly once.
    void emptyReplaceListClearsTheOption()
    {
        Options options;
        options.replaceEnabled.set(true);
        int reactions = 0;
        options.replaceEnabled.onChange([&reactions](int) { ++reactions; });
        QCOMPARE(
            CleanupRules::replaceIllegalCharacters(QStringLiteral("a_b"), options), QStringLiteral("a_b"));
        QCOMPARE(options.replaceEnabled(), false);
        QCOMPARE(reactions, 1);
    }

    // The count arrives as text: leading spaces are skipped, a leading number is read and text
    // after it ignored; no number counts as 0, a negative count keeps the whole stem, and a count
    // past the length strips everything.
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
        // Stripping 2 from "00001" leaves "001" from the front and "000" from the back.
        QTest::newRow("serial number width 5") << "00001"
                                               << "2"
                                               << "001"
                                               << "000";
        QTest::newRow("empty stem") << ""
                                    << "2"
                                    << ""
                                    << "";
        // "a𐐀b𐐁" is four characters in six UTF-16 units; stripping 1 or 3 counts characters, so a
        // surrogate pair is never cut in half.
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

    // collapseSpaces shortens each run of U+0020 to one space anywhere in the name, extension part
    // included; stripLeadingSpaces removes only the spaces at the start. Tabs and no-break spaces
    // count for neither.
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
        // A name of spaces only collapses to one space, and stripping leading spaces leaves it
        // empty.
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
        QTest::addColumn<QString>("extension"); // the part of final from its last "." on
        QTest::addColumn<int>("replace");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message"); // the name the message shows, or null: no message

        const QString source = QStringLiteral("source.mp3");
        QTest::newRow("replaced by hyphen") << "AC/DC: Live.mp3"
                                            << ".mp3" << 1 << "-"
                                            << "AC-DC- Live.mp3" << QString();
        QTest::newRow("removed when empty") << "AC/DC: Live.mp3"
                                            << ".mp3" << 1 << ""
                                            << "ACDC Live.mp3" << QString();
        // With the option clear, the result is the source name and the message names the generated
        // one.
        QTest::newRow("kept original") << "AC/DC: Live.mp3"
                                       << ".mp3" << 0 << "-" << source << "AC/DC: Live.mp3";
        QTest::newRow("all nine") << "a\\b/c:d*e|f\"g<h>i?j"
                                  << "" << 1 << "_"
                                  << "a_b_c_d_e_f_g_h_i_j" << QString();
        QTest::newRow("clean name with the option clear") << "Song.mp3"
                                                          << ".mp3" << 0 << "-"
                                                          << "Song.mp3" << QString();
        QTest::newRow("replacement equal to the character changes nothing") << "a?b"
                                                                            << "" << 0 << "?"
                                                                            << "a?b" << QString();

        // x215 + "abcdefghi.txt" is 228 characters; the extension is kept and the stem cut to 215
        // − 4 = 211, giving 215 in all.
        const QString x215 = QStringLiteral("x").repeated(215);
        const QString x211 = QStringLiteral("x").repeated(211);
        const QString txt = QStringLiteral(".txt");
        QTest::newRow("230 characters cut in the stem")
            << x215 + QStringLiteral("abcdefghi.txt") << txt << 1 << "-" << x211 + txt << QString();
        // Without an extension the whole name is cut to its first 215 characters.
        QTest::newRow("without an extension cut to 215")
            << x215 + QStringLiteral("abcdefghi") << QString() << 1 << "-" << x215 << QString();
        QTest::newRow("215 characters stay") << x215 << QString() << 0 << "-" << x215 << QString();
        // The ":" lies in the part cut off, so no illegal character remains to trigger the source
        // name or a message.
        QTest::newRow("illegal character cut off first")
            << x215 + QStringLiteral("abcd:fghi.txt") << txt << 0 << "-" << x211 + txt << QString();
        // The extension is kept whole, and its ":" is replaced after the cut.
        QTest::newRow("illegal character in the extension kept")
            << x215 + QStringLiteral(".t:t") << QStringLiteral(".t:t") << 1 << "-"
            << x211 + QStringLiteral(".t-t") << QString();
        // ":" + 210 x + ".txt" is exactly 215 characters; the ":" survives the cut, so the message
        // shows that cut name.
        QTest::newRow("message names the cut name")
            << QStringLiteral(":") + x215 + QStringLiteral("abcdefghi.txt") << txt << 0 << "-" << source
            << QStringLiteral(":") + x211.left(210) + txt;
        const QString longExtension = u'.' + QStringLiteral("e").repeated(220);
        // A 221-character extension cannot be kept, so the name is cut to its first 215 characters
        // with no extension left.
        QTest::newRow("extension of 215 characters or more cut with the rest")
            << QStringLiteral("a") + longExtension << longExtension << 1 << "-"
            << QString(QStringLiteral("a") + longExtension).left(215) << QString();
        const QString x214 = QStringLiteral("x").repeated(214);
        // The supplementary letter is the 215th character, so it is kept whole even though the
        // result takes 216 UTF-16 units.
        QTest::newRow("surrogate pair at the limit is one character")
            << x214 + QStringLiteral("𐐀yy") << QString() << 1 << "-" << x214 + QStringLiteral("𐐀")
            << QString();
        // Here the pair is the 216th character and is dropped whole, not left as half a pair.
        QTest::newRow("surrogate pair after the limit goes whole")
            << x215 + QStringLiteral("𐐀") << QString() << 1 << "-" << x215 << QString();
        // The stem is cut to 211 characters, and the 211th is the supplementary letter, kept
        // whole.
        QTest::newRow("surrogate pair at the cut of the stem is one character")
            << x211.left(210) + QStringLiteral("𐐀abc.txt") << txt << 1 << "-"
            << x211.left(210) + QStringLiteral("𐐀") + txt << QString();
    }
    void replaceIllegal()
    {
        QFETCH(QString, final);
        QFETCH(QString, extension);
        QFETCH(int, replace);
        QFETCH(QString, with);
        QFETCH(QString, result);
        QFETCH(QString, message);
        Options options;
        options.replaceIllegal.set(replace);
        options.illegalReplacement.set(with);
        // Silent mode is on, yet the rows with a message still expect one, so the message must not
        // depend on it.
        options.silentMode.set(true); // silent mode does not hide this message
        ScriptedMessenger messenger;
        QCOMPARE(
            CleanupRules::replaceIllegal(final, extension, QStringLiteral("source.mp3"), options, messenger),
            result);
        if (message.isNull()) {
            QVERIFY(messenger.shown().empty());
            return;
        }
        // Exactly one message is expected, with this text, the program title as caption and only
        // an Ok button.
        QCOMPARE(messenger.shown().size(), size_t(1));
        const ScriptedMessenger::Shown& shown = messenger.shown().front();
        QCOMPARE(shown.text,
            QStringLiteral("The generated filename ") + message
                + QStringLiteral(" contains an illegal charector\r\nOriginal filename will be preserved."));
        QCOMPARE(shown.caption, ProgramInfo::title());
        QCOMPARE(shown.buttons, Messenger::Buttons::Ok);
    }

    // In a To cell, \N inserts capture group N and \0 the whole match; a group that took no part,
    // or that the pattern lacks, inserts nothing.
    void replaceByPatterns_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QString>("result");

        QTest::newRow("captures swap two parts")
            << "Artist - Title" << strings({ "^(.+?) - (.+)$", "\\2 - \\1" }) << "Title - Artist";
        QTest::newRow("\\0 is the whole match") << "a1b22" << strings({ "\\d+", "[\\0]" }) << "a[1]b[22]";
        QTest::newRow("a group that took no part is empty") << "ab" << strings({ "(x)?b", "<\\1>" }) << "a<>";
        QTest::newRow("a group the pattern lacks is empty") << "ab" << strings({ "b", "\\5" }) << "a";
        QTest::newRow("other backslashes are text") << "ab" << strings({ "b", "\\n\\" }) << "a\\n\\";
        QTest::newRow("a trailing (1) removed")
            << "photo (1)" << strings({ " ?\\(1\\)$", "(Null)" }) << "photo";
        QTest::newRow("anchors: only at the start") << "aXa" << strings({ "^a", "b" }) << "bXa";
        QTest::newRow("anchors: only at the end") << "aXa" << strings({ "a$", "b" }) << "aXb";
        QTest::newRow("every match replaced") << "a.b.c" << strings({ "\\.", "_" }) << "a_b_c";
        QTest::newRow("\\w takes letters of any script")
            << "Ünï-wörd ΑΒΓ" << strings({ "\\w+", "x" }) << "x-x x";
        QTest::newRow("\\d takes digits of any script") << "a٣b" << strings({ "\\d", "#" }) << "a#b";
        QTest::newRow(". takes a whole character beyond 16 bits")
            << "a\U0001F600b" << strings({ "a.b", "ok" }) << "ok";
        // "x*" matches empty at each of the four positions of "abc", giving "-a-b-c-".
        QTest::newRow("empty matches between characters") << "abc" << strings({ "x*", "-" }) << "-a-b-c-";
        // "x" matches at 0 and gives "-"; an empty match follows at 1, before "a", and another at
        // the end, so "xa" becomes "--a-".
        QTest::newRow("empty match after a longer one") << "xa" << strings({ "x*", "-" }) << "--a-";
        QTest::newRow("empty match at the start only") << "name" << strings({ "^", "The " }) << "The name";
        QTest::newRow("(Space) in From and To")
            << "a b_c" << strings({ "(Space)", "_", "_", "(Space)" }) << "a b c";
        QTest::newRow("(Null) in To deletes") << "a1b2" << strings({ "\\d", "(Null)" }) << "ab";
        QTest::newRow("(Null) as From changes nothing") << "abc" << strings({ "(Null)", "x" }) << "abc";
        QTest::newRow("empty From changes nothing") << "abc" << strings({ "", "x" }) << "abc";
        // a→b makes "bb", then b+ takes both characters at once and gives "c".
        QTest::newRow("pairs in list order, each on the one before")
            << "ab" << strings({ "a", "b", "b+", "c" }) << "c";
        // b+→c first gives "ac", then a→b gives "bc".
        QTest::newRow("order matters") << "ab" << strings({ "b+", "c", "a", "b" }) << "bc";
        QTest::newRow("later pairs see text put in by earlier ones")
            << "x" << strings({ "x", "y", "q", "r", "y", "z" }) << "z";
        QTest::newRow("none of many patterns matches")
            << "file00001" << strings({ "^(.+?) - (.+)$", "\\2", "_+", " ", "(?i)^the\\s+", "" })
            << "file00001";
        QTest::newRow("look-behind") << "tete" << strings({ "(?<=t)e", "E" }) << "tEtE";
        QTest::newRow("back-reference in a later pair")
            << "aaab" << strings({ "x", "y", "(\\w)\\1+", "\\1" }) << "ab";
        QTest::newRow("case-sensitive unless asked") << "aA" << strings({ "a", "x", "(?i)A", "y" }) << "xy";
        // The first pattern fails on "ac", and the second pair still turns "c" into "y".
        QTest::newRow("a verb keeps its meaning beside other patterns")
            << "ac" << strings({ "a(*COMMIT)b", "x", "c", "y" }) << "ay";
        // "(" is not a valid pattern, so its pair changes nothing while b→c still applies.
        QTest::newRow("no pattern: changes nothing") << "a(b" << strings({ "(", "x", "b", "c" }) << "a(c";
        // (a+)+$ against 254 a's followed by b backtracks past the budget, so apply gives nullopt.
        QTest::newRow("runaway pattern on a long name")
            << QString(254, u'a') + u'b' << strings({ "(a+)+$", "x" }) << "<too complex>";
        // c→b first turns the end into "b", and then the runaway pattern exhausts the budget.
        QTest::newRow("runaway after a pair that changed the name")
            << QString(254, u'a') + u'c' << strings({ "c$", "b", "(a+)+$", "x" }) << "<too complex>";
        // Within the budget of one search each time, but found at every character: the name's
        // searches together are bounded.
        QTest::newRow("costly at every character of a long name")
            << QString(250, u'a') << strings({ "(?:a|a){1,15}b|a", "x" }) << "<too complex>";
        // On three characters the costly search stays within bounds, and each "a" becomes "x".
        QTest::newRow("costly at a few characters only")
            << QStringLiteral("aaa") << strings({ "(?:a|a){1,15}b|a", "x" }) << "xxx";
        // Four pairs each match all 250 characters cheaply, so 1000 replacements fit within the
        // bounds and every character ends as "w".
        QTest::newRow("cheap match at every character, four pairs")
            << QString(250, u'a') << strings({ ".", "x", "x", "y", "y", "z", "z", "w" })
            << QString(250, u'w');
    }
    void replaceByPatterns()
    {
        QFETCH(QString, stem);
        QFETCH(QStringList, pairs);
        PatternReplacer replacer;
        // QTEST compares against the "result" column of the current row.
        QTEST(replaced(replacer, stem, pairs), "result");
    }

    // A runaway pattern gives up within its budget, and the replacer goes on with the next name.
    void runawayPatternIsBounded()
    {
        // One replacer serves every name, so the compiled list and any state left by a runaway
        // search carry over between calls.
        PatternReplacer replacer;
        const QStringList pairs = strings({ "(a+)+$", "x", "b", "c" });
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 20; ++i)
            QCOMPARE(replaced(replacer, QString(254, u'a') + u'!', pairs), QStringLiteral("<too complex>"));
        // Twenty runaway names must fail within ten seconds in total; the elapsed milliseconds are
        // shown on failure.
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        // The same replacer still works afterwards: (a+)+$ turns the trailing "aa" into "x", and
        // then b→c gives "aac x".
        QCOMPARE(replaced(replacer, QStringLiteral("aab aa"), pairs), QStringLiteral("aac x"));
    }

    // The compiled list follows the list: a changed list is compiled again.
    void patternListChangesBetweenNames()
    {
        // The second call changes the first From; were the first list reused, "ab" would give "xb"
        // again instead of "ay".
        PatternReplacer replacer;
        QCOMPARE(
            replaced(replacer, QStringLiteral("ab"), strings({ "a", "x", "q", "r" })), QStringLiteral("xb"));
        QCOMPARE(
            replaced(replacer, QStringLiteral("ab"), strings({ "b", "y", "q", "r" })), QStringLiteral("ay"));
    }

    // An empty list turns the replace list off, as the plain rule does.
    void emptyPatternListTurnsReplaceOff()
    {
        // With patterns on, an empty list still returns the stem unchanged and switches
        // replaceEnabled off.
        Options options;
        options.replaceEnabled.set(true);
        options.replaceRegex.set(true);
        options.replaceList.set({});
        PatternReplacer replacer;
        QCOMPARE(replacer.apply(QStringLiteral("ab"), options), std::optional<QString>(QStringLiteral("ab")));
        QCOMPARE(options.replaceEnabled(), false);
    }

    // For each From, fault() reports whether it is no valid pattern, with an offset, and
    // describe() turns that into text; "(Space)" is checked as a pattern, not as a token.
    void patternFaults_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("described"); // empty: a pattern
        QTest::addColumn<int>("offset");
        QTest::newRow("valid") << "^(.+?) - (.+)$" << QString() << 0;
        QTest::newRow("tokens are patterns") << "(Space)" << QString() << 0;
        QTest::newRow("unclosed group") << "ab(c"
                                        << "missing closing parenthesis at position 4" << 4;
        QTest::newRow("nothing to repeat")
            << "*a"
            << "quantifier does not follow a repeatable item at position 0" << 0;
        // The described position counts characters, so the emoji is one and "(" ends at 2, while
        // the offset counts UTF-16 units and gives 3.
        QTest::newRow("position counts characters") << "\U0001F600("
                                                    << "missing closing parenthesis at position 2" << 3;
    }
    void patternFaults()
    {
        QFETCH(QString, from);
        QFETCH(QString, described);
        const std::optional<ReplacePattern::Fault> fault = ReplacePattern::fault(from);
        QCOMPARE(fault.has_value(), !described.isEmpty());
        if (fault) {
            QCOMPARE(ReplacePattern::describe(from, *fault), described);
            QTEST(static_cast<int>(fault->offset), "offset");
        }
    }

    // The check before a job names the first From that is no pattern, only when the list is in
    // use and read as patterns.
    void patternListFault()
    {
        // listFault stays empty until the list is both switched on and read as patterns; it then
        // names "x(", the first invalid From, and not the later "[".
        Options options;
        options.replaceList.set(pairsOf(strings({ "a", "b", "x(", "y", "[", "z" })));
        QCOMPARE(ReplacePattern::listFault(options), QString());
        options.replaceEnabled.set(true);
        QCOMPARE(ReplacePattern::listFault(options), QString());
        options.replaceRegex.set(true);
        QCOMPARE(ReplacePattern::listFault(options),
            QStringLiteral(
                "The replace list's pattern 'x(' is not a valid regular expression: missing closing "
                "parenthesis at position 2"));
    }
};

// The test object runs under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestCleanupRules)
#include "tst_cleanuprules.moc"
