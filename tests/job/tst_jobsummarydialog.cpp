// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalHandler.h"
#include "TestSupport.h"
#include "job/widgets/JobSummaryDialog.h"

#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

class TestJobSummaryDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The checks run inside the ModalHandler callback, which receives the modal widget that
    // showJobSummary opens; clicking OK there closes the dialog.
    void showsTheFiguresAndClosesWithOk()
    {
        JobSummary s;
        s.listed = 20;
        s.selected = 15;
        s.renamed = 5;
        s.previewSeconds = 0.125f;
        s.renameSeconds = 2.0f;

        QWidget main;
        // Filled so the parent's window icon is not null; the dialog's own icon is checked below.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::red);
        main.setWindowIcon(QIcon(pixmap));

        bool inspected = false;
        ModalHandler handler([&](QWidget* modal) {
            auto* dialog = qobject_cast<JobSummaryDialog*>(modal);
            QVERIFY(dialog);
            inspected = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Job Complete"));
            QVERIFY(!dialog->windowIcon().isNull());
            // Times and the percentage go through the same JobSummary helpers with the system
            // locale, so the expected texts hold under any locale.
            const QStringList values { QStringLiteral("20"), QStringLiteral("15"), QStringLiteral("5"),
                JobSummary::secondsText(0.125f, QLocale::system()),
                JobSummary::secondsText(2.0f, QLocale::system()),
                JobSummary::percentText(66.666666, QLocale::system()) };
            // Row i pairs caption(i) with values[i], so values must hold at least FigureCount
            // entries in figure order.
            for (int i = 0; i < JobSummary::FigureCount; ++i) {
                QCOMPARE(dialog->captionLabel(i)->text(), JobSummary::caption(i));
                QCOMPARE(dialog->valueLabel(i)->text(), values[i]);
            }
            QCOMPARE(dialog->okButton()->text(), QStringLiteral("OK"));
            dialog->okButton()->click();
        });
        showJobSummary(s, &main);
        // A failing QVERIFY inside the lambda only returns from the lambda, so this flag shows the
        // checks actually ran.
        QVERIFY(inspected);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(TestJobSummaryDialog)
#include "tst_jobsummarydialog.moc"
