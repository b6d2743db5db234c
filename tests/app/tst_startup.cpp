// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultyFileSystem.h"
#include "ModalHandler.h"
#include "ScriptedMessenger.h"
#include "TestSupport.h"

#include "app/CommandLine.h"
#include "app/Startup.h"
#include "app/widgets/MainWindow.h"
#include "app/widgets/Program.h"
#include "app/widgets/SplashWindow.h"
#include "platform/FileSystem.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QComboBox>
#include <QtTest>

namespace {

// Every test reads and writes the store under these two names, through setting() and the direct
// saves of ShellExt, Path, fcount, Logstyle and Logday.
const QString App = QStringLiteral("Tamecase");
const QString Settings = QStringLiteral("Settings");

// firstRun compares this text character for character, so the \r breaks and the spacing must match
// exactly what start-up shows.
const QString FirstRunQuestion
    = QStringLiteral("Hello ! It looks like this is your first  time running Tamecase\r\r"
                     "Tamecase can appear on your context menus.\r"
                     "This means that you can right-click on a folder, and directly\r"
                     "reformat the filenames within it, easily!\r\r"
                     "Do You want to enable Shell Extensions Now ?");

// What the start-up asks of the program, recorded; the calls into other windows (tips,
// options dialog, favourites menu, file gathering, history) are only recorded, the folder
// commands and the main window's own steps are passed on to the program.
struct RecordingHost : StartupHost {
    StartupHost& program;
    MainWindow& window;
    QStringList calls;
    // These hold a snapshot taken inside displayFiles; when displayFiles is never called they keep
    // these initial values.
    QString folderAtDisplay;
    bool shownAtDisplay = true;
    bool enabledAtDisplay = true;

    RecordingHost(StartupHost& passOnTo, MainWindow& mainWindow)
        : program(passOnTo)
        , window(mainWindow)
    {
    }

    // The forwarded calls reach the real Program, so the title, help file, patterns, undo and log
    // state and start folder set during start-up end up on the main window, where the tests read
    // them.
    void showSplash(const QString& fcount) override { program.showSplash(fcount); }
    void setHelpFile(const QString& path) override { program.setHelpFile(path); }
    void showTip() override { calls << QStringLiteral("showTip"); }
    void setStarting(bool starting) override { program.setStarting(starting); }
    void loadOptionsDialog() override { calls << QStringLiteral("loadOptionsDialog"); }
    void setTitle(const QString& title) override { program.setTitle(title); }
    void setPatterns(const QStringList& patterns) override { program.setPatterns(patterns); }
    void rebuildFavouritesMenu() override { calls << QStringLiteral("updatemenu"); }
    void setUndoEnabled(bool enabled) override { program.setUndoEnabled(enabled); }
    void setLogEnabled(bool enabled) override { program.setLogEnabled(enabled); }
    void setStartFolder(const QString& folder) override { program.setStartFolder(folder); }
    // The window state is copied at the moment of the call rather than after start returns, so
    // commandLine can check which folder was current and that the window was still hidden and
    // disabled when files were gathered.
    void displayFiles() override
    {
        calls << QStringLiteral("displayFiles");
        folderAtDisplay = window.currentFolder();
        shownAtDisplay = window.isVisible();
        enabledAtDisplay = window.isEnabled();
    }
    // The recorded names "addshell" and "removeshell" are the strings firstRun and storedShellExt
    // search calls for; the call is still forwarded so the program does its own part.
    void addFolderCommands() override
    {
        calls << QStringLiteral("addshell");
        program.addFolderCommands();
    }
    void removeFolderCommands() override
    {
        calls << QStringLiteral("removeshell");
        program.removeFolderCommands();
    }
    // The path becomes part of the recorded name, so sequence's expected "UpdateHistory()" means
    // the call arrived with an empty path in that run.
    void addToHistory(const QString& path) override
    {
        calls << QStringLiteral("UpdateHistory(") + path + u')';
    }
};

// One start of the program: a fresh store and data folder, a home folder, the program's
// main window with every outside call recorded, and the splash closed as soon as it shows.
struct Run {
    // Members are constructed in declaration order, and each later member takes references to
    // earlier ones (posix, fs, store, options, program, window, host), so reordering these fields
    // would hand a member an object not yet built.
    TestHome home;
    TestFolder homeDir;
    // posix is declared before fs, so it is built first and destroyed last, and it outlives the
    // wrapper that refers to it.
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    // The real file system is wrapped so a test can inject errors; startFolderOtherErrors fills
    // listFaults to make listing one folder fail.
    FaultyFileSystem fs { *posix };
    SettingsStore store { fs, home.configFolder() + QStringLiteral("/Tamecase") };
    ScriptedMessenger messenger;
    Options options { &store };
    // Program gets the same places() that start() passes to Startup, so the help file and data
    // folder seen by both agree.
    Program program { { options, store, fs, messenger, places() } };
    MainWindow& window = program.mainWindow();
    RecordingHost host { program, window };
    QStringList& calls = host.calls;
    QStringList splashCounts;
    // Each modal widget handed to this callback must be a SplashWindow; its count text is recorded
    // before accept() closes it, so splashCounts gets one entry per splash shown and start-up is
    // not left waiting on it.
    ModalHandler splashCloser { [this](QWidget* w) {
        auto* splash = qobject_cast<SplashWindow*>(w);
        QVERIFY(splash);
        splashCounts << splash->count();
        splash->accept();
    } };

    // homeDir is given twice, as the first entry and as the base of the help file path; sequence
    // checks the help file, and the fallback tests check that homeDir becomes current.
    StartupPlaces places() const
    {
        return { homeDir.path(), dataFolder(), homeDir.path() + QStringLiteral("/tamecase.html") };
    }
    // The trailing slash lets tests append a file name directly, as in dataFolder() +
    // "backup.dat".
    QString dataFolder() const { return home.dataFolder() + QStringLiteral("/Tamecase/"); }

    // As Program::start runs it, through the recording host.
    void start(const QStringList& words = {})
    {
        // A new Startup is built over the Run's existing host, store and file system, so anything
        // a test saves before calling start is what start-up reads; the words go to the
        // CommandLine constructor without parse().
        Startup(host, options, store, fs, messenger, places()).run(CommandLine(words));
    }

    // The "<absent>" default separates a missing key from one stored as empty text; logDayCounted
    // expects it for the styles that leave Logday alone.
    QString setting(const QString& key) { return store.get(App, Settings, key, QStringLiteral("<absent>")); }
};

}

class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Yes must store "1" and call addshell; No must store "0" and call removeshell.
    void firstRun_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("shellExt");
        QTest::addColumn<QString>("shellCall");
        QTest::newRow("Yes") << int(Messenger::Answer::Yes) << "1"
                             << "addshell";
        QTest::newRow("No") << int(Messenger::Answer::No) << "0"
                            << "removeshell";
    }
    void firstRun()
    {
        QFETCH(int, answer);
        QFETCH(QString, shellExt);
        QFETCH(QString, shellCall);
        // No ShellExt is stored in a fresh Run, which is what makes start-up ask the question.
        Run run;
        run.messenger.answer(Messenger::Answer(answer));
        run.start();

        QCOMPARE(run.messenger.shown().size(), size_t(1));
        const ScriptedMessenger::Shown& question = run.messenger.shown()[0];
        QCOMPARE(question.text, FirstRunQuestion);
        QCOMPARE(question.caption, QStringLiteral("Shell Extensions"));
        QCOMPARE(question.buttons, Messenger::Buttons::YesNo);
        QCOMPARE(question.icon, Messenger::Icon::Question);
        QCOMPARE(run.setting(QStringLiteral("ShellExt")), shellExt);
        QCOMPARE(run.options.folderCommands(), shellExt.toInt());
        QVERIFY(run.calls.contains(shellCall));
        // Nothing else is written by a first start.
        QCOMPARE(run.store.getAll(App, Settings).size(), size_t(1));

        // The question is asked once.
        Run again;
        // A second Run has its own empty store, so saving ShellExt here stands for the answer kept
        // from the first start; with it present the question must not appear again.
        again.store.save(App, Settings, QStringLiteral("ShellExt"), shellExt);
        again.start();
        QVERIFY(again.messenger.shown().empty());
        QCOMPARE(again.options.folderCommands(), shellExt.toInt());
    }

    // Only "1" turns folder commands on; "2" gives 0 but is left in the store as "2", because
    // nothing rewrites a value that is already stored.
    void storedShellExt_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("folderCommands");
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("other text changes nothing") << "2" << 0;
    }
    void storedShellExt()
    {
        QFETCH(QString, stored);
        QFETCH(int, folderCommands);
        Run run;
        run.store.save(App, Settings, QStringLiteral("ShellExt"), stored);
        run.start();
        QVERIFY(run.messenger.shown().empty());
        QCOMPARE(run.options.folderCommands(), folderCommands);
        QCOMPARE(run.setting(QStringLiteral("ShellExt")), stored);
        // A stored ShellExt, whatever its text, means neither folder-command call is made.
        QVERIFY(!run.calls.contains(QStringLiteral("addshell")));
        QVERIFY(!run.calls.contains(QStringLiteral("removeshell")));
    }

    void sequence()
    {
        Run run;
        // The stored count reaches the splash as text, so "57" is shown as "57".
        run.store.save(App, Settings, QStringLiteral("fcount"), QStringLiteral("57"));
        run.store.save(App, Settings, QStringLiteral("ShellExt"), QStringLiteral("1"));
        run.start();
        QCOMPARE(run.splashCounts, QStringList { QStringLiteral("57") });
        // The list is compared whole and in order, so any extra recorded call or any change of
        // order fails; displayFiles is not expected here.
        QCOMPARE(run.calls, strings({ "showTip", "loadOptionsDialog", "updatemenu", "UpdateHistory()" }));
        QCOMPARE(run.window.windowTitle(), QStringLiteral("Tamecase 4.0"));
        QCOMPARE(run.window.helpFile(), run.homeDir.path() + QStringLiteral("/tamecase.html"));
        QVERIFY(run.window.isVisible());
        QVERIFY(run.window.isEnabled());
        // The options every run starts with, the dialog's load and the forced ones.
        QCOMPARE(run.options.silentMode(), true);
        QCOMPARE(run.options.allowUndo(), true);
        QCOMPARE(run.options.nameCase(), 0);
        QCOMPARE(run.options.extensionCase(), 0);
        QCOMPARE(run.options.logging(), true);
        // No stored folder: the home folder is current.
        QCOMPARE(run.window.currentFolder(), run.homeDir.path());
    }

    // With no fcount stored, the splash shows "0".
    void splashShowsZeroWithoutCount()
    {
        Run run;
        run.start();
        QCOMPARE(run.splashCounts, QStringList { QStringLiteral("0") });
    }

    // The pattern list is sorted by plain string order: "*.*" comes first because '*' sorts before
    // 'd', and "*.mp3" comes before "*.mpeg" because '3' sorts before 'e'.
    void patternsSortedWithAllSelected()
    {
        Run run;
        run.start();
        auto* combo = run.window.findChild<QComboBox*>(QStringLiteral("Combo1"));
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        QCOMPARE(entries, strings({ "*.*", "*.doc", "*.mp3", "*.mpeg", "*.rtf", "*.txt" }));
        QCOMPARE(combo->currentText(), QStringLiteral("*.*"));
        QVERIFY(combo->isEnabled());
    }

    // The four rows cover every combination of the two files in the data folder.
    void undoAndLogFollowTheirFiles_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<bool>("log");
        QTest::newRow("neither") << false << false;
        QTest::newRow("journal only") << true << false;
        QTest::newRow("log only") << false << true;
        QTest::newRow("both") << true << true;
    }
    void undoAndLogFollowTheirFiles()
    {
        QFETCH(bool, backup);
        QFETCH(bool, log);
        Run run;
        // The files are made before start because start-up sets the action states from what it
        // finds in the data folder; a backup.dat enables both undo actions and a Tamecase.log both
        // log actions.
        if (backup)
            makeFile(run.dataFolder() + QStringLiteral("backup.dat"));
        if (log)
            makeFile(run.dataFolder() + QStringLiteral("Tamecase.log"));
        run.start();
        QCOMPARE(run.window.findChild<QAction*>(QStringLiteral("mnuUndo"))->isEnabled(), backup);
        QCOMPARE(run.window.findChild<QAction*>(QStringLiteral("undo"))->isEnabled(), backup);
        QCOMPARE(run.window.findChild<QAction*>(QStringLiteral("mnuViewLog"))->isEnabled(), log);
        QCOMPARE(run.window.findChild<QAction*>(QStringLiteral("log"))->isEnabled(), log);
        // Manual undo stays disabled in every row, whichever files exist.
        QVERIFY(!run.window.findChild<QAction*>(QStringLiteral("mnuManualUndo"))->isEnabled());
    }

    // A stored Path that exists becomes current without any message and without going through
    // displayFiles.
    void storedPathRestored()
    {
        Run run;
        TestFolder last;
        run.store.save(App, Settings, QStringLiteral("Path"), last.path());
        run.store.save(App, Settings, QStringLiteral("ShellExt"), QStringLiteral("1"));
        run.start();
        QVERIFY(run.messenger.shown().empty());
        QCOMPARE(run.window.currentFolder(), last.path());
        QVERIFY(!run.calls.contains(QStringLiteral("displayFiles")));
    }

    // A stored Path that no longer exists gives one OK message whose caption is the path plus "
    // not found"; the home folder becomes current, and the stored Path is left as it was.
    void storedPathGone()
    {
        Run run;
        TestFolder parent;
        const QString gone = parent.filePath(QStringLiteral("deleted folder"));
        run.store.save(App, Settings, QStringLiteral("Path"), gone);
        run.store.save(App, Settings, QStringLiteral("ShellExt"), QStringLiteral("1"));
        run.start();
        QCOMPARE(run.messenger.shown().size(), size_t(1));
        const ScriptedMessenger::Shown& message = run.messenger.shown()[0];
        QCOMPARE(message.text,
            QStringLiteral(
                "Last directory you worked in has been deleted or moved\rAssuming Preset Defaults"));
        QCOMPARE(message.caption, gone + QStringLiteral(" not found"));
        QCOMPARE(message.buttons, Messenger::Buttons::Ok);
        QCOMPARE(run.window.currentFolder(), run.homeDir.path());
        QCOMPARE(run.setting(QStringLiteral("Path")), gone);
    }

    // Only a Logstyle of exactly "4" touches Logday: absent becomes " 1", " 7" becomes " 8", and
    // text without a number becomes " 1"; style 3 keeps " 7" as it is, and " 4" with a leading
    // space counts as another style.
    void logDayCounted_data()
    {
        QTest::addColumn<QString>("logstyle");
        QTest::addColumn<QString>("before"); // "" when absent
        QTest::addColumn<QString>("after");
        QTest::newRow("style 4, first count") << "4"
                                              << ""
                                              << " 1";
        QTest::newRow("style 4 adds one") << "4"
                                          << " 7"
                                          << " 8";
        QTest::newRow("style 4, text without number") << "4"
                                                      << "x"
                                                      << " 1";
        QTest::newRow("style 2 leaves it") << "2"
                                           << ""
                                           << "<absent>";
        QTest::newRow("style 3 leaves a count") << "3"
                                                << " 7"
                                                << " 7";
        QTest::newRow("no style") << ""
                                  << ""
                                  << "<absent>";
        QTest::newRow("style must be exactly 4") << " 4"
                                                 << ""
                                                 << "<absent>";
    }
    void logDayCounted()
    {
        QFETCH(QString, logstyle);
        QFETCH(QString, before);
        QFETCH(QString, after);
        Run run;
        run.store.save(App, Settings, QStringLiteral("ShellExt"), QStringLiteral("1"));
        if (!logstyle.isEmpty())
            run.store.save(App, Settings, QStringLiteral("Logstyle"), logstyle);
        // An empty before means the key is never saved, not saved as empty text.
        if (!before.isEmpty())
            run.store.save(App, Settings, QStringLiteral("Logday"), before);
        run.start();
        // The same value is expected under both spellings of the key.
        QCOMPARE(run.setting(QStringLiteral("logday")), after);
        QCOMPARE(run.setting(QStringLiteral("Logday")), after);
    }

    // Only a second word of exactly "/r" turns recursion on: "/R" does not, an empty second word
    // pushes "/r" to the third place where it is not read, and words after the second change
    // nothing.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("words"); // FOLDER stands for the folder, '"My Music"'
        QTest::addColumn<bool>("recurse");
        QTest::newRow("folder alone") << strings({ "FOLDER" }) << false;
        QTest::newRow("folder /r") << strings({ "FOLDER", "/r" }) << true;
        QTest::newRow("folder /R") << strings({ "FOLDER", "/R" }) << false;
        QTest::newRow("two spaces: word 2 is empty") << strings({ "FOLDER", "", "/r" }) << false;
        QTest::newRow("further words ignored") << strings({ "FOLDER", "/r", "x" }) << true;
    }
    void commandLine()
    {
        QFETCH(QStringList, words);
        QFETCH(bool, recurse);
        Run run;
        TestFolder base;
        // Quotes belong to a Linux name: none is taken off.
        const QString folder = base.filePath(QStringLiteral("\"My Music\""));
        QVERIFY(QDir().mkpath(folder));
        // A stored Path that exists is also present, so the folder from the command line has to
        // win over it.
        TestFolder last;
        run.store.save(App, Settings, QStringLiteral("Path"), last.path());
        run.store.save(App, Settings, QStringLiteral("ShellExt"), QStringLiteral("1"));
        words.replaceInStrings(QStringLiteral("FOLDER"), folder);
        run.start(words);

        QVERIFY(run.messenger.shown().empty());
        QCOMPARE(run.window.currentFolder(), folder);
        QCOMPARE(run.options.recurse(), recurse);
        // The command-line folder is gathered exactly once through the host, and it is already
        // current at that moment.
        QCOMPARE(run.calls.count(QStringLiteral("displayFiles")), 1);
        QCOMPARE(run.host.folderAtDisplay, folder);
        // The main window is still starting: hidden and disabled.
        QVERIFY(!run.host.shownAtDisplay);
        QVERIFY(!run.host.enabledAtDisplay);
        auto* combo = run.window.findChild<QComboBox*>(QStringLiteral("Combo1"));
        // The pattern box is disabled exactly when recursing, and "*.*" stays selected either way.
        QCOMPARE(combo->isEnabled(), !recurse);
        QCOMPARE(combo->currentText(), QStringLiteral("*.*"));
    }

    // A missing command-line folder gives the same " not found" caption as a missing stored path
    // and falls back to the home folder.
    void commandLineFolderGone()
    {
        Run run;
        TestFolder base;
        const QString gone = base.filePath(QStringLiteral("gone"));
        run.store.save(App, Settings, QStringLiteral("ShellExt"), QStringLiteral("1"));
        run.start({ gone });
        QCOMPARE(run.messenger.shown().size(), size_t(1));
        QCOMPARE(run.messenger.shown()[0].caption, gone + QStringLiteral(" not found"));
        QCOMPARE(run.window.currentFolder(), run.homeDir.path());
    }

    // A device that is unavailable has its own message; any other error than 76 or 68 the
    // general one. Either way the program folder becomes current.
    void startFolderOtherErrors_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("68") << int(ErrorNumber::DeviceUnavailable)
                            << "Selected device OR the Last device accessed is currently unavailable\r"
                               "Assuming Preset Defaults"
                            << "Device Unavailable";
        QTest::newRow("70") << int(ErrorNumber::PermissionDenied)
                            << "Oops !! The program just encounter error # 70" << QString();
    }
    void startFolderOtherErrors()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        Run run;
        TestFolder locked;
        // The folder exists, but listing it fails with the given error number, so only the error
        // path of start-up decides what is shown.
        run.fs.listFaults.insert(locked.path(), { error });
        run.store.save(App, Settings, QStringLiteral("Path"), locked.path());
        run.store.save(App, Settings, QStringLiteral("ShellExt"), QStringLiteral("1"));
        run.start();
        QCOMPARE(run.messenger.texts(), QStringList { text });
        // Error 70 has no caption of its own, so an empty QString is expected.
        QCOMPARE(run.messenger.shown()[0].caption, caption);
        QCOMPARE(run.messenger.shown()[0].buttons, Messenger::Buttons::Ok);
        QCOMPARE(run.window.currentFolder(), run.homeDir.path());
        QVERIFY(run.window.isVisible());
    }

    void relativeCommandLineFolder()
    {
        Run run;
        TestFolder base;
        QVERIFY(QDir().mkpath(base.filePath(QStringLiteral("songs"))));
        const QString old = QDir::currentPath();
        // The relative word is resolved against the process's current directory; the old directory
        // is put back before the comparison, so a failing QCOMPARE does not leave later tests
        // running elsewhere.
        QVERIFY(QDir::setCurrent(base.path()));
        run.store.save(App, Settings, QStringLiteral("ShellExt"), QStringLiteral("1"));
        run.start({ QStringLiteral("songs/") });
        QDir::setCurrent(old);
        // "songs/" comes out as base/songs, without the trailing slash.
        QCOMPARE(run.window.currentFolder(), base.filePath(QStringLiteral("songs")));
    }

    // Words are kept exactly as they arrive: quotes are part of a Linux name.
    void argumentsOfCommandLine()
    {
        const CommandLine line = CommandLine::parse(strings({ "/a b\"", "/r", "third" }));
        QCOMPARE(line.request(), CommandLine::Request::Start);
        // arguments(n) counts from 1, and every word, quotes included, comes back unchanged.
        QCOMPARE(line.arguments(1), QStringLiteral("/a b\""));
        QCOMPARE(line.arguments(2), QStringLiteral("/r"));
        QCOMPARE(line.arguments(3), QStringLiteral("third"));
        // Past the last word the result is a null QString, which optionsOfCommandLine's loop
        // relies on to stop.
        QCOMPARE(line.arguments(4), QString());
        QCOMPARE(CommandLine(strings({ "\"" })).arguments(1), QStringLiteral("\""));
        QCOMPARE(CommandLine(strings({ "\"x\"" })).arguments(1), QStringLiteral("\"x\""));
        QVERIFY(CommandLine().isEmpty());
        QCOMPARE(CommandLine().arguments(1), QString());
    }

    void optionsOfCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Request>("request");
        QTest::addColumn<QStringList>("words");
        using R = CommandLine::Request;
        // The first word that is an option decides the request: a help option after a folder still
        // gives Help, "--" ends the options so later words pass through even if they look like
        // options, and a single-dash word other than -h is an ordinary word.
        QTest::newRow("none") << QStringList() << R::Start << QStringList();
        QTest::newRow("help") << strings({ "--help" }) << R::Help << QStringList();
        QTest::newRow("h after a folder") << strings({ "/f", "-h" }) << R::Help << strings({ "/f" });
        QTest::newRow("version") << strings({ "--version" }) << R::Version << QStringList();
        QTest::newRow("unknown") << strings({ "--bogus" }) << R::BadOption << QStringList();
        QTest::newRow("first option decides")
            << strings({ "--bogus", "--help" }) << R::BadOption << QStringList();
        QTest::newRow("-- ends the options")
            << strings({ "--", "--x", "/r" }) << R::Start << strings({ "--x", "/r" });
        QTest::newRow("a second --") << strings({ "--", "--" }) << R::Start << strings({ "--" });
        QTest::newRow("one dash is a word") << strings({ "-x", "/r" }) << R::Start << strings({ "-x", "/r" });
    }
    void optionsOfCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Request, request);
        QFETCH(QStringList, words);
        const CommandLine line = CommandLine::parse(arguments);
        QCOMPARE(line.request(), request);
        QStringList got;
        // The loop stops at the first null result, collecting the words in order so the whole list
        // can be compared.
        for (int n = 1; !line.arguments(n).isNull(); ++n)
            got << line.arguments(n);
        QCOMPARE(got, words);
        // Both BadOption rows begin with "--bogus", so the text names only that first unknown
        // option.
        if (request == CommandLine::Request::BadOption)
            QCOMPARE(line.badOptionText(),
                QStringLiteral("tamecase: unknown option '--bogus' (tamecase --help lists the options)\n"));
    }

    // The home folder is the fallback of a real start.
    void homeFolderOfThisProgram() { QCOMPARE(StartupPlaces::ofThisProgram().homeFolder, QDir::homePath()); }
};

// QTEST_MAIN creates the application object the widgets need and runs each private slot as a test,
// calling a slot's _data function first to supply its rows.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
