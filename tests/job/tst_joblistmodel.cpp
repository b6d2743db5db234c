// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/JobList.h"
#include "job/JobListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Appends rows named file0.txt, file1.txt and so on, all in the folder "/f/", so the number in
// each name matches the row's index; the tests below pick rows by that index.
void fill(JobList& list, int rows)
{
    for (int i = 0; i < rows; ++i)
        list.append(QStringLiteral("file%1.txt").arg(i), QStringLiteral("/f/"));
}

} // namespace

class TestJobListModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The model passes Qt's own consistency checks through a bulk change, a removal and an
    // edit.
    void passesModelTester()
    {
        // The tester is attached before any change, so it checks every signal the model sends
        // during the calls that follow.
        JobList list;
        JobListModel model(list);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Rows and fields are changed directly on the list between beginListChange and
        // endListChange, and the model is told of them only at the end.
        model.beginListChange();
        fill(list, 5);
        list[1].statusMark = JobItem::StatusMark::NewName;
        list[2].statusMark = JobItem::StatusMark::Problem;
        model.endListChange();
        // Three decorations are given, one for each status mark, indexed by the mark's value as
        // columnsAndMarks shows.
        model.setMarkDecorations({ QVariant(), QVariant(1), QVariant(2) });
        model.beginListChange();
        list[3].selected = true;
        // Only row 3 is selected, so removeUnselected leaves exactly one row, which the next check
        // confirms.
        list.removeUnselected();
        model.endListChange();
        QCOMPARE(model.rowCount(), 1);
        // setData is refused until the name is made editable (see editPutsTextIntoNewName), so
        // this switch is needed for the check to pass.
        model.setNameEditable(true);
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("x")));
    }

    void columnsAndMarks()
    {
        JobList list;
        fill(list, 3);
        list[1].statusMark = JobItem::StatusMark::NewName;
        list[2].statusMark = JobItem::StatusMark::Problem;
        list[2].details = JobItem::Details::Read;
        list[2].size = 2048;
        JobListModel model(list);
        // There are seven columns, and each caption is read through headerData in column order.
        QCOMPARE(model.columnCount(), 7);
        QStringList captions;
        for (int c = 0; c < model.columnCount(); ++c)
            captions << model.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(captions,
            QStringList({ QStringLiteral("Original Filename"), QStringLiteral("New Filename"),
                QStringLiteral("Last Modified"), QStringLiteral("Attributes"), QStringLiteral("Size"),
                QStringLiteral("Path"), QStringLiteral("Remarks") }));
        // A size of 2048 bytes is shown as 2048 / 1024 = "2 KB".
        QCOMPARE(model.data(model.index(2, JobList::Size)).toString(), QStringLiteral("2 KB"));
        QCOMPARE(model.data(model.index(2, JobList::Path)).toString(), QStringLiteral("/f/"));

        // Decorations are picked by status mark: row 0 keeps its initial mark and gets the first
        // entry, NewName gets the second and Problem the third.
        model.setMarkDecorations({ QVariant(QStringLiteral("none")), QVariant(QStringLiteral("done")),
            QVariant(QStringLiteral("problem")) });
        QCOMPARE(model.data(model.index(0, 0), Qt::DecorationRole).toString(), QStringLiteral("none"));
        QCOMPARE(model.data(model.index(1, 0), Qt::DecorationRole).toString(), QStringLiteral("done"));
        QCOMPARE(model.data(model.index(2, 0), Qt::DecorationRole).toString(), QStringLiteral("problem"));
        // Only column 0 carries the decoration; the same row in column 1 gives an invalid value.
        QVERIFY(!model.data(model.index(2, 1), Qt::DecorationRole).isValid());
        // StatusMarkRole gives the mark as an integer in any column, here 2 for Problem in column
        // 3.
        QCOMPARE(model.data(model.index(2, 3), JobListModel::StatusMarkRole).toInt(), 2);
    }

    // Editing the first column puts the text into "New Filename" only, and only once editing
    // has been switched on.
    void editPutsTextIntoNewName()
    {
        JobList list;
        fill(list, 2);
        list[1].selected = true;
        list[1].statusMark = JobItem::StatusMark::NewName;
        list[1].newName = QStringLiteral("File1.txt");
        JobListModel model(list);
        const QModelIndex label = model.index(1, 0);
        // Before setNameEditable(true), column 0 has no editable flag and setData returns false
        // without touching newName.
        QVERIFY(!(model.flags(label) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(label, QStringLiteral("early.txt")));
        QCOMPARE(list[1].newName, QStringLiteral("File1.txt"));

        model.setNameEditable(true);
        QVERIFY(model.flags(label) & Qt::ItemIsEditable);
        // The New Filename column itself never becomes editable; edits go through column 0 only.
        QVERIFY(!(model.flags(model.index(1, 1)) & Qt::ItemIsEditable));
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(label, QStringLiteral("Holiday.jpg")));
        QCOMPARE(list[1].newName, QStringLiteral("Holiday.jpg"));
        QCOMPARE(list[1].originalName, QStringLiteral("file1.txt"));
        // Column 0 still displays the original name after the edit, while the text lands in
        // newName, and the selection and mark stay as they were.
        QCOMPARE(model.data(label).toString(), QStringLiteral("file1.txt"));
        QCOMPARE(list[1].selected, true);
        QCOMPARE(list[1].statusMark, JobItem::StatusMark::NewName);
        // Exactly one dataChanged is emitted, and its top-left and bottom-right are the same
        // NewName cell of row 1.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].toModelIndex(), model.index(1, JobList::NewName));
        QCOMPARE(changed[0][1].toModelIndex(), model.index(1, JobList::NewName));
    }

    // A bulk change is one reset, never a signal per row.
    void bulkChangeIsOneReset()
    {
        JobList list;
        JobListModel model(list);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // A thousand appends plus a change to every row between the bracket calls must produce a
        // single modelReset, with no insert or change signals.
        model.beginListChange();
        fill(list, 1000);
        for (JobItem& row : list.rows())
            row.details = JobItem::Details::Read;
        model.endListChange();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(model.rowCount(), 1000);
    }
};

QTEST_GUILESS_MAIN(TestJobListModel)
#include "tst_joblistmodel.moc"
