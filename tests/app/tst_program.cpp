// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultyFileSystem.h"
#include "ModalHandler.h"
#include "ScriptedMessenger.h"
#include "TestSupport.h"

#include "app/CommandLine.h"
#include "app/Startup.h"
#include "app/widgets/FolderBrowser.h"
#include "app/widgets/MainWindow.h"
#include "app/widgets/Program.h"
#include "extras/widgets/AboutDialog.h"
#include "job/Job.h"
#include "job/widgets/JobSummaryDialog.h"
#include "job/widgets/JobWindow.h"
#include "platform/FileSystem.h"
#include "platform/ProgramInfo.h"
#include "settings/Options.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/OptionsDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileSystemWatcher>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// The desktop program on test services, its main window showing a temporary folder.
struct Desk {
    TestHome home;
    TestFolder dir;
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FaultyFileSystem fs { *posix };
    SettingsStore store { fs };
    ScriptedMessenger messenger;
    Options options { &store };
    Program program { { options, store, fs, messenger, StartupPlaces::ofThisProgram() } };

    Desk()
    {
        program.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        program.setWeedPauseMs(0);
        program.setPatterns(Startup::filePatterns());
        show(dir.path());
    }
    // The start-up without a folder, its dialogs accepted and the first-run question answered.
    void startWithoutFolder()
    {
        store.save(ProgramInfo::application(), SettingsKeys::Settings, SettingsKeys::ShellExt, u"1"_s);
        ModalHandler closer([](QWidget* modal) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->accept();
        });
        program.start(CommandLine());
    }
    void show(const QString& folder)
    {
        QVERIFY(program.mainWindow().folders().setCurrentFolder(folder).ok());
    }
    QStringList mainFileList()
    {
        auto* list = program.mainWindow().findChild<QListWidget*>(u"File1"_s);
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
};

QStringList fullPaths(const Job& job)
{
    QStringList out;
    for (const JobItem& row : job.list().rows())
        out << row.oldFullPath();
    return out;
}

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "&Display Files" opens the job window maximised with every row selected; a second one
    // while it is open appends to the same window; closing it refreshes the main window's
    // lists; after closing, the next one opens a fresh window.
    void displayFilesOpensAndReusesTheWindow()
    {
        Desk desk;
        const QString x = desk.dir.path() + u"/x"_s;
        const QString y = desk.dir.path() + u"/y"_s;
        QVERIFY(QDir().mkpath(x));
        QVERIFY(QDir().mkpath(y));
        makeFile(x + u"/x1"_s);
        makeFile(y + u"/y1"_s);
        QVERIFY(!desk.program.jobWindow());

        desk.show(x);
        desk.program.mainWindow().findChild<QPushButton*>(u"Command1"_s)->click();
        JobWindow* form = desk.program.jobWindow();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(form->windowState() & Qt::WindowMaximized);
        QVERIFY(form->listView()->isVisible());
        Job* job = desk.program.job();
        QVERIFY(job);
        QCOMPARE(fullPaths(*job), QStringList({ x + u"/x1"_s }));
        QCOMPARE(job->list().text(0, JobList::Size), u"0 bytes"_s);

        form->listView()->clearSelection();
        QVERIFY(!job->list()[0].selected);
        desk.show(y);
        desk.program.displayFiles();
        QCOMPARE(desk.program.jobWindow(), form);
        QCOMPARE(desk.program.job(), job);
        QCOMPARE(fullPaths(*job), QStringList({ x + u"/x1"_s, y + u"/y1"_s }));
        QCOMPARE(form->listView()->selectionModel()->selectedRows().size(), 2);
        QVERIFY(job->list()[0].selected && job->list()[1].selected);
        QCOMPARE(desk.messenger.texts(),
            QStringList({ u"Press OK to begin searching for files in "_s + x + u'/',
                u"Press OK to begin searching for files in "_s + y + u'/' }));

        makeFile(y + u"/y2"_s);
        QPointer<JobWindow> first(form);
        form->closeButton()->click();
        QCOMPARE(desk.mainFileList(), QStringList({ u"y1"_s, u"y2"_s }));
        QVERIFY(!desk.program.jobWindow());
        QVERIFY(!desk.program.job());
        QTRY_VERIFY(first.isNull());

        desk.program.displayFiles();
        QVERIFY(desk.program.jobWindow());
        QCOMPARE(fullPaths(*desk.program.job()), QStringList({ y + u"/y1"_s, y + u"/y2"_s }));
    }

    // Enter on the focused "&Display Files" opens the job window; the message asked while it
    // fills belongs to the job window, which keeps the focus when the message closes, and the
    // focus is on "&Preview".
    void enterOnDisplayFilesOpensTheJobWindow()
    {
        TestHome home;
        TestFolder dir;
        makeFile(dir.filePath(u"a.txt"_s));
        const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
        FileSystem& fs = *posix;
        SettingsStore store { fs };
        Options options { &store };
        struct ParentRecorder : ScriptedMessenger {
            std::function<QWidget*()> parent;
            QList<QWidget*> parents;
            Answer show(const QString& text, const QString& caption, Buttons buttons, Icon icon) override
            {
                parents << parent();
                return ScriptedMessenger::show(text, caption, buttons, icon);
            }
        } messenger;
        Program program { { options, store, fs, messenger, StartupPlaces::ofThisProgram() } };
        messenger.parent = [&program] { return program.messageParent(); };
        program.setWeedPauseMs(0);
        MainWindow& main = program.mainWindow();
        program.setPatterns(Startup::filePatterns());
        QVERIFY(main.folders().setCurrentFolder(dir.path()).ok());
        main.setStarting(false);
        QVERIFY(QTest::qWaitForWindowActive(&main));

        auto* display = main.findChild<QPushButton*>(u"Command1"_s);
        display->setFocus();
        QTRY_VERIFY(display->hasFocus());
        QTest::keyClick(display, Qt::Key_Return);
        JobWindow* form = program.jobWindow();
        QVERIFY(form);
        QCOMPARE(messenger.texts(),
            QStringList { u"Press OK to begin searching for files in "_s + dir.path() + u'/' });
        QCOMPARE(messenger.parents, QList<QWidget*> { form });
        QCOMPARE(program.job()->list().count(), 1);
        QTRY_COMPARE(QApplication::activeWindow(), form);
        QVERIFY(form->jobButton()->hasFocus());
        // Outside a listing the active window owns the messages.
        QCOMPARE(program.messageParent(), form);
    }

    // An empty folder leaves the window open and empty, after the no-files message.
    void emptyFolderKeepsTheWindowOpen()
    {
        Desk desk;
        desk.options.recurse.set(true);
        desk.program.displayFiles();
        QVERIFY(desk.program.jobWindow());
        QVERIFY(desk.program.job()->list().isEmpty());
        QCOMPARE(desk.messenger.texts(),
            QStringList({ u"Press OK to begin searching files in "_s + desk.dir.path(),
                u"There are no files in this directory"_s }));
    }

    // Closing the job window refreshes the main window's lists; when that fails, Retry tries
    // again and Cancel leaves the job window open.
    void closeRetriesFailedRefresh_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("fails once, Retry") << 1 << int(Messenger::Answer::Retry) << true;
        QTest::newRow("fails, Cancel") << -1 << int(Messenger::Answer::Cancel) << false;
    }
    void closeRetriesFailedRefresh()
    {
        QFETCH(int, failures);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        Desk desk;
        makeFile(desk.dir.path() + u"/a.txt"_s);
        desk.program.displayFiles();
        QPointer<JobWindow> form(desk.program.jobWindow());
        QVERIFY(form);
        desk.messenger.clear();

        desk.fs.listFaults.insert(desk.dir.path(), { ErrorNumber::DeviceIo, failures });
        desk.messenger.answer(Messenger::Answer(answer));
        form->closeButton()->click();
        QCOMPARE(desk.messenger.shown().size(), size_t(1));
        const ScriptedMessenger::Shown& shown = desk.messenger.shown()[0];
        QCOMPARE(shown.text, u"An error has been trapped !\r\nPress RETRY to retry."_s);
        QCOMPARE(shown.caption, u"Error Trapped !"_s);
        QCOMPARE(shown.buttons, Messenger::Buttons::RetryCancel);
        if (closed) {
            QVERIFY(!desk.program.jobWindow());
            QTRY_VERIFY(form.isNull());
            return;
        }
        QCOMPARE(desk.program.jobWindow(), form.data());
        QVERIFY(form->isVisible());

        // Once the folder can be listed again, the window closes.
        desk.fs.listFaults.clear();
        form->closeButton()->click();
        QVERIFY(!desk.program.jobWindow());
        QTRY_VERIFY(form.isNull());
    }

    // A job reports to the main window: the undo command follows the journal.
    void jobEnablesUndo()
    {
        Desk desk;
        makeFile(desk.dir.path() + u"/a b.txt"_s);
        desk.options.loadStartupValues();
        MainWindow& main = desk.program.mainWindow();
        main.setUndoEnabled(false);
        desk.program.displayFiles();
        JobWindow* form = desk.program.jobWindow();
        QVERIFY(form);
        form->jobButton()->click();
        QCOMPARE(desk.program.job()->list()[0].newName, u"A B.txt"_s);
        QVERIFY(!main.findChild<QAction*>(u"mnuUndo"_s)->isEnabled());
        ModalHandler summaryCloser([](QWidget* modal) {
            auto* done = qobject_cast<JobSummaryDialog*>(modal);
            QVERIFY(done);
            done->okButton()->click();
        });
        form->jobButton()->click();
        QCOMPARE(summaryCloser.handled(), 1);
        QVERIFY(main.findChild<QAction*>(u"mnuUndo"_s)->isEnabled());
        QVERIFY(main.findChild<QAction*>(u"undo"_s)->isEnabled());
    }

    // A job of tamecase-cli in the shown folder: when the user comes back to the main window,
    // Undo follows the journal and the file list shows the new names; opening the Tools menu
    // looks at the journal too.
    void windowSeesAJobOfTheCommandLine()
    {
        Desk desk;
        makeFile(desk.dir.path() + u"/a b.txt"_s);
        MainWindow& main = desk.program.mainWindow();
        main.setUndoEnabled(false);
        main.show();
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QCOMPARE(desk.mainFileList(), QStringList { u"a b.txt"_s });

        auto* watcher = main.folders().findChild<QFileSystemWatcher*>();
        QVERIFY(watcher);
        QSignalSpy changed(watcher, &QFileSystemWatcher::directoryChanged);
        const ProcessRun cli
            = runProcess(qEnvironmentVariable("TAMECASE_CLI"), { u"--apply"_s, desk.dir.path() });
        QVERIFY2(cli.exitCode == 0, cli.err.constData());
        QVERIFY(changed.count() > 0 || changed.wait());
        QVERIFY(!main.findChild<QAction*>(u"mnuUndo"_s)->isEnabled());

        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QVERIFY(main.findChild<QAction*>(u"mnuUndo"_s)->isEnabled());
        QCOMPARE(desk.mainFileList(), QStringList { u"A B.txt"_s });

        // The journal gone by another hand: the Tools menu sees it as it opens.
        QVERIFY(QFile::remove(desk.home.dataFolder() + u"/Tamecase/backup.dat"_s));
        QMenu* tools = nullptr;
        for (QMenu* menu : main.findChildren<QMenu*>())
            tools = menu->title() == u"&Tools"_s ? menu : tools;
        QVERIFY(tools);
        Q_EMIT tools->aboutToShow();
        QVERIFY(!main.findChild<QAction*>(u"mnuUndo"_s)->isEnabled());
    }

    // Options set in the dialog opened from the main window reach the next job's preview:
    // first the case rule and a replace pair, then serial numbering with a prefix.
    void optionsDialogReachesTheJob()
    {
        Desk desk;
        makeFile(desk.dir.path() + u"/alpha beta.txt"_s);
        MainWindow& main = desk.program.mainWindow();
        for (const QString& note : { u"1"_s, u"2"_s, u"3"_s, u"5"_s }) // the guider notes silenced
            desk.store.save(u"Tamecase"_s, u"HideTips"_s, note, u"1"_s);
        desk.program.loadOptionsDialog();
        desk.options.loadStartupValues();
        QAction* options = main.findChild<QAction*>(u"mnuOptions"_s);
        QVERIFY(options);

        // Drives the options dialog with edit; closes any other modal window (guider notes).
        auto openOptions = [&](const std::function<void(OptionsDialog&)>& edit) {
            ModalHandler handler([&](QWidget* modal) {
                auto* dialog = qobject_cast<OptionsDialog*>(modal);
                if (!dialog) {
                    modal->close();
                    return;
                }
                edit(*dialog);
                dialog->findChild<QPushButton*>(u"Command1"_s)->click();
            });
            options->trigger();
            QTRY_VERIFY(handler.handled() >= 1);
        };
        auto preview = [&] {
            desk.program.displayFiles();
            JobWindow* form = desk.program.jobWindow();
            form->jobButton()->click();
            const QString name = desk.program.job()->list()[0].newName;
            form->close();
            return name;
        };

        openOptions([&](OptionsDialog& d) {
            d.findChild<QRadioButton*>(u"optcase2"_s)->click(); // ALL CAPS
            desk.messenger.answer(Messenger::Answer::Yes); // "Confirm Advanced Mode Activation"
            d.findChild<QPushButton*>(u"Command3"_s)->click();
            d.findChild<QCheckBox*>(u"chkreplace"_s)->click();
            // Keys go to the combo box, as typing does; it hands them to its edit line.
            auto* replaceEntry = d.findChild<QComboBox*>(u"cnv"_s);
            for (const QString& text : { u"beta"_s, u"gamma"_s }) {
                replaceEntry->setEditText(text);
                QTest::keyClick(replaceEntry, Qt::Key_Return);
            }
        });
        QCOMPARE(desk.options.nameCase(), 2);
        QCOMPARE(desk.options.replaceEnabled(), true);
        QCOMPARE(desk.options.replaceList().back(), (ReplacePair { u"beta"_s, u"gamma"_s }));
        QCOMPARE(preview(), u"ALPHA GAMMA.txt"_s);

        openOptions([&](OptionsDialog& d) {
            d.findChild<QCheckBox*>(u"chkSerial"_s)->click();
            d.findChild<QCheckBox*>(u"chkSuggest"_s)->click();
            QLineEdit* prefix = d.findChild<QLineEdit*>(u"txtPrefix"_s);
            prefix->selectAll();
            QTest::keyClicks(prefix, u"Trip"_s); // the number brings its sign place
        });
        QCOMPARE(desk.options.serialNaming(), true);
        QCOMPARE(preview(), u"TRIP 1.txt"_s);
    }

    // When no application opens the log or the help file, a message names the file and the
    // folder it is in.
    void openingFailsVisibly_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("view log") << "mnuViewLog";
        QTest::newRow("log button") << "log";
        QTest::newRow("help") << "mnuHelp";
    }
    void openingFailsVisibly()
    {
        QFETCH(QString, item);
        Desk desk;
        MainWindow& main = desk.program.mainWindow();
        TestFolder program;
        const QString helpFile = program.filePath(u"tamecase.html"_s);
        makeFile(helpFile, "<html></html>");
        main.setHelpFile(helpFile);
        main.setLogEnabled(true);
        QList<QUrl> tried;
        desk.program.setUrlOpener([&](const QUrl& url) {
            tried << url;
            return false;
        });
        main.findChild<QAction*>(item)->trigger();
        QCOMPARE(tried.size(), 1);
        const QString path = tried[0].toLocalFile();
        const QFileInfo file(path);
        QCOMPARE(desk.messenger.texts(), QStringList { Program::cannotOpenMessage(path) });
        const QString text = desk.messenger.texts().constFirst();
        QVERIFY2(text.contains(file.fileName()), qPrintable(text));
        QVERIFY2(text.contains(file.absolutePath()), qPrintable(text));
        QVERIFY(text.startsWith(u"Unable to open "_s));
    }

    // "&About" shows the about box, modal over the main window, each time; nothing is stored.
    void aboutBox()
    {
        Desk desk;
        MainWindow& main = desk.program.mainWindow();
        QStringList seen;
        ModalHandler handler([&](QWidget* w) {
            auto* about = qobject_cast<AboutDialog*>(w);
            QVERIFY(about);
            QCOMPARE(about->parentWidget(), &main);
            seen << about->windowTitle();
            QTest::keyClick(about, Qt::Key_Escape);
        });
        main.findChild<QAction*>(u"mnuAbout"_s)->trigger();
        main.findChild<QAction*>(u"mnuAbout"_s)->trigger();
        QCOMPARE(seen, QStringList({ u"About Tamecase 4.0"_s, u"About Tamecase 4.0"_s }));
        QVERIFY(!QFile::exists(desk.store.fileOf(u"Tamecase"_s)));
    }

    void folderCommandsStoreShellExt()
    {
        Desk desk;
        desk.program.addFolderCommands();
        QCOMPARE(desk.store.get(u"Tamecase"_s, u"Settings"_s, u"ShellExt"_s), u"1"_s);
        desk.program.removeFolderCommands();
        QCOMPARE(desk.store.get(u"Tamecase"_s, u"Settings"_s, u"ShellExt"_s), u"0"_s);
    }

    // A later start's folder opens as a start with it would: with "/r" its tree is listed in
    // the job window. While a job window is open a message names the folder and the job stays
    // as it is; while a modal window is open the folder waits for it to close.
    void handedOverFolder()
    {
        Desk desk;
        desk.startWithoutFolder();
        const QString folder = desk.dir.path() + u"/ends in quote\""_s;
        const QString other = desk.dir.path() + u"/other"_s;
        for (const QString& file :
            QStringList { folder + u"/b"_s, folder + u"/A"_s, folder + u"/sub/c"_s, other + u"/o"_s })
            makeFile(file);

        desk.options.renameFolders.set(true);
        desk.program.openHandedOver(CommandLine({ folder, u"/r"_s }));
        Job* job = desk.program.job();
        QVERIFY(job);
        QCOMPARE(fullPaths(*job), QStringList({ folder + u"/A"_s, folder + u"/b"_s, folder + u"/sub/c"_s }));
        QCOMPARE(desk.program.mainWindow().currentFolder(), folder);
        // "/r" held for that job only.
        QVERIFY(!desk.options.recurse());
        QVERIFY(desk.options.renameFolders());
        desk.options.renameFolders.set(false);

        desk.program.openHandedOver(CommandLine({ other }));
        QCOMPARE(desk.messenger.texts().last(), Program::finishJobFirstMessage(other));
        QCOMPARE(desk.messenger.texts().last(),
            u"Please finish the current job first, then open this folder again:\r"_s + other);
        QCOMPARE(desk.program.job(), job);
        QCOMPARE(job->list().count(), 3);
        QCOMPARE(desk.program.mainWindow().currentFolder(), folder);

        QPointer<JobWindow> window(desk.program.jobWindow());
        window->closeButton()->click();
        QTRY_VERIFY(window.isNull());
        QDialog modal(&desk.program.mainWindow());
        bool waited = false;
        QTimer::singleShot(0, &modal, [&] { desk.program.openHandedOver(CommandLine({ other })); });
        QTimer::singleShot(600, &modal, [&] {
            waited = !desk.program.jobWindow();
            modal.reject();
        });
        modal.exec();
        QVERIFY(waited);
        QTRY_VERIFY(desk.program.job());
        QCOMPARE(fullPaths(*desk.program.job()), QStringList { other + u"/o"_s });
    }

    // A handed-over folder that cannot be opened gets one message naming it; the current
    // folder stays and no job starts.
    void handedOverFolderThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("entry"); // made in the test folder; "" for none
        QTest::addColumn<QString>("given"); // what is handed over, "@" standing for the test folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QString() << u"@/gone"_s << u"Path not found"_s;
        QTest::newRow("a file") << u"file"_s << u"@/file"_s << u"Path not found"_s;
        QTest::newRow("a FIFO") << u"fifo"_s << u"@/fifo"_s << u"Path not found"_s;
        QTest::newRow("relative") << u"sub/x"_s << u"sub"_s << u"Not an absolute path"_s;
        QTest::newRow("empty") << QString() << QString() << u"Not an absolute path"_s;
    }
    void handedOverFolderThatCannotBeOpened()
    {
        QFETCH(QString, entry);
        QFETCH(QString, given);
        QFETCH(QString, reason);
        Desk desk;
        desk.startWithoutFolder();
        const QString start = desk.program.mainWindow().currentFolder();
        if (entry == u"fifo"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(desk.dir.filePath(entry)).constData(), 0600), 0);
        else if (!entry.isEmpty())
            makeFile(desk.dir.filePath(entry));
        given.replace(u'@', desk.dir.path());
        const qsizetype before = desk.messenger.texts().size();

        // The running program's own folder holds what a relative path names.
        const QString old = QDir::currentPath();
        const auto restore = qScopeGuard([&] { QDir::setCurrent(old); });
        QVERIFY(QDir::setCurrent(desk.dir.path()));
        desk.program.openHandedOver(CommandLine({ given, u"/r"_s }));
        QCOMPARE(desk.messenger.texts().size(), before + 1);
        QCOMPARE(desk.messenger.texts().last(), Startup::cannotOpenHandedOverMessage(given, reason));
        QVERIFY(desk.messenger.texts().last().startsWith(u"This folder cannot be opened:\r"_s + given));
        QVERIFY(!desk.program.jobWindow());
        QCOMPARE(desk.program.mainWindow().currentFolder(), start);
        QVERIFY(!desk.options.recurse());
    }
};

QTEST_MAIN(TestProgram)
#include "tst_program.moc"
