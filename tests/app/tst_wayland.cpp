// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalHandler.h"
#include "TestSupport.h"

#include "app/CommandLine.h"
#include "app/Startup.h"
#include "app/widgets/MainWindow.h"
#include "app/widgets/Program.h"
#include "job/Job.h"
#include "job/widgets/JobWindow.h"
#include "platform/FileSystem.h"
#include "platform/ProgramInfo.h"
#include "platform/widgets/QtMessenger.h"
#include "settings/Options.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QtTest>

using namespace Qt::StringLiterals;

// The desktop program on Qt's Wayland platform plugin, inside the compositor that
// smoke_wayland.sh started: a start with a folder walks through its windows (splash, tip,
// the question to begin, the first-run question), each answered here as a user would, to
// the job window listing the folder.
class TestWayland : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), u"wayland"_s); }

    void startUpToListedJobWindow()
    {
        TestHome home;
        TestFolder homeDir;
        TestFolder folder;
        for (const char* name : { "c2", "b", "a b", "c10", "A" })
            makeFile(folder.path() + u'/' + QLatin1String(name));

        const std::unique_ptr<FileSystem> fs = makePosixFileSystem();
        SettingsStore store(*fs);
        QtMessenger messenger;
        Options options(&store);
        Program program({ options, store, *fs, messenger,
            { homeDir.path(), home.dataFolder() + u"/Tamecase/"_s, homeDir.path() + u"/tamecase.html"_s } });
        program.setWeedPauseMs(0);
        messenger.setParent(&program.mainWindow());
        messenger.setParentFinder([&program] { return program.messageParent(); });

        // Each modal window, once shown on the compositor, is answered: a message box by its
        // "No" button where it has one (the first-run question), else by its default one.
        QStringList answered;
        ModalHandler answer([&answered](QWidget* modal) {
            QVERIFY(QTest::qWaitForWindowExposed(modal));
            answered << modal->windowTitle();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                QAbstractButton* button = box->button(QMessageBox::No);
                if (!button)
                    button = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
                QVERIFY(button);
                button->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->accept();
            }
        });

        program.start(CommandLine({ folder.path() }));

        JobWindow* window = program.jobWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(program.mainWindow().isVisible());
        QStringList names;
        for (const JobItem& row : program.job()->list().rows())
            names << row.originalName;
        QCOMPARE(names, QStringList({ u"A"_s, u"a b"_s, u"b"_s, u"c10"_s, u"c2"_s }));
        // The splash, the question to begin and the first-run question at least.
        QVERIFY2(answer.handled() >= 3, qPrintable(answered.join(u", "_s)));
        QCOMPARE(
            store.get(ProgramInfo::application(), SettingsKeys::Settings, SettingsKeys::ShellExt), u"0"_s);
    }
};

QTEST_MAIN(TestWayland)
#include "tst_wayland.moc"
