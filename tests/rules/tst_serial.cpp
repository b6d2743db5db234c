// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConverterRig.h"

#include "rules/SerialCounter.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Marks a call that must give no number because it would leave the 16-bit range.
const QString kOutOfRange = QStringLiteral("<out of range>");

// Builds the numbers from `from` to `to` inclusive, each padded with zeros to `width` digits, so
// padded(1, 3, 3) gives "001", "002", "003". If `from` is greater than `to` the list is empty.
QStringList padded(int from, int to, int width)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
    return out;
}

}

class TestSerial : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sequence_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("step");
        // `field` is the text of the field-width option, and a leading space in it is part of the
        // value under test.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("numbers");

        const QString c = QStringLiteral("C");
        QStringList exact;
        for (int i = 1; i <= 11; ++i)
            exact << u' ' + QString::number(i);
        // With "Exact" a non-negative number has a space where a minus sign would stand, giving "
        // 1" to " 11".
        QTest::newRow("exact writes the sign place") << c << "1"
                                                     << "1"
                                                     << "Exact" << exact;
        // A width of " 3" pads with zeros and leaves no sign place, so 1 gives "001" and 100 gives
        // "100".
        QTest::newRow("width 3 up to 100") << c << "1"
                                           << "1"
                                           << " 3" << padded(1, 100, 3);
        QTest::newRow("longer number never cut")
            << c << "998"
            << "1"
            << " 3" << QStringList { u"998"_s, u"999"_s, u"1000"_s, u"1001"_s };
        // Below zero the minus sign is added in front of the padded digits: -2 gives "-002".
        QTest::newRow("negative step through zero")
            << c << "10"
            << "-2"
            << " 3" << QStringList { u"010"_s, u"008"_s, u"006"_s, u"004"_s, u"002"_s, u"000"_s, u"-002"_s };
        QTest::newRow("negative exact has no space") << c << "-1"
                                                     << "1"
                                                     << "Exact" << QStringList { u"-1"_s, u" 0"_s, u" 1"_s };
        QTest::newRow("step 0 repeats the start") << c << "5"
                                                  << "0"
                                                  << "Exact" << QStringList { u" 5"_s, u" 5"_s, u" 5"_s };
        QTest::newRow("start 0") << c << "0"
                                 << "1"
                                 << " 2" << QStringList { u"00"_s, u"01"_s, u"02"_s };
        // Spaces around the start and step are ignored: "  7 " and " 2 " give 7 and 9.
        QTest::newRow("spaces around the numbers") << c << "  7 "
                                                   << " 2 "
                                                   << "Exact" << QStringList { u" 7"_s, u" 9"_s };
        QTest::newRow("step 1.5 rounds halves to even")
            << c << "1"
            << "1.5"
            << "Exact" << QStringList { u" 2"_s, u" 4"_s, u" 6"_s };
        // The step of 2.5 moves by 2, giving 0, 2, 4.
        QTest::newRow("step 2.5 from 0") << c << "0"
                                         << "2.5"
                                         << "Exact" << QStringList { u" 0"_s, u" 2"_s, u" 4"_s };
        // The German locale reads "1,5" as the same step as "1.5" in the C locale and gives the
        // same numbers.
        QTest::newRow("decimal comma of the locale") << "de_DE"
                                                     << "1"
                                                     << "1,5"
                                                     << "Exact" << QStringList { u" 2"_s, u" 4"_s, u" 6"_s };
        QTest::newRow("field without a number: sign place") << c << "1"
                                                            << "1"
                                                            << "wide" << QStringList { u" 1"_s };
        QTest::newRow("field 0: sign place") << c << "1"
                                             << "1"
                                             << " 0" << QStringList { u" 1"_s };
        // A width of "3.5" becomes 4, so 1 is written as "0001".
        QTest::newRow("width rounded half to even") << c << "1"
                                                    << "1"
                                                    << "3.5" << QStringList { u"0001"_s };
        // The width is capped, so the result is 32766 zeros and a '1', 32767 characters in all.
        QTest::newRow("mistyped huge width is capped")
            << c << "1"
            << "1"
            << "99999999999" << QStringList { QString(32766, u'0') + u'1' };
        // 32767 is the last number given; every call after that is out of range and gives no
        // number.
        QTest::newRow("16-bit top edge")
            << c << "32766"
            << "1"
            << "Exact" << QStringList { u" 32766"_s, u" 32767"_s, kOutOfRange, kOutOfRange };
        // With width 6 the sign comes before six digits: "-032767". -32768 is still given, and the
        // call after it is out of range.
        QTest::newRow("16-bit bottom edge")
            << c << "-32767"
            << "-1"
            << " 6" << QStringList { u"-032767"_s, u"-032768"_s, kOutOfRange };
        QTest::newRow("start at the bottom edge") << c << "-32768"
                                                  << "1"
                                                  << "Exact" << QStringList { u"-32768"_s, u"-32767"_s };
        // The start 0 is given, but 0 + 40000 leaves the range on the second call.
        QTest::newRow("step beyond the range") << c << "0"
                                               << "40000"
                                               << "Exact" << QStringList { u" 0"_s, kOutOfRange };
    }
    void sequence()
    {
        QFETCH(QString, locale);
        QFETCH(QString, start);
        QFETCH(QString, step);
        QFETCH(QString, field);
        QFETCH(QStringList, numbers);

        Options o;
        o.serialStart.set(start);
        o.serialStep.set(step);
        o.fieldWidth.set(field);
        // The locale decides which decimal separator the start and step may use.
        SerialCounter counter(o, QLocale(locale));
        // The counter is restarted before the first call to next().
        counter.restart();
        QStringList got;
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            const QString n = counter.next();
            // An out-of-range call must give an empty string and a remark; every other call must
            // give no fault.
            if (counter.fault() == SerialCounter::Fault::OutOfRange) {
                QVERIFY2(n.isEmpty(), qPrintable(n));
                QVERIFY(!counter.remark().isEmpty());
                got << kOutOfRange;
            } else {
                QCOMPARE(counter.fault(), SerialCounter::Fault::None);
                got << n;
            }
        }
        QCOMPARE(got, numbers);
    }

    void initialisationStartsAgain()
    {
        Options o;
        o.serialStart.set(QStringLiteral("32767"));
        SerialCounter counter(o, QLocale::c());
        counter.restart();
        // The start 32767 is still in range, so the first call gives it and the second gives
        // nothing.
        QCOMPARE(counter.next(), QStringLiteral(" 32767"));
        QCOMPARE(counter.next(), QString());
        QCOMPARE(counter.fault(), SerialCounter::Fault::OutOfRange);
        // The restart clears the fault and goes back to the start, so the same number comes again,
        // and value() holds 32767 as the last number given.
        counter.restart();
        QCOMPARE(counter.fault(), SerialCounter::Fault::None);
        QCOMPARE(counter.next(), QStringLiteral(" 32767"));
        QCOMPARE(counter.value(), 32767);
    }

    void notANumberGivesNoNumber()
    {
        Options o;
        // "1a" is not a number, so the first call gives an empty string, sets the NotANumber fault
        // and sets a remark.
        o.serialStart.set(QStringLiteral("1a"));
        SerialCounter counter(o, QLocale::c());
        counter.restart();
        QCOMPARE(counter.next(), QString());
        QCOMPARE(counter.fault(), SerialCounter::Fault::NotANumber);
        QCOMPARE(counter.remark(), QStringLiteral("ERR: Serial Start/Step Is Not A Number"));
    }

    void checkFields_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("serial");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("message");

        // checkFields gives an empty string when both fields pass, and otherwise a single message
        // for the first field that fails.
        const QString c = QStringLiteral("C");
        const QString badStart = QStringLiteral(
            "The serial number \"Start from\" is not a number. Enter a number from -32768 to 32767.");
        const QString badStep
            = QStringLiteral("The serial number \"Step\" is not a number. Enter a number such as 1 or -2.");
        const QString outside
            = QStringLiteral("The serial number \"Start from\" is outside the range -32768 to 32767.");
        QTest::newRow("good fields") << c << 1 << "1"
                                     << "-2"
                                     << "";
        QTest::newRow("empty start") << c << 1 << ""
                                     << "1" << badStart;
        QTest::newRow("letters in start") << c << 1 << "1x"
                                          << "1" << badStart;
        QTest::newRow("letters in step") << c << 1 << "1"
                                         << "one" << badStep;
        // When both fields fail, only the start is named.
        QTest::newRow("start named before step") << c << 1 << "a"
                                                 << "b" << badStart;
        // In the German locale '.' is not the decimal separator, so "0.5" fails while "0,5"
        // passes.
        QTest::newRow("point is no decimal separator here") << "de_DE" << 1 << "1"
                                                            << "0.5" << badStep;
        QTest::newRow("decimal comma") << "de_DE" << 1 << "1"
                                       << "0,5"
                                       << "";
        // The start must lie from -32768 to 32767; 32768 and -32769 both fall outside.
        QTest::newRow("start above the range") << c << 1 << "32768"
                                               << "1" << outside;
        QTest::newRow("start below the range") << c << 1 << "-32769"
                                               << "1" << outside;
        QTest::newRow("edges are in the range") << c << 1 << "-32768"
                                                << "32767"
                                                << "";
        // With serial naming off, neither field is checked, so even "x" and "y" give no message.
        QTest::newRow("serial off: not checked") << c << 0 << "x"
                                                 << "y"
                                                 << "";
    }
    void checkFields()
    {
        QFETCH(QString, locale);
        QFETCH(int, serial);
        QFETCH(QString, start);
        QFETCH(QString, step);
        QFETCH(QString, message);
        Options o;
        // Only the serial options are set; every other option keeps the value given by Options().
        o.serialNaming.set(serial);
        o.serialStart.set(start);
        o.serialStep.set(step);
        QCOMPARE(SerialCounter::checkFields(o, QLocale(locale)), message);
    }

    // Two folders of three files, converted as a preview pass does it.
    void restartPerFolder_data()
    {
        // With 1 the numbering starts again at the second folder; with 0 it runs on through all
        // six files.
        QTest::addColumn<int>("restart");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("restart in each folder")
            << 1
            << QStringList { u" 1.txt"_s, u" 2.txt"_s, u" 3.txt"_s, u" 1.txt"_s, u" 2.txt"_s, u" 3.txt"_s };
        QTest::newRow("numbering runs on")
            << 0
            << QStringList { u" 1.txt"_s, u" 2.txt"_s, u" 3.txt"_s, u" 4.txt"_s, u" 5.txt"_s, u" 6.txt"_s };
    }
    void restartPerFolder()
    {
        QFETCH(int, restart);
        QFETCH(QStringList, names);
        ConverterRig rig;
        // With plainSerial the names in the list are the serial number followed by the extension,
        // as in " 1.txt".
        rig.plainSerial();
        rig.options.restartSerialPerFolder.set(restart);
        JobList jobs;
        // Files are added folder by folder, so all of "/a/" comes before "/b/".
        for (const QString& folder : { u"/a/"_s, u"/b/"_s })
            for (const QString& file : { u"x.txt"_s, u"y.txt"_s, u"z.txt"_s })
                jobs.append(file, folder);
        QCOMPARE(rig.previewPass(jobs), names);
    }

    // A series that runs past 32767 leaves those rows without a name and with a remark; a
    // restart in the next folder numbers again.
    void rowBeyondTheRangeGetsARemark()
    {
        ConverterRig rig;
        rig.plainSerial();
        rig.options.restartSerialPerFolder.set(true);
        rig.options.serialStart.set(QStringLiteral("32766"));
        // startPass is called before convert() is used directly on the rig's converter.
        rig.startPass();
        Converter& converter = rig.converter;
        JobState& state = rig.state;

        // The fourth argument is true for the first file of each folder here and false for the
        // rest.
        QCOMPARE(converter.convert(QStringLiteral("/a/"), QStringLiteral("p.txt"), false, true, false),
            QStringLiteral(" 32766.txt"));
        QCOMPARE(converter.convert(QStringLiteral("/a/"), QStringLiteral("q.txt"), false, false, false),
            QStringLiteral(" 32767.txt"));
        QVERIFY(state.pendingRemark.isEmpty());
        // 32768 leaves the range, so the row gets an empty name and a pending remark.
        QCOMPARE(converter.convert(QStringLiteral("/a/"), QStringLiteral("r.txt"), false, false, false),
            QString());
        QCOMPARE(state.pendingRemark, QStringLiteral("ERR: Serial Number Out Of Range -32768 To 32767"));
        // The row without a name still counts as converted.
        QCOMPARE(state.convertedCount, 3);
        // The remark is cleared by hand, so the check after the next folder sees only what that
        // folder sets.
        state.pendingRemark.clear();
        // Because the numbering restarts per folder, "/b/" begins again at 32766 and sets no
        // remark.
        QCOMPARE(converter.convert(QStringLiteral("/b/"), QStringLiteral("s.txt"), false, true, false),
            QStringLiteral(" 32766.txt"));
        QVERIFY(state.pendingRemark.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSerial)
#include "tst_serial.moc"
