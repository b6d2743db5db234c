// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include "rules/PatternReplacer.h"
#include "settings/Options.h"
#include "settings/ReplacePattern.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// Pairs written as From, To, From, To ...
std::vector<ReplacePair> pairsOf(const QStringList& cells)
{
    // A trailing From without its To is dropped, since i + 1 must stay below the size: three cells
    // give one pair.
    std::vector<ReplacePair> out;
    for (qsizetype i = 0; i + 1 < cells.size(); i += 2)
        out.push_back({ cells[i], cells[i + 1] });
    return out;
}

// What the rule gives: the new stem, or "<too complex>" when a search ran out of budget.
QString replaced(PatternReplacer& replacer, const QString& stem, const QStringList& cells)
{
    // Each call builds fresh Options with the replace list on and read as regular expressions. The
    // replacer is passed in, so its state carries from one call to the next.
    Options options;
    options.replaceEnabled.set(1);
    options.replaceRegex.set(1);
    options.replaceList.set(pairsOf(cells));
    // Options are passed by non-const reference, and apply may change them: an empty list switches
    // replaceEnabled off.
    const std::optional<QString> out = replacer.apply(stem, options);
    return out ? *out : QStringLiteral("<too complex>");
}

}

class TestPatternReplace : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // To may use \0 to \9 for groups. (Null) in To means nothing, and (Space) stands for a space
    // on either side. Pairs run in list order, each on the output of the one before, and a pair
    // whose From does not compile is skipped.
    void patterns_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QString>("result");

        QTest::newRow("captures swap two parts")
            << "Artist - Title" << strings({ "^(.+?) - (.+)$", "\\2 - \\1" }) << "Title - Artist";
        // \0 is the whole match, so "1" becomes "[1]" and "22" becomes "[22]".
        QTest::newRow("\\0 is the whole match") << "a1b22" << strings({ "\\d+", "[\\0]" }) << "a[1]b[22]";
        QTest::newRow("a group that took no part is empty") << "ab" << strings({ "(x)?b", "<\\1>" }) << "a<>";
        // The pattern has no group 5, so \5 inserts nothing and "b" simply goes: "ab" gives "a".
        QTest::newRow("a group the pattern lacks is empty") << "ab" << strings({ "b", "\\5" }) << "a";
        // A backslash followed by anything but a digit, or by nothing, is copied as text.
        QTest::newRow("other backslashes are text") << "ab" << strings({ "b", "\\n\\" }) << "a\\n\\";
        // (Null) as To deletes the optional space and "(1)" at the end.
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
        // "x*" matches empty at each of the four positions of "abc", giving four dashes.
        QTest::newRow("empty matches between characters") << "abc" << strings({ "x*", "-" }) << "-a-b-c-";
        // "x" is matched at position 0 and gives a dash. An empty match still follows before "a",
        // and another at the end: "--a-".
        QTest::newRow("empty match after a longer one") << "xa" << strings({ "x*", "-" }) << "--a-";
        QTest::newRow("empty match at the start only") << "name" << strings({ "^", "The " }) << "The name";
        // First "a b_c" becomes "a_b_c", then every "_" becomes a space: "a b c".
        QTest::newRow("(Space) in From and To")
            << "a b_c" << strings({ "(Space)", "_", "_", "(Space)" }) << "a b c";
        QTest::newRow("(Null) in To deletes") << "a1b2" << strings({ "\\d", "(Null)" }) << "ab";
        QTest::newRow("(Null) as From changes nothing") << "abc" << strings({ "(Null)", "x" }) << "abc";
        QTest::newRow("empty From changes nothing") << "abc" << strings({ "", "x" }) << "abc";
        // "a" to "b" gives "bb", then "b+" to "c" gives "c".
        QTest::newRow("pairs in list order, each on the one before")
            << "ab" << strings({ "a", "b", "b+", "c" }) << "c";
        // Reversed: "b+" to "c" gives "ac", then "a" to "b" gives "bc".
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
        // The first pattern fails on "ac", and its verb does not stop the second pair turning "c"
        // into "y".
        QTest::newRow("a verb keeps its meaning beside other patterns")
            << "ac" << strings({ "a(*COMMIT)b", "x", "c", "y" }) << "ay";
        // "(" does not compile, so that pair is skipped and "b" still becomes "c".
        QTest::newRow("no pattern: changes nothing") << "a(b" << strings({ "(", "x", "b", "c" }) << "a(c";
        // Nested repetition against 254 'a's and a final 'b' backtracks without end, so the search
        // runs out of budget and the whole result is refused.
        QTest::newRow("runaway pattern on a long name")
            << QString(254, u'a') + u'b' << strings({ "(a+)+$", "x" }) << "<too complex>";
        // The first pair changes the name, but a later pair running out of budget still refuses
        // the whole result rather than returning the partial one.
        QTest::newRow("runaway after a pair that changed the name")
            << QString(254, u'a') + u'c' << strings({ "c$", "b", "(a+)+$", "x" }) << "<too complex>";
    }
    void patterns()
    {
        QFETCH(QString, stem);
        QFETCH(QStringList, pairs);
        PatternReplacer replacer;
        // QTEST compares against the row's "result" column.
        QTEST(replaced(replacer, stem, pairs), "result");
    }

    // A runaway pattern gives up within its budget, and the replacer goes on with the next name.
    void runawayIsBounded()
    {
        PatternReplacer replacer;
        const QStringList pairs = strings({ "(a+)+$", "x", "b", "c" });
        QElapsedTimer timer;
        timer.start();
        // Twenty runaway names must all give up and finish in under ten seconds in total.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(replaced(replacer, QString(254, u'a') + u'!', pairs), QStringLiteral("<too complex>"));
        QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
        // After the runaways the same replacer still works: "(a+)+$" turns the trailing "aa" into
        // "x", then "b" becomes "c", giving "aac x".
        QCOMPARE(replaced(replacer, QStringLiteral("aab aa"), pairs), QStringLiteral("aac x"));
    }

    // The compiled list follows the list: a changed list is compiled again.
    void listChangesBetweenNames()
    {
        // The same replacer with two different lists: the second result reflects only the second
        // list.
        PatternReplacer replacer;
        QCOMPARE(
            replaced(replacer, QStringLiteral("ab"), strings({ "a", "x", "q", "r" })), QStringLiteral("xb"));
        QCOMPARE(
            replaced(replacer, QStringLiteral("ab"), strings({ "b", "y", "q", "r" })), QStringLiteral("ay"));
    }

    // An empty list turns the replace list off, as the plain rule does.
    void emptyListTurnsReplaceOff()
    {
        Options options;
        options.replaceEnabled.set(1);
        options.replaceRegex.set(1);
        options.replaceList.set({});
        PatternReplacer replacer;
        QCOMPARE(replacer.apply(QStringLiteral("ab"), options), std::optional<QString>(QStringLiteral("ab")));
        // Shows apply writing to the options it is given.
        QCOMPARE(options.replaceEnabled(), 0);
    }

    void faults_data()
    {
        QTest::addColumn<QString>("from");
        // Offset is the fault's offset into the pattern in UTF-16 units, while the described
        // position counts characters.
        QTest::addColumn<QString>("described"); // empty: a pattern
        QTest::addColumn<int>("offset");
        QTest::newRow("valid") << "^(.+?) - (.+)$" << QString() << 0;
        // The (Space) token is compiled as it stands and is a valid pattern.
        QTest::newRow("tokens are patterns") << "(Space)" << QString() << 0;
        QTest::newRow("unclosed group") << "ab(c"
                                        << "missing closing parenthesis at position 4" << 4;
        QTest::newRow("nothing to repeat")
            << "*a"
            << "quantifier does not follow a repeatable item at position 0" << 0;
        // The emoji takes two UTF-16 units, so the end of the pattern lies at offset 3, but it is
        // one character, so the text says position 2.
        QTest::newRow("position counts characters") << "\U0001F600("
                                                    << "missing closing parenthesis at position 2" << 3;
    }
    void faults()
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
    void listFault()
    {
        Options options;
        options.replaceList.set(pairsOf(strings({ "a", "b", "x(", "y", "[", "z" })));
        // With the list off, bad patterns are not reported.
        QCOMPARE(ReplacePattern::listFault(options), QString());
        options.replaceEnabled.set(1);
        // Enabled but not read as patterns: still no report.
        QCOMPARE(ReplacePattern::listFault(options), QString());
        options.replaceRegex.set(1);
        // Only the first bad From, "x(", is named. "[" further on is not mentioned.
        QCOMPARE(ReplacePattern::listFault(options),
            QStringLiteral(
                "The replace list's pattern 'x(' is not a valid regular expression: missing closing "
                "parenthesis at position 2"));
    }
};

QTEST_GUILESS_MAIN(TestPatternReplace)
#include "tst_patternreplace.moc"
