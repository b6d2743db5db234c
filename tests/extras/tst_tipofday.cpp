// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include "extras/TipOfDay.h"
#include "platform/Folders.h"
#include "settings/SettingsStore.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Application and section holding TipNo and Show Tips at Startup.
const QString App = u"tamecase"_s;
const QString Section = u"Options"_s;

// A private home and folder: the settings store lives in the home, and the tips file lives in dir.
struct Tips {
    TestHome home;
    TestFolder dir;
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FileSystem& fs = *posix;
    SettingsStore store { fs, home.configFolder() + u"/Tamecase"_s };

    QString file() const { return dir.path() + u"/TIPOFDAY.TXT"_s; }
    void write(const QByteArray& content) { makeFile(file(), content); }
    // Gives <absent> when the key is not stored.
    QString setting(const QString& key) { return store.get(App, Section, key, u"<absent>"_s); }

    // One start of the program with tips on: the text the tip window shows.
    QString start()
    {
        // A new TipOfDay on the same store each call stands for a new start; only the store
        // carries the number over.
        TipOfDay tips(store);
        // A false result means no tip window would open, reported as <no window>.
        if (!tips.loadAtStartup(file()))
            return u"<no window>"_s;
        return tips.text();
    }
};

}

class TestTipOfDay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // CR, LF and CR LF each end a line, and LF followed by CR counts as two ends, so "a\n\rb"
    // gives a, an empty line, then b; a final line without an end still counts, an empty file
    // gives no lines, and the bytes are read as UTF-8.
    void linesEndAtCrCrLfAndLf_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << "a\r\nb\r\n"_ba << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("CR alone") << "a\rb\r"_ba << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("LF alone, as edited on Linux") << "a\nb\n"_ba << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("LF CR is two line ends") << "a\n\rb"_ba << QStringList { u"a"_s, u""_s, u"b"_s };
        QTest::newRow("mixed") << "a\r\nb\rc\nd"_ba << QStringList { u"a"_s, u"b"_s, u"c"_s, u"d"_s };
        QTest::newRow("empty lines are tips")
            << "a\r\n\r\n\r\nb\r\n"_ba << QStringList { u"a"_s, u""_s, u""_s, u"b"_s };
        QTest::newRow("last line without an end") << "a\r\nb"_ba << QStringList { u"a"_s, u"b"_s };
        QTest::newRow("one empty line") << "\r\n"_ba << QStringList { u""_s };
        QTest::newRow("empty file") << ""_ba << QStringList {};
        QTest::newRow("UTF-8 text") << "Caf\xc3\xa9 \xe2\x80\x94 ok\n"_ba << QStringList { u"Café — ok"_s };
    }
    void linesEndAtCrCrLfAndLf()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, lines);
        Tips t;
        t.write(content);
        TipOfDay tips(t.store);
        // tips() gives every line in file order, empty ones included.
        QVERIFY(tips.loadTips(t.file()));
        QCOMPARE(tips.tips(), lines);
    }

    // From a fresh store the first start shows line 2; every start shows the following line,
    // going back to line 1 after the last.
    void everyStartShowsTheNextTip_data()
    {
        // With five lines, a fresh store shows two, then three, four and five, wraps to one and
        // shows two again, leaving TipNo at 2; with one line every start shows it and TipNo stays
        // 1.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("tipNo");
        QTest::newRow("five lines") << "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n"_ba
                                    << QStringList { u"two"_s, u"three"_s, u"four"_s, u"five"_s, u"one"_s,
                                           u"two"_s }
                                    << u"2"_s;
        QTest::newRow("one line") << "only\r\n"_ba
                                  << QStringList { u"only"_s, u"only"_s, u"only"_s, u"only"_s, u"only"_s,
                                         u"only"_s }
                                  << u"1"_s;
    }
    void everyStartShowsTheNextTip()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, shown);
        QFETCH(QString, tipNo);
        Tips t;
        t.write(content);
        QStringList seen;
        // Six starts, one more than the longer file has lines, so the wrap is seen.
        for (int i = 0; i < 6; ++i)
            seen << t.start();
        QCOMPARE(seen, shown);
        QCOMPARE(t.setting(u"TipNo"_s), tipNo);
    }

    // showNextTip steps on from the tip loaded at startup and stores the new number: three lines
    // go two, three, one, two, and TipNo and currentTip both end at 2, so the number counts from
    // 1.
    void nextTipAdvancesAndWraps()
    {
        Tips t;
        t.write("one\r\ntwo\r\nthree\r\n"_ba);
        TipOfDay tips(t.store);
        QVERIFY(tips.loadAtStartup(t.file()));
        QStringList seen { tips.text() };
        for (int i = 0; i < 3; ++i) {
            tips.showNextTip();
            seen << tips.text();
        }
        QCOMPARE(seen, (QStringList { u"two"_s, u"three"_s, u"one"_s, u"two"_s }));
        QCOMPARE(t.setting(u"TipNo"_s), u"2"_s);
        QCOMPARE(tips.currentTip(), 2);
    }

    // A stored number that points outside the list starts again at the first tip.
    void storedNumberOutOfRange_data()
    {
        // 99 and -7 lie outside the three lines and "x" lands there too; all three show one. " 1"
        // is read as 1, so the start shows the next tip, two.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("past the end") << u"99"_s << u"one"_s;
        QTest::newRow("negative") << u"-7"_s << u"one"_s;
        QTest::newRow("not a number") << u"x"_s << u"one"_s; // read as 0
        QTest::newRow("with a leading space") << u" 1"_s << u"two"_s;
    }
    void storedNumberOutOfRange()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        Tips t;
        t.write("one\r\ntwo\r\nthree\r\n"_ba);
        t.store.save(App, Section, u"TipNo"_s, stored);
        QCOMPARE(t.start(), shown);
    }

    void missingFileExplainsAndKeepsTheNumber_data()
    {
        QTest::addColumn<bool>("emptyPath");
        QTest::newRow("no such file") << false;
        QTest::newRow("no path") << true;
    }
    // A missing file, or an empty path, makes loadTips fail and leaves the text empty;
    // loadAtStartup still opens a window with the explanation, keeps TipNo at 3 and keeps the tip
    // list empty.
    void missingFileExplainsAndKeepsTheNumber()
    {
        QFETCH(bool, emptyPath);
        Tips t;
        t.store.save(App, Section, u"TipNo"_s, u"3"_s);
        TipOfDay tips(t.store);
        QVERIFY(!tips.loadTips(emptyPath ? QString() : t.file()));
        QVERIFY(tips.text().isEmpty());
        QVERIFY(tips.loadAtStartup(emptyPath ? QString() : t.file()));
        QCOMPARE(tips.text(),
            u"That the TIPOFDAY.TXT file was not found? \r\n\r\nCreate a text file named TIPOFDAY.TXT using "
            u"NotePad with 1 tip per line. Then place it in the same directory as the application. "_s);
        QCOMPARE(t.setting(u"TipNo"_s), u"3"_s);
        QVERIFY(tips.tips().isEmpty());
    }

    // An empty file has no lines, yet the start shows an empty text and resets TipNo from 4 to 1.
    void emptyFileGivesAnEmptyTipAndNumberOne()
    {
        Tips t;
        t.write(QByteArray());
        t.store.save(App, Section, u"TipNo"_s, u"4"_s);
        TipOfDay tips(t.store);
        QVERIFY(tips.loadAtStartup(t.file()));
        QCOMPARE(tips.text(), QString());
        QCOMPARE(t.setting(u"TipNo"_s), u"1"_s);
    }

    // Absent, "1", "2" and " 1" turn tips on, while "0" and "yes" turn them off.
    void showTipsAtStartup_data()
    {
        QTest::addColumn<QString>("stored"); // "<absent>": not stored
        QTest::addColumn<bool>("show");
        QTest::newRow("absent") << u"<absent>"_s << true;
        QTest::newRow("1") << u"1"_s << true;
        QTest::newRow("0") << u"0"_s << false;
        QTest::newRow("any other number") << u"2"_s << true;
        QTest::newRow("leading space") << u" 1"_s << true;
        QTest::newRow("not a number") << u"yes"_s << false;
    }
    void showTipsAtStartup()
    {
        QFETCH(QString, stored);
        QFETCH(bool, show);
        Tips t;
        t.write("one\r\ntwo\r\n"_ba);
        if (stored != u"<absent>"_s)
            t.store.save(App, Section, u"Show Tips at Startup"_s, stored);
        TipOfDay tips(t.store);
        QCOMPARE(tips.showAtStartup(), show);
        // loadAtStartup follows the setting, so with tips off it returns false.
        QCOMPARE(tips.loadAtStartup(t.file()), show);
        // With tips off nothing is read and the number stays.
        QCOMPARE(t.setting(u"TipNo"_s), show ? u"2"_s : u"<absent>"_s);
    }

    // Each setShowAtStartup call writes "0" or "1" to the store at once, and a new TipOfDay reads
    // it back.
    void showTipsSettingIsStoredAtOnce()
    {
        Tips t;
        TipOfDay tips(t.store);
        tips.setShowAtStartup(false);
        QCOMPARE(t.setting(u"Show Tips at Startup"_s), u"0"_s);
        QVERIFY(!TipOfDay(t.store).showAtStartup());
        tips.setShowAtStartup(true);
        QCOMPARE(t.setting(u"Show Tips at Startup"_s), u"1"_s);
    }

    // TAMECASE_SHARE_DIR names the folder of the read-only files, found there or not; without
    // it they are looked up beside the program first.
    void shareFolderFromTheEnvironment()
    {
        TestFolder share;
        qputenv("TAMECASE_SHARE_DIR", share.path().toUtf8());
        QCOMPARE(Folders::programFile(u"TIPOFDAY.TXT"_s), share.path() + u"/TIPOFDAY.TXT"_s);
        // An empty value counts as unset: the file is looked up as programFolder followed by the
        // name, with no slash added.
        qputenv("TAMECASE_SHARE_DIR", QByteArray());
        QCOMPARE(Folders::programFile(u"TIPOFDAY.TXT"_s), Folders::programFolder() + u"TIPOFDAY.TXT"_s);
        // Removed so later tests see no share folder.
        qunsetenv("TAMECASE_SHARE_DIR");
    }
};

QTEST_GUILESS_MAIN(TestTipOfDay)
#include "tst_tipofday.moc"
