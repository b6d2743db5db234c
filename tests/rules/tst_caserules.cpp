#include "rules/CaseRules.h"
#include "settings/Options.h"

#include <QtTest>

class TestCaseRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filecase_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<int>("optcase");
        QTest::addColumn<QString>("result");

        QTest::newRow("each word") << "mY fIle" << 0 << "My File";
        QTest::newRow("first word") << "mY fIle" << 1 << "My file";
        QTest::newRow("all caps") << "mY fIle" << 2 << "MY FILE";
        QTest::newRow("de-capitalize") << "mY fIle" << 3 << "my file";
        QTest::newRow("leave") << "mY fIle" << 4 << "mY fIle";
        QTest::newRow("none selected leaves") << "mY fIle" << -1 << "mY fIle";

        QTest::newRow("hyphen is no boundary") << "hello-world" << 0 << "Hello-world";
        QTest::newRow("only the space is a boundary") << "a_b.c(d)1e" << 0 << "A_b.c(d)1e";
        QTest::newRow("each word after a digit") << "02 intro" << 0 << "02 Intro";
        QTest::newRow("first word starting with a digit") << "02 intro" << 1 << "02 intro";
        QTest::newRow("after two spaces") << "a  b" << 0 << "A  B";
        QTest::newRow("leading space raises the first letter") << " ab cd" << 0 << " Ab Cd";
        QTest::newRow("tab is no boundary") << "a\tb" << 0 << "A\tb";
        QTest::newRow("empty each word") << "" << 0 << "";
        QTest::newRow("empty first word") << "" << 1 << "";
        QTest::newRow("empty all caps") << "" << 2 << "";

        // Non-ASCII letters, by Qt's full case mapping.
        QTest::newRow("accents each word") << "éLAN ÉTÉ" << 0 << "Élan Été";
        QTest::newRow("accents first word") << "éLAN ÉTÉ" << 1 << "Élan été";
        QTest::newRow("accents all caps") << "éLAN été" << 2 << "ÉLAN ÉTÉ";
        QTest::newRow("accents de-capitalize") << "éLAN ÉTÉ" << 3 << "élan été";
        QTest::newRow("accents leave") << "éLAN ÉTÉ" << 4 << "éLAN ÉTÉ";
        QTest::newRow("sharp s each word") << "STRAßE ßx" << 0 << "Straße SSx";
        QTest::newRow("sharp s first word") << "ßx STRAßE" << 1 << "SSx straße";
        QTest::newRow("sharp s all caps") << "straße" << 2 << "STRASSE";
        QTest::newRow("sharp s de-capitalize") << "STRAßE" << 3 << "straße";
        QTest::newRow("sharp s leave") << "straße" << 4 << "straße";
        // Qt maps capital sigma to the medial form wherever it stands.
        QTest::newRow("greek each word") << "ΟΔΟΣ σοφίας" << 0 << "Οδοσ Σοφίας";
        QTest::newRow("greek first word") << "ΟΔΟΣ ΣΟΦΊΑΣ" << 1 << "Οδοσ σοφίασ";
        QTest::newRow("greek all caps") << "οδος σοφίας" << 2 << "ΟΔΟΣ ΣΟΦΊΑΣ";
        QTest::newRow("greek de-capitalize") << "ΟΔΟΣ" << 3 << "οδοσ";
        QTest::newRow("greek leave") << "ΟδΟΣ" << 4 << "ΟδΟΣ";
        // Not locale-dependent: capital dotted I lowers to i and a combining dot, dotless i
        // raises to plain I.
        QTest::newRow("turkish each word") << "İZMİR ılık" << 0 << "I\u0307zmi\u0307r Ilık";
        QTest::newRow("turkish first word") << "İzmir ılık" << 1 << "I\u0307zmir ılık";
        QTest::newRow("turkish all caps") << "İzmir ılık" << 2 << "İZMIR ILIK";
        QTest::newRow("turkish de-capitalize") << "İzmir ILIK" << 3 << "i\u0307zmir ilik";
        QTest::newRow("turkish leave") << "İzmir ılık" << 4 << "İzmir ılık";
        QTest::newRow("letters beyond 16 bits each word") << "𐐨𐐩 𐐨" << 0 << "𐐀𐐩 𐐀";
        QTest::newRow("letters beyond 16 bits first word") << "𐐀𐐁" << 1 << "𐐀𐐩";
        QTest::newRow("letters beyond 16 bits all caps") << "𐐨𐐩" << 2 << "𐐀𐐁";
        QTest::newRow("letters beyond 16 bits de-capitalize") << "𐐀𐐁" << 3 << "𐐨𐐩";
        QTest::newRow("no case never changes") << "日本 123" << 0 << "日本 123";

        const QString longStem = QStringLiteral("ab ").repeated(200);
        QTest::newRow("600 characters each word") << longStem << 0 << QStringLiteral("Ab ").repeated(200);
        QTest::newRow("600 characters first word") << longStem << 1 << QStringLiteral("A") + longStem.mid(1);
    }
    void filecase()
    {
        QFETCH(QString, stem);
        QFETCH(int, optcase);
        QFETCH(QString, result);
        QCOMPARE(CaseRules::filecase(stem, optcase), result);
    }

    void MidCAPS_data()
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
        QTest::newRow("nothing lowered") << "ABC dEF" << defaults << "ABC dEF";
        QTest::newRow("empty stem") << "" << defaults << "";
        QTest::newRow("empty list raises only the first") << "a-b" << QStringList() << "A-b";
        QTest::newRow("longer entries never match")
            << "a-xb ab" << QStringList { QStringLiteral("-x"), QStringLiteral("ab"), QStringLiteral("") }
            << "A-xb ab";
        QTest::newRow("case-sensitive entry") << "axbXc" << QStringList { QStringLiteral("x") } << "AxBXc";
        QTest::newRow("the stem as it began decides")
            << "aaa" << QStringList { QStringLiteral("a") } << "AAA";
        QTest::newRow("sharp s raises to two letters") << "a_ß" << defaults << "A_SS";
        QTest::newRow("accented letters") << "élan-été" << defaults << "Élan-Été";
        QTest::newRow("entry beyond 16 bits") << "a𐐨b" << QStringList { QStringLiteral("𐐨") } << "A𐐨B";
        QTest::newRow("letter beyond 16 bits") << "𐐨-𐐩" << defaults << "𐐀-𐐁";
        QTest::newRow("500 characters")
            << QStringLiteral("-a").repeated(250) << defaults << QStringLiteral("-A").repeated(250);
    }
    void MidCAPS()
    {
        QFETCH(QString, stem);
        QFETCH(QStringList, caps);
        QFETCH(QString, result);
        QCOMPARE(CaseRules::MidCAPS(stem, caps), result);
    }

    void extensionCase_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("option1");
        QTest::addColumn<QString>("result");
        QTest::newRow("all capital") << ".jpeg" << 1 << ".JPEG";
        QTest::newRow("all small") << ".JPeG" << 0 << ".jpeg";
        QTest::newRow("leave") << ".JPeG" << 2 << ".JPeG";
        QTest::newRow("none selected leaves") << ".JPeG" << -1 << ".JPeG";
        QTest::newRow("empty") << "" << 1 << "";
        QTest::newRow("digit has no case") << ".mp3" << 1 << ".MP3";
        QTest::newRow("accents small") << ".ÉTÉ" << 0 << ".été";
        QTest::newRow("sharp s capital") << ".maß" << 1 << ".MASS";
    }
    void extensionCase()
    {
        QFETCH(QString, extension);
        QFETCH(int, option1);
        QFETCH(QString, result);
        QCOMPARE(CaseRules::extensionCase(extension, option1), result);
    }
};

QTEST_GUILESS_MAIN(TestCaseRules)
#include "tst_caserules.moc"
