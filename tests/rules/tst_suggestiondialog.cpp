// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConverterRig.h"
#include "ModalHandler.h"

#include "rules/SuggestionList.h"
#include "rules/widgets/SuggestionDialog.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Returns the model behind the tree named "lstSuggest", or null when the dialog has no such tree,
// so callers can QVERIFY the result before using it.
QAbstractItemModel* modelOf(QWidget* dialog)
{
    auto* view = dialog->findChild<QTreeView*>(u"lstSuggest"_s);
    return view ? view->model() : nullptr;
}

}

class TestSuggestionDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsTheList()
    {
        // Row 1 carries the default mark and row 0 does not, so both appearances can be checked.
        SuggestionList list { { u"Holiday "_s, u"/trip/"_s, false }, { u"File"_s, u"/scans/"_s, true } };
        SuggestionDialog dialog(list);
        QCOMPARE(dialog.windowTitle(), u"Pre-Serialization Auto Suggestion"_s);
        auto* label = dialog.findChild<QLabel*>();
        QVERIFY(label);
        // The label text is compared exactly, spelling and line break included.
        QCOMPARE(label->text(),
            u"These are the suggestion of filename prefizes, which have been automatically suggested by "
            u"Tamecase, "
            "based on individual folder contents.\nYou may double click on any suggestion and manually alter it too."_s);
        auto* proceed = dialog.findChild<QPushButton*>();
        QVERIFY(proceed);
        QCOMPARE(proceed->text(), u"Proceed"_s);
        QVERIFY(proceed->isDefault());

        QAbstractItemModel* model = modelOf(&dialog);
        QVERIFY(model);
        // Checks the model's answers for consistency for as long as the tester lives, reporting
        // any breach as a test failure. It stays alive through the setData call below.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->columnCount(), 2);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"Suggestion"_s);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), u"Directory"_s);
        QCOMPARE(model->index(1, 1).data().toString(), u"/scans/"_s);
        // Only the suggestion column can be edited; the directory column is for display only.
        QVERIFY(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
        QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));
        // The default mark shows in both cells of its row, as blue text and a tooltip. An unmarked
        // row returns no data for either role at all.
        for (int column = 0; column < 2; ++column) {
            QCOMPARE(model->index(1, column).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
            QCOMPARE(model->index(1, column).data(Qt::ToolTipRole).toString(), u"Default Prefix Assumed"_s);
            QVERIFY(!model->index(0, column).data(Qt::ForegroundRole).isValid());
            QVERIFY(!model->index(0, column).data(Qt::ToolTipRole).isValid());
        }
        // setData writes through to the list given to the dialog. The changed text clears the
        // default mark, so the blue goes too.
        QVERIFY(model->setData(model->index(1, 0), u"Scan "_s));
        QCOMPARE(list[1].suggestion, u"Scan "_s);
        QVERIFY(!model->index(1, 1).data(Qt::ForegroundRole).isValid());

        // The parts keep their places when the window is resized.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(700, 400);
        // The resize is only requested above; QTRY_COMPARE waits until the window system applies
        // it.
        QTRY_COMPARE(dialog.width(), 700);
        auto* view = dialog.findChild<QTreeView*>();
        // The list keeps the style's margin on both sides.
        const int margin = dialog.style()->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &dialog);
        // QRect::right() is left plus width minus 1, hence the extra 1.
        QTRY_COMPARE(view->geometry().right(), dialog.width() - 1 - margin);
        QCOMPARE(view->geometry().left(),
            dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &dialog));
        QVERIFY(label->geometry().bottom() < view->geometry().top());
        QVERIFY(view->geometry().bottom() < proceed->geometry().top());
        // Centred to within one pixel, because halving an odd width rounds.
        QVERIFY(qAbs(proceed->geometry().center().x() - dialog.width() / 2) <= 1);
        // The two columns share the viewport's whole width between them.
        QCOMPARE(view->header()->sectionSize(0) + view->header()->sectionSize(1), view->viewport()->width());
    }

    // The user edits a suggestion in the dialog; the pipeline puts the edited text in front.
    void editReachesTheNames_data()
    {
        QTest::addColumn<QString>("how");
        // Each row names one way of leaving the dialog, either with the editor still open or after
        // closing it; every way must keep the edit.
        QTest::newRow("Proceed with the edit still open") << "proceed";
        QTest::newRow("title bar with the edit still open") << "close";
        QTest::newRow("Enter ends the edit, Enter proceeds") << "enter";
        QTest::newRow("Enter ends the edit, Esc proceeds") << "escape";
    }
    void editReachesTheNames()
    {
        QFETCH(QString, how);
        TestFolder dir;
        const HolidayJob job(dir.path());
        ConverterRig rig;
        rig.plainSerial();
        rig.options.autoSuggest.set(true);
        SuggestionList list;
        fillSuggestions(list, JobDriver::openedFolders(job.jobs, JobDriver::computeStartsFolder(job.jobs)),
            rig.options, rig.fs);
        // The holiday job's second folder gets the default "File"; this is the row edited below.
        QCOMPARE(list.size(), size_t(2));
        QCOMPARE(list[1].suggestion, u"File"_s);
        rig.converter.setSuggestions(&list);

        // Set only at the end of act, so a failed check inside it leaves this false and the
        // QVERIFY after ask fails.
        bool acted = false;
        // A failed check leaves the dialog open: it is closed then, so that nothing is left waiting.
        const auto act = [&](QWidget* dialog) {
            auto* tree = dialog->findChild<QTreeView*>(u"lstSuggest"_s);
            QVERIFY(tree);
            const QModelIndex cell = tree->model()->index(1, 0);
            // The cell has no rectangle until the view is laid out on screen, so the test waits
            // for one.
            QTRY_VERIFY(tree->visualRect(cell).isValid());
            // A double click as the window system delivers it: press, release, double click, release.
            const QPoint at = tree->visualRect(cell).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
            // The editor the view opened on the cell; null here means the double click started no
            // edit.
            auto* editor = qobject_cast<QLineEdit*>(tree->indexWidget(cell));
            QVERIFY(editor);
            // Selecting everything first makes the typed text replace "File" instead of adding to
            // it.
            editor->selectAll();
            QTest::keyClicks(editor, u"Scan "_s);
            if (how == u"proceed") {
                QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
            } else if (how == u"close") {
                dialog->close();
            } else {
                // Return commits the edit and closes the editor, while the dialog stays open for
                // the second key.
                QTest::keyClick(editor, Qt::Key_Return);
                QTRY_VERIFY(!tree->indexWidget(cell));
                QVERIFY(dialog->isVisible());
                // Escape, like Return, closes the dialog here, and the checks after ask show that
                // the edit is kept either way.
                QTest::keyClick(tree, how == u"enter" ? Qt::Key_Return : Qt::Key_Escape);
            }
            QVERIFY(!dialog->isVisible());
            acted = true;
        };
        // The callback receives the modal dialog; a dialog still visible after act is closed so
        // that ask can return.
        ModalHandler handler([&](QWidget* dialog) {
            act(dialog);
            if (dialog->isVisible())
                dialog->close();
        });
        // Blocks until the dialog is closed.
        SuggestionDialog::ask(list);
        QVERIFY(acted);
        QCOMPARE(list[1].suggestion, u"Scan "_s);
        QVERIFY(!list[1].isDefault);

        // The edited row now feeds the names; the rows of the first folder are untouched.
        const QStringList names = rig.previewPass(job.jobs, true);
        QCOMPARE(names.size(), 16);
        QCOMPARE(names.first(), u"Holiday  1.jpg"_s);
        QCOMPARE(names[1], u"Holiday  2.jpg"_s);
        // "Scan " keeps its own space and the sign place adds a second, as in
        // suggestionInFrontOfTheNumber.
        QCOMPARE(names.last(), u"Scan  16.jpg"_s);
    }
};

// The dialog is actually shown, so this test needs a full widget application.
QTEST_MAIN(TestSuggestionDialog)
#include "tst_suggestiondialog.moc"
