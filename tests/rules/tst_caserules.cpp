// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/CaseRules.h"
#include "settings/Options.h"

#include <QtTest>

namespace {

// Passed as the name case in capitalizeAfter so that only the capitals-after rule acts; the
// "leave" row of applyCaseChoice_data shows that 4 returns the stem unchanged.
constexpr int LeaveAsIs = 4; // the name case that changes nothing

// Capitals after separators on their own, written plainly as the reference of the one-pass
// rule: the first character, and each one whose predecessor is a one-character entry of caps,
// in title case.
QString capitalsAfter(const QString& stem, const QStringList& caps)
{
    // The reference works on code points rather than UTF-16 units, so a letter beyond 16 bits is
    // one position and its predecessor is one whole character, never half a surrogate pair.
    const QList<uint> units = stem.toUcs4();
    QString out;
    for (qsizetype i = 0; i < units.size(); ++i) {
        // Position 0 is raised whatever caps holds, so an empty list still raises the first
        // character, as the "empty list raises only the first" row expects.
        bool raise = i == 0;
        // An entry matches only when it is exactly one code point equal to the preceding character
        // of the original stem; entries such as "-x", "ab" or an empty string can never match.
        // Reading the predecessor from units and not from out means a raised character does not
        // change the next decision: with caps {"a"}, "aaa" becomes "AAA".
        for (const QString& entry : caps)
            if (i > 0 && entry.toUcs4() == QList<uint> { units[i - 1] })
                raise = true;
        const char32_t c = units[i];
        // ASCII a to z are raised by subtracting 32 (for example 'a' 0x61 gives 'A' 0x41); other
        // characters go through the one-code-point title-case mapping, so ß and the ligature stay
        // as they are and ǆ becomes ǅ rather than Ǆ.
        const char32_t title = c < 0x80 ? (c >= U'a' && c <= U'z' ? c - 32 : c) : QChar::toTitleCase(c);
        // Exactly one code point is appended for each input code point, so the result always has
        // as many characters as the stem.
        out += QString::fromUcs4(raise ? &title : &c, 1);
    }
    return out;
}

} // namespace

// Each rule is tested by data rows; nameCaseIsBothRules then checks that the one-pass caseStem
// equals applyCaseChoice followed by the plain reference above.
class TestCaseRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Name cases 0 to 4 are each word, first word, all caps, de-capitalize and leave; -1, no
    // choice, leaves the stem as it is. Only the plain space marks a word here.
    void applyCaseChoice_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<int>("nameCase");
        QTest::addColumn<QString>("result");

        QTest::newRow("each word") << "mY fIle" << 0 << "My File";
        QTest::newRow("first word") << "mY fIle" << 1 << "My file";
        QTest::newRow("all caps") << "mY fIle" << 2 << "MY FILE";
        QTest::newRow("de-capitalize") << "mY fIle" << 3 << "my file";
        QTest::newRow("leave") << "mY fIle" << 4 << "mY fIle";
        QTest::newRow("none selected leaves") << "mY fIle" << -1 << "mY fIle";

        // Hyphens and other separators are handled by the capitals-after list, not by the name
        // case.
        QTest::newRow("hyphen is no boundary") << "hello-world" << 0 << "Hello-world";
        QTest::newRow("only the space is a boundary") << "a_b.c(d)1e" << 0 << "A_b.c(d)1e";
        QTest::newRow("each word after a digit") << "02 intro" << 0 << "02 Intro";
        // First-word mode raises only the stem's first character; a digit has no case, so "intro"
        // stays small.
        QTest::newRow("first word starting with a digit") << "02 intro" << 1 << "02 intro";
        // Each space is a boundary, so the letter after a run of two spaces is still raised.
        QTest::newRow("after two spaces") << "a  b" << 0 << "A  B";
        QTest::newRow("leading space raises the first letter") << " ab cd" << 0 << " Ab Cd";
        QTest::newRow("tab is no boundary") << "a\tb" << 0 << "A\tb";
        QTest::newRow("empty each word") << "" << 0 << "";
        QTest::newRow("empty first word") << "" << 1 << "";
        QTest::newRow("empty all caps") << "" << 2 << "";

        // Non-ASCII letters: one character for one, by the simple mapping of each code point.
        QTest::newRow("accents each word") << "éLAN ÉTÉ" << 0 << "Élan Été";
        // First-word mode lowers everything after the first character, including the start of
        // later words.
        QTest::newRow("accents first word") << "éLAN ÉTÉ" << 1 << "Élan été";
        QTest::newRow("accents all caps") << "éLAN été" << 2 << "ÉLAN ÉTÉ";
        QTest::newRow("accents de-capitalize") << "éLAN ÉTÉ" << 3 << "élan été";
        QTest::newRow("accents leave") << "éLAN ÉTÉ" << 4 << "éLAN ÉTÉ";
        // ß has no single capital: it stays, it never becomes "SS".
        QTest::newRow("sharp s each word") << "STRAßE ßx" << 0 << "Straße ßx";
        QTest::newRow("sharp s first word") << "ßx STRAßE" << 1 << "ßx straße";
        QTest::newRow("sharp s all caps") << "straße" << 2 << "STRAßE";
        QTest::newRow("sharp s de-capitalize") << "STRAßE" << 3 << "straße";
        QTest::newRow("sharp s leave") << "straße" << 4 << "straße";
        // The ligature has no single capital either; it is never split into two letters.
        QTest::newRow("ligature each word") << "ﬁLE ﬁx" << 0 << "ﬁle ﬁx";
        QTest::newRow("ligature first word") << "ﬁLE ﬁx" << 1 << "ﬁle ﬁx";
        QTest::newRow("ligature all caps") << "ﬁle" << 2 << "ﬁLE";
        QTest::newRow("ligature de-capitalize") << "ﬁLE" << 3 << "ﬁle";
        QTest::newRow("ligature leave") << "ﬁLe" << 4 << "ﬁLe";
        // Capital sigma lowers to the medial form wherever it stands; final sigma raises to it.
        QTest::newRow("greek each word") << "ΟΔΟΣ σοφίας" << 0 << "Οδοσ Σοφίας";
        // Capital sigma lowers to σ at the end of a word too, so ΟΔΟΣ gives Οδοσ and ΣΟΦΊΑΣ gives
        // σοφίασ.
        QTest::newRow("greek first word") << "ΟΔΟΣ ΣΟΦΊΑΣ" << 1 << "Οδοσ σοφίασ";
        QTest::newRow("greek all caps") << "οδος σοφίας" << 2 << "ΟΔΟΣ ΣΟΦΊΑΣ";
        QTest::newRow("greek de-capitalize") << "ΟΔΟΣ" << 3 << "οδοσ";
        QTest::newRow("greek leave") << "ΟδΟς" << 4 << "ΟδΟς";
        // Not locale-dependent: capital dotted I lowers to a plain i (no combining dot is
        // added), dotless i raises to plain I.
        QTest::newRow("turkish each word") << "İZMİR ılık" << 0 << "Izmir Ilık";
        QTest::newRow("turkish first word") << "İzmir ılık" << 1 << "Izmir ılık";
        // In ALL CAPS, İ is already capital and stays, while ı and i both become I.
        QTest::newRow("turkish all caps") << "İzmir ılık" << 2 << "İZMIR ILIK";
        QTest::newRow("turkish de-capitalize") << "İstanbul ILIK" << 3 << "istanbul ilik";
        QTest::newRow("turkish leave") << "İzmir ılık" << 4 << "İzmir ılık";
        // A digraph raised at the start of a word takes its title-case form, ALL CAPS the
        // capital form.
        QTest::newRow("digraph each word") << "ǆungla ǄEP" << 0 << "ǅungla ǅep";
        // The raised first character takes the title form ǅ; the later ǅ lowers to ǆ.
        QTest::newRow("digraph first word") << "Ǆungla ǅep" << 1 << "ǅungla ǆep";
        QTest::newRow("digraph all caps") << "ǅungla ǆ" << 2 << "ǄUNGLA Ǆ";
        QTest::newRow("digraph de-capitalize") << "ǅUNGLA Ǆ" << 3 << "ǆungla ǆ";
        QTest::newRow("digraph leave") << "ǅungla Ǆ" << 4 << "ǅungla Ǆ";
        // A letter with ypogegrammeni raises to one character, never to two.
        QTest::newRow("ypogegrammeni all caps") << "ᾳ ᾀ" << 2 << "ᾼ ᾈ";
        QTest::newRow("ypogegrammeni each word") << "ᾼ ᾈ" << 0 << "ᾼ ᾈ";
        QTest::newRow("ypogegrammeni de-capitalize") << "ᾼ ᾈ" << 3 << "ᾳ ᾀ";
        // Each letter beyond 16 bits is one character: only the first of a word is raised, and the
        // pair is never split.
        QTest::newRow("letters beyond 16 bits each word") << "𐐨𐐩 𐐨" << 0 << "𐐀𐐩 𐐀";
        QTest::newRow("letters beyond 16 bits first word") << "𐐀𐐁" << 1 << "𐐀𐐩";
        QTest::newRow("letters beyond 16 bits all caps") << "𐐨𐐩" << 2 << "𐐀𐐁";
        QTest::newRow("letters beyond 16 bits de-capitalize") << "𐐀𐐁" << 3 << "𐐨𐐩";
        // Characters without case and digits pass through every mode unchanged.
        QTest::newRow("no case never changes") << "日本 123" << 0 << "日本 123";

        // 200 repeats of "ab " give 600 characters; each-word mode raises every "a", and
        // first-word mode raises only index 0.
        const QString longStem = QStringLiteral("ab ").repeated(200);
        QTest::newRow("600 characters each word") << longStem << 0 << QStringLiteral("Ab ").repeated(200);
        QTest::newRow("600 characters first word") << longStem << 1 << QStringLiteral("A") + longStem.mid(1);
    }
    void applyCaseChoice()
    {
        QFETCH(QString, stem);
        QFETCH(int, nameCase);
        QFETCH(QString, result);
        QCOMPARE(CaseRules::applyCaseChoice(stem, nameCase), result);
    }

    // defaultCapsList is read from Options; the rows show that 1, 2, 9, _, -, {, [, (, ), ], }, .
    // and / raise the next character, while 0 and space do not.
    void capitalizeAfter_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QStringList>("caps");
        QTest::addColumn<QString>("result");
        const QStringList defaults = Options::defaultCapsList();

        QTest::newRow("after 1 but not after 0") << "a0b1c" << defaults << "A0b1C";
        QTest::newRow("first character always") << "iPod" << defaults << "IPod";
        QTest::newRow("after hyphen") << "Hello-world" << defaults << "Hello-World";
        QTest::newRow("every default separator")
            << "x1a2b9c_d-e{f[g(h)i]j}k.l/m" << defaults << "X1A2B9C_D-E{F[G(H)I]J}K.L/M";
        QTest::newRow("space is not in the default list") << "a b" << defaults << "A b";
        // The rule only raises. "ABC" keeps its capitals, and "d" follows a space, which is not in
        // the default list.
        QTest::newRow("nothing lowered") << "ABC dEF" << defaults << "ABC dEF";
        QTest::newRow("empty stem") << "" << defaults << "";
        QTest::newRow("empty list raises only the first") << "a-b" << QStringList() << "A-b";
        QTest::newRow("longer entries never match")
            << "a-xb ab" << QStringList { QStringLiteral("-x"), QStringLiteral("ab"), QStringLiteral("") }
            << "A-xb ab";
        // Matching is case-sensitive: "x" raises the b, but after "X" the c stays small.
        QTest::newRow("case-sensitive entry") << "axbXc" << QStringList { QStringLiteral("x") } << "AxBXc";
        QTest::newRow("the stem as it began decides")
            << "aaa" << QStringList { QStringLiteral("a") } << "AAA";
        QTest::newRow("sharp s has no single capital") << "a_ß" << defaults << "A_ß";
        QTest::newRow("ligature has no single capital") << "a_ﬁ" << defaults << "A_ﬁ";
        // After a separator the digraph takes its title-case form ǅ, as in each-word mode.
        QTest::newRow("digraph takes title case") << "ǆ-ǆ" << defaults << "ǅ-ǅ";
        QTest::newRow("dotless i") << "ı-ı" << defaults << "I-I";
        QTest::newRow("accented letters") << "élan-été" << defaults << "Élan-Été";
        QTest::newRow("entry beyond ASCII") << "aébé" << QStringList { QStringLiteral("é") } << "AéBé";
        // A one-character entry beyond 16 bits matches one whole character, so the "b" after it is
        // raised.
        QTest::newRow("entry beyond 16 bits") << "a𐐨b" << QStringList { QStringLiteral("𐐨") } << "A𐐨B";
        QTest::newRow("letter beyond 16 bits") << "𐐨-𐐩" << defaults << "𐐀-𐐁";
        QTest::newRow("500 characters")
            << QStringLiteral("-a").repeated(250) << defaults << QStringLiteral("-A").repeated(250);
    }
    // LeaveAsIs keeps the name case from acting, so any change comes from the CapsAfter list
    // alone.
    void capitalizeAfter()
    {
        QFETCH(QString, stem);
        QFETCH(QStringList, caps);
        QFETCH(QString, result);
        const CaseRules::CapsAfter after(caps);
        QCOMPARE(CaseRules::caseStem(stem, LeaveAsIs, &after), result);
    }

    // The one-pass form gives exactly what the two rules give one after the other.
    void nameCaseIsBothRules()
    {
        // The stems mix separators, double and leading spaces, an empty string, non-ASCII and
        // 16-bit-plus letters, a "%" and the code point U+FDD0, which is also a caps entry below.
        const QStringList stems { QStringLiteral("mY fIle"), QStringLiteral("a0b1c"),
            QStringLiteral("x1a2b9c_d-e{f[g(h)i]j}k.l/m"), QStringLiteral("a  b"), QString(),
            QStringLiteral("éLAN été"), QStringLiteral("straße"), QStringLiteral("ﬁle ﬁ"),
            QStringLiteral("ǆ-ǆ ǅ"), QStringLiteral("ı-ı İ"), QStringLiteral("a𐐨b 𐐨-𐐩"),
            QStringLiteral("ᾳ-ᾳ ᾳ"), QStringLiteral(" lead"), QStringLiteral("-a").repeated(50),
            QStringLiteral("50%f ok"), QStringLiteral("\uFDD0f x") };
        // The lists are the defaults, an empty list, a space (so spaces become separators), two
        // single characters, a letter beyond 16 bits and U+FDD0.
        const std::vector<QStringList> capsLists { Options::defaultCapsList(), {}, { QStringLiteral(" ") },
            { QStringLiteral("é"), QStringLiteral("x") }, { QStringLiteral("𐐨") },
            { QString(QChar(0xFDD0)) } };
        // That gives 16 stems × 5 name cases × 6 lists = 480 combinations, each checked twice.
        for (const QString& stem : stems)
            for (int nameCase = 0; nameCase <= 4; ++nameCase)
                for (const QStringList& caps : capsLists) {
                    const CaseRules::CapsAfter after(caps);
                    // With a list, the one-pass result must equal the name case followed by the
                    // capitals-after reference applied to its output.
                    QCOMPARE(CaseRules::caseStem(stem, nameCase, &after),
                        capitalsAfter(CaseRules::applyCaseChoice(stem, nameCase), caps));
                    // A null CapsAfter pointer means no capitals-after step, so caseStem must
                    // equal applyCaseChoice alone.
                    QCOMPARE(CaseRules::caseStem(stem, nameCase, nullptr),
                        CaseRules::applyCaseChoice(stem, nameCase));
                }
    }

    // Extension cases are 0 all small, 1 all capital and 2 leave; -1 leaves too.
    void extensionCase_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("extensionCase");
        QTest::addColumn<QString>("result");
        QTest::newRow("all capital") << ".jpeg" << 1 << ".JPEG";
        QTest::newRow("all small") << ".JPeG" << 0 << ".jpeg";
        QTest::newRow("leave") << ".JPeG" << 2 << ".JPeG";
        QTest::newRow("none selected leaves") << ".JPeG" << -1 << ".JPeG";
        QTest::newRow("empty") << "" << 1 << "";
        QTest::newRow("digit has no case") << ".mp3" << 1 << ".MP3";
        QTest::newRow("accents small") << ".ÉTÉ" << 0 << ".été";
        // In capital mode ß has no single capital and stays, as in the name rules.
        QTest::newRow("sharp s capital") << ".maß" << 1 << ".MAß";
        QTest::newRow("ligature capital") << ".ﬁ" << 1 << ".ﬁ";
        QTest::newRow("dotted capital I small") << ".İMG" << 0 << ".img";
        // Capital mode gives the capital form Ǆ even for the title form ǅ, not the title case used
        // at word starts.
        QTest::newRow("digraph capital") << ".ǆǅ" << 1 << ".ǄǄ";
        // Final sigma ς raises to Σ like the medial form.
        QTest::newRow("final sigma capital") << ".ας" << 1 << ".ΑΣ";
        QTest::newRow("beyond 16 bits small") << ".𐐀" << 0 << ".𐐨";
    }
    void extensionCase()
    {
        QFETCH(QString, extension);
        QFETCH(int, extensionCase);
        QFETCH(QString, result);
        QCOMPARE(CaseRules::extensionCase(extension, extensionCase), result);
    }
};

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TestCaseRules)
#include "tst_caserules.moc"
