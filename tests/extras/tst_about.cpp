// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalHandler.h"
#include "TestSupport.h"

#include "extras/widgets/AboutDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts()
    {
        // The owner's icon is a freshly filled pixmap, so a matching cacheKey below shows the
        // dialog took its icon from the owner.
        QWidget owner;
        QPixmap picture(32, 32);
        picture.fill(Qt::darkCyan);
        owner.setWindowIcon(QIcon(picture));
        AboutDialog about(&owner);
        auto text
            = [&](const char* name) { return about.findChild<QLabel*>(QString::fromLatin1(name))->text(); };
        QCOMPARE(about.windowTitle(), QStringLiteral("About Tamecase 4.0"));
        QCOMPARE(text("lblTitle"), QStringLiteral("Tamecase 4.0"));
        QCOMPARE(text("lblVersion"), QStringLiteral("Version 4.0.6"));
        QCOMPARE(text("lbldefine"),
            QStringLiteral(
                "Renames filenames individually or in batches to suit personal taste and requirements."));
        // Free software, no warranty, and the licence named with its version.
        for (const char* words : { "free software", "GNU General Public License",
                 "version 3 or (at your option) any later version", "NO WARRANTY" })
            QVERIFY2(text("lblWarning").contains(QLatin1String(words)), words);
        QVERIFY(!about.findChild<QLabel*>(QStringLiteral("picIcon"))->pixmap().isNull());
        QCOMPARE(about.windowIcon().cacheKey(), owner.windowIcon().cacheKey());
        auto* ok = about.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        QVERIFY(ok->isDefault());
        // No minimise or maximise buttons, and equal minimum and maximum sizes keep the dialog at
        // one fixed size.
        QVERIFY(!(about.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QCOMPARE(about.minimumSize(), about.maximumSize());
    }

    void closedByOkEnterAndEscape_data()
    {
        QTest::addColumn<int>("key"); // 0: click OK
        QTest::newRow("OK") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void closedByOkEnterAndEscape()
    {
        QFETCH(int, key);
        AboutDialog about;
        // The handler runs on the modal dialog once exec has shown it and closes it by OK or by
        // the row's key; exec returns only after that, and handled must count exactly one dialog.
        ModalHandler handler([&](QWidget* w) {
            if (key == 0)
                w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            else
                QTest::keyClick(w, Qt::Key(key));
        });
        about.exec();
        QCOMPARE(handler.handled(), 1);
        QVERIFY(!about.isVisible());
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
