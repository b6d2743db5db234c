// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultyFileSystem.h"
#include "ScriptedMessenger.h"
#include "TestSupport.h"

#include "app/Startup.h"
#include "app/widgets/FolderBrowser.h"
#include "app/widgets/FolderTree.h"
#include "app/widgets/MainWindow.h"
#include "platform/FileSystem.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>

namespace {

// The application key and section used to read what the exit path wrote to the settings store.
const QString App = QStringLiteral("Tamecase");
const QString Settings = QStringLiteral("Settings");

// The main window on a fresh store, showing a folder of sample files.
struct Window {
    // Temporary home that supplies the config and data folders the store and the window write
    // under.
    TestHome home;
    TestFolder folder;
    // Members are built in declaration order, so the file system, store and options exist before
    // MainWindow takes references to them.
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    // Wraps the real file system so tests can inject failures through notFolders and listFaults,
    // as driveChosen does.
    FaultyFileSystem fs { *posix };
    SettingsStore store { fs, home.configFolder() + QStringLiteral("/Tamecase") };
    ScriptedMessenger messenger;
    Options options { &store };
    // The data folder handed to the window; viewLogOpensTheLog expects the log at this folder's
    // "Tamecase/Tamecase.log".
    MainWindow w { options, store, fs, messenger, home.dataFolder() + QStringLiteral("/Tamecase/") };
    // Files the window asked to open, recorded from fileOpenRequested instead of being launched.
    QList<QUrl> opened;

    Window()
    {
        // The samples cover mixed-case extensions, a hidden file and a double extension; the
        // file-list test shows "*.mp3" matches B.mp3 and c.MP3 but not song.mp3.part.
        for (const char* name : { "a.txt", "B.mp3", "c.MP3", ".hidden.mp3", "song.mp3.part" })
            makeFile(folder.filePath(QString::fromLatin1(name)));
        // Two visible subfolders plus a hidden ".git"; the folder-tree test lists only "Another"
        // and "sub".
        QDir(folder.path()).mkdir(QStringLiteral("sub"));
        QDir(folder.path()).mkdir(QStringLiteral("Another"));
        QDir(folder.path()).mkdir(QStringLiteral(".git"));
        QObject::connect(&w, &MainWindow::fileOpenRequested, &w,
            [this](const QString& path) { opened << QUrl::fromLocalFile(path); });
        // Patterns are set before the folder is shown, so the first listing already uses the
        // pattern box.
        w.folders().setPatterns(Startup::filePatterns());
        w.folders().showFolder(folder.path());
    }

    template <typename T> T* child(const char* name)
    {
        // A missing name only warns and returns null, so the name shows up in the log before the
        // test fails on the null pointer.
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qWarning("no child %s", name);
        return found;
    }

    QStringList files()
    {
        QStringList out;
        auto* list = child<QListWidget>("File1");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
};

// A menu as text: "-" for a separator, "(off)" after a disabled entry, submenus in brackets.
QString describe(const QMenu* menu)
{
    // Walks the actions recursively. For example, a disabled "No Favourites" under "My Favourites"
    // becomes "My Favourites[Add Current Path|-|No Favourites(off)]", and a shortcut is added
    // after a space, as in "&Help F1".
    QStringList parts;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            parts << QStringLiteral("-");
            continue;
        }
        QString text = a->text();
        if (!a->shortcut().isEmpty())
            text += u' ' + a->shortcut().toString();
        if (!a->isEnabled())
            text += QStringLiteral("(off)");
        if (a->menu())
            text += QStringLiteral("[") + describe(a->menu()) + u']';
        parts << text;
    }
    return parts.join(QStringLiteral("|"));
}

}

class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void menus()
    {
        // Each top-level menu becomes one "title: entries" string, so the whole menu bar is
        // compared in one go.
        Window x;
        QStringList menus;
        for (QAction* a : x.w.menuBar()->actions())
            menus << a->text() + QStringLiteral(": ") + describe(a->menu());
        QCOMPARE(menus,
            strings({ "&File: -|-|E&xit",
                "Fa&vourites: &Manage Entries|-|My Favourites[Add Current Path|-|No Favourites(off)]",
                "&Tools: &Undo Last Operation|&Manual Undo(off)|V&iew Log file|&Options|-|Check For &New "
                "Version",
                "&Help: &Help F1|-|&About" }));
        // On a fresh store there are no history entries, so both separators around them stay
        // hidden.
        QVERIFY(!x.w.historyTopSeparator()->isVisible());
        QVERIFY(!x.w.historyBottomSeparator()->isVisible());
    }

    void toolbar()
    {
        Window x;
        QStringList buttons;
        for (QAction* a : x.child<QToolBar>("Toolbar1")->actions()) {
            if (a->isSeparator()) {
                buttons << QStringLiteral("-");
                continue;
            }
            // Every non-separator button must have an icon; the action's name is printed on
            // failure.
            QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
            buttons << a->objectName() + u'=' + a->toolTip()
                    + (a->isCheckable() ? QStringLiteral(" (toggle)") : QString());
        }
        QCOMPARE(buttons,
            strings({ "undo=Undo Last Job", "log=View Log File", "fav=Manage Favourites List",
                "options=Show/Modify Options", "-", "mp3=Enable/Disable MP3 renaming (toggle)",
                "series=Enable/Disable Serial Filename Generation (toggle)",
                "hidden=Include/Exclude Hidden Files (toggle)" }));
    }

    // The banner is drawn with the screen's pixels: at scale 2 (app_tst_mainwindow_scale2 runs
    // this with QT_SCALE_FACTOR=2) it is the 2x drawing, not the 1x picture blown up.
    void bannerIsDrawnForTheScreen()
    {
        Window x;
        const QPixmap banner = x.child<QLabel>("Banner1")->pixmap();
        const qreal ratio = x.w.devicePixelRatioF();
        QCOMPARE(banner.devicePixelRatio(), ratio);
        // The logical size is 1024x64 at any scale; only the pixel density changes.
        QCOMPARE(banner.deviceIndependentSize().toSize(), QSize(1024, 64));
        const QImage drawn = banner.toImage().convertToFormat(QImage::Format_RGB32);
        const QImage small
            = QImage(QStringLiteral(":/tamecase/banner.png")).convertToFormat(QImage::Format_RGB32);
        if (ratio == 1) {
            QCOMPARE(drawn, small);
        } else {
            QCOMPARE(ratio, 2.0);
            QCOMPARE(drawn,
                QImage(QStringLiteral(":/tamecase/banner@2x.png")).convertToFormat(QImage::Format_RGB32));
            // Rules out the 1x image smoothly scaled up, which would differ from the separately
            // drawn 2x asset.
            QVERIFY(drawn != small.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
    }

    void controls()
    {
        Window x;
        QCOMPARE(x.child<QGroupBox>("Frame1")->title(), QStringLiteral("Select Source"));
        QCOMPARE(x.child<QGroupBox>("Frame2")->title(),
            QStringLiteral("Files in directory  (Do not select files here)"));
        QCOMPARE(x.child<QPushButton>("Command1")->text(), QStringLiteral("&Display Files"));
        QCOMPARE(x.child<QPushButton>("Command1")->toolTip(),
            QStringLiteral("Display files in the selected directory"));
        QCOMPARE(x.child<QPushButton>("Command2")->text(), QStringLiteral("E&xit"));
        QCOMPARE(x.child<QLineEdit>("showpath")->toolTip(),
            QStringLiteral("Direct input bar: You may directly enter the directory path here"));
        QVERIFY(x.child<QComboBox>("Combo1")->font().bold());
        // The window must be at least this wide.
        QVERIFY(x.w.minimumWidth() >= 511);
    }

    void togglesFollowOptionsBothWays_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("mp3") << "mp3";
        QTest::newRow("series") << "series";
        QTest::newRow("hidden") << "hidden";
    }
    void togglesFollowOptionsBothWays()
    {
        QFETCH(QString, key);
        Window x;
        // Picks the option Flag that backs the toolbar action of the same object name.
        Options::Flag& field = key == QLatin1String("mp3") ? x.options.mp3Naming
            : key == QLatin1String("series")               ? x.options.serialNaming
                                                           : x.options.includeHidden;
        int reactions = 0;
        field.onChange([&](bool) { ++reactions; });
        QAction* button = x.w.findChild<QAction*>(key);
        QVERIFY(!button->isChecked());

        // Each trigger flips the option and runs its reactions exactly once.
        button->trigger();
        QCOMPARE(field(), true);
        QCOMPARE(reactions, 1);
        button->trigger();
        QCOMPARE(field(), false);
        QCOMPARE(reactions, 2);

        // The other direction: setting the option moves the action's checked state, and a later
        // react() with the value true leaves it checked.
        field.set(true);
        QVERIFY(button->isChecked());
        field.set(false);
        QVERIFY(!button->isChecked());
        field.set(true);
        field.react();
        QVERIFY(button->isChecked());
    }

    void startupReleasesToggles()
    {
        Window x;
        // Values set before loadStartupValues survive it, as the compare below shows for
        // mp3Naming.
        x.options.mp3Naming.set(true);
        x.options.serialNaming.set(true);
        x.options.loadStartupValues();
        QCOMPARE(x.options.mp3Naming(), true);
        // The dialog's load runs the reactions once, which show the state of the option.
        QVERIFY(x.w.findChild<QAction*>(QStringLiteral("mp3"))->isChecked());
        x.options.mp3Naming.set(false);
        QVERIFY(!x.w.findChild<QAction*>(QStringLiteral("mp3"))->isChecked());
    }

    void optionsOutliveTheWindow()
    {
        TestHome home;
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store(fs, home.configFolder());
        ScriptedMessenger messenger;
        Options options(&store);
        {
            // The window is destroyed at the end of this scope.
            MainWindow w(options, store, fs, messenger, home.dataFolder() + u'/');
        }
        // After the window is gone, setting options that had reacted in it must still work.
        options.mp3Naming.set(true);
        options.recurse.set(true);
        QCOMPARE(options.mp3Naming(), true);
    }

    void patternBoxSorted()
    {
        Window x;
        auto* combo = x.child<QComboBox>("Combo1");
        // The box sorts without regard to case, with "*.*" first because '*' sorts before letters,
        // and selects the first entry.
        x.w.folders().setPatterns(strings({ "*.TXT", "*.b", "*.*", "*.A" }));
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        QCOMPARE(entries, strings({ "*.*", "*.A", "*.b", "*.TXT" }));
        QCOMPARE(combo->currentIndex(), 0);
    }

    void subfoldersForceAllFiles()
    {
        Window x;
        auto* combo = x.child<QComboBox>("Combo1");
        combo->setCurrentText(QStringLiteral("*.mp3"));
        // renameFolders is turned on first, so the check below shows that turning on recurse
        // clears it.
        x.options.renameFolders.set(true);
        x.options.recurse.set(true);
        // Recursing forces "*.*" and locks the pattern box until recurse is turned off again.
        QCOMPARE(combo->currentText(), QStringLiteral("*.*"));
        QVERIFY(!combo->isEnabled());
        QCOMPARE(x.options.renameFolders(), false);
        QCOMPARE(x.w.folders().filePattern(), QStringLiteral("*.*"));
        x.options.recurse.set(false);
        QVERIFY(combo->isEnabled());
    }

    void fileListFollowsPatternAndHidden()
    {
        Window x;
        // With the default pattern, every file except the hidden one is listed, and the tooltip
        // counts them.
        QCOMPARE(x.files(), strings({ "a.txt", "B.mp3", "c.MP3", "song.mp3.part" }));
        auto* list = x.child<QListWidget>("File1");
        QCOMPARE(list->toolTip(), QStringLiteral("4 file(s) in this directory"));

        x.child<QComboBox>("Combo1")->setCurrentText(QStringLiteral("*.mp3"));
        QCOMPARE(x.files(), strings({ "B.mp3", "c.MP3" }));
        QCOMPARE(list->toolTip(), QStringLiteral("2 file(s) in this directory"));

        // The toolbar's hidden switch reaches the file list only through the options dialog.
        x.options.includeHidden.set(true);
        // The count stays at 2 even though the option is now on.
        QCOMPARE(x.files().size(), 2);
        // The list's own switch is what brings in .hidden.mp3, listed first because of its leading
        // dot.
        x.w.folders().setFileListShowsHidden(true);
        QCOMPARE(x.files(), strings({ ".hidden.mp3", "B.mp3", "c.MP3" }));
        QCOMPARE(list->toolTip(), QStringLiteral("3 file(s) in this directory"));

        // A pattern matching nothing empties the list and gives a zero count in the tooltip.
        x.child<QComboBox>("Combo1")->setCurrentText(QStringLiteral("*.none"));
        QVERIFY(x.files().isEmpty());
        QCOMPARE(list->toolTip(), QStringLiteral("0 file(s) in this directory"));
    }

    void fileListClickIsSignalled()
    {
        Window x;
        QSignalSpy clicks(&x.w, &MainWindow::fileListClicked);
        auto* list = x.child<QListWidget>("File1");
        x.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&x.w));
        // Clicks the centre of the first row so the real mouse path raises fileListClicked.
        const QRect first = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(clicks.count(), 1);
    }

    void folderTreeShowsChainAndSubfolders()
    {
        Window x;
        auto* tree = x.child<FolderTree>("Dir1");
        QCOMPARE(tree->path(), x.folder.path());
        QTreeWidgetItem* current = tree->currentItem();
        QCOMPARE(FolderTree::pathOf(current), x.folder.path());
        QStringList children;
        for (int i = 0; i < current->childCount(); ++i)
            children << current->child(i)->text(0);
        QCOMPARE(children, strings({ "Another", "sub" }));
        QTreeWidgetItem* top = tree->topLevelItem(0);
        // The top-level item is "/", so the tree shows the whole chain from the root down to the
        // folder.
        QCOMPARE(FolderTree::pathOf(top), QStringLiteral("/"));

        // child(1) is "sub", because the children are ordered "Another" then "sub".
        Q_EMIT tree->itemActivated(current->child(1), 0);
        QCOMPARE(x.w.currentFolder(), x.folder.filePath(QStringLiteral("sub")));
        QCOMPARE(x.child<QLineEdit>("showpath")->text(), x.folder.filePath(QStringLiteral("sub")));
        QVERIFY(x.files().isEmpty());
        // Activating the parent item goes back up to the sample folder.
        Q_EMIT tree->itemActivated(tree->currentItem()->parent(), 0);
        QCOMPARE(x.w.currentFolder(), x.folder.path());
    }

    // A drive that cannot be opened asks Retry or Cancel: Retry tries again, Cancel leaves the
    // folder tree where it was.
    void driveChosen_data()
    {
        // 0 marks the row that injects a "not a folder" fault instead of a listing error number.
        QTest::addColumn<int>("error"); // 0: the root is no folder (76)
        QTest::addColumn<QString>("text");
        QTest::newRow("76") << 0 << "Some error has been trapped !\r\nPress RETRY to retry.";
        QTest::newRow("68") << int(ErrorNumber::DeviceUnavailable)
                            << "The Device is unavailable.\r\nPress RETRY to retry";
    }
    void driveChosen()
    {
        QFETCH(int, error);
        QFETCH(QString, text);
        Window x;
        auto* drive = x.child<QComboBox>("Drive1");
        QVERIFY(drive->count() > 0);
        const int before = drive->currentIndex();
        // The last drive entry, whose data holds the root path.
        const int chosen = drive->count() - 1;
        const QString root = drive->itemData(chosen).toString();

        // Makes the chosen root fail, either as a non-folder or with the given listing error.
        if (error == 0)
            x.fs.notFolders.insert(root);
        else
            x.fs.listFaults.insert(root, { error });
        // The answers are used in order: Retry makes the window try again, which fails again, and
        // Cancel stops, so exactly two messages appear.
        x.messenger.answer(Messenger::Answer::Retry);
        x.messenger.answer(Messenger::Answer::Cancel);
        drive->setCurrentIndex(chosen);
        Q_EMIT drive->activated(chosen);
        QCOMPARE(x.messenger.shown().size(), size_t(2));
        for (const ScriptedMessenger::Shown& m : x.messenger.shown()) {
            QCOMPARE(m.text, text);
            QCOMPARE(m.caption, QStringLiteral("Error Trapped !"));
            QCOMPARE(m.buttons, Messenger::Buttons::RetryCancel);
        }
        // After Cancel, both the current folder and the drive box go back to what they were.
        QCOMPARE(x.w.currentFolder(), x.folder.path());
        QCOMPARE(drive->currentIndex(), before);

        // With the faults removed, the same choice succeeds and the drive stays selected.
        x.fs.notFolders.clear();
        x.fs.listFaults.clear();
        drive->setCurrentIndex(chosen);
        Q_EMIT drive->activated(chosen);
        QCOMPARE(x.w.currentFolder(), root);
        QCOMPARE(drive->currentIndex(), chosen);
    }

    void folderTreeRightClickShowsFavourites()
    {
        Window x;
        x.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&x.w));
        auto* tree = x.child<FolderTree>("Dir1");
        // Sends the request straight from the tree; QTRY_VERIFY waits until the menu appears, and
        // the menu is closed afterwards so it does not stay open.
        Q_EMIT tree->customContextMenuRequested(QPoint(5, 5));
        QTRY_VERIFY(x.w.myFavouritesMenu()->isVisible());
        x.w.myFavouritesMenu()->close();
    }

    void typedPath()
    {
        Window x;
        x.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&x.w));
        auto* showpath = x.child<QLineEdit>("showpath");

        // A path that does not exist leaves the folder unchanged, selects the typed text for
        // correction and shows no message.
        const QString missing = x.folder.filePath(QStringLiteral("missing"));
        showpath->setFocus();
        showpath->setText(missing);
        showpath->deselect();
        QTest::keyClick(showpath, Qt::Key_Return);
        QCOMPARE(x.w.currentFolder(), x.folder.path());
        QCOMPARE(showpath->selectedText(), missing);
        QVERIFY(x.messenger.shown().empty());

        // A trailing '/' is accepted, and after a successful change the focus moves to "&Display
        // Files".
        showpath->setText(x.folder.filePath(QStringLiteral("Another/")));
        QTest::keyClick(showpath, Qt::Key_Return);
        QCOMPARE(x.w.currentFolder(), x.folder.filePath(QStringLiteral("Another")));
        QTRY_VERIFY(x.child<QPushButton>("Command1")->hasFocus());

        // A relative path is resolved against the current folder, so "../sub" from "Another"
        // reaches the sample folder's "sub".
        showpath->setText(QStringLiteral("../sub"));
        QTest::keyClick(showpath, Qt::Key_Return);
        QCOMPARE(x.w.currentFolder(), x.folder.filePath(QStringLiteral("sub")));
    }

    void setCurrentFolderReportsErrors()
    {
        Window x;
        const QString file = x.folder.filePath(QStringLiteral("a.txt"));
        // A file gives PathNotFound just as a missing path does, and neither changes the current
        // folder.
        QCOMPARE(x.w.folders().setCurrentFolder(file).number, ErrorNumber::PathNotFound);
        QCOMPARE(x.w.folders().setCurrentFolder(x.folder.filePath(QStringLiteral("none"))).number,
            ErrorNumber::PathNotFound);
        QCOMPARE(x.w.currentFolder(), x.folder.path());
        QVERIFY(x.w.folders().setCurrentFolder(QStringLiteral("/")).ok());
        QCOMPARE(x.w.currentFolder(), QStringLiteral("/"));
    }

    void refreshListsSeesNewEntries()
    {
        Window x;
        // The new file and folder are created behind the window's back and appear only after
        // refresh().
        makeFile(x.folder.filePath(QStringLiteral("new.txt")));
        QDir(x.folder.path()).mkdir(QStringLiteral("Zed"));
        x.w.folders().refresh();
        QVERIFY(x.files().contains(QStringLiteral("new.txt")));
        QTreeWidgetItem* current = x.child<FolderTree>("Dir1")->currentItem();
        QCOMPARE(current->child(current->childCount() - 1)->text(0), QStringLiteral("Zed"));
    }

    void undoAndLogCommandsTogether()
    {
        Window x;
        // Each setter drives both the menu entry and the toolbar button of its command.
        x.w.setUndoEnabled(false);
        x.w.setLogEnabled(true);
        QVERIFY(!x.w.findChild<QAction*>(QStringLiteral("mnuUndo"))->isEnabled());
        QVERIFY(!x.w.findChild<QAction*>(QStringLiteral("undo"))->isEnabled());
        QVERIFY(x.w.findChild<QAction*>(QStringLiteral("mnuViewLog"))->isEnabled());
        QVERIFY(x.w.findChild<QAction*>(QStringLiteral("log"))->isEnabled());
        x.w.setUndoEnabled(true);
        x.w.setLogEnabled(false);
        QVERIFY(x.w.findChild<QAction*>(QStringLiteral("undo"))->isEnabled());
        QVERIFY(!x.w.findChild<QAction*>(QStringLiteral("log"))->isEnabled());
    }

    void commandsEmitTheirSignals()
    {
        Window x;
        QStringList called;
        // Connects a lambda that logs the given name each time the signal fires, so the order of
        // emissions can be compared.
        const auto record = [&](auto signal, const char* name) {
            QObject::connect(&x.w, signal, &x.w, [&called, name] { called << QString::fromLatin1(name); });
        };
        record(&MainWindow::displayFilesRequested, "display");
        record(&MainWindow::undoRequested, "undo");
        record(&MainWindow::optionsRequested, "options");
        record(&MainWindow::manageFavouritesRequested, "favourites");
        record(&MainWindow::addFavouriteRequested, "add");
        record(&MainWindow::newVersionCheckRequested, "version");
        record(&MainWindow::aboutRequested, "about");
        // Commands that have both a menu entry and a toolbar button are triggered through each, so
        // their names appear twice.
        x.child<QPushButton>("Command1")->click();
        x.w.findChild<QAction*>(QStringLiteral("undo"))->trigger();
        x.w.findChild<QAction*>(QStringLiteral("mnuUndo"))->trigger();
        x.w.findChild<QAction*>(QStringLiteral("options"))->trigger();
        x.w.findChild<QAction*>(QStringLiteral("mnuOptions"))->trigger();
        x.w.findChild<QAction*>(QStringLiteral("fav"))->trigger();
        x.w.findChild<QAction*>(QStringLiteral("mnuManage"))->trigger();
        x.w.findChild<QAction*>(QStringLiteral("mnuAddCurrentPath"))->trigger();
        x.w.findChild<QAction*>(QStringLiteral("mnuNewVersion"))->trigger();
        x.w.findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
        QCOMPARE(called,
            strings({ "display", "undo", "undo", "options", "options", "favourites", "favourites", "add",
                "version", "about" }));
        // Emitting the signals neither shows a message nor writes the application's settings file.
        QVERIFY(x.messenger.shown().empty());
        QVERIFY(!QFile::exists(x.store.fileOf(App)));

        // Signals nobody connected do nothing.
        Window empty;
        empty.child<QPushButton>("Command1")->click();
        empty.w.findChild<QAction*>(QStringLiteral("undo"))->trigger();
        empty.w.findChild<QAction*>(QStringLiteral("fav"))->trigger();
        QVERIFY(empty.messenger.shown().empty());
    }

    void viewLogOpensTheLog()
    {
        Window x;
        x.w.findChild<QAction*>(QStringLiteral("log"))->trigger();
        x.w.findChild<QAction*>(QStringLiteral("mnuViewLog"))->trigger();
        const QUrl log = QUrl::fromLocalFile(x.home.dataFolder() + QStringLiteral("/Tamecase/Tamecase.log"));
        // The toolbar button and the menu entry both ask to open the same log file.
        QCOMPARE(x.opened, (QList<QUrl> { log, log }));
    }

    void help()
    {
        Window x;
        TestFolder program;
        // The help file does not exist yet, so the first trigger shows a message with an empty
        // caption and opens nothing.
        const QString helpFile = program.filePath(QStringLiteral("tamecase.html"));
        x.w.setHelpFile(helpFile);
        QAction* item = x.w.findChild<QAction*>(QStringLiteral("mnuHelp"));
        item->trigger();
        QCOMPARE(x.messenger.texts(),
            QStringList { QStringLiteral("Unable to start Help system.\rPress F1 to manually start Help") });
        QCOMPARE(x.messenger.shown()[0].caption, QString());
        QVERIFY(x.opened.isEmpty());

        // Once the file exists, the page is handed to fileOpenRequested and no second message is
        // shown.
        makeFile(helpFile, "<html></html>");
        item->trigger();
        QCOMPARE(x.opened, QList<QUrl> { QUrl::fromLocalFile(helpFile) });
        QCOMPARE(x.messenger.shown().size(), size_t(1));
    }

    void shippedHelpPage()
    {
        // The source tree and the built binary come from environment variables; the page must
        // exist in both places and mention the "Display Files" button.
        const QString source
            = qEnvironmentVariable("TAMECASE_SOURCE_DIR") + QStringLiteral("/share/tamecase.html");
        QFile page(source);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        QVERIFY(html.contains(QStringLiteral("<title>")));
        QVERIFY(html.contains(QStringLiteral("&amp;Display Files"))
            || html.contains(QStringLiteral("Display Files")));
        const QString built
            = QFileInfo(qEnvironmentVariable("TAMECASE_APP")).path() + QStringLiteral("/tamecase.html");
        QVERIFY2(QFileInfo::exists(built), qPrintable(built));
    }

    void exitAnsweredNoStoresNothing()
    {
        Window x;
        x.w.show();
        QSignalSpy confirmed(&x.w, &MainWindow::exitConfirmed);
        // With No as the answer, the window stays open, exitConfirmed is not emitted and nothing
        // is stored.
        x.messenger.answer(Messenger::Answer::No);
        x.w.requestClose();
        QCOMPARE(x.messenger.texts(), QStringList { QStringLiteral("Are you sure you want to Exit ?") });
        QCOMPARE(x.messenger.shown()[0].buttons, Messenger::Buttons::YesNo);
        QCOMPARE(x.messenger.shown()[0].icon, Messenger::Icon::None);
        QCOMPARE(x.messenger.shown()[0].caption, QString());
        QVERIFY(x.w.isVisible());
        QCOMPARE(confirmed.count(), 0);
        QVERIFY(!QFile::exists(x.store.fileOf(App)));
    }

    void exitAnsweredYesStoresPath()
    {
        Window x;
        x.w.show();
        QSignalSpy confirmed(&x.w, &MainWindow::exitConfirmed);
        // With Yes, the "E&xit" button hides the window and stores only the current path under
        // Settings.
        x.messenger.answer(Messenger::Answer::Yes);
        x.child<QPushButton>("Command2")->click();
        QCOMPARE(confirmed.count(), 1);
        QVERIFY(!x.w.isVisible());
        QCOMPARE(x.store.get(App, Settings, QStringLiteral("Path")), x.folder.path());
        QCOMPARE(x.store.getAll(App, Settings).size(), size_t(1));
    }

    void escapeAsksToExit()
    {
        Window x;
        x.w.show();
        // Waits for the window to become active, since the key event must reach it.
        QVERIFY(QTest::qWaitForWindowActive(&x.w));
        x.messenger.answer(Messenger::Answer::No);
        QTest::keyClick(&x.w, Qt::Key_Escape);
        QCOMPARE(x.messenger.texts(), QStringList { QStringLiteral("Are you sure you want to Exit ?") });
    }

    // Esc asks to exit from wherever the focus is, but in an open drop-down list it only
    // closes the list.
    void escapeInControls_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("dropDownOpen");
        QTest::newRow("drive list open") << "Drive1" << true;
        QTest::newRow("pattern box open") << "Combo1" << true;
        QTest::newRow("drive list") << "Drive1" << false;
        QTest::newRow("pattern box") << "Combo1" << false;
        QTest::newRow("folder tree") << "Dir1" << false;
        QTest::newRow("input bar") << "showpath" << false;
        QTest::newRow("file list") << "File1" << false;
    }
    void escapeInControls()
    {
        QFETCH(QString, control);
        QFETCH(bool, dropDownOpen);
        Window x;
        x.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&x.w));
        QSignalSpy confirmed(&x.w, &MainWindow::exitConfirmed);
        auto* widget = x.w.findChild<QWidget*>(control);
        QVERIFY(widget);
        widget->setFocus();
        // The focus can land inside the control rather than on it, so either case counts.
        QTRY_VERIFY(widget->hasFocus() || widget->isAncestorOf(QApplication::focusWidget()));
        const QStringList question { QStringLiteral("Are you sure you want to Exit ?") };
        // Only one No is queued, so if Esc in the open list had asked the question, the check on
        // the second Esc would fail.
        x.messenger.answer(Messenger::Answer::No);

        if (dropDownOpen) {
            auto* combo = qobject_cast<QComboBox*>(widget);
            combo->showPopup();
            QTRY_VERIFY(combo->view()->isVisible());
            QWidget* popup = QApplication::activePopupWidget();
            QVERIFY(popup);
            // As the platform delivers it: to the open list, which holds the keyboard.
            QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
            QTRY_VERIFY(!combo->view()->isVisible());
            QVERIFY(x.messenger.shown().empty());
            QVERIFY(x.w.isVisible());
            QCOMPARE(confirmed.count(), 0);
        }
        // Closed, the same control passes Esc on to "E&xit".
        QTest::keyClick(x.w.windowHandle(), Qt::Key_Escape);
        // Exactly one question, which shows that the Esc sent to the open list did not ask it.
        QCOMPARE(x.messenger.texts(), question);
        QCOMPARE(confirmed.count(), 0);
    }

    // Enter presses the button that has the focus, as Space does.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("called");
        QTest::addColumn<QStringList>("asked");
        const QStringList display { QStringLiteral("display") };
        const QStringList exit { QStringLiteral("Are you sure you want to Exit ?") };
        // Return, keypad Enter and Space each press "&Display Files"; Return on "E&xit" asks the
        // exit question instead.
        QTest::newRow("Display Files, Return")
            << "Command1" << int(Qt::Key_Return) << display << QStringList();
        QTest::newRow("Display Files, Enter") << "Command1" << int(Qt::Key_Enter) << display << QStringList();
        QTest::newRow("Display Files, Space") << "Command1" << int(Qt::Key_Space) << display << QStringList();
        QTest::newRow("Exit, Return") << "Command2" << int(Qt::Key_Return) << QStringList() << exit;
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QStringList, called);
        QFETCH(QStringList, asked);
        Window x;
        QStringList calls;
        QObject::connect(
            &x.w, &MainWindow::displayFilesRequested, &x.w, [&] { calls << QStringLiteral("display"); });
        x.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&x.w));
        auto* pushButton = x.w.findChild<QPushButton*>(button);
        pushButton->setFocus();
        QTRY_VERIFY(pushButton->hasFocus());
        // Answers the exit question for the Exit row; the other rows leave it unused.
        x.messenger.answer(Messenger::Answer::No);
        QTest::keyClick(pushButton, Qt::Key(key));
        QCOMPARE(calls, called);
        QCOMPARE(x.messenger.texts(), asked);
    }

    void bringToFrontRestores()
    {
        Window x;
        x.w.bringToFront();
        QVERIFY(!x.w.isVisible()); // the start-up has not shown it yet
        // Once start-up is over, bringToFront shows a minimised window again and restores it.
        x.w.setStarting(false);
        x.w.showMinimized();
        x.w.bringToFront();
        QVERIFY(x.w.isVisible());
        QVERIFY(!x.w.isMinimized());
    }
};

// Creates the QApplication the widgets need and runs each private slot as a test.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
