// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalHandler.h"
#include "ScriptedMessenger.h"
#include "TestSupport.h"

#include "app/CommandLine.h"
#include "app/widgets/MainWindow.h"
#include "app/widgets/Program.h"
#include "app/widgets/SplashWindow.h"
#include "extras/TipOfDay.h"
#include "extras/widgets/TipDialog.h"
#include "platform/FileSystem.h"
#include "platform/widgets/QtMessenger.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString TipApp = u"tamecase"_s;
const QString Options_ = u"Options"_s;

// What the test saw of the tip window while the start-up waited for it.
struct SeenTip {
    QString text;
    bool mainWindowVisible = false;
    bool ticked = false;
    int silentAtTip = -1; // an option the start-up loads only after the tip window
};

// A user's settings, tips file and program folder, started as often as a test likes.
struct Desk {
    TestHome home;
    TestFolder programDir;
    TestFolder shareDir;
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FileSystem& fs = *posix;
    SettingsStore store { fs, home.configFolder() + u"/Tamecase"_s };

    Desk()
    {
        qputenv("TAMECASE_SHARE_DIR", shareDir.path().toUtf8());
        store.save(u"Tamecase"_s, u"Settings"_s, u"ShellExt"_s, u"1"_s); // no first-run question
    }
    ~Desk() { qunsetenv("TAMECASE_SHARE_DIR"); }

    void writeTips(const QByteArray& content) { makeFile(shareDir.path() + u"/TIPOFDAY.TXT"_s, content); }
    QString setting(const QString& key) { return store.get(TipApp, Options_, key, u"<absent>"_s); }

    // One start of the program; atTip handles the tip window (then closes it with OK unless it
    // closed it itself). Returns what was seen of each tip window shown.
    std::vector<SeenTip> start(const std::function<void(TipDialog&)>& atTip = {})
    {
        ScriptedMessenger messenger;
        Options options { &store };
        const QString programFolder = programDir.path() + u'/';
        Program program { { options, store, fs, messenger,
            { programFolder, home.dataFolder() + u"/Tamecase/"_s, programFolder + u"tamecase.html"_s } } };
        std::vector<SeenTip> seen;
        ModalHandler handler([&](QWidget* w) {
            if (auto* splash = qobject_cast<SplashWindow*>(w)) {
                splash->accept();
                return;
            }
            auto* tip = qobject_cast<TipDialog*>(w);
            QVERIFY(tip);
            QCOMPARE(tip->windowIcon().cacheKey(), program.mainWindow().windowIcon().cacheKey());
            seen.push_back({ tip->tipText(), program.mainWindow().isVisible(),
                tip->findChild<QCheckBox*>(u"chkLoadTipsAtStartup"_s)->isChecked(), options.silentMode() });
            if (atTip)
                atTip(*tip);
            if (tip->isVisible())
                tip->findChild<QPushButton*>(u"cmdOK"_s)->click();
        });
        program.start(CommandLine(QStringList()));
        // A check that fails here fails the test function that started the program.
        [&] {
            if (seen.empty())
                return;
            QVERIFY(!program.tipWindow()->isVisible());
            QCOMPARE(options.silentMode(), true);
        }();
        return seen;
    }
};

QStringList texts(const std::vector<SeenTip>& seen)
{
    QStringList out;
    for (const SeenTip& s : seen)
        out << s.text;
    return out;
}

}

class TestTipWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The start-up shows the main window, then the tip window modally, and goes on only once
    // it is closed.
    void startUpShowsTheTipAndWaits()
    {
        Desk desk;
        desk.writeTips("one\r\ntwo\r\nthree\r\n");
        const std::vector<SeenTip> seen = desk.start([](TipDialog& tip) {
            QCOMPARE(tip.windowTitle(), u"Tip of the Day"_s);
            QVERIFY(tip.isModal());
            QVERIFY(!(tip.windowFlags() & Qt::WindowMinMaxButtonsHint));
            QCOMPARE(
                tip.findChild<QCheckBox*>(u"chkLoadTipsAtStartup"_s)->text(), u"&Show Tips at Startup"_s);
            QCOMPARE(tip.findChild<QPushButton*>(u"cmdNextTip"_s)->text(), u"&Next Tip"_s);
            QVERIFY(tip.findChild<QPushButton*>(u"cmdOK"_s)->isDefault());
            QVERIFY(tip.findChildren<QLabel*>().size() >= 3);
            QVERIFY(!tip.findChild<QLabel*>(u"imgBulb"_s)->pixmap().isNull());
            QCOMPARE(tip.findChild<QLabel*>(u"lblHeading"_s)->text(), u"Did you know..."_s);
        });
        QCOMPARE(seen.size(), size_t(1));
        QCOMPARE(seen[0].text, u"two"_s);
        QVERIFY(seen[0].mainWindowVisible);
        QVERIFY(seen[0].ticked);
        QCOMPARE(seen[0].silentAtTip, 0);
    }

    void sixStartsWalkThroughTheFile()
    {
        Desk desk;
        desk.writeTips("one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
        QStringList shown;
        for (int i = 0; i < 6; ++i)
            shown << texts(desk.start());
        QCOMPARE(shown, QStringList({ u"two"_s, u"three"_s, u"four"_s, u"five"_s, u"one"_s, u"two"_s }));
    }

    void nextTip()
    {
        Desk desk;
        desk.writeTips("one\ntwo\nthree\n");
        QStringList after;
        desk.start([&](TipDialog& tip) {
            auto* next = tip.findChild<QPushButton*>(u"cmdNextTip"_s);
            next->click();
            after << tip.tipText();
            next->click();
            after << tip.tipText();
        });
        QCOMPARE(after, QStringList({ u"three"_s, u"one"_s }));
        QCOMPARE(desk.setting(u"TipNo"_s), u"1"_s);
        QCOMPARE(texts(desk.start()), QStringList { u"two"_s });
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
        Desk desk;
        desk.writeTips("one\r\n");
        const auto seen = desk.start([&](TipDialog& tip) {
            if (key == 0)
                tip.findChild<QPushButton*>(u"cmdOK"_s)->click();
            else
                QTest::keyClick(&tip, Qt::Key(key));
            QVERIFY(!tip.isVisible());
        });
        QCOMPARE(seen.size(), size_t(1));
        QCOMPARE(desk.setting(u"Show Tips at Startup"_s), u"<absent>"_s); // closing stores nothing
    }

    // Unticking the box stores "0" at once; the next start shows no tip window and reads no tip.
    void untickingTurnsTipsOff()
    {
        Desk desk;
        desk.writeTips("one\r\ntwo\r\nthree\r\n");
        desk.start([&](TipDialog& tip) {
            tip.findChild<QCheckBox*>(u"chkLoadTipsAtStartup"_s)->click();
            QCOMPARE(desk.setting(u"Show Tips at Startup"_s), u"0"_s);
        });
        QCOMPARE(desk.start().size(), size_t(0));
        QCOMPARE(desk.setting(u"Show Tips at Startup"_s), u"0"_s);
        QCOMPARE(desk.setting(u"TipNo"_s), u"2"_s);

        // Ticked again (as the options dialog does): tips come back.
        desk.store.save(TipApp, Options_, u"Show Tips at Startup"_s, u"1"_s);
        QCOMPARE(texts(desk.start()), QStringList { u"three"_s });
    }

    void missingFileExplains()
    {
        Desk desk;
        const auto seen = desk.start();
        QCOMPARE(texts(seen), QStringList { QtMessenger::displayText(TipOfDay::missingFileText()) });
        QCOMPARE(desk.setting(u"TipNo"_s), u"<absent>"_s);
    }
};

QTEST_MAIN(TestTipWindow)
#include "tst_tipwindow.moc"
