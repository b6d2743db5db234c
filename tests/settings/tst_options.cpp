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
        QCOMPARE(o.logging(), 0);
        QCOMPARE(o.limitLogSize(), 0);
        QCOMPARE(o.nameCase(), -1);
        QCOMPARE(o.extensionCase(), -1);
        QCOMPARE(o.illegalReplacement(), QStringLiteral("-"));
        QCOMPARE(o.prefixText(), QStringLiteral("File"));
        QCOMPARE(o.mp3Templates[0](), QStringLiteral("%a - %t (%m)"));
        QVERIFY(o.capsList().isEmpty());
        QVERIFY(o.replaceList().empty());
        QCOMPARE(o.logSizeLimit(), QString());
        QCOMPARE(o.logRunLimit(), QString());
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

        QCOMPARE(o.folderCommands(), 0);
        QCOMPARE(o.allowUndo(), 1);
        QCOMPARE(o.renameFolders(), 0);
        QCOMPARE(o.recurse(), 0);
        QCOMPARE(o.silentMode(), 1);
        QCOMPARE(o.includeHidden(), 0);
        QCOMPARE(o.nameCase(), 0);
        QCOMPARE(o.capsAfter(), 1);
        QCOMPARE(o.capsList(),
            strings({ "1", "2", "3", "4", "5", "6", "7", "8", "9", "_", "-", "{", "[", "(", ")", "]", "}",
                ".", "/" }));
        QCOMPARE(o.extensionCase(), 0);
        QCOMPARE(o.removeDigits(), 0);
        QCOMPARE(o.removeExtraSpaces(), 0);
        QCOMPARE(o.stripLeadingSpaces(), 0);
        QCOMPARE(o.replaceIllegal(), 1);
        QCOMPARE(o.illegalReplacement(), QStringLiteral("-"));
        QCOMPARE(o.stripPrefix(), 0);
        QCOMPARE(o.stripPrefixCount(), QStringLiteral("1"));
        QCOMPARE(o.stripSuffix(), 0);
        QCOMPARE(o.stripSuffixCount(), QStringLiteral("1"));
        QCOMPARE(o.replaceEnabled(), 0);
        const std::vector<ReplacePair> pairs { { QStringLiteral("_"), QStringLiteral("(Space)") },
            { QStringLiteral("%20"), QStringLiteral("(Space)") } };
        QVERIFY(o.replaceList() == pairs);
        QCOMPARE(o.mp3Naming(), 0);
        QCOMPARE(o.mp3Templates[0](), QStringLiteral("%a - %t (%m)"));
        QCOMPARE(o.mp3Templates[1](), QStringLiteral("%a - %t"));
        QCOMPARE(o.mp3Templates[2](), QStringLiteral("%t (%m)"));
        QCOMPARE(o.mp3Templates[3](), QStringLiteral("%t"));
        QCOMPARE(o.readId3v2(), 0);
        QCOMPARE(o.serialNaming(), 0);
        QCOMPARE(o.autoSuggest(), 1);
        QCOMPARE(o.suggestScope(), 2);
        QCOMPARE(o.restartSerialPerFolder(), 0);
        QCOMPARE(o.serialStart(), QStringLiteral("1"));
        QCOMPARE(o.serialStep(), QStringLiteral("1"));
        QCOMPARE(o.fieldWidth(), QStringLiteral("Exact"));
        QCOMPARE(o.prefixEnabled(), 0);
        QCOMPARE(o.prefixText(), QStringLiteral("File"));
        QCOMPARE(o.suffixEnabled(), 0);
        QCOMPARE(o.suffixText(), QString());
        QCOMPARE(o.logging(), 1);
        QCOMPARE(o.limitLogSize(), 1);
        QCOMPARE(o.logPurgeBySize(), 1);
        QCOMPARE(o.logKeepLastJob(), 0);
        QCOMPARE(o.logPurgeByRuns(), 0);
        QCOMPARE(o.logSizeLimit(), QStringLiteral("30"));
        QCOMPARE(o.logRunLimit(), QStringLiteral("7"));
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
        QTest::addColumn<QString>("styles"); // logPurgeBySize, logKeepLastJob, logPurgeByRuns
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
        QTEST(o.logging(), "chkLog");
        QTEST(o.limitLogSize(), "chkLimit");
        QTEST(QString(QString::number(o.logPurgeBySize()) + QString::number(o.logKeepLastJob())
                  + QString::number(o.logPurgeByRuns())),
            "styles");
        QTEST(o.logSizeLimit(), "text1");
        QTEST(o.logRunLimit(), "text4");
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
        QTEST(o.readId3v2(), "chkID3v2");
    }

    void reactionsRunOnlyOnRealChange()
    {
        Options o;
        int mp3 = 0;
        QStringList prefixes;
        o.mp3Naming.onChange([&](int) { ++mp3; });
        o.prefixText.onChange([&](const QString& v) { prefixes << v; });
        o.mp3Naming.set(0);
        QCOMPARE(mp3, 0);
        o.mp3Naming.set(1);
        o.mp3Naming.set(1);
        QCOMPARE(mp3, 1);
        o.mp3Naming.set(0);
        QCOMPARE(mp3, 2);
        o.prefixText.set(QStringLiteral("File"));
        QVERIFY(prefixes.isEmpty());
        QCOMPARE(o.prefixEnabled(), 0);
        o.prefixText.set(QStringLiteral("Song"));
        QCOMPARE(prefixes, QStringList { QStringLiteral("Song") });
        QCOMPARE(o.prefixEnabled(), 1);
        o.suffixText.set(QStringLiteral("_x"));
        QCOMPARE(o.suffixEnabled(), 1);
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
        o.logging.set(1 - log);
        o.limitLogSize.set(limitBefore);
        QList<int> limitReactions;
        o.limitLogSize.onChange([&](int v) { limitReactions << v; });
        o.logging.set(log);
        QCOMPARE(limitReactions, QList<int> { log });
        QCOMPARE(o.limitLogSize(), log);
    }

    void limitSelectsStyleAndFillsText1()
    {
        QTemporaryDir dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        store.save(App, Settings, QStringLiteral("Purgeafter"), QStringLiteral("77"));
        Options o(&store);
        o.limitLogSize.set(1);
        QCOMPARE(o.logPurgeBySize(), 1);
        QCOMPARE(o.logSizeLimit(), QStringLiteral("77"));

        Options kept(&store);
        kept.logPurgeByRuns.set(1);
        kept.logSizeLimit.set(QStringLiteral("5"));
        kept.limitLogSize.set(1);
        QCOMPARE(kept.logPurgeBySize(), 0);
        QCOMPARE(kept.logPurgeByRuns(), 1);
        QCOMPARE(kept.logSizeLimit(), QStringLiteral("5"));
    }

    void logStylesExcludeEachOther()
    {
        Options o;
        o.logPurgeBySize.set(1);
        o.logKeepLastJob.set(1);
        QCOMPARE(o.logPurgeBySize(), 0);
        QCOMPARE(o.logKeepLastJob(), 1);
        o.logPurgeByRuns.set(1);
        QCOMPARE(o.logKeepLastJob(), 0);
        QCOMPARE(o.logPurgeByRuns(), 1);
        o.logPurgeBySize.set(1);
        QCOMPARE(o.logPurgeByRuns(), 0);
    }

    void subfoldersClearFolderRenaming()
    {
        Options o;
        o.renameFolders.set(1);
        o.recurse.set(1);
        QCOMPARE(o.renameFolders(), 0);
        o.recurse.set(0);
        o.renameFolders.set(1);
        QCOMPARE(o.renameFolders(), 1);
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
            o.removeDigits.set(1);
            o.nameCase.set(3);
            o.mp3Naming.set(1);
        }
        Options o(&store);
        o.loadStartupValues();
        QCOMPARE(o.removeDigits(), 0);
        QCOMPARE(o.nameCase(), 0);
        QCOMPARE(o.mp3Naming(), 0);
        QVERIFY(!QFile::exists(store.fileOf(App)));
    }
};

QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"
