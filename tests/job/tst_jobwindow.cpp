// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/JobListModel.h"
#include "job/widgets/JobWindow.h"
#include "platform/FileSystem.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Rows "n0", "n1", ... added the way the logic adds them: inside one list update.
void fill(JobWindow& form, int rows, std::initializer_list<int> selected = {})
{
    form.beginListUpdate();
    for (int i = 0; i < rows; ++i)
        form.model().list().append(QStringLiteral("n%1").arg(i), QStringLiteral("/f/"));
    for (int i : selected)
        form.model().list()[i].selected = true;
    form.endListUpdate();
}

QList<int> selectedFlags(const JobWindow& form)
{
    QList<int> out;
    const JobList& list = const_cast<JobWindow&>(form).model().list();
    for (int i = 0; i < list.count(); ++i) {
        if (list[i].selected)
            out << i;
    }
    return out;
}

QList<int> selectedInView(const JobWindow& form)
{
    QList<int> out;
    for (const QModelIndex& index : form.listView()->selectionModel()->selectedRows())
        out << index.row();
    std::sort(out.begin(), out.end());
    return out;
}

void clickRow(JobWindow& form, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTableView* view = form.listView();
    const QRect rect = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, rect.center());
}

QLineEdit* openEditor()
{
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

} // namespace

class TestJobWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingState()
    {
        JobList list;
        JobWindow form;
        form.showList(list);
        form.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QCOMPARE(form.windowTitle(), QStringLiteral("Tamecase Job Dashboard"));
        QVERIFY(!form.isModal());
        QVERIFY(form.windowState() & Qt::WindowMaximized);
        QCOMPARE(form.minimumSize(), QSize(453, 234));
        QCOMPARE(form.jobButton()->text(), QStringLiteral("&Preview"));
        QVERIFY(form.jobButton()->font().bold());
        QVERIFY(form.jobButton()->isDefault());
        QCOMPARE(form.closeButton()->text(), QStringLiteral("&Cancel"));
        QVERIFY(!form.listView()->isVisible()); // until the first listing
        QCOMPARE(
            form.listView()->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Remarks"));

        form.doing(QStringLiteral("Seeking /f/"));
        QCOMPARE(form.doingText(), QStringLiteral("Seeking /f/"));
        form.setResultText(QStringLiteral("7 of 10 files done"));
        QCOMPARE(form.resultText(), QStringLiteral("7 of 10 files done"));
        form.setProgressMaximum(10);
        form.setProgress(10);
        QCOMPARE(form.progressBar()->value(), 10);
        form.setProgress(0);
        QCOMPARE(form.progressBar()->value(), 0);

        fill(form, 2, { 1 });
        QVERIFY(form.listView()->isVisible());
        QCOMPARE(selectedInView(form), QList<int>({ 1 }));
    }

    // Ctrl+A and Ctrl+Shift+A select every row; A alone does not; mouse selection reaches the
    // rows' flags.
    void selectAllAndMouseSelection()
    {
        JobList list;
        JobWindow form;
        form.showList(list);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        fill(form, 5, { 0 });
        QCOMPARE(selectedInView(form), QList<int>({ 0 }));
        form.listView()->setFocus();

        QTest::keyClick(form.listView(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selectedFlags(form), QList<int>({ 0, 1, 2, 3, 4 }));

        clickRow(form, 2);
        QCOMPARE(selectedFlags(form), QList<int>({ 2 }));
        clickRow(form, 4, Qt::ControlModifier);
        QCOMPARE(selectedFlags(form), QList<int>({ 2, 4 }));

        QTest::keyClick(form.listView(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(selectedFlags(form), QList<int>({ 0, 1, 2, 3, 4 }));

        clickRow(form, 1);
        QTest::keyClick(form.listView(), Qt::Key_A);
        QCOMPARE(selectedFlags(form), QList<int>({ 1 }));
        QCOMPARE(selectedInView(form), QList<int>({ 1 }));
    }

    // The in-place edit of the label: off before the first press of the job button; then the
    // typed text becomes "New Filename", the label keeps the original name, Esc cancels, and
    // neither Enter nor Esc in the editor reaches the window's buttons.
    void handEditOfNewName()
    {
        JobList list;
        JobWindow form;
        form.showList(list);
        int presses = 0;
        int closes = 0;
        form.setJobButtonHandler([&] { ++presses; });
        form.setCloseHandler([&] {
            ++closes;
            return true;
        });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        fill(form, 3);
        list[1].statusMark = JobItem::StatusMark::NewName;
        list[1].newName = QStringLiteral("N1");
        QTableView* view = form.listView();
        view->setFocus();
        clickRow(form, 1);

        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY(!openEditor());

        form.jobButton()->click();
        QCOMPARE(presses, 1);
        QVERIFY(form.model().nameEditable());

        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit* editor = openEditor();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("n1"));
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("Holiday.jpg"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(list[1].newName, QStringLiteral("Holiday.jpg"));
        QCOMPARE(list[1].originalName, QStringLiteral("n1"));
        QCOMPARE(list[1].selected, true);
        QCOMPARE(list[1].statusMark, JobItem::StatusMark::NewName);
        QCOMPARE(view->model()->index(1, 0).data().toString(), QStringLiteral("n1"));
        QCOMPARE(presses, 1);

        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        editor = openEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("Other"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!openEditor());
        QCOMPARE(list[1].newName, QStringLiteral("Holiday.jpg"));
        QCOMPARE(closes, 0);
        QVERIFY(form.isVisible());

        // A click on the label of a row that is already selected starts the edit too.
        clickRow(form, 2);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
            view->visualRect(view->model()->index(2, 0)).center());
        QTRY_VERIFY(openEditor());
        QTest::keyClick(openEditor(), Qt::Key_Escape);
    }

    // After every fill each column is wide enough for its widest text, the status mark of
    // the first column included, also when the widest text is in one row of many; a column
    // the user has dragged to a width keeps it through the next fill.
    void columnsFitTheirTexts()
    {
        JobList list;
        JobWindow form;
        form.showList(list);
        form.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTableView* view = form.listView();
        const QString longName = QStringLiteral("A Rather Long New Filename, Written Out In Full");

        auto fillRows = [&](int rows, int wide, const QString& wideNewName) {
            form.beginListUpdate();
            for (int i = 0; i < rows; ++i) {
                const bool w = i == wide;
                QVERIFY(
                    list.append(w ? QStringLiteral("a wide original name.txt") : QStringLiteral("n%1").arg(i),
                        w ? QStringLiteral("/a/folder/with/a/long/path/") : QStringLiteral("/f/")));
                JobItem& row = list[list.count() - 1];
                row.newName = w ? wideNewName : QStringLiteral("N%1").arg(i);
                row.details = JobItem::Details::Read;
                row.modifiedSecs = w ? 1797157605 : 1767225600; // 13 Dec 2026 10:26:45, 1 Jan 2026
                row.attributes = Attribute::ReadOnly | Attribute::Archive;
                row.size = w ? 1023 : 1024;
                row.statusMark = JobItem::StatusMark::NewName;
            }
            form.endListUpdate();
        };
        auto wholeTextShows = [&](int row, int userSized = -1) {
            for (int c = 0; c < JobList::Remarks; ++c) {
                if (c == userSized)
                    continue;
                const QModelIndex index = view->model()->index(row, c);
                if (view->columnWidth(c) < view->sizeHintForIndex(index).width()) {
                    qWarning(
                        "column %d: %d for %s", c, view->columnWidth(c), qPrintable(index.data().toString()));
                    return false;
                }
            }
            return true;
        };

        fillRows(1000, 700, longName);
        QVERIFY(wholeTextShows(700));
        QVERIFY(view->columnWidth(JobList::LastModified)
            > QFontMetrics(view->font()).horizontalAdvance(list.text(700, JobList::LastModified)));
        // Short texts: the captions still show.
        QHeaderView* header = view->horizontalHeader();
        QVERIFY(view->columnWidth(JobList::Attributes) >= header->sectionSizeHint(JobList::Attributes));

        // The user drags the right edge of "Path" 40 pixels to the left.
        const int path = JobList::Path;
        const int before = view->columnWidth(path);
        const int edge = header->sectionViewportPosition(path) + header->sectionSize(path) - 1;
        const int y = header->height() / 2;
        QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge, y));
        QTest::mouseMove(header->viewport(), QPoint(edge - 40, y));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge - 40, y));
        const int dragged = view->columnWidth(path);
        QVERIFY2(dragged < before, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(dragged)));

        // A second listing with a longer name: the other columns follow, "Path" stays.
        const int newNameBefore = view->columnWidth(JobList::NewName);
        fillRows(1, 0, longName + QStringLiteral(", Twice As Long As Before.txt"));
        QCOMPARE(view->columnWidth(path), dragged);
        QVERIFY(view->columnWidth(JobList::NewName) > newNameBefore);
        QVERIFY(wholeTextShows(1000, path));
    }

    // Enter presses the job button when the list has the focus; Esc and the close button close
    // the window once the close handler (the main window's refresh) allows it; a disabled close
    // button or a refusing handler keeps it open.
    void buttonsAndClosing()
    {
        JobList list;
        auto* form = new JobWindow;
        form->showList(list);
        form->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<JobWindow> alive(form);
        int presses = 0;
        int refreshes = 0;
        form->setJobButtonHandler([&] { ++presses; });
        bool mayClose = false;
        form->setCloseHandler([&] {
            ++refreshes;
            return mayClose;
        });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        fill(*form, 2);
        form->listView()->setFocus();
        QTest::keyClick(form->listView(), Qt::Key_Return);
        QCOMPARE(presses, 1);

        form->closeButton()->setEnabled(false);
        QTest::keyClick(form->listView(), Qt::Key_Escape);
        QVERIFY(!form->close());
        QVERIFY(form->isVisible());
        QCOMPARE(refreshes, 0);

        // The handler refuses (the user cancelled a failed refresh): the window stays.
        form->closeButton()->setEnabled(true);
        QTest::keyClick(form->listView(), Qt::Key_Escape);
        QCOMPARE(refreshes, 1);
        QVERIFY(form->isVisible());

        mayClose = true;
        QTest::keyClick(form->listView(), Qt::Key_Escape);
        QCOMPARE(refreshes, 2);
        QTRY_VERIFY(alive.isNull());

        auto* second = new JobWindow;
        second->showList(list);
        second->setAttribute(Qt::WA_DeleteOnClose);
        alive = second;
        second->setCloseHandler([&] {
            ++refreshes;
            return true;
        });
        second->show();
        second->closeButton()->click();
        QCOMPARE(refreshes, 3);
        QTRY_VERIFY(alive.isNull());
    }
};

QTEST_MAIN(TestJobWindow)
#include "tst_jobwindow.moc"
