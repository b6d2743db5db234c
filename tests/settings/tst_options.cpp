// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include "settings/OptionTable.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QtTest>

namespace {

// App and Settings are the application and section names passed to every SettingsStore::save call
// here, and store.fileOf(App) is the file whose absence proves that nothing was written.
const QString App = QStringLiteral("Tamecase");
const QString Settings = QStringLiteral("Settings");

}

// Qt Test runs each private slot as a test case; a slot whose name ends in _data supplies the rows
// for the slot of the same name without the suffix, and QFETCH/QTEST read that row's columns.
class TestOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An Options built without a store and never loaded holds its form values, which differ from
    // the start-up ones: logging is off here but on after a first run, and both case choices are
    // -1 here but 0 after loading.
    void formValues()
    {
        Options o;
        QCOMPARE(o.logging(), false);
        QCOMPARE(o.limitLogSize(), false);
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
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        // The store points at a fresh test folder, so every field falls back to its start-up
        // value.
        SettingsStore store(fs, dir.path());
        Options o(&store);
        o.loadStartupValues();

        QCOMPARE(o.folderCommands(), false);
        QCOMPARE(o.allowUndo(), true);
        QCOMPARE(o.renameFolders(), false);
        QCOMPARE(o.recurse(), false);
        QCOMPARE(o.silentMode(), true);
        QCOMPARE(o.includeHidden(), false);
        QCOMPARE(o.nameCase(), 0);
        QCOMPARE(o.capsAfter(), true);
        // The list is compared in order, so reordering the stored default fails this check.
        QCOMPARE(o.capsList(),
            strings({ "1", "2", "3", "4", "5", "6", "7", "8", "9", "_", "-", "{", "[", "(", ")", "]", "}",
                ".", "/" }));
        QCOMPARE(o.extensionCase(), 0);
        QCOMPARE(o.removeDigits(), false);
        QCOMPARE(o.removeExtraSpaces(), false);
        QCOMPARE(o.stripLeadingSpaces(), false);
        QCOMPARE(o.replaceIllegal(), true);
        QCOMPARE(o.illegalReplacement(), QStringLiteral("-"));
        QCOMPARE(o.stripPrefix(), false);
        QCOMPARE(o.stripPrefixCount(), QStringLiteral("1"));
        QCOMPARE(o.stripSuffix(), false);
        QCOMPARE(o.stripSuffixCount(), QStringLiteral("1"));
        QCOMPARE(o.replaceEnabled(), false);
        // ReplacePair entries are compared with vector ==, so both order and count matter:
        // underscore first, then "%20".
        const std::vector<ReplacePair> pairs { { QStringLiteral("_"), QStringLiteral("(Space)") },
            { QStringLiteral("%20"), QStringLiteral("(Space)") } };
        QVERIFY(o.replaceList() == pairs);
        QCOMPARE(o.mp3Naming(), false);
        QCOMPARE(o.mp3Templates[0](), QStringLiteral("%a - %t (%m)"));
        QCOMPARE(o.mp3Templates[1](), QStringLiteral("%a - %t"));
        QCOMPARE(o.mp3Templates[2](), QStringLiteral("%t (%m)"));
        QCOMPARE(o.mp3Templates[3](), QStringLiteral("%t"));
        QCOMPARE(o.readId3v2(), false);
        QCOMPARE(o.audioTags(), false);
        QCOMPARE(o.serialNaming(), false);
        QCOMPARE(o.autoSuggest(), true);
        QCOMPARE(o.suggestScope(), 2);
        QCOMPARE(o.restartSerialPerFolder(), false);
        QCOMPARE(o.serialStart(), QStringLiteral("1"));
        QCOMPARE(o.serialStep(), QStringLiteral("1"));
        QCOMPARE(o.fieldWidth(), QStringLiteral("Exact"));
        QCOMPARE(o.prefixEnabled(), false);
        QCOMPARE(o.prefixText(), QStringLiteral("File"));
        QCOMPARE(o.suffixEnabled(), false);
        QCOMPARE(o.suffixText(), QString());
        QCOMPARE(o.logging(), true);
        QCOMPARE(o.limitLogSize(), true);
        QCOMPARE(o.logStyle(), LogStyle::PurgeBySize);
        QCOMPARE(o.logSizeLimit(), QStringLiteral("30"));
        QCOMPARE(o.logRunLimit(), QStringLiteral("7"));
        // Loading writes nothing.
        QVERIFY(!QFile::exists(store.fileOf(App)));
    }

    // Each row stores Log and Logstyle, and Purgeafter only when the column is non-empty. With no
    // Purgeafter the limits come out as "105" and "7", not the first-run "30", so storing Log
    // changes the size default. A stored Purgeafter fills both texts, for example "64" gives "64"
    // and "64". Styles 0, 1 and 9 all read back as style 2, and only style 0 also clears the limit
    // flag.
    void loggingFromTheStore_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("logstyle");
        QTest::addColumn<QString>("purgeafter");
        QTest::addColumn<int>("chkLog");
        QTest::addColumn<int>("chkLimit");
        QTest::addColumn<int>("style"); // logStyle, numbered as "Logstyle" numbers it (1: none)
        QTest::addColumn<QString>("sizeLimit");
        QTest::addColumn<QString>("runLimit");
        QTest::newRow("style 2 with a limit") << "1"
                                              << "2"
                                              << "64" << 1 << 1 << 2 << "64"
                                              << "64";
        QTest::newRow("style 3") << "1"
                                 << "3"
                                 << "" << 1 << 1 << 3 << "105"
                                 << "7";
        QTest::newRow("style 4 shares Purgeafter") << "1"
                                                   << "4"
                                                   << "12" << 1 << 1 << 4 << "12"
                                                   << "12";
        QTest::newRow("style 0 switches the limit off") << "1"
                                                        << "0"
                                                        << "" << 1 << 0 << 2 << "105"
                                                        << "7";
        QTest::newRow("style 1") << "1"
                                 << "1"
                                 << "" << 1 << 1 << 2 << "105"
                                 << "7";
        QTest::newRow("logging off, style 4") << "0"
                                              << "4"
                                              << "9" << 0 << 1 << 4 << "9"
                                              << "9";
        QTest::newRow("unknown style") << "1"
                                       << "9"
                                       << "" << 1 << 1 << 2 << "105"
                                       << "7";
        // The leading space rows show stored numbers are read after trimming: " 3" reads as style
        // 3.
        QTest::newRow("stored with a leading space") << " 1"
                                                     << " 3"
                                                     << "" << 1 << 1 << 3 << "105"
                                                     << "7";
    }
    void loggingFromTheStore()
    {
        QFETCH(QString, log);
        QFETCH(QString, logstyle);
        QFETCH(QString, purgeafter);
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        store.save(App, Settings, QStringLiteral("Log"), log);
        store.save(App, Settings, QStringLiteral("Logstyle"), logstyle);
        // The key is saved here as lowercase "purgeafter" but as "Purgeafter" elsewhere, and both
        // are expected to be found, so these rows rely on the store matching keys regardless of
        // case.
        if (!purgeafter.isEmpty())
            store.save(App, Settings, QStringLiteral("purgeafter"), purgeafter);
        Options o(&store);
        o.loadStartupValues();
        // The flags and the style are cast to int so QTEST can compare them with the int columns;
        // for the style this means the enum's integer values must equal the Logstyle numbers.
        QTEST(static_cast<int>(o.logging()), "chkLog");
        QTEST(static_cast<int>(o.limitLogSize()), "chkLimit");
        QTEST(static_cast<int>(o.logStyle()), "style");
        QTEST(o.logSizeLimit(), "sizeLimit");
        QTEST(o.logRunLimit(), "runLimit");
    }

    // The stored flags of the tag readers.
    void tagFlagsFromTheStore_data()
    {
        // Rows set only one key at a time, so the other flag must stay at its default of 0.
        // Examples: "yes" reads as off, " 1" reads as on, and "audiotags" in lowercase still sets
        // AudioTags.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored"); // "-": absent
        QTest::addColumn<int>("chkID3v2");
        QTest::addColumn<int>("chkAudioTags");
        QTest::newRow("absent") << "ID3v2"
                                << "-" << 0 << 0;
        QTest::newRow("on") << "ID3v2"
                            << "1" << 1 << 0;
        QTest::newRow("off") << "ID3v2"
                             << "0" << 0 << 0;
        QTest::newRow("leading space") << "ID3v2"
                                       << " 1" << 1 << 0;
        QTest::newRow("not a number") << "ID3v2"
                                      << "yes" << 0 << 0;
        QTest::newRow("audio on") << "AudioTags"
                                  << "1" << 0 << 1;
        QTest::newRow("audio off") << "AudioTags"
                                   << "0" << 0 << 0;
        QTest::newRow("audio, other case") << "audiotags"
                                           << "1" << 0 << 1;
    }
    void tagFlagsFromTheStore()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        // The "-" marker skips the save entirely, so the "absent" row tests the start-up default
        // rather than an empty stored value.
        if (stored != QLatin1String("-"))
            store.save(App, Settings, key, stored);
        Options o(&store);
        o.loadStartupValues();
        QTEST(static_cast<int>(o.readId3v2()), "chkID3v2");
        QTEST(static_cast<int>(o.audioTags()), "chkAudioTags");
    }

    // A reaction runs only when set() changes the value. mp3Naming starts false, so set(false)
    // gives 0 calls. Setting true twice gives 1, and going back to false gives 2. prefixText
    // starts as "File", so setting "File" records nothing. Changing either text to something else
    // also switches its enable flag on.
    void reactionsRunOnlyOnRealChange()
    {
        Options o;
        int mp3 = 0;
        QStringList prefixes;
        o.mp3Naming.onChange([&](int) { ++mp3; });
        o.prefixText.onChange([&](const QString& v) { prefixes << v; });
        o.mp3Naming.set(false);
        QCOMPARE(mp3, 0);
        o.mp3Naming.set(true);
        o.mp3Naming.set(true);
        QCOMPARE(mp3, 1);
        o.mp3Naming.set(false);
        QCOMPARE(mp3, 2);
        o.prefixText.set(QStringLiteral("File"));
        QVERIFY(prefixes.isEmpty());
        QCOMPARE(o.prefixEnabled(), false);
        o.prefixText.set(QStringLiteral("Song"));
        QCOMPARE(prefixes, QStringList { QStringLiteral("Song") });
        QCOMPARE(o.prefixEnabled(), true);
        o.suffixText.set(QStringLiteral("_x"));
        QCOMPARE(o.suffixEnabled(), true);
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
        // Logging is first set to the opposite value so the later set is a real change that fires
        // its reaction.
        o.logging.set(1 - log);
        // The limit is set after logging, because changing logging already rewrites the limit and
        // would overwrite limitBefore.
        o.limitLogSize.set(limitBefore);
        QList<int> limitReactions;
        // The reaction is attached only after setup, so it records just what the final logging
        // change causes. For example, in "limit stays 1" it still records a single 1.
        o.limitLogSize.onChange([&](int v) { limitReactions << v; });
        o.logging.set(log);
        QCOMPARE(limitReactions, QList<int> { log });
        QCOMPARE(o.limitLogSize(), log);
    }

    // This Options is never loaded, so its style starts unset. Turning the limit on then picks
    // PurgeBySize and fills the size text from the stored Purgeafter value of 77.
    void limitSelectsStyleAndFillsText1()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        store.save(App, Settings, QStringLiteral("Purgeafter"), QStringLiteral("77"));
        Options o(&store);
        o.limitLogSize.set(true);
        QCOMPARE(o.logStyle(), LogStyle::PurgeBySize);
        QCOMPARE(o.logSizeLimit(), QStringLiteral("77"));

        // When a style and a size text are already chosen, turning the limit on keeps both,
        // leaving PurgeByRuns and "5".
        Options kept(&store);
        kept.logStyle.set(LogStyle::PurgeByRuns);
        kept.logSizeLimit.set(QStringLiteral("5"));
        kept.limitLogSize.set(true);
        QCOMPARE(kept.logStyle(), LogStyle::PurgeByRuns);
        QCOMPARE(kept.logSizeLimit(), QStringLiteral("5"));
    }

    // The three log styles exclude each other: the last one selected is the style.
    void logStylesExcludeEachOther()
    {
        // Without a store, the style starts as None until one is selected.
        Options o;
        QCOMPARE(o.logStyle(), LogStyle::None);
        o.logStyle.set(LogStyle::PurgeBySize);
        o.logStyle.set(LogStyle::KeepLastJob);
        QCOMPARE(o.logStyle(), LogStyle::KeepLastJob);
        o.logStyle.set(LogStyle::PurgeByRuns);
        QCOMPARE(o.logStyle(), LogStyle::PurgeByRuns);
        o.logStyle.set(LogStyle::PurgeBySize);
        QCOMPARE(o.logStyle(), LogStyle::PurgeBySize);
    }

    void subfoldersClearFolderRenaming()
    {
        Options o;
        // Turning recurse on clears renameFolders even though it was set just before; once recurse
        // is off again, folder renaming can be set and stays set.
        o.renameFolders.set(true);
        o.recurse.set(true);
        QCOMPARE(o.renameFolders(), false);
        o.recurse.set(false);
        o.renameFolders.set(true);
        QCOMPARE(o.renameFolders(), true);
    }

    // Rename options are never stored: a second run starts from the start-up values again.
    void renameOptionsDoNotSurviveARun()
    {
        TestFolder dir;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        {
            Options o(&store);
            o.loadStartupValues();
            o.removeDigits.set(true);
            o.nameCase.set(3);
            o.mp3Naming.set(true);
        }
        Options o(&store);
        o.loadStartupValues();
        QCOMPARE(o.removeDigits(), false);
        QCOMPARE(o.nameCase(), 0);
        QCOMPARE(o.mp3Naming(), false);
        QVERIFY(!QFile::exists(store.fileOf(App)));
    }

    // A reaction added with an owner runs until the owner goes, also when the owner goes while
    // the reactions run.
    void reactionWithAnOwnerEndsWithIt()
    {
        // A bare OptionField<int> is used here, with no Options around it. Reactions run in the
        // order they were added: first, then second, then the one without an owner.
        OptionField<int> field;
        QStringList ran;
        auto* first = new QObject;
        auto* second = new QObject;
        field.onChange(first, [&](int v) {
            ran << QStringLiteral("first %1").arg(v);
            // Deleting second during the run must skip its reaction in that same run, which is why
            // "second 1" is absent. The test owns both objects, and second is deleted only here.
            delete second;
        });
        field.onChange(second, [&](int v) { ran << QStringLiteral("second %1").arg(v); });
        field.onChange([&](int v) { ran << QStringLiteral("lasting %1").arg(v); });
        field.set(1);
        QCOMPARE(ran, strings({ "first 1", "lasting 1" }));
        // Once first is gone, the next set runs only the reaction that has no owner.
        delete first;
        field.set(2);
        QCOMPARE(ran, strings({ "first 1", "lasting 1", "lasting 2" }));
    }

    // Each row names a field, a control and flags of its own, and its values fit its field.
    void optionTableRowsAreDistinct()
    {
        // The three sets collect every name seen so far, so a name repeated in any later row fails
        // at once, and the row name is shown as the message.
        QSet<QString> names, controls, flags;
        Options o;
        for (const OptionRow& row : OptionTable::rows()) {
            QVERIFY2(!names.contains(QLatin1String(row.name)), row.name);
            names << QLatin1String(row.name);
            // Addresses are compared, so looking a row up by its field must return this very table
            // entry, not an equal copy.
            QCOMPARE(&OptionTable::row(row.field), &row);
            QStringList objectNames;
            // A row's own object name is optional, but every part adds one, and all of them must
            // be unique across the table.
            if (row.objectName)
                objectNames << QLatin1String(row.objectName);
            for (const OptionPart& part : row.parts)
                objectNames << QLatin1String(part.objectName);
            for (const QString& name : objectNames) {
                QVERIFY2(!controls.contains(name), qPrintable(name));
                controls << name;
            }
            for (const OptionFlag& flag : row.flags)
                for (const QString& name : QString::fromLatin1(flag.help.names).split(u',')) {
                    QVERIFY2(!flags.contains(name), qPrintable(name));
                    flags << name;
                }
            // Every value given is one of the field's type.
            for (const OptionMoment* moment : { &row.dialogLoad, &row.startup, &row.defaults })
                if (const OptionValue* v = std::get_if<OptionValue>(moment))
                    QCOMPARE(v->index(), row.form.index());
            // Reading the field from an unloaded, storeless Options must give the row's form
            // value, which ties the table to the values checked in formValues.
            QCOMPARE(OptionTable::value(o, row), row.form);
        }
    }
};

// The test runs without a GUI application. The moc include supplies the meta-object code for the
// Q_OBJECT class defined in this .cpp file.
QTEST_GUILESS_MAIN(TestOptions)
#include "tst_options.moc"
