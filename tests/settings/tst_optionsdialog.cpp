// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedMessenger.h"
#include "TestSupport.h"

#include "platform/FileSystem.h"
#include "settings/Options.h"
#include "settings/OptionsDialogLogic.h"
#include "settings/SettingsStore.h"

#include <QtTest>

#include <optional>
#include <vector>

namespace {

// Checks the options dialog's logic against a real settings store kept in a temporary folder, with
// no widgets involved. Each test builds a Rig whose logic object holds references to the rig's
// options, store, scripted messenger and file system. The rig's hooks record every call the logic
// would make on the dialog's controls. A test drives the logic or sets options directly, then
// compares the recorded notes, hook calls, messenger texts and stored values with what it expects.
// Several tests build a second Options or a new logic on the same store to check what the next
// start reads back.
const QString App = QStringLiteral("Tamecase");
const QString Settings = QStringLiteral("Settings");

// A record with the dialog's logic on a store of its own; every hook call is written down.
struct Rig {
    // The folder lives as long as the rig, so the store file and the log path stay valid until the
    // rig is destroyed.
    TestFolder dir;
    // Members are initialised in declaration order, so this owner must come before fs, which binds
    // to the object it holds. Likewise store, options and logic below each take references to
    // earlier members; moving one above its source would bind it to an unbuilt member.
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FileSystem& fs = *posix;
    SettingsStore store { fs, dir.path() };
    ScriptedMessenger messenger;
    // Options gets the store's address, and the tests rely on each set() of a stored option
    // writing through at once, as id3v2IsStoredAtOnce checks.
    Options options { &store };
    // Declared last because it keeps references to options, store, messenger and file system. The
    // log path it gets is the one logFile() returns, which showStep fills with bytes to test the
    // size text.
    OptionsDialogLogic logic { options, store, messenger, fs, logFile() };
    // Guider note numbers in the order the logic raised them; tests compare the whole vector, so
    // both count and order matter.
    std::vector<int> notes;
    // Entries are plain strings such as "mp3 1", so one QStringList comparison shows which hooks
    // ran and in what order.
    QStringList calls; // every other hook, in order

    Rig()
    {
        // The hooks are replaced here, before any test calls load(), so calls made during the load
        // are captured too.
        OptionsDialogLogic::Hooks& h = logic.hooks();
        h.showGuiderNote = [this](int n) { notes.push_back(n); };
        h.addFolderCommands = [this] { calls << QStringLiteral("addshell"); };
        h.removeFolderCommands = [this] { calls << QStringLiteral("removeshell"); };
        // state builds a recorder for a hook that takes a bool: state("mp3") gives a callable that
        // appends "mp3 1" for true and "mp3 0" for false. The captured name is a string literal,
        // so the pointer stays valid for the rig's lifetime.
        auto state = [this](const char* name) {
            return [this, name](bool on) { calls << QString(QLatin1String(name) + (on ? u" 1" : u" 0")); };
        };
        h.mp3Button = state("mp3");
        h.seriesButton = state("series");
        h.hiddenButton = state("hidden");
        // These names give entries such as "Combo1 enabled 0" and "File1 hidden 1", which must
        // match the literal lists in the serial, restore and done tests.
        h.patternBoxEnabled = state("Combo1 enabled");
        h.fileListShowsHidden = state("File1 hidden");
        // This hook takes no flag, so it logs a fixed entry; serialHiddenRecursionReplace expects
        // it just before the pattern box is disabled.
        h.selectAllFilesPattern = [this] { calls << QStringLiteral("Combo1 *.*"); };
    }

    // The same path the logic was given, so a file written here is the log whose size showStep
    // reports.
    QString logFile() const { return dir.path() + QStringLiteral("/Tamecase.log"); }
    QString get(const QString& key) const
    {
        // The "<absent>" default tells a key that was never written apart from one written as
        // empty or "0", which the regex and done tests need.
        return store.get(App, Settings, key, QStringLiteral("<absent>"));
    }
    void reset()
    {
        // Drops what earlier steps recorded, so the next comparison counts only the notes, hook
        // calls and messages of the step under test.
        notes.clear();
        calls.clear();
        messenger.clear();
    }
};

// Flattens each pair to "from|to", so an unfinished row with no To reads "x|" and whole lists
// compare as strings with a readable difference on failure.
QStringList rows(const std::vector<ReplacePair>& list)
{
    QStringList out;
    for (const ReplacePair& p : list)
        out << QString(p.from + u'|' + p.to);
    return out;
}

}

// Each private slot is one test case; a slot with a matching _data slot runs once per row added
// there and reads the columns through QFETCH and QTEST.
class TestOptionsDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Reading ID3v2 tags is stored as soon as it changes, and read back by the next start.
    void id3v2IsStoredAtOnce()
    {
        Rig r;
        // load() alone must not write ID3v2; the "absent" default on the next line proves nothing
        // was stored.
        r.logic.load();
        QCOMPARE(r.store.get(App, Settings, QStringLiteral("ID3v2"), QStringLiteral("absent")),
            QStringLiteral("absent"));
        r.options.readId3v2.set(true);
        QCOMPARE(r.store.get(App, Settings, QStringLiteral("ID3v2")), QStringLiteral("1"));
        // A new Options on the same store reads exactly what the next start would read.
        Options next(&r.store);
        next.loadStartupValues();
        QCOMPARE(next.readId3v2(), true);
        r.options.readId3v2.set(false);
        QCOMPARE(r.store.get(App, Settings, QStringLiteral("ID3v2")), QStringLiteral("0"));
    }

    // Reading the replace list as patterns is stored as soon as it changes and read back by the
    // next start; a record that never changes it writes nothing.
    void regexIsStoredAtOnce()
    {
        Rig r;
        r.logic.load();
        // After the load, patterns are off and the Regex key is still unwritten.
        QCOMPARE(r.options.replaceRegex(), false);
        QCOMPARE(r.get(QStringLiteral("Regex")), QStringLiteral("<absent>"));
        r.options.replaceRegex.set(true);
        QCOMPARE(r.get(QStringLiteral("Regex")), QStringLiteral("1"));
        Options next(&r.store);
        next.loadStartupValues();
        QCOMPARE(next.replaceRegex(), true);
        r.options.replaceRegex.set(false);
        QCOMPARE(r.get(QStringLiteral("Regex")), QStringLiteral("0"));
    }

    // While the list is read as patterns, a From that is no pattern is refused where it is
    // entered: nothing is added, cnv keeps the text, and the error names the place. A To is
    // never a pattern.
    void patternRefusedAtEntry()
    {
        Rig r;
        // Patterns are switched on before any entry, so the first text is checked as a pattern.
        r.options.replaceRegex.set(true);
        using P = OptionsDialogLogic::EntryPath;
        // The returned text is what cnv shows; a refused From comes back unchanged so it can be
        // edited in place.
        QCOMPARE(r.logic.replaceEntry(P::EnterKey, QStringLiteral("ab(c")), QStringLiteral("ab(c"));
        QCOMPARE(r.logic.replaceEntryError(), QStringLiteral("missing closing parenthesis at position 4"));
        // "ab(c" is four characters long, so offset 4 points just past its end, where the closing
        // parenthesis is missing.
        QCOMPARE(r.logic.replaceEntryErrorOffset(), 4);
        QCOMPARE(r.options.replaceList(), std::vector<ReplacePair>());
        // Replacing stays off because nothing was added to the list.
        QCOMPARE(r.options.replaceEnabled(), false);

        // The next entry is still a From.
        QCOMPARE(r.logic.replaceEntry(P::EnterKey, QStringLiteral("(c)")), QStringLiteral("(c)"));
        QCOMPARE(r.logic.replaceEntryError(), QString());
        // "(" is accepted although it is no valid pattern, because only a From is checked; it
        // becomes the To of the row "(c)|(".
        QCOMPARE(r.logic.replaceEntry(P::EnterKey, QStringLiteral("(")), QStringLiteral("("));
        QCOMPARE(r.logic.replaceEntryError(), QString());
        QCOMPARE(rows(r.options.replaceList()), strings({ "(c)|(" }));

        // Without patterns the same text is an ordinary From.
        r.options.replaceRegex.set(false);
        // The same text through the Add button now passes and starts a second row "ab(c|".
        QCOMPARE(r.logic.replaceEntry(P::AddButton, QStringLiteral("ab(c")), QStringLiteral("ab(c"));
        QCOMPARE(r.logic.replaceEntryError(), QString());
        QCOMPARE(rows(r.options.replaceList()), strings({ "(c)|(", "ab(c|" }));
        QVERIFY(r.messenger.shown().empty());
    }

    // Every start locks the advanced page; only a confirmed enableAdvanced unlocks it, and each use
    // repeats the note and the question.
    void advancedLock()
    {
        Rig r;
        r.logic.load();
        QVERIFY(!r.logic.advancedUnlocked());

        // With the answer No, the note and the Yes/No question still appear, but the page stays
        // locked.
        r.messenger.answer(Messenger::Answer::No);
        r.logic.enableAdvanced();
        QCOMPARE(r.notes, std::vector<int> { 1 });
        QCOMPARE(r.messenger.shown().size(), size_t(1));
        QCOMPARE(r.messenger.shown()[0].text, QStringLiteral("Confirm Advanced Mode Activation"));
        QCOMPARE(r.messenger.shown()[0].caption, QString());
        QCOMPARE(r.messenger.shown()[0].buttons, Messenger::Buttons::YesNo);
        QVERIFY(!r.logic.advancedUnlocked());

        r.messenger.answer(Messenger::Answer::Yes);
        r.logic.enableAdvanced();
        QVERIFY(r.logic.advancedUnlocked());
        // Once unlocked, each further call still raises note 1 and asks again: three calls leave
        // notes {1, 1, 1} and three questions shown, and the page stays unlocked.
        r.logic.enableAdvanced();
        QCOMPARE(r.notes, (std::vector<int> { 1, 1, 1 }));
        QCOMPARE(r.messenger.shown().size(), size_t(3));
        QVERIFY(r.logic.advancedUnlocked());

        // A new run starts locked again.
        Rig next;
        next.logic.load();
        QVERIFY(!next.logic.advancedUnlocked());
    }

    // The load runs the reactions of mp3Naming and serialNaming once (buttons released), and the
    // stored logging settings decide whether guider note 5 comes up during start-up.
    void loadAtStartup_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("logstyle");
        QTest::addColumn<std::vector<int>>("notes");
        QTest::addColumn<bool>("styleEnabled");
        // Null strings mean nothing is written, so this row loads from an empty store and ends
        // with the style controls enabled.
        QTest::newRow("first run") << QString() << QString() << std::vector<int> {} << true;
        // With Log 1 and Logstyle 0, the load switches the limit on and then off again; that
        // raises note 5 once and leaves the style controls disabled.
        QTest::newRow("log 1, style 0: limit on, then off") << "1"
                                                            << "0" << std::vector<int> { 5 } << false;
        QTest::newRow("log 0, style 0: nothing changes") << "0"
                                                         << "0" << std::vector<int> {} << false;
        // A stored style of 4 or 2 keeps the controls enabled without a note, whatever Log holds.
        QTest::newRow("log 1, style 4") << "1"
                                        << "4" << std::vector<int> {} << true;
        QTest::newRow("log 0, style 2") << "0"
                                        << "2" << std::vector<int> {} << true;
    }
    void loadAtStartup()
    {
        QFETCH(QString, log);
        QFETCH(QString, logstyle);
        Rig r;
        // isNull rather than isEmpty, so only the null cells of the first row skip the write.
        if (!log.isNull())
            r.store.save(App, Settings, QStringLiteral("Log"), log);
        if (!logstyle.isNull())
            r.store.save(App, Settings, QStringLiteral("Logstyle"), logstyle);
        r.logic.load();
        QTEST(r.notes, "notes");
        QTEST(r.logic.logStyleEnabled(), "styleEnabled");
        // In every row the load runs the mp3 and series reactions once, both released and in this
        // order, and shows no message.
        QCOMPARE(r.calls, strings({ "mp3 0", "series 0" }));
        QVERIFY(!r.logic.mp3FormatEnabled());
        QVERIFY(!r.logic.serialExtrasEnabled());
        QVERIFY(r.messenger.shown().empty());
    }

    // The toolbar sets mp3Naming while the advanced page is locked: the same reaction runs.
    void toolbarMp3WhileLocked()
    {
        Rig r;
        r.logic.load();
        r.reset();
        // Set straight through the options, as the toolbar does, while the page is still locked.
        r.options.mp3Naming.set(true);
        QVERIFY(!r.logic.advancedUnlocked());
        // Note 3 comes only on switching on; switching off below raises no note.
        QCOMPARE(r.notes, std::vector<int> { 3 });
        QCOMPARE(r.calls, strings({ "mp3 1" }));
        QVERIFY(r.logic.mp3FormatEnabled());
        QVERIFY(r.messenger.shown().empty());

        r.reset();
        r.options.mp3Naming.set(false);
        QVERIFY(r.notes.empty());
        QCOMPARE(r.calls, strings({ "mp3 0" }));
        QVERIFY(!r.logic.mp3FormatEnabled());
    }

    void serialHiddenRecursionReplace()
    {
        Rig r;
        r.logic.load();
        r.reset();

        r.options.serialNaming.set(true);
        // Switching serial naming on raises note 2 and enables its extras; switching it off raises
        // no further note.
        QCOMPARE(r.notes, std::vector<int> { 2 });
        QVERIFY(r.logic.serialExtrasEnabled());
        r.options.serialNaming.set(false);
        QCOMPARE(r.notes, std::vector<int> { 2 });
        QVERIFY(!r.logic.serialExtrasEnabled());
        QCOMPARE(r.calls, strings({ "series 1", "series 0" }));

        r.reset();
        r.options.includeHidden.set(true);
        r.options.includeHidden.set(false);
        QCOMPARE(r.calls, strings({ "hidden 1", "hidden 0" }));

        // Recursion on: "*.*" in the pattern box, both it and "Rename Dir Names" cleared/disabled.
        r.reset();
        // Folder renaming is switched on first, so the next line shows recursion clearing it.
        r.options.renameFolders.set(true);
        r.options.recurse.set(true);
        QCOMPARE(r.options.renameFolders(), false);
        QVERIFY(!r.logic.renameFoldersEnabled());
        // The pattern box gets "*.*" before it is disabled; folder renaming has no hook and is
        // checked only through renameFoldersEnabled.
        QCOMPARE(r.calls, strings({ "Combo1 *.*", "Combo1 enabled 0" }));
        r.options.recurse.set(false);
        QVERIFY(r.logic.renameFoldersEnabled());
        // Recursion off re-enables the pattern box and the rename control, but the renaming option
        // itself stays off.
        QCOMPARE(r.calls, strings({ "Combo1 *.*", "Combo1 enabled 0", "Combo1 enabled 1" }));
        QCOMPARE(r.options.renameFolders(), false);

        // The replace editor's enabled state follows replaceEnabled, with no note.
        QVERIFY(!r.logic.replaceEditorEnabled());
        r.options.replaceEnabled.set(true);
        QVERIFY(r.logic.replaceEditorEnabled());
        QVERIFY(r.notes.empty());
    }

    // Unchecking "Enable Logging" while "Limit File Size" is on: the limit goes off, the style
    // controls are disabled, and note 5 comes once.
    void loggingOffWithTheLimitOn()
    {
        Rig r;
        r.logic.load();
        // After a load, logging is on and the limit is on, as this check shows.
        QCOMPARE(r.options.limitLogSize(), true);
        r.options.logging.set(false);
        // Turning logging off forces the limit off, and that is what raises note 5, as switching
        // the limit off directly does.
        QCOMPARE(r.options.limitLogSize(), false);
        QVERIFY(!r.logic.logStyleEnabled());
        QCOMPARE(r.notes, std::vector<int> { 5 });

        // Logging on again switches the limit on without a note.
        r.options.logging.set(true);
        // Logging back on brings the limit back, but without a note.
        QCOMPARE(r.options.limitLogSize(), true);
        QVERIFY(r.logic.logStyleEnabled());
        QCOMPARE(r.notes, std::vector<int> { 5 });
    }

    void limitSwitchedOn_data()
    {
        QTest::addColumn<int>("style"); // 0: none, 2, 3 or 4 selected before
        QTest::addColumn<QString>("sizeLimit");
        QTest::addColumn<QString>("purgeafter"); // stored; null: absent
        QTest::addColumn<int>("styleAfter"); // logStyle afterwards, numbered as "Logstyle" numbers it
        QTest::addColumn<QString>("text1After");
        // A style of 3 or 4 is kept; with none selected, switching the limit on chooses Option2.
        QTest::newRow("Option4 kept") << 4 << "50" << QString() << 4 << "50";
        QTest::newRow("Option3 kept") << 3 << "50" << QString() << 3 << "50";
        QTest::newRow("none: Option2") << 0 << "50" << QString() << 2 << "50";
        // An empty size limit becomes "105" when no purgeafter is stored, and takes the stored
        // value, such as "77", when one is.
        QTest::newRow("Text1 empty, nothing stored: 105") << 0 << "" << QString() << 2 << "105";
        QTest::newRow("Text1 empty: from Purgeafter") << 4 << ""
                                                      << "77" << 4 << "77";
    }
    void limitSwitchedOn()
    {
        QFETCH(int, style);
        QFETCH(QString, sizeLimit);
        QFETCH(QString, purgeafter);
        Rig r;
        if (!purgeafter.isNull())
            r.store.save(App, Settings, QStringLiteral("purgeafter"), purgeafter);
        r.options.logSizeLimit.set(sizeLimit);
        // A style of 0 leaves logStyle as Options starts it.
        if (style != 0)
            r.options.logStyle.set(static_cast<LogStyle>(style));
        // The rig never calls load(), so the limit starts off and the style controls start
        // disabled.
        QVERIFY(!r.logic.logStyleEnabled());

        // Switching the limit on enables the style controls and fills style and size text, with no
        // note.
        r.options.limitLogSize.set(true);
        QVERIFY(r.logic.logStyleEnabled());
        QTEST(static_cast<int>(r.options.logStyle()), "styleAfter");
        QTEST(r.options.logSizeLimit(), "text1After");
        QVERIFY(r.notes.empty());

        // Switching it off again raises note 5 once and disables the controls.
        r.options.limitLogSize.set(false);
        QCOMPARE(r.notes, std::vector<int> { 5 });
        QVERIFY(!r.logic.logStyleEnabled());
    }

    void illegalCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warned");
        // Each of these nine characters becomes its own row, named after the character; the dash,
        // the letter and the empty string below are not warned.
        const char* illegal[] = { "/", "\\", "*", "|", "\"", "<", ">", ":", "?" };
        for (const char* c : illegal)
            QTest::newRow(c) << QString::fromLatin1(c) << true;
        QTest::newRow("dash") << "-" << false;
        QTest::newRow("letter") << "a" << false;
        QTest::newRow("empty") << "" << false;
    }
    void illegalCharacter()
    {
        QFETCH(QString, text);
        QFETCH(bool, warned);
        Rig r;
        // The value is set first and then leaving the field is reported; it is kept even when
        // warned, as the next check shows.
        r.options.illegalReplacement.set(text);
        r.logic.illegalReplacementLeft(text);
        QCOMPARE(r.options.illegalReplacement(), text);
        if (!warned) {
            QVERIFY(r.messenger.shown().empty());
            return;
        }
        // Exactly one message is expected, with only an Ok button.
        QCOMPARE(r.messenger.texts(),
            QStringList { QStringLiteral("This is an illegal charecter, not allowable by the Windows "
                                         "OS\r\nPlease modify the charecter") });
        QCOMPARE(r.messenger.shown()[0].buttons, Messenger::Buttons::Ok);
    }

    // Operations on the replace list: "E:x" Enter with x in cnv, "A:x" the "Add" button,
    // "D:n" Delete with row n selected.
    void replaceListEditor_data()
    {
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("cnvShows");
        // Enter alternates: x becomes a From and y its To.
        QTest::newRow("x Enter y Enter")
            << strings({ "E:x", "E:y" }) << strings({ "x|y" }) << strings({ "x", "y" });
        QTest::newRow("Add, Add") << strings({ "A:x", "A:y" }) << strings({ "x|y" }) << strings({ "x", "y" });
        // After an Enter, Add starts a new row instead of filling the To, giving "x|" and then
        // "y|".
        QTest::newRow("Enter then Add: two rows")
            << strings({ "E:x", "A:y" }) << strings({ "x|", "y|" }) << strings({ "x", "y" });
        // "c" is shown in cnv but is expected in neither row; the rows end as "a|" and "b|d".
        QTest::newRow("Enter, Add, Enter, Add")
            << strings({ "E:a", "A:b", "E:c", "A:d" }) << strings({ "a|", "b|d" })
            << strings({ "a", "b", "c", "d" });
        // An empty entry is stored and shown as "(Null)", a single space as "(Space)".
        QTest::newRow("empty and space")
            << strings({ "E:", "E: " }) << strings({ "(Null)|(Space)" }) << strings({ "(Null)", "(Space)" });
        // A third Enter opens a second row, "c|".
        QTest::newRow("three entries")
            << strings({ "E:a", "E:b", "E:c" }) << strings({ "a|b", "c|" }) << strings({ "a", "b", "c" });
        // D:0 removes the first row "a|b" and leaves "c|d".
        QTest::newRow("delete a row") << strings({ "E:a", "E:b", "E:c", "E:d", "D:0" }) << strings({ "c|d" })
                                      << strings({ "a", "b", "c", "d" });
        // -1 and 5 select no existing row, so nothing is deleted and no message is shown.
        QTest::newRow("delete without selection")
            << strings({ "E:a", "D:-1", "D:5" }) << strings({ "a|" }) << strings({ "a" });
        // Deleting the only, unfinished row makes the next entry a From again, so "b" starts "b|"
        // instead of completing "a|b".
        QTest::newRow("list emptied before the To")
            << strings({ "E:a", "D:0", "E:b" }) << strings({ "b|" }) << strings({ "a", "b" });
    }
    void replaceListEditor()
    {
        QFETCH(QStringList, ops);
        Rig r;
        // Every row starts with replacing off and ends with it on, so any accepted entry switches
        // it on.
        QCOMPARE(r.options.replaceEnabled(), false);
        QStringList shown;
        for (const QString& op : ops) {
            // mid(2) drops the letter and the colon: "E:x" gives "x" and "D:-1" gives "-1", which
            // toInt turns into -1.
            const QString arg = op.mid(2);
            if (op.startsWith(u'D'))
                r.logic.deleteReplaceRow(arg.toInt());
            else
                shown << r.logic.replaceEntry(op.startsWith(u'E') ? OptionsDialogLogic::EntryPath::EnterKey
                                                                  : OptionsDialogLogic::EntryPath::AddButton,
                    arg);
        }
        QTEST(rows(r.options.replaceList()), "rows");
        QTEST(shown, "cnvShows");
        QCOMPARE(r.options.replaceEnabled(), true);
        QVERIFY(r.logic.replaceEditorEnabled());
        QVERIFY(r.messenger.shown().empty());
    }

    void capsList()
    {
        Rig r;
        r.logic.load();
        // The loaded list already holds "_", which the duplicate check below relies on.
        const QStringList loaded = r.options.capsList();

        // A duplicate shows only "Exists !" and leaves the list unchanged.
        r.logic.capsEntered(QStringLiteral("_"));
        QCOMPARE(r.messenger.texts(), QStringList { QStringLiteral("Exists !") });
        QCOMPARE(r.options.capsList(), loaded);

        r.reset();
        r.logic.capsEntered(QStringLiteral("#"));
        // An empty entry adds nothing and shows nothing.
        r.logic.capsEntered(QString());
        QCOMPARE(r.options.capsList(), QStringList(loaded) << QStringLiteral("#"));
        QVERIFY(r.messenger.shown().empty());

        // With no selection, one Ok message with a caption is shown and nothing is deleted.
        r.logic.deleteCapsEntry(std::nullopt);
        QCOMPARE(r.messenger.shown().size(), size_t(1));
        QCOMPARE(r.messenger.shown()[0].text, QStringLiteral("Select any element to delete"));
        QCOMPARE(r.messenger.shown()[0].caption, QStringLiteral("No element selected"));
        QCOMPARE(r.messenger.shown()[0].buttons, Messenger::Buttons::Ok);

        r.reset();
        r.messenger.answer(Messenger::Answer::Cancel);
        // Cancel keeps "_"; the question is "This will delete" followed directly by the entry.
        r.logic.deleteCapsEntry(QStringLiteral("_"));
        QCOMPARE(r.messenger.texts(), QStringList { QStringLiteral("This will delete_") });
        QCOMPARE(r.messenger.shown()[0].buttons, Messenger::Buttons::OkCancel);
        QVERIFY(r.options.capsList().contains(QStringLiteral("_")));
        // The test expects this second call to remove the entry.
        r.logic.deleteCapsEntry(QStringLiteral("_"));
        QVERIFY(!r.options.capsList().contains(QStringLiteral("_")));

        // An empty list takes what is typed.
        Rig empty;
        empty.logic.capsEntered(QStringLiteral("x"));
        QCOMPARE(empty.options.capsList(), QStringList { QStringLiteral("x") });

        // The expected display order puts "_" after digits and before letters, unlike plain
        // code-point order, where "A" comes before "_".
        QCOMPARE(OptionsDialogLogic::capsDisplayOrder(strings({ "b", "_", "1", "A", "(" })),
            strings({ "(", "1", "_", "A", "b" }));
    }

    void resetGuiderStatus()
    {
        Rig r;
        const QString hide = QStringLiteral("HideTips");
        // Two hidden-tip flags are written under their own section, with keys "1" and "5".
        r.store.save(App, hide, QStringLiteral("1"), QStringLiteral("1"));
        r.store.save(App, hide, QStringLiteral("5"), QStringLiteral("1"));
        const QString question
            = QStringLiteral("Any disabled Tips will be enabled\r\n\r\nReset Tip Status ?");

        // With No, the question is shown with Yes and No and both flags stay.
        r.messenger.answer(Messenger::Answer::No);
        r.logic.resetGuiderStatus();
        QCOMPARE(r.messenger.texts(), QStringList { question });
        QCOMPARE(r.messenger.shown()[0].buttons, Messenger::Buttons::YesNo);
        QCOMPARE(r.store.getAll(App, hide).size(), size_t(2));

        r.reset();
        // The test expects this call to clear the whole HideTips section and confirm it.
        r.logic.resetGuiderStatus();
        QCOMPARE(r.messenger.texts(), (QStringList { question, QStringLiteral("Status Reset Complete!") }));
        QVERIFY(r.store.getAll(App, hide).empty());
        // The "kept" default comes back, so the reset wrote no Log key into Settings.
        QCOMPARE(r.store.get(App, Settings, QStringLiteral("Log"), QStringLiteral("kept")),
            QStringLiteral("kept"));

        // Nothing hidden: the same end.
        r.reset();
        // With no flags left, the question and the confirmation still come.
        r.logic.resetGuiderStatus();
        QCOMPARE(r.messenger.texts().last(), QStringLiteral("Status Reset Complete!"));
    }

    void restoreDefaults()
    {
        Rig r;
        r.logic.load();
        Options& o = r.options;
        // Startup values are applied first, and then each option gets a non-default value, so the
        // effect of the restore is visible.
        o.applyStartupValues();
        o.folderCommands.set(false);
        o.mp3Naming.set(true);
        o.serialNaming.set(true);
        o.logStyle.set(LogStyle::KeepLastJob);
        o.logSizeLimit.set(QStringLiteral("50"));
        o.logRunLimit.set(QStringLiteral("9"));
        o.showTips.set(false);
        o.autoSuggest.set(false);
        o.restartSerialPerFolder.set(true);
        o.suggestScope.set(4);
        o.prefixText.set(QStringLiteral("Song"));
        o.illegalReplacement.set(QStringLiteral("+"));
        o.nameCase.set(3);
        o.recurse.set(true);
        o.fieldWidth.set(QStringLiteral(" 4"));
        o.mp3Templates[0].set(QStringLiteral("%t"));
        o.capsList.set(strings({ "#" }));
        // The store file's bytes are captured after all edits, so the later comparison proves the
        // restore writes nothing to disk.
        const QByteArray stored = readFile(r.store.fileOf(App));
        r.reset();

        r.logic.restoreDefaults();
        // Note 5 comes because the load left the limit on and the restore turns it off.
        QCOMPARE(r.notes, std::vector<int> { 5 });
        // The pattern box is re-enabled first, as recursion goes off, and then the mp3 and series
        // reactions run.
        QCOMPARE(r.calls, strings({ "Combo1 enabled 1", "mp3 0", "series 0" }));
        QVERIFY(r.messenger.shown().empty());
        QCOMPARE(readFile(r.store.fileOf(App)), stored);

        QCOMPARE(o.folderCommands(), true);
        QCOMPARE(o.nameCase(), 0);
        QCOMPARE(o.extensionCase(), 0);
        QCOMPARE(o.recurse(), false);
        QCOMPARE(o.logging(), true);
        QCOMPARE(o.limitLogSize(), false);
        QCOMPARE(o.mp3Naming(), false);
        QCOMPARE(o.serialNaming(), false);
        QCOMPARE(o.prefixEnabled(), false);
        // The field width returns to "Exact" although it was set to " 4".
        QCOMPARE(o.fieldWidth(), QStringLiteral("Exact"));
        QCOMPARE(o.illegalReplacement(), QStringLiteral("-"));
        QCOMPARE(o.logRunLimit(), QStringLiteral("7"));
        QCOMPARE(o.mp3Templates[0](), QStringLiteral("%a - %t(%m)"));
        QCOMPARE(o.mp3Templates[2](), QStringLiteral("%t (%m)"));
        // Kept as they were.
        QCOMPARE(o.logStyle(), LogStyle::KeepLastJob);
        QCOMPARE(o.logSizeLimit(), QStringLiteral("50"));
        QCOMPARE(o.showTips(), false);
        QCOMPARE(o.autoSuggest(), false);
        QCOMPARE(o.restartSerialPerFolder(), true);
        QCOMPARE(o.suggestScope(), 4);
        QCOMPARE(o.prefixText(), QStringLiteral("Song"));
        QCOMPARE(o.capsList(), strings({ "#" }));
        // The replace list is reset to its two default rows, although this test never edited it.
        QCOMPARE(rows(o.replaceList()), strings({ "_|(Space)", "%20|(Space)" }));

        // With the limit already off there is no note.
        r.reset();
        // With the limit already off, a second restore raises no note.
        r.logic.restoreDefaults();
        QVERIFY(r.notes.empty());
    }

    // What "&Done" leaves in the store, read back with the store.
    void done_data()
    {
        QTest::addColumn<int>("log");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("style"); // 0 none, 2, 3, 4
        QTest::addColumn<QString>("Log");
        QTest::addColumn<QString>("Logstyle");
        QTest::addColumn<QString>("Purgeafter");
        // Stored before: Log 1, Logstyle 3, Purgeafter 9. logSizeLimit "50", logRunLimit "12".
        QTest::newRow("logging off writes only Log") << 0 << 1 << 2 << "0"
                                                     << "3"
                                                     << "9";
        // With the limit off, Logstyle is written as "0", and Option2 still stores the size limit
        // "50" as Purgeafter.
        QTest::newRow("limit off but Option2") << 1 << 0 << 2 << "1"
                                               << "0"
                                               << "50";
        // Option2 stores logSizeLimit "50", Option3 keeps the stored 9, and Option4 stores
        // logRunLimit "12".
        QTest::newRow("Option2") << 1 << 1 << 2 << "1"
                                 << "2"
                                 << "50";
        QTest::newRow("Option3") << 1 << 1 << 3 << "1"
                                 << "3"
                                 << "9";
        QTest::newRow("Option4") << 1 << 1 << 4 << "1"
                                 << "4"
                                 << "12";
        // With the limit on and no style, Logstyle is "1" and Purgeafter is left alone.
        QTest::newRow("limit on, no style") << 1 << 1 << 0 << "1"
                                            << "1"
                                            << "9";
        // With the limit off and Option4, Logstyle is "0" and Purgeafter comes from logRunLimit.
        QTest::newRow("limit off, Option4") << 1 << 0 << 4 << "1"
                                            << "0"
                                            << "12";
    }
    void done()
    {
        QFETCH(int, log);
        QFETCH(int, limit);
        QFETCH(int, style);
        Rig r;
        r.store.save(App, Settings, QStringLiteral("Log"), QStringLiteral("1"));
        r.store.save(App, Settings, QStringLiteral("Logstyle"), QStringLiteral("3"));
        r.store.save(App, Settings, QStringLiteral("Purgeafter"), QStringLiteral("9"));
        Options& o = r.options;
        o.logSizeLimit.set(QStringLiteral("50"));
        o.logRunLimit.set(QStringLiteral("12"));
        // The limit is set before and again after logging, because changing logging switches the
        // limit with it, as loggingOffWithTheLimitOn shows. The second set makes the row's own
        // limit value stick.
        o.limitLogSize.set(limit);
        o.logging.set(log);
        o.limitLogSize.set(limit);
        // 0 maps to None, and 2, 3 and 4 are cast directly, matching the numbers "Logstyle"
        // stores.
        o.logStyle.set(style == 0 ? LogStyle::None : static_cast<LogStyle>(style));

        r.logic.done();
        QTEST(r.get(QStringLiteral("Log")), "Log");
        QTEST(r.get(QStringLiteral("Logstyle")), "Logstyle");
        // Read under the lowercase key; the first row expects the 9 saved under "Purgeafter" to
        // come back here.
        QTEST(r.get(QStringLiteral("purgeafter")), "Purgeafter");
    }

    void doneCallsAndTipsFlag()
    {
        Rig r;
        // These are set before reset(), so only the calls made by done() itself are recorded.
        r.options.folderCommands.set(true);
        r.options.showTips.set(false);
        r.options.includeHidden.set(true);
        r.reset();
        r.logic.done();
        // done() calls the folder-command hook first and then the file list's hidden state.
        QCOMPARE(r.calls, strings({ "addshell", "File1 hidden 1" }));
        // The tips flag goes to a separate application and section, as "0" when showTips is false
        // and "1" when it is true.
        QCOMPARE(r.store.get(QStringLiteral("tamecase"), QStringLiteral("Options"),
                     QStringLiteral("Show Tips at Startup")),
            QStringLiteral("0"));

        r.options.folderCommands.set(false);
        r.options.showTips.set(true);
        r.options.includeHidden.set(false);
        r.reset();
        r.logic.done();
        QCOMPARE(r.calls, strings({ "removeshell", "File1 hidden 0" }));
        QCOMPARE(r.store.get(QStringLiteral("tamecase"), QStringLiteral("Options"),
                     QStringLiteral("Show Tips at Startup")),
            QStringLiteral("1"));
    }

    // A value saved by "&Done" with the style PurgeByRuns comes back in both logSizeLimit and logRunLimit at
    // the next start.
    void doneThenRestart()
    {
        // A folder of its own, outside the rig, because the rig's folder goes away at the closing
        // brace.
        TestFolder dir;
        {
            Rig r;
            r.logic.load();
            r.options.logStyle.set(LogStyle::PurgeByRuns);
            r.options.logRunLimit.set(QStringLiteral("12"));
            r.logic.done();
            // The copy must happen inside the scope, while the rig's folder and store file still
            // exist.
            QVERIFY(QFile::copy(r.store.fileOf(App), dir.filePath(QStringLiteral("tamecase.ini"))));
        }
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, dir.path());
        ScriptedMessenger messenger;
        Options options(&store);
        // An empty log path, since this check never reads a log.
        OptionsDialogLogic logic(options, store, messenger, fs, QString());
        logic.load();
        QCOMPARE(options.logStyle(), LogStyle::PurgeByRuns);
        // A PurgeByRuns value comes back in both fields: logSizeLimit reads "12" although it was
        // only ever set in logRunLimit.
        QCOMPARE(options.logSizeLimit(), QStringLiteral("12"));
        QCOMPARE(options.logRunLimit(), QStringLiteral("12"));
    }

    // A store write that fails does not stop the steps after it.
    void doneWithAnUnwritableStore()
    {
        TestFolder dir;
        const QString blocked = dir.filePath(QStringLiteral("blocked"));
        // A plain file sits where the store expects its folder, so store writes fail.
        makeFile(blocked); // a file where the store's folder should be
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, blocked);
        ScriptedMessenger messenger;
        Options options(&store);
        OptionsDialogLogic logic(options, store, messenger, fs, QString());
        QStringList calls;
        // Only these two hooks are recorded; with folder commands left at their starting value,
        // done() takes the remove path.
        logic.hooks().removeFolderCommands = [&] { calls << QStringLiteral("removeshell"); };
        logic.hooks().fileListShowsHidden = [&](bool) { calls << QStringLiteral("File1"); };
        options.logging.set(true);
        logic.done();
        QCOMPARE(calls, strings({ "removeshell", "File1" }));
        // A failed write shows no message.
        QVERIFY(messenger.shown().empty());
    }

    void showStep_data()
    {
        QTest::addColumn<QString>("fcount"); // null: absent
        QTest::addColumn<QString>("showTips");
        QTest::addColumn<int>("logBytes"); // -1: no log
        QTest::addColumn<QString>("fcountText");
        QTest::addColumn<int>("chkShowTip");
        QTest::addColumn<QString>("sizeText");
        // With fcount absent the text is "0", with no stored tip flag the box stays checked, and
        // with no log the size is "0 kb".
        QTest::newRow("nothing stored, no log") << QString() << QString() << -1 << "0" << 1 << "0 kb";
        // A stored "0" unchecks the tips box, and 1536 bytes read as "01.5 kb".
        QTest::newRow("counted, tips off, a log") << "42"
                                                  << "0" << 1536 << "42" << 0 << "01.5 kb";
        // Any other stored number, such as "2", checks the box; an empty log reads "0.0 kb".
        QTest::newRow("tips any other number") << "7"
                                               << "2" << 0 << "7" << 1 << "0.0 kb";
    }
    void showStep()
    {
        QFETCH(QString, fcount);
        QFETCH(QString, showTips);
        QFETCH(int, logBytes);
        Rig r;
        if (!fcount.isNull())
            r.store.save(App, Settings, QStringLiteral("fcount"), fcount);
        if (!showTips.isNull())
            r.store.save(QStringLiteral("tamecase"), QStringLiteral("Options"),
                QStringLiteral("Show Tips at Startup"), showTips);
        // -1 writes no file, so a missing log and an empty log give different texts.
        if (logBytes >= 0)
            makeFile(r.logFile(), QByteArray(logBytes, 'x'));
        r.logic.showStep();
        QTEST(r.logic.fcountText(), "fcountText");
        QTEST(static_cast<int>(r.options.showTips()), "chkShowTip");
        QTEST(r.logic.logSizeText(), "sizeText");
    }

    void logSizeText_data()
    {
        QTest::addColumn<qint64>("bytes"); // -1: no log
        QTest::addColumn<QString>("text");
        // The size is bytes / 1024, shown with one decimal: 51 / 1024 ≈ 0.0498 gives "0.0", and 52
        // / 1024 ≈ 0.0508 gives "0.1".
        QTest::newRow("absent") << qint64(-1) << "0 kb";
        QTest::newRow("empty") << qint64(0) << "0.0 kb";
        QTest::newRow("51 bytes round down") << qint64(51) << "0.0 kb";
        QTest::newRow("52 bytes round up") << qint64(52) << "0.1 kb";
        QTest::newRow("400") << qint64(400) << "0.4 kb";
        // Values from 1.0 up to below 1000 carry a leading 0: 1023 / 1024 ≈ 0.999 rounds to 1.0,
        // giving "01.0", and 102297 / 1024 ≈ 99.90 gives "099.9".
        QTest::newRow("1023 rounds to one") << qint64(1023) << "01.0 kb";
        QTest::newRow("1536") << qint64(1536) << "01.5 kb";
        QTest::newRow("99.9 kb") << qint64(102297) << "099.9 kb";
        QTest::newRow("131072") << qint64(131072) << "0128.0 kb";
        // 1023949 / 1024 ≈ 999.95 rounds up to 1000.0, which has no leading zero, and neither do
        // the larger rows.
        QTest::newRow("999.9 kb to 1000") << qint64(1023949) << "1000.0 kb";
        QTest::newRow("2097152") << qint64(2097152) << "2048.0 kb";
        QTest::newRow("five digits") << qint64(10485760) << "10240.0 kb";
        // More than 32 bits, which is why the column is qint64.
        QTest::newRow("over 2 GiB") << qint64(3221225472) << "3145728.0 kb";
    }
    void logSizeText()
    {
        QFETCH(qint64, bytes);
        // A negative cell becomes nullopt, the case of a log that does not exist.
        const std::optional<qint64> size = bytes < 0 ? std::nullopt : std::optional<qint64>(bytes);
        // The C locale fixes the decimal point, so the expected texts hold on any machine.
        QTEST(OptionsDialogLogic::logSizeText(size, QLocale::c()), "text");
    }

    void logSizeTextUsesTheLocalesSeparator()
    {
        // The German locale uses a comma as the separator, so 1536 bytes read as "01,5 kb".
        QCOMPARE(OptionsDialogLogic::logSizeText(1536, QLocale(QLocale::German)), QStringLiteral("01,5 kb"));
    }

    // Photo naming and its template are stored as soon as they change (absent: off, and the
    // example template), read back by the next start, and left alone by Restore Defaults.
    void photoIsStoredAtOnce()
    {
        Rig r;
        r.logic.load();
        QCOMPARE(r.options.photoNaming(), false);
        // An absent key reads as photo naming off and this template.
        QCOMPARE(r.options.photoTemplate(), QStringLiteral("%Y-%m-%d %H.%M.%S"));
        for (const char* key : { "Photo", "PhotoFormat" })
            QCOMPARE(r.store.get(App, Settings, QLatin1String(key), QStringLiteral("absent")),
                QStringLiteral("absent"));
        r.options.photoNaming.set(true);
        r.options.photoTemplate.set(QStringLiteral("%Y%m%d_%c"));
        QCOMPARE(r.store.get(App, Settings, QStringLiteral("Photo")), QStringLiteral("1"));
        QCOMPARE(r.store.get(App, Settings, QStringLiteral("PhotoFormat")), QStringLiteral("%Y%m%d_%c"));
        // Restore Defaults leaves both photo settings as they were set.
        r.logic.restoreDefaults();
        QCOMPARE(r.options.photoNaming(), true);
        QCOMPARE(r.options.photoTemplate(), QStringLiteral("%Y%m%d_%c"));
        Options next(&r.store);
        next.loadStartupValues();
        QCOMPARE(next.photoNaming(), true);
        QCOMPARE(next.photoTemplate(), QStringLiteral("%Y%m%d_%c"));
        r.options.photoNaming.set(false);
        QCOMPARE(r.store.get(App, Settings, QStringLiteral("Photo")), QStringLiteral("0"));
    }

    // The order and its reversal are stored as soon as they change (absent: as listed, not
    // reversed), read back by the next start, and left alone by Restore Defaults; a stored
    // number that is no order reads as the listing order.
    void orderIsStoredAtOnce()
    {
        Rig r;
        r.logic.load();
        // An absent key reads as the listing order, not reversed.
        QCOMPARE(r.options.fileOrder(), int(FileOrder::Listed));
        QCOMPARE(r.options.reverseOrder(), false);
        for (const char* key : { "Order", "OrderReverse" })
            QCOMPARE(r.store.get(App, Settings, QLatin1String(key), QStringLiteral("absent")),
                QStringLiteral("absent"));
        r.options.fileOrder.set(int(FileOrder::Taken));
        r.options.reverseOrder.set(true);
        // Taken is stored as its number "3", and reversal as "1".
        QCOMPARE(r.store.get(App, Settings, QStringLiteral("Order")), QStringLiteral("3"));
        QCOMPARE(r.store.get(App, Settings, QStringLiteral("OrderReverse")), QStringLiteral("1"));
        r.logic.restoreDefaults();
        QCOMPARE(r.options.fileOrder(), int(FileOrder::Taken));
        QCOMPARE(r.options.reverseOrder(), true);
        Options next(&r.store);
        next.loadStartupValues();
        QCOMPARE(next.fileOrder(), int(FileOrder::Taken));
        QCOMPARE(next.reverseOrder(), true);
        // Numbers out of range, text and an empty string all read back as the listing order.
        for (const char* stored : { "9", "-1", "size", "" }) {
            r.store.save(App, Settings, QStringLiteral("Order"), QLatin1String(stored));
            Options again(&r.store);
            again.loadStartupValues();
            QCOMPARE(again.fileOrder(), int(FileOrder::Listed));
        }
        // A leading space is still read as a number: " 4" gives Size.
        r.store.save(App, Settings, QStringLiteral("Order"), QStringLiteral(" 4"));
        Options spaced(&r.store);
        spaced.loadStartupValues();
        QCOMPARE(spaced.fileOrder(), int(FileOrder::Size));
    }
};

// Builds a main() that runs the test object without a GUI application; the .moc include is needed
// because a Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
