// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConverterRig.h"

#include "rules/Converter.h"

#include <QtTest>

// Qt Test runs each private slot as a test function; a slot named X_data supplies the table rows
// that slot X then reads with QFETCH, once per row.
class TestConverter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows covering where Converter::split divides a name. The cut falls at the last dot, and the
    // dot goes with the extension. With no dot, everything is stem; a name starting with its only
    // dot is all extension; a lone trailing dot is dropped from both parts.
    void split_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("extension");
        QTest::newRow("last dot splits") << "report.final.DOC"
                                         << "report.final"
                                         << ".DOC";
        QTest::newRow("no dot is all stem") << "README"
                                            << "README"
                                            << "";
        QTest::newRow("leading dot is all extension") << ".profile"
                                                      << ""
                                                      << ".profile";
        QTest::newRow("trailing dot disappears") << "notes."
                                                 << "notes"
                                                 << "";
        QTest::newRow("folder Vol.2") << "Vol.2"
                                      << "Vol"
                                      << ".2";
    }
    // split returns nothing; it fills both output strings through references, and each is checked
    // on its own.
    void split()
    {
        QFETCH(QString, name);
        QFETCH(QString, stem);
        QFETCH(QString, extension);
        QString gotStem, gotExtension;
        Converter::split(name, gotStem, gotExtension);
        QCOMPARE(gotStem, stem);
        QCOMPARE(gotExtension, extension);
    }

    // replaceAnchor swaps every lower-case "%f" in stem for original. The second row shows the
    // replacement text is not searched again: "x%f" with original "%fsong" gives "x%fsong", not a
    // further expansion. Upper-case "%F" is left alone.
    void anchor_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("result");
        QTest::newRow("every anchor") << "%f-%f"
                                      << "song"
                                      << "song-song";
        QTest::newRow("inserted text not searched again") << "x%f"
                                                          << "%fsong"
                                                          << "x%fsong";
        QTest::newRow("upper-case anchor stays") << "%F-1"
                                                 << "song"
                                                 << "%F-1";
    }
    void anchor()
    {
        QFETCH(QString, stem);
        QFETCH(QString, original);
        QFETCH(QString, result);
        QCOMPARE(Converter::replaceAnchor(stem, original), result);
    }

    // "%f" in the old name is part of the name; only the anchors the user typed are replaced.
    void anchorInTheOldNameIsText_data()
    {
        QTest::addColumn<int>("nameCase");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("kept as it is") << 4 << ""
                                       << "50%fat.txt"
                                       << "50%fat.txt";
        QTest::newRow("lowered %F stays text") << 3 << ""
                                               << "50%Fat.txt"
                                               << "50%fat.txt";
        // The typed prefix "%f-" expands to the stem "50%fat", while the stem's own "%f" stays as
        // it is, so the result is "50%fat-" + "50%fat" + ".txt".
        QTest::newRow("typed anchor still works") << 4 << "%f-"
                                                  << "50%fat.txt"
                                                  << "50%fat-50%fat.txt";
    }
    // Every row fixes extensionCase to 2, and sets the prefix only when the row gives one, so rows
    // without a prefix keep the rig's default.
    void anchorInTheOldNameIsText()
    {
        QFETCH(int, nameCase);
        QFETCH(QString, prefix);
        QFETCH(QString, name);
        QFETCH(QString, result);
        ConverterRig rig;
        rig.options.nameCase.set(nameCase);
        rig.options.extensionCase.set(2);
        if (!prefix.isEmpty())
            rig.options.prefixText.set(prefix);
        QCOMPARE(rig.converter.convert(QStringLiteral("/x/"), name, false, true, false), result);
    }

    // A "%" of the old name stays a "%" for every rule that looks at it.
    void percentOfTheOldNameMeetsTheRules_data()
    {
        QTest::addColumn<QString>("from"); // a replace-list pair, none when empty
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("capAfterPercent"); // capitals after "%"
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        // A replace-list target of "(Null)" deletes what it matches: "100%fun.txt" loses its "%"
        // and becomes "100fun.txt".
        QTest::newRow("replace list removes it") << "%"
                                                 << "(Null)" << false << "100%fun.txt"
                                                 << "100fun.txt";
        QTest::newRow("replace list rewrites it") << "%f"
                                                  << "pct f" << false << "50%fat.txt"
                                                  << "50pct fat.txt";
        QTest::newRow("capital after it") << ""
                                          << "" << true << "50%fat.txt"
                                          << "50%Fat.txt";
    }
    void percentOfTheOldNameMeetsTheRules()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, capAfterPercent);
        QFETCH(QString, name);
        QFETCH(QString, result);
        ConverterRig rig;
        rig.keepCase();
        // The replace list and the capitals-after list are switched on only for the rows that use
        // them, so each row tests one rule at a time.
        if (!from.isEmpty()) {
            rig.options.replaceEnabled.set(true);
            rig.options.replaceList.set({ { from, to } });
        }
        if (capAfterPercent) {
            rig.options.capsAfter.set(true);
            rig.options.capsList.set({ QStringLiteral("%") });
        }
        QCOMPARE(rig.converter.convert(QStringLiteral("/x/"), name, false, true, false), result);
    }

    // A call with empty folder and name and the last flag true returns an empty string and leaves
    // both counters at zero. The next ordinary call then counts exactly one file in progressCount
    // and in convertedCount.
    void resetCallChangesNoCounts()
    {
        ConverterRig rig;
        QCOMPARE(rig.converter.convert(QString(), QString(), false, false, true), QString());
        QCOMPARE(rig.state.progressCount, 0);
        QCOMPARE(rig.state.convertedCount, 0);
        QCOMPARE(rig.converter.convert(QStringLiteral("/x/"), QStringLiteral("a.txt"), false, true, false),
            QStringLiteral("a.txt"));
        QCOMPARE(rig.state.progressCount, 1);
        QCOMPARE(rig.state.convertedCount, 1);
    }
};

// QTEST_GUILESS_MAIN supplies main() with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestConverter)
#include "tst_converter.moc"
