// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalHandler.h"
#include "ScriptedMessenger.h"
#include "TestSupport.h"
#include "job/Gatherer.h"
#include "job/Job.h"
#include "job/JobListModel.h"
#include "job/widgets/JobSession.h"
#include "job/widgets/JobSummaryDialog.h"
#include "job/widgets/JobWindow.h"
#include "platform/FileSystem.h"
#include "rules/widgets/SuggestionDialog.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Lists only files, sorted by name, so results on disk can be compared as plain lists.
QStringList onDisk(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A job window with its session and its dialogs, as the program opens it, minus the main
// window: every message box is answered by the test.
struct Desk {
    TestHome home;
    TestFolder dir;
    // Members are built in declaration order: fs refers to posix, store is built on fs, and
    // options on store, so this order must be kept.
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FileSystem& fs = *posix;
    SettingsStore store { fs };
    Options options { &store };
    ScriptedMessenger messenger;
    // QPointer becomes null once the window deletes itself on close, so the destructor deletes it
    // only if it is still alive.
    QPointer<JobWindow> form;
    Job* job = nullptr;
    // Each updateHistory call appends the folder to history, and each undoAvailable call appends
    // its flag to undo.
    QStringList history;
    std::vector<bool> undo;

    Desk() { options.loadStartupValues(); }
    ~Desk() { delete form.data(); }
    QString folder() const { return dir.path() + u'/'; }

    // Opens the window and gathers the folder into it, as "&Display Files" does.
    JobWindow* displayFiles()
    {
        form = new JobWindow;
        form->setAttribute(Qt::WA_DeleteOnClose);
        auto* session = new JobSession(*form, options, store, fs, messenger);
        session->setWeedPauseMs(0);
        job = &session->job();
        JobDriver::Hooks& h = job->driver().hooks();
        // The hooks are replaced so the test can record history and undo, and the suggestion and
        // summary dialogs open over this window, where ModalHandler answers them.
        h.updateHistory = [this] { history << folder(); };
        h.undoAvailable = [this](bool exists) { undo.push_back(exists); };
        JobWindow* window = form;
        h.showSuggestions = [window](SuggestionList& list) { SuggestionDialog::ask(list, window); };
        h.showDone = [window](const JobSummary& summary) { showJobSummary(summary, window); };
        form->showMaximized();
        Gatherer gatherer(options, fs, messenger, *form, job->list());
        // The locale is fixed, so texts such as "2 of 3 files done" do not depend on the machine's
        // settings.
        gatherer.displayFiles(dir.path(), u"*.*"_s, QLocale(QLocale::English, QLocale::UnitedKingdom));
        return form;
    }
};

} // namespace

class TestJobSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A first complete job through the real widgets: list, preview, begin, summary.
    void firstCompleteJob()
    {
        Desk desk;
        // "Done.txt" is already in the expected form, so only two of the three files get new
        // names.
        for (const char* name : { "mY fIle.TXT", "other file.txt", "Done.txt" })
            makeFile(desk.folder() + QString::fromLatin1(name), "x");
        JobWindow* form = desk.displayFiles();
        QVERIFY(form);
        QCOMPARE(desk.job->list().count(), 3);
        QCOMPARE(form->jobButton()->text(), u"&Preview"_s);
        QCOMPARE(form->closeButton()->text(), u"&Cancel"_s);

        // The first click only previews: the folder is recorded in history once, and OK becomes
        // the default button.
        QTest::mouseClick(form->jobButton(), Qt::LeftButton);
        QCOMPARE(desk.history, QStringList { desk.folder() });
        QCOMPARE(form->jobButton()->text(), u"&Begin"_s);
        QCOMPARE(form->closeButton()->text(), u"OK"_s);
        QVERIFY(form->closeButton()->isDefault());
        QCOMPARE(form->resultText(), u"2 of 3 files done"_s);
        // Rows in listing order: "Done.txt", "mY fIle.TXT", "other file.txt".
        QCOMPARE(desk.job->list()[1].newName, u"My File.txt"_s);

        QString summary;
        // Closes the summary dialog as it opens, recording its title and the third value label
        // before pressing OK.
        ModalHandler summaryCloser([&](QWidget* modal) {
            auto* done = qobject_cast<JobSummaryDialog*>(modal);
            QVERIFY(done);
            summary = done->windowTitle() + u'|' + done->valueLabel(2)->text();
            done->okButton()->click();
        });
        QTest::mouseClick(form->jobButton(), Qt::LeftButton);
        QCOMPARE(summary, u"Job Complete|2"_s);
        QCOMPARE(
            onDisk(desk.dir.path()), (QStringList { u"Done.txt"_s, u"My File.txt"_s, u"Other File.txt"_s }));
        // After the job, the store holds the count of renamed files, undo was reported once as
        // available, and a backup file exists in the data folder.
        QCOMPARE(desk.store.get(u"Tamecase"_s, u"Settings"_s, u"fcount"_s), u"2"_s);
        QVERIFY(!form->jobButton()->isEnabled());
        QCOMPARE(desk.undo, std::vector<bool> { true });
        QVERIFY(QFile::exists(desk.home.dataFolder() + u"/Tamecase/backup.dat"_s));
    }

    // After the preview, Enter presses "OK": the window closes and nothing is renamed.
    void enterAfterPreviewCloses()
    {
        Desk desk;
        makeFile(desk.folder() + u"a b.txt"_s, "x");
        JobWindow* form = desk.displayFiles();
        QVERIFY(form);
        QTest::mouseClick(form->jobButton(), Qt::LeftButton);
        QPointer<JobWindow> guard(form);
        // Return triggers the default button, OK, which closes the window without renaming
        // anything.
        QTest::keyClick(form, Qt::Key_Return);
        // The close may finish later, so this polls; the guard is null if the window has already
        // deleted itself.
        QTRY_VERIFY(!guard || !guard->isVisible());
        QCOMPARE(onDisk(desk.dir.path()), QStringList { u"a b.txt"_s });
    }

    // Serial naming with suggestions: the dialog appears, the user's edit reaches the names.
    void serialWithSuggestions()
    {
        Desk desk;
        // The names Holiday 001 to 003 share the beginning "Holiday ", which the dialog offers;
        // the handler replaces it with "Trip".
        for (int i = 1; i <= 3; ++i)
            makeFile(desk.folder() + u"Holiday 00%1.jpg"_s.arg(i), "x");
        desk.options.serialNaming.set(true);
        desk.options.nameCase.set(4);
        desk.options.capsAfter.set(false);
        JobWindow* form = desk.displayFiles();
        QVERIFY(form);

        QString seen;
        ModalHandler suggestionCloser([&](QWidget* modal) {
            auto* dialog = qobject_cast<SuggestionDialog*>(modal);
            QVERIFY(dialog);
            auto* table = dialog->findChild<QAbstractItemView*>();
            QVERIFY(table);
            const QModelIndex cell = table->model()->index(0, 0);
            seen = cell.data().toString();
            table->model()->setData(cell, u"Trip"_s);
            dialog->close();
        });
        QTest::mouseClick(form->jobButton(), Qt::LeftButton);
        QCOMPARE(seen, u"Holiday "_s);
        QStringList names;
        for (const JobItem& row : desk.job->list().rows())
            names << row.newName;
        // Sorted, because only the names themselves are under test, not the order of the rows.
        names.sort();
        QCOMPARE(names, (QStringList { u"Trip 1.jpg"_s, u"Trip 2.jpg"_s, u"Trip 3.jpg"_s }));
    }

    // A click on a column's header orders the rows by it and drops the preview shown; a second
    // click reverses the order; the header shows which. Alt+Up moves the selected rows, a drop
    // of dragged rows puts them before the row under them. The next preview numbers in the
    // order made, and once the job is done nothing moves.
    void headerClickOrdersAndDropsThePreview()
    {
        Desk desk;
        // Each c file holds its own name as its content, so after renaming readFile shows which
        // file became "n 1.txt"; big.txt at 3000 bytes is the largest.
        for (const char* name : { "c10.txt", "c2.txt", "c1.txt" })
            makeFile(desk.folder() + QString::fromLatin1(name), name);
        makeFile(desk.folder() + u"big.txt"_s, QByteArray(3000, 'b'));
        desk.options.serialNaming.set(true);
        desk.options.autoSuggest.set(false);
        desk.options.prefixText.set(u"n"_s);
        desk.options.nameCase.set(4);
        desk.options.capsAfter.set(false);
        JobWindow* form = desk.displayFiles();
        QVERIFY(form);
        const auto names = [&] {
            QStringList out;
            for (const JobItem& row : desk.job->list().rows())
                out << row.originalName + u'>' + row.newName;
            return out;
        };
        QTest::mouseClick(form->jobButton(), Qt::LeftButton);
        QCOMPARE(form->jobButton()->text(), u"&Begin"_s);
        // The preview numbers the rows in listing order: big, c1, c10, c2.
        QCOMPARE(
            names(), strings({ "big.txt>n 1.txt", "c1.txt>n 2.txt", "c10.txt>n 3.txt", "c2.txt>n 4.txt" }));

        QHeaderView* header = form->listView()->horizontalHeader();
        // Clicks the middle of the column's header section.
        const auto clickHeader = [&](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2));
        };
        clickHeader(JobList::Size);
        QCOMPARE(form->jobButton()->text(), u"&Preview"_s);
        QCOMPARE(form->closeButton()->text(), u"&Cancel"_s);
        QCOMPARE(form->resultText(), QString());
        // The sizes are c1.txt 6, c2.txt 6, c10.txt 7 and big.txt 3000 bytes; the c1/c2 tie keeps
        // listing order, and the new names are cleared.
        QCOMPARE(names(), strings({ "c1.txt>", "c2.txt>", "c10.txt>", "big.txt>" }));
        QVERIFY(header->isSortIndicatorShown());
        QCOMPARE(header->sortIndicatorSection(), int(JobList::Size));
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(form->listView()->selectionModel()->selectedRows().size(), 4);

        clickHeader(JobList::Size);
        // A second click reverses the order from its end, so the tie now puts c2 before c1.
        QCOMPARE(names(), strings({ "big.txt>", "c10.txt>", "c2.txt>", "c1.txt>" }));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        clickHeader(JobList::OriginalName);
        // Clicking Original Filename orders by name with numbers by value: c1, c2, c10.
        QCOMPARE(names(), strings({ "big.txt>", "c1.txt>", "c2.txt>", "c10.txt>" }));
        QCOMPARE(header->sortIndicatorSection(), int(JobList::OriginalName));
        // A column that orders nothing leaves rows and indicator as they are.
        clickHeader(JobList::Path);
        QCOMPARE(names(), strings({ "big.txt>", "c1.txt>", "c2.txt>", "c10.txt>" }));
        QCOMPARE(header->sortIndicatorSection(), int(JobList::OriginalName));

        // Alt+Up on the last row; the row stays selected and current, the indicator goes.
        QTableView* view = form->listView();
        view->setFocus();
        view->selectionModel()->setCurrentIndex(
            view->model()->index(3, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTest::keyClick(view, Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(names(), strings({ "big.txt>", "c1.txt>", "c10.txt>", "c2.txt>" }));
        QCOMPARE(view->currentIndex().row(), 2);
        QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
        QVERIFY(!header->isSortIndicatorShown());

        // Rows dropped before the first one.
        JobListModel& model = form->model();
        // The indexes lie in rows 2 and 3 (c10 and c2), in different columns; dropping before row
        // 0 moves both rows to the top in the model, and the call returns false.
        std::unique_ptr<QMimeData> dragged(model.mimeData({ model.index(2, 0), model.index(3, 1) }));
        QVERIFY(!model.dropMimeData(dragged.get(), Qt::MoveAction, 0, 0, QModelIndex()));
        QCOMPARE(names(), strings({ "c10.txt>", "c2.txt>", "big.txt>", "c1.txt>" }));

        // All rows are selected so the preview covers each of them, numbered in the order just
        // made.
        view->selectAll();
        QTest::mouseClick(form->jobButton(), Qt::LeftButton);
        QCOMPARE(
            names(), strings({ "c10.txt>n 1.txt", "c2.txt>n 2.txt", "big.txt>n 3.txt", "c1.txt>n 4.txt" }));
        ModalHandler summaryCloser([](QWidget* modal) {
            if (auto* done = qobject_cast<JobSummaryDialog*>(modal))
                done->okButton()->click();
        });
        QTest::mouseClick(form->jobButton(), Qt::LeftButton);
        // The content "c10.txt" shows that "n 1.txt" is the former c10.txt, so the renaming
        // followed the manual order.
        QCOMPARE(readFile(desk.folder() + u"n 1.txt"_s), QByteArray("c10.txt"));
        // Once the job is done, a header click reorders nothing, shows no indicator, and dragging
        // is off.
        clickHeader(JobList::OriginalName);
        QCOMPARE(
            names(), strings({ "c10.txt>n 1.txt", "c2.txt>n 2.txt", "big.txt>n 3.txt", "c1.txt>n 4.txt" }));
        QVERIFY(!header->isSortIndicatorShown());
        QVERIFY(!view->dragEnabled());
    }
};

QTEST_MAIN(TestJobSession)
#include "tst_jobsession.moc"
