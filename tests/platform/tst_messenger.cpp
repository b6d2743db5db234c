// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalHandler.h"
#include "ScriptedMessenger.h"
#include "TestSupport.h"

#include "platform/ProgramInfo.h"
#include "platform/widgets/QtMessenger.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

using Answer = Messenger::Answer;
using Buttons = Messenger::Buttons;
using Icon = Messenger::Icon;
// QTest::addColumn and QFETCH need both enums registered as metatypes before they can be used as
// data columns.
Q_DECLARE_METATYPE(Messenger::Answer)
Q_DECLARE_METATYPE(Messenger::Buttons)

class TestMessenger : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With no answer queued, ScriptedMessenger returns a default for each button set: OK or Yes
    // for most sets, but Cancel or Ignore for sets with Retry, so code that asks again on Retry
    // does not repeat forever.
    void scriptedDefaults_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("OK") << Buttons::Ok << Answer::Ok;
        QTest::newRow("OK, Cancel") << Buttons::OkCancel << Answer::Ok;
        QTest::newRow("Yes, No") << Buttons::YesNo << Answer::Yes;
        QTest::newRow("Yes, No, Cancel") << Buttons::YesNoCancel << Answer::Yes;
        QTest::newRow("Retry, Cancel never loops") << Buttons::RetryCancel << Answer::Cancel;
        QTest::newRow("Abort, Retry, Ignore never loops") << Buttons::AbortRetryIgnore << Answer::Ignore;
    }
    void scriptedDefaults()
    {
        QFETCH(Buttons, buttons);
        QFETCH(Answer, answer);
        ScriptedMessenger m;
        QCOMPARE(m.show(QStringLiteral("t"), QString(), buttons, Icon::None), answer);
    }

    // Queued answers are used in order, one per show call; once the queue is empty the default
    // returns, as the third call shows with Cancel for RetryCancel.
    void scriptedAnswersInOrderAndRecords()
    {
        ScriptedMessenger m;
        m.answer(Answer::No);
        m.answer(Answer::Retry);
        QCOMPARE(
            m.show(QStringLiteral("first\r\nline"), QStringLiteral("Cap"), Buttons::YesNo, Icon::Question),
            Answer::No);
        QCOMPARE(
            m.show(QStringLiteral("second"), QString(), Buttons::RetryCancel, Icon::None), Answer::Retry);
        QCOMPARE(
            m.show(QStringLiteral("third"), QString(), Buttons::RetryCancel, Icon::None), Answer::Cancel);
        // texts() keeps each text exactly as passed, "\r\n" included, while QtMessenger converts
        // line breaks (see qtBoxTextCaptionAndIcon).
        QCOMPARE(m.texts(),
            (QStringList {
                QStringLiteral("first\r\nline"), QStringLiteral("second"), QStringLiteral("third") }));
        QCOMPARE(m.shown()[0].caption, QStringLiteral("Cap"));
        QCOMPARE(m.shown()[0].buttons, Buttons::YesNo);
        QCOMPARE(m.shown()[0].icon, Icon::Question);
        m.clear();
        QVERIFY(m.shown().empty());
    }

    // Each row gives the button set, the captions the box must show (sorted, as the test sorts
    // what it reads), the standard button to click, and the answer that click must produce.
    void qtBoxButtonSets_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("press");
        QTest::addColumn<Answer>("answer");
        QTest::newRow("OK") << Buttons::Ok << strings({ "OK" }) << int(QMessageBox::Ok) << Answer::Ok;
        QTest::newRow("OK, Cancel") << Buttons::OkCancel << strings({ "Cancel", "OK" })
                                    << int(QMessageBox::Cancel) << Answer::Cancel;
        QTest::newRow("Yes, No") << Buttons::YesNo << strings({ "No", "Yes" }) << int(QMessageBox::No)
                                 << Answer::No;
        QTest::newRow("Yes, No, Cancel") << Buttons::YesNoCancel << strings({ "Cancel", "No", "Yes" })
                                         << int(QMessageBox::Yes) << Answer::Yes;
        QTest::newRow("Retry, Cancel") << Buttons::RetryCancel << strings({ "Cancel", "Retry" })
                                       << int(QMessageBox::Retry) << Answer::Retry;
        QTest::newRow("Abort, Retry, Ignore")
            << Buttons::AbortRetryIgnore << strings({ "Abort", "Ignore", "Retry" })
            << int(QMessageBox::Ignore) << Answer::Ignore;
    }
    void qtBoxButtonSets()
    {
        QFETCH(Buttons, buttons);
        QFETCH(QStringList, shown);
        QFETCH(int, press);
        QFETCH(Answer, answer);
        QStringList captions;
        // The handler's callback receives the shown widget; here it reads the box's button
        // captions and clicks one, which ends the show call below.
        ModalHandler handler([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            for (QAbstractButton* b : box->buttons())
                captions << b->text().remove(u'&');
            // press holds a QMessageBox::StandardButton stored as an int in the data row, and is
            // cast back here.
            box->button(QMessageBox::StandardButton(press))->click();
        });
        QtMessenger m;
        QCOMPARE(m.show(QStringLiteral("text"), QStringLiteral("Caption"), buttons, Icon::None), answer);
        // Sorting removes any dependence on the order in which the box lays out its buttons.
        captions.sort();
        QCOMPARE(captions, shown);
    }

    void qtBoxTextCaptionAndIcon()
    {
        QString text, caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        ModalHandler handler([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            text = box->text();
            caption = box->windowTitle();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        QtMessenger m;
        m.show(QStringLiteral("one\r\ntwo\rthree\r\rfive"), QString(), Buttons::Ok, Icon::Critical);
        // Each "\r\n" and each lone "\r" becomes "\n", so "three\r\rfive" gives two breaks and
        // keeps an empty line.
        QCOMPARE(text, QStringLiteral("one\ntwo\nthree\n\nfive"));
        // An empty caption makes the box's window title the program's title.
        QCOMPARE(caption, ProgramInfo::title());
        QCOMPARE(caption, QStringLiteral("Tamecase 4.0"));
        QCOMPARE(icon, QMessageBox::Critical);
    }

    // Escape yields the box's escape answer: No for Yes/No, and Cancel for Retry/Cancel.
    void qtBoxEscapeAnswers()
    {
        ModalHandler handler([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        QtMessenger m;
        QCOMPARE(m.show(QStringLiteral("Exit?"), QString(), Buttons::YesNo, Icon::None), Answer::No);
        QCOMPARE(
            m.show(QStringLiteral("Again?"), QString(), Buttons::RetryCancel, Icon::None), Answer::Cancel);
    }
};

// Unlike the GUI-less mains in the other tests, QTEST_MAIN creates a QApplication, which
// QMessageBox needs.
QTEST_MAIN(TestMessenger)
#include "tst_messenger.moc"
