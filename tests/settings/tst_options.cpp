#include "TestSupport.h"

#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QtTest>

namespace {

const QString App = QStringLiteral("Tamecase");
const QString Settings = QStringLiteral("Settings");

}

class TestOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formValues()
    {
        Options o;
        QCOMPARE(o.chkLog(), 0);
        QCOMPARE(o.chkLimit(), 0);
        QCOMPARE(o.optcase(), -1);
        QCOMPARE(o.Option1(), -1);
        QCOMPARE(o.txtIllegal(), QStringLiteral("-"));
        QCOMPARE(o.txtPrefix(), QStringLiteral("File"));
        QCOMPARE(o.txtMP3fmt[0](), QStringLiteral("%a - %t (%m)"));
        QVERIFY(o.cmbCaps().isEmpty());
        QVERIFY(o.ReplaceList().empty());
        QCOMPARE(o.Text1(), QString());
        QCOMPARE(o.Text4(), QString());
    }

    // A first run with nothing stored gives the start-up column of every field.
    void startupValuesOfAFirstRun()
    {
        QTemporaryDir dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        Options o(&store);
        o.loadStartupValues();

        QCOMPARE(o.chkShell(), 0);
        QCOMPARE(o.chkBackup(), 1);
        QCOMPARE(o.chkDirs(), 0);
        QCOMPARE(o.chksubdir(), 0);
        QCOMPARE(o.chkSilent(), 1);
        QCOMPARE(o.Check2(), 0);
        QCOMPARE(o.optcase(), 0);
        QCOMPARE(o.chkCapAfter(), 1);
        QCOMPARE(o.cmbCaps(),
            strings({ "1", "2", "3", "4", "5", "6", "7", "8", "9", "_", "-", "{", "[", "(", ")", "]", "}",
                ".", "/" }));
        QCOMPARE(o.Option1(), 0);
        QCOMPARE(o.chkNoDigits(), 0);
        QCOMPARE(o.extraspc(), 0);
        QCOMPARE(o.chklead(), 0);
        QCOMPARE(o.chkIllegal(), 1);
        QCOMPARE(o.txtIllegal(), QStringLiteral("-"));
        QCOMPARE(o.chkNoPrefix(), 0);
        QCOMPARE(o.txtNoPrefix(), QStringLiteral("1"));
        QCOMPARE(o.chkNoSuffix(), 0);
        QCOMPARE(o.txtNoSuffix(), QStringLiteral("1"));
        QCOMPARE(o.chkreplace(), 0);
        const std::vector<ReplacePair> pairs { { QStringLiteral("_"), QStringLiteral("(Space)") },
            { QStringLiteral("%20"), QStringLiteral("(Space)") } };
        QVERIFY(o.ReplaceList() == pairs);
        QCOMPARE(o.chkMP3(), 0);
        QCOMPARE(o.txtMP3fmt[0](), QStringLiteral("%a - %t (%m)"));
        QCOMPARE(o.txtMP3fmt[1](), QStringLiteral("%a - %t"));
        QCOMPARE(o.txtMP3fmt[2](), QStringLiteral("%t (%m)"));
        QCOMPARE(o.txtMP3fmt[3](), QStringLiteral("%t"));
        QCOMPARE(o.chkID3v2(), 0);
        QCOMPARE(o.chkSerial(), 0);
        QCOMPARE(o.chkSuggest(), 1);
        QCOMPARE(o.sldScope(), 2);
        QCOMPARE(o.chkRestart(), 0);
        QCOMPARE(o.txtStart(), QStringLiteral("1"));
        QCOMPARE(o.txtStep(), QStringLiteral("1"));
        QCOMPARE(o.field(), QStringLiteral("Exact"));
        QCOMPARE(o.chkPrefix(), 0);
        QCOMPARE(o.txtPrefix(), QStringLiteral("File"));
        QCOMPARE(o.chkSuffix(), 0);
        QCOMPARE(o.txtSuffix(), QString());
        QCOMPARE(o.chkLog(), 1);
        QCOMPARE(o.chkLimit(), 1);
        QCOMPARE(o.Option2(), 1);
        QCOMPARE(o.Option3(), 0);
        QCOMPARE(o.Option4(), 0);
        QCOMPARE(o.Text1(), QStringLiteral("30"));
        QCOMPARE(o.Text4(), QStringLiteral("7"));
        // Loading writes nothing.
        QVERIFY(!QFile::exists(store.fileOf(App)));
    }

    void loggingFromTheStore_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("logstyle");
        QTest::addColumn<QString>("purgeafter");
        QTest::addColumn<int>("chkLog");
        QTest::addColumn<int>("chkLimit");
        QTest::addColumn<QString>("styles"); // Option2, Option3, Option4
        QTest::addColumn<QString>("text1");
        QTest::addColumn<QString>("text4");
        QTest::newRow("style 2 with a limit") << "1"
                                              << "2"
                                              << "64" << 1 << 1 << "100"
                                              << "64"
                                              << "64";
        QTest::newRow("style 3") << "1"
                                 << "3"
                                 << "" << 1 << 1 << "010"
                                 << "105"
                                 << "7";
        QTest::newRow("style 4 shares Purgeafter") << "1"
                                                   << "4"
                                                   << "12" << 1 << 1 << "001"
                                                   << "12"
                                                   << "12";
        QTest::newRow("style 0 switches the limit off") << "1"
                                                        << "0"
                                                        << "" << 1 << 0 << "100"
                                                        << "105"
                                                        << "7";
        QTest::newRow("style 1") << "1"
                                 << "1"
                                 << "" << 1 << 1 << "100"
                                 << "105"
                                 << "7";
        QTest::newRow("logging off, style 4") << "0"
                                              << "4"
                                              << "9" << 0 << 1 << "001"
                                              << "9"
                                              << "9";
        QTest::newRow("unknown style") << "1"
                                       << "9"
                                       << "" << 1 << 1 << "100"
                                       << "105"
                                       << "7";
        QTest::newRow("stored with a leading space") << " 1"
                                                     << " 3"
                                                     << "" << 1 << 1 << "010"
                                                     << "105"
                                                     << "7";
    }
    void loggingFromTheStore()
    {
        QFETCH(QString, log);
        QFETCH(QString, logstyle);
        QFETCH(QString, purgeafter);
        QTemporaryDir dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        store.save(App, Settings, QStringLiteral("Log"), log);
        store.save(App, Settings, QStringLiteral("Logstyle"), logstyle);
        if (!purgeafter.isEmpty())
            store.save(App, Settings, QStringLiteral("purgeafter"), purgeafter);
        Options o(&store);
        o.loadStartupValues();
        QTEST(o.chkLog(), "chkLog");
        QTEST(o.chkLimit(), "chkLimit");
        QTEST(QString(
                  QString::number(o.Option2()) + QString::number(o.Option3()) + QString::number(o.Option4())),
            "styles");
        QTEST(o.Text1(), "text1");
        QTEST(o.Text4(), "text4");
    }

    void id3v2FromTheStore_data()
    {
        QTest::addColumn<QString>("stored"); // "-": absent
        QTest::addColumn<int>("chkID3v2");
        QTest::newRow("absent") << "-" << 0;
        QTest::newRow("on") << "1" << 1;
        QTest::newRow("off") << "0" << 0;
        QTest::newRow("leading space") << " 1" << 1;
        QTest::newRow("not a number") << "yes" << 0;
    }
    void id3v2FromTheStore()
    {
        QFETCH(QString, stored);
        QTemporaryDir dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        if (stored != QLatin1String("-"))
            store.save(App, Settings, QStringLiteral("ID3v2"), stored);
        Options o(&store);
        o.loadStartupValues();
        QTEST(o.chkID3v2(), "chkID3v2");
    }

    void reactionsRunOnlyOnRealChange()
    {
        Options o;
        int mp3 = 0;
        QStringList prefixes;
        o.chkMP3.onChange([&](int) { ++mp3; });
        o.txtPrefix.onChange([&](const QString& v) { prefixes << v; });
        o.chkMP3.set(0);
        QCOMPARE(mp3, 0);
        o.chkMP3.set(1);
        o.chkMP3.set(1);
        QCOMPARE(mp3, 1);
        o.chkMP3.set(0);
        QCOMPARE(mp3, 2);
        o.txtPrefix.set(QStringLiteral("File"));
        QVERIFY(prefixes.isEmpty());
        QCOMPARE(o.chkPrefix(), 0);
        o.txtPrefix.set(QStringLiteral("Song"));
        QCOMPARE(prefixes, QStringList { QStringLiteral("Song") });
        QCOMPARE(o.chkPrefix(), 1);
        o.txtSuffix.set(QStringLiteral("_x"));
        QCOMPARE(o.chkSuffix(), 1);
    }

    // The limit's reaction runs exactly once after a change of the logging flag, whether or
    // not the limit itself changes.
    void logReactionRunsTheLimitsOnce_data()
    {
        QTest::addColumn<int>("limitBefore");
        QTest::addColumn<int>("log");
        QTest::newRow("limit changes to 1") << 0 << 1;
        QTest::newRow("limit stays 1") << 1 << 1;
        QTest::newRow("limit changes to 0") << 1 << 0;
        QTest::newRow("limit stays 0") << 0 << 0;
    }
    void logReactionRunsTheLimitsOnce()
    {
        QFETCH(int, limitBefore);
        QFETCH(int, log);
        Options o;
        o.chkLog.set(1 - log);
        o.chkLimit.set(limitBefore);
        QList<int> limitReactions;
        o.chkLimit.onChange([&](int v) { limitReactions << v; });
        o.chkLog.set(log);
        QCOMPARE(limitReactions, QList<int> { log });
        QCOMPARE(o.chkLimit(), log);
    }

    void limitSelectsStyleAndFillsText1()
    {
        QTemporaryDir dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        store.save(App, Settings, QStringLiteral("Purgeafter"), QStringLiteral("77"));
        Options o(&store);
        o.chkLimit.set(1);
        QCOMPARE(o.Option2(), 1);
        QCOMPARE(o.Text1(), QStringLiteral("77"));

        Options kept(&store);
        kept.Option4.set(1);
        kept.Text1.set(QStringLiteral("5"));
        kept.chkLimit.set(1);
        QCOMPARE(kept.Option2(), 0);
        QCOMPARE(kept.Option4(), 1);
        QCOMPARE(kept.Text1(), QStringLiteral("5"));
    }

    void logStylesExcludeEachOther()
    {
        Options o;
        o.Option2.set(1);
        o.Option3.set(1);
        QCOMPARE(o.Option2(), 0);
        QCOMPARE(o.Option3(), 1);
        o.Option4.set(1);
        QCOMPARE(o.Option3(), 0);
        QCOMPARE(o.Option4(), 1);
        o.Option2.set(1);
        QCOMPARE(o.Option4(), 0);
    }

    void subfoldersClearFolderRenaming()
    {
        Options o;
        o.chkDirs.set(1);
        o.chksubdir.set(1);
        QCOMPARE(o.chkDirs(), 0);
        o.chksubdir.set(0);
        o.chkDirs.set(1);
        QCOMPARE(o.chkDirs(), 1);
    }

    // Rename options are never stored: a second run starts from the start-up values again.
    void renameOptionsDoNotSurviveARun()
    {
        QTemporaryDir dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        {
            Options o(&store);
            o.loadStartupValues();
            o.chkNoDigits.set(1);
            o.optcase.set(3);
            o.chkMP3.set(1);
        }
        Options o(&store);
        o.loadStartupValues();
        QCOMPARE(o.chkNoDigits(), 0);
        QCOMPARE(o.optcase(), 0);
        QCOMPARE(o.chkMP3(), 0);
        QVERIFY(!QFile::exists(store.fileOf(App)));
    }
};

QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"
