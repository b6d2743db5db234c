/*
 * Tests the controller that gathers a folder's files into the job window (Form2) each time
 * displayFiles is called. The first test follows one window's life: it opens maximised, a second
 * call appends rows to it and reselects every row, and each call shows a start prompt through the
 * messenger. Pressing the close button clears the controller's window pointer, runs the main-list
 * refresh callback once and lets the form be deleted, and the next call opens a fresh window. The
 * second test shows that an empty folder still leaves a window open.
 */
#include "TestSupport.h"

#include "app/widgets/JobWindowController.h"
#include "job/widgets/Form2.h"
#include "platform/FileSystem.h"
#include "platform/Messenger.h"
#include "settings/Options.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads each row's oldFullPath in list order, so a test can compare the whole gathered list, and
// the order rows were appended, in one QCOMPARE.
QStringList fullPaths(Form2& form)
{
    QStringList out;
    for (const JobItem& row : form.list().rows())
        out << row.oldFullPath();
    return out;
}

} // namespace

class TestJobWindowController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "&Display Files" opens the job window maximised with every row selected; a second one
    // while it is open appends to the same window; after closing, the next one opens a fresh
    // window.
    void displayFilesOpensAndReusesTheWindow()
    {
        // Two folders with one file each let the rows added by the second displayFiles call be
        // told apart from the first.
        QTemporaryDir dir;
        const QString x = dir.path() + QStringLiteral("/x");
        const QString y = dir.path() + QStringLiteral("/y");
        QVERIFY(QDir().mkpath(x));
        QVERIFY(QDir().mkpath(y));
        makeFile(x + QStringLiteral("/x1"));
        makeFile(y + QStringLiteral("/y1"));

        Options options;
        PosixFileSystem fs;
        ScriptedMessenger messenger;
        JobWindowController controller(options, fs, messenger);
        // Fixed so the "0 bytes" size text checked below does not depend on the test machine's
        // locale.
        controller.setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
        int opened = 0;
        int refreshes = 0;
        // Counts how many windows were made, and checks that each new form is still empty when the
        // callback runs.
        controller.setWindowOpened([&](Form2& form) {
            ++opened;
            QVERIFY(form.list().isEmpty());
        });
        controller.setRefreshMainLists([&] { ++refreshes; });
        QVERIFY(!controller.window());

        controller.displayFiles(x);
        Form2* form = controller.window();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(form->windowState() & Qt::WindowMaximized);
        QVERIFY(form->listView()->isVisible());
        QCOMPARE(fullPaths(*form), QStringList({ x + QStringLiteral("/x1") }));
        // The size column holds formatted text rather than a number.
        QCOMPARE(form->list()[0].size, QStringLiteral("0 bytes"));

        // Clearing the view's selection also clears the row's selected flag, so the next call has
        // to reselect the rows.
        form->listView()->clearSelection();
        QVERIFY(!form->list()[0].selected);
        controller.displayFiles(y);
        QCOMPARE(controller.window(), form);
        QCOMPARE(opened, 1);
        QCOMPARE(fullPaths(*form), QStringList({ x + QStringLiteral("/x1"), y + QStringLiteral("/y1") }));
        // Both the old and the new row end up selected, so each call selects every row and not
        // only the ones it added.
        QCOMPARE(form->listView()->selectionModel()->selectedRows().size(), 2);
        QVERIFY(form->list()[0].selected && form->list()[1].selected);
        // There is one prompt per call, and with the default options the folder path ends in '/';
        // compare the shorter prompt in the empty-folder test.
        QCOMPARE(messenger.texts(),
            QStringList({ QStringLiteral("Press OK to begin searching for files in ") + x + u'/',
                QStringLiteral("Press OK to begin searching for files in ") + y + u'/' }));

        // The guard shows when the form is actually deleted. That happens only once events are
        // processed, so QTRY_VERIFY below keeps spinning the loop until the guard clears.
        QPointer<Form2> first(form);
        form->closeButton()->click();
        QCOMPARE(refreshes, 1);
        // The controller lets go of the window as soon as it is closed, before the form itself is
        // gone.
        QVERIFY(!controller.window());
        QTRY_VERIFY(first.isNull());

        // After the close, a new window starts empty, so x1 from the first window does not come
        // back.
        controller.displayFiles(y);
        QCOMPARE(opened, 2);
        QVERIFY(controller.window());
        QCOMPARE(fullPaths(*controller.window()), QStringList({ y + QStringLiteral("/y1") }));
    }

    // An empty folder leaves the window open and empty, after the no-files message.
    void emptyFolderKeepsTheWindowOpen()
    {
        QTemporaryDir dir;
        Options options;
        // With chksubdir set to 1, the prompt reads "searching files in" and the path has no
        // trailing '/'.
        options.chksubdir.set(1);
        PosixFileSystem fs;
        ScriptedMessenger messenger;
        JobWindowController controller(options, fs, messenger);
        controller.displayFiles(dir.path());
        QVERIFY(controller.window());
        QVERIFY(controller.window()->list().isEmpty());
        // The start prompt is followed by the no-files notice, and the window stays open
        // regardless.
        QCOMPARE(messenger.texts(),
            QStringList({ QStringLiteral("Press OK to begin searching files in ") + dir.path(),
                QStringLiteral("There are no files in this directory") }));
    }
};

// Creates the QApplication the widgets need and runs each private slot as a test.
QTEST_MAIN(TestJobWindowController)
#include "tst_jobwindowcontroller.moc"
