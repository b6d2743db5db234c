// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Numbers.h"

#include <QtTest>

// Each slot named with _data fills a table of rows, and QtTest runs the slot of the same name once
// per row, fetching that row's columns with QFETCH.
class TestNumbers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Reading skips leading spaces, takes an optional sign, digits and at most one dot, and stops
    // at the first character that cannot continue the number. Input with no number in front gives
    // 0 rather than an error.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "42" << 42.0;
        QTest::newRow("stored with a leading space") << " 8" << 8.0;
        QTest::newRow("several leading spaces") << "   105" << 105.0;
        QTest::newRow("text after the number") << "30kb" << 30.0;
        QTest::newRow("fraction") << "1.5x" << 1.5;
        QTest::newRow("fraction without integer part") << ".5" << 0.5;
        QTest::newRow("negative") << "-3" << -3.0;
        QTest::newRow("plus sign") << "+7" << 7.0;
        QTest::newRow("negative fraction") << "-.25" << -0.25;
        QTest::newRow("dot without digits") << "." << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "abc" << 0.0;
        // The sign must be followed at once by a digit or dot, so "- 3" holds no number and yields
        // 0.
        QTest::newRow("space between sign and digits") << "- 3" << 0.0;
        // The second dot ends the number, so "1.2.3" reads as "1.2" and gives 1.2.
        QTest::newRow("second dot ends it") << "1.2.3" << 1.2;
        // A comma is never a decimal separator here, so "1,5" stops after the 1.
        QTest::newRow("comma ends it") << "1,5" << 1.0;
        // This row and the next check that values near and past 32767 come back whole, with no
        // 16-bit limit.
        QTest::newRow("16-bit edge") << "32767" << 32767.0;
        QTest::newRow("past 16 bits") << "32768" << 32768.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(Numbers::leadingNumber(text), value);
    }

    // Unlike leadingNumber, the whole text must be a number, apart from spaces around it. Trailing
    // text or empty input clears ok and gives 0.
    void wholeNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << "12"
                                 << "C" << true << 12.0;
        QTest::newRow("spaces around") << "  12 "
                                       << "C" << true << 12.0;
        QTest::newRow("plus sign") << "+3"
                                   << "C" << true << 3.0;
        QTest::newRow("minus sign") << "-3"
                                    << "C" << true << -3.0;
        QTest::newRow("trailing text") << "12a"
                                       << "C" << false << 0.0;
        QTest::newRow("empty") << ""
                               << "C" << false << 0.0;
        // The decimal separator comes from the locale passed in, so "1,5" under de_DE reads as
        // 1.5.
        QTest::newRow("German decimal comma") << "1,5"
                                              << "de_DE" << true << 1.5;
        QTest::newRow("English decimal point") << "1.5"
                                               << "en_US" << true << 1.5;
    }
    void wholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(QString, locale);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // gotOk starts as the opposite of the expected flag, so the row fails unless wholeNumber
        // itself writes the flag.
        bool gotOk = !ok;
        const double got = Numbers::wholeNumber(text, QLocale(locale), &gotOk);
        QCOMPARE(gotOk, ok);
        QCOMPARE(got, value);
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // Only exact halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2, 2.5 gives 2 and
        // 3.5 gives 4. Anything else goes to the nearest integer, as 2.49 and 2.51 show.
        QTest::newRow("half to even down") << 0.5 << 0.0;
        QTest::newRow("half to even up") << 1.5 << 2.0;
        QTest::newRow("two and a half") << 2.5 << 2.0;
        QTest::newRow("three and a half") << 3.5 << 4.0;
        QTest::newRow("below half") << 2.49 << 2.0;
        QTest::newRow("above half") << 2.51 << 3.0;
        // Negative halves also go to the even neighbour, so -2.5 gives -2 and -1.5 gives -2.
        QTest::newRow("negative half") << -2.5 << -2.0;
        QTest::newRow("negative one and a half") << -1.5 << -2.0;
        QTest::newRow("whole") << 7.0 << 7.0;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(Numbers::roundHalfEven(value), rounded);
    }
};

// QTEST_GUILESS_MAIN supplies a main that runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
