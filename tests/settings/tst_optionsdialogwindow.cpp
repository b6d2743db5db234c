// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModalHandler.h"
#include "ScriptedMessenger.h"
#include "TestSupport.h"

#include "platform/FileSystem.h"
#include "settings/OptionTable.h"
#include "settings/Options.h"
#include "settings/OptionsDialogLogic.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

namespace {

struct Rig {
    TestFolder dir;
    // posix owns the file system and fs refers into it. Members are built in declaration order, so
    // each one below can use the ones above it: the store needs fs and dir, logic needs options
    // and store, the window needs logic. They are destroyed in reverse, so posix outlives every
    // user of fs.
    const std::unique_ptr<FileSystem> posix = makePosixFileSystem();
    FileSystem& fs = *posix;
    SettingsStore store { fs, dir.path() };
    ScriptedMessenger messenger;
    Options options { &store };
    // The log file sits in the temporary folder under the name Tamecase.log. presentAndDone and
    // pages write a file at this path so the log size label has something to measure.
    OptionsDialogLogic logic { options, store, messenger, fs, dir.filePath(QStringLiteral("Tamecase.log")) };
    // Collects the number of each guider note the logic raises, in order. Tests compare it with
    // the notes a step should produce, such as 1 for enabling advanced options and 5 for turning
    // logging off.
    std::vector<int> notes;
    OptionsDialog window { logic };

    Rig()
    {
        // The hook is installed before load() and applyStartupValues(), so every note from that
        // point on lands in notes.
        logic.hooks().showGuiderNote = [this](int n) { notes.push_back(n); };
        logic.load();
        options.applyStartupValues();
    }

    // Finds a descendant of the dialog by objectName. On a miss it logs a warning that names the
    // control and returns null, so a renamed control is named in the output before the caller uses
    // the result.
    template <typename T> T* child(const QString& name)
    {
        T* w = window.findChild<T*>(name);
        if (!w)
            qWarning("no child %s", qPrintable(name));
        return w;
    }
};

// Every visible control (a named child) lies inside its parent and gets at least its minimum
// size hint.
QStringList clipped(QWidget* top)
{
    QStringList out;
    // findChildren searches recursively, so every descendant is checked, each one against its own
    // direct parent rather than against top.
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // Hidden widgets, separate windows and unnamed widgets are skipped, as are widgets whose
        // name starts with "qt_", the prefix Qt gives its internal helper widgets.
        // isVisibleTo(top) lets the check run before the dialog itself is shown.
        if (!w->isVisibleTo(top) || w->isWindow() || w->objectName().isEmpty()
            || w->objectName().startsWith(u"qt_"))
            continue;
        // geometry() is in the parent's coordinates and rect() is the parent at the origin, so the
        // whole child must fit. For example, a child at x 90 with width 20 in a parent 100 wide is
        // reported.
        if (!w->parentWidget()->rect().contains(w->geometry()))
            out << QString(QStringLiteral("outside parent: ") + w->objectName() + u' '
                + QLatin1String(w->metaObject()->className()));
        const QSize hint = w->minimumSizeHint();
        // An invalid hint means the widget asks for no minimum and is skipped. Otherwise being
        // short in either width or height is reported.
        if (hint.isValid() && (w->width() < hint.width() || w->height() < hint.height()))
            out << QString(QStringLiteral("smaller than its hint: ") + w->objectName() + u' '
                + QLatin1String(w->metaObject()->className()));
    }
    return out;
}

}

// Each slot builds its own Rig, so no option values, notes or settings files carry over from one
// test to the next.
class TestOptionsDialogWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void window()
    {
        Rig r;
        QCOMPARE(r.window.windowTitle(), QStringLiteral("Advanced Options"));
        QVERIFY(!(r.window.windowFlags() & Qt::WindowMinMaxButtonsHint));
        QVERIFY(!(r.window.windowFlags() & Qt::WindowCloseButtonHint));
        // The layout is settled first; equal minimum and maximum sizes afterwards mean the dialog
        // has a fixed size.
        r.window.adjustSize();
        QCOMPARE(r.window.minimumSize(), r.window.maximumSize());
    }

    void pagesAndCaptions()
    {
        Rig r;
        // TabStrip1 is the top-level tab widget, and the captions below are checked by index, so
        // page order matters.
        auto* tabs = r.child<QTabWidget>(QStringLiteral("TabStrip1"));
        QCOMPARE(tabs->count(), 4);
        const QStringList tabTexts { QStringLiteral("General"), QStringLiteral("Simple"),
            QStringLiteral("Advanced"), QStringLiteral("Logging") };
        const QStringList pages { QStringLiteral("General Settings and User Preferences"),
            QStringLiteral("Simple Operations"), QStringLiteral("Advanced Options"),
            QStringLiteral("Log File Generation and Maintainence") };
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(tabs->tabText(i), tabTexts[i]);
            // Each page holds its frame inside the style's margins.
            auto* frame = tabs->widget(i)->findChild<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(frame);
            QCOMPARE(frame->title(), pages[i]);
            const QMargins margins = tabs->widget(i)->layout()->contentsMargins();
            // Only the left and top margins are required to be positive.
            QVERIFY(margins.left() > 0 && margins.top() > 0);
        }
        // tbsAdvanced is the tab widget nested inside the Advanced page, with its own four pages.
        auto* sub = r.child<QTabWidget>(QStringLiteral("tbsAdvanced"));
        const QStringList subTabs { QStringLiteral("General"), QStringLiteral("Mp3 Renaming"),
            QStringLiteral("Photo Renaming"), QStringLiteral("Serial Filenames") };
        const QStringList subPages { QStringLiteral("General Advanced"), QStringLiteral("MP3 Renaming"),
            QStringLiteral("Photo Renaming"), QStringLiteral("Auto-Renaming (Serialization)") };
        QCOMPARE(sub->count(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(sub->tabText(i), subTabs[i]);
            // Each page holds its frame inside the style's margins.
            auto* frame = sub->widget(i)->findChild<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(frame);
            QCOMPARE(frame->title(), subPages[i]);
            const QMargins margins = sub->widget(i)->layout()->contentsMargins();
            QVERIFY(margins.left() > 0 && margins.top() > 0);
        }

        // Each pair is an objectName and the caption that control must show; a missing control
        // gives a null pointer from child() after its warning.
        const std::pair<const char*, const char*> checks[] = { { "chkShell", "Enable Shell Extensions" },
            { "chkBackup", "Allow Last Job Undo" }, { "chkDirs", "Rename Dir Names" },
            { "chksubdir", "Recurs Sub-Directories" }, { "chkSilent", "Silent Mode" },
            { "chkShowTip", "Show Tips on startup" }, { "Check2", "Include Hidden Files" },
            { "chkCapAfter", "Capitalize any charecter after" }, { "chkNoDigits", "Remove any digits" },
            { "extraspc", "Remove Extra Spaces" }, { "chklead", "Strip Leading Space(s)" },
            { "chkIllegal", "Replace illegal char with" }, { "chkNoPrefix", "Strip Prefix chars" },
            { "chkNoSuffix", "Strip Suffix chars" }, { "chkreplace", "Enable Replace" },
            { "chkMP3", "Enable Auto MP3 Renaming" }, { "chkSerial", "Auto-Serial Naming" },
            { "chkSuggest", "Auto Suggest" }, { "chkRestart", "Restart Serial In Each New Directory" },
            { "chkPrefix", "Prefix" }, { "chkSuffix", "Suffix" }, { "chkLog", "Enable Logging" },
            { "chkLimit", "Limit File Size" } };
        for (const auto& [name, caption] : checks)
            QCOMPARE(r.child<QCheckBox>(QLatin1String(name))->text(), QLatin1String(caption));
        const std::pair<const char*, const char*> radios[]
            = { { "optcase0", "Capitalize Each Word" }, { "optcase1", "Capitalize first word only" },
                  { "optcase2", "ALL CAPS" }, { "optcase3", "de-capitalize only" },
                  { "optcase4", "Leave as is" }, { "Option1_0", "All Small" }, { "Option1_1", "All Capital" },
                  { "Option1_2", "Leave as is" }, { "Option2", "Append but purge if size is more than" },
                  { "Option3", "Keep only last job's log" }, { "Option4", "Purge after" } };
        for (const auto& [name, caption] : radios)
            QCOMPARE(r.child<QRadioButton>(QLatin1String(name))->text(), QLatin1String(caption));
        const std::pair<const char*, const char*> buttons[] = { { "Command1", "&Done" },
            { "Command2", "Restore &Defaults" }, { "Command3", "Enable &Advanced Options" },
            { "Command4", "Add" }, { "cmdResetTip", "Reset Guider Status" } };
        for (const auto& [name, caption] : buttons)
            QCOMPARE(r.child<QPushButton>(QLatin1String(name))->text(), QLatin1String(caption));

        QStringList labels;
        // All label texts in the dialog are gathered, so the checks below only require that each
        // text appears somewhere, not on which page.
        for (QLabel* l : r.window.findChildren<QLabel*>())
            labels << l->text();
        // QVERIFY2 prints the missing text itself as the failure message.
        for (const char* text : { "These options will modify just the filename Cases",
                 "These options will modify the spelling, spaces etc.", "Supported Standard: ID3v1",
                 "Title,Artist and Album", "Title and Artist", "Title and Album", "Title", "Field Width",
                 "Start from", "Step", "%f = Original Filename", "kb", "Current Log file: Tamecase.log",
                 "Current size:", "Total files you renamed using Tamecase:",
                 "%t = title        %a = artist        %m = album      %y = year  %g = genre   %c = comment  "
                 "%% = %" })
            QVERIFY2(labels.contains(QLatin1String(text)), text);
        QStringList frames;
        // Group box titles are gathered the same way. The frame titles here are in addition to the
        // page frames checked above.
        for (QGroupBox* g : r.window.findChildren<QGroupBox*>())
            frames << g->title();
        for (const char* text : { "Selection Attributes", "Filename Case", "File Extention Type",
                 "Replace X by Y", "Auto Filename Generation Format", "Auto Serialize Filenames",
                 "Prefix/Suffix Default", "Log File Size Management" })
            QVERIFY2(frames.contains(QLatin1String(text)), text);

        QCOMPARE(r.child<QWidget>(QStringLiteral("txtMP3fmt0"))->toolTip(),
            QStringLiteral(
                "Use this formatting for filenames, if the field(s) Title,Artist and Album exists"));
        QCOMPARE(r.child<QWidget>(QStringLiteral("sldScope"))->toolTip(),
            QStringLiteral(
                "Sample Scope for Analyze Accuracy. (More accurate will make the overall process slower)"));
        QCOMPARE(r.child<QWidget>(QStringLiteral("Frame0"))->toolTip(),
            QStringLiteral("Enable All Tips, if disabled"));
        auto* replaceEntry = r.child<QComboBox>(QStringLiteral("cnv"));
        // The replace entry starts with 15 items, and "_" is the current text.
        QCOMPARE(replaceEntry->count(), 15);
        QCOMPARE(replaceEntry->currentText(), QStringLiteral("_"));
        auto* field = r.child<QComboBox>(QStringLiteral("field"));
        // The item texts of field carry a leading space, as " 2" shows; the first item is
        // selected.
        QCOMPARE(field->itemText(1), QStringLiteral(" 2"));
        QCOMPARE(field->currentIndex(), 0);
        QCOMPARE(r.child<QComboBox>(QStringLiteral("cmbCaps"))->itemText(0), QStringLiteral("("));
        // The replace list shows two rows at startup; controlsAndFields counts on this when it
        // expects 4 rows after two additions.
        QCOMPARE(r.child<QTreeWidget>(QStringLiteral("ListView1"))->topLevelItemCount(), 2);
        // txtIllegal accepts a single character.
        QCOMPARE(r.child<QLineEdit>(QStringLiteral("txtIllegal"))->maxLength(), 1);
    }

    // The advanced page is locked until enableAdvanced is confirmed; the button itself stays usable.
    void advancedLock()
    {
        Rig r;
        auto* sub = r.child<QTabWidget>(QStringLiteral("tbsAdvanced"));
        auto* enableAdvancedButton = r.child<QPushButton>(QStringLiteral("Command3"));
        // The nested tab widget starts disabled while its unlocking button stays enabled.
        QVERIFY(!sub->isEnabled());
        QVERIFY(enableAdvancedButton->isEnabled());
        // The click raises guider note 1, and that is the only note raised, and it enables the
        // nested tabs.
        enableAdvancedButton->click();
        QCOMPARE(r.notes, std::vector<int> { 1 });
        QVERIFY(sub->isEnabled());
        // Contents that follow their own boxes stay as those say: the templates and the tag
        // choices follow the MP3 box.
        const QStringList mp3Controls { QStringLiteral("Frame5"), QStringLiteral("chkID3v2"),
            QStringLiteral("chkAudioTags") };
        // Unlocking does not enable controls that depend on MP3 naming while that option is off.
        for (const QString& name : mp3Controls)
            QVERIFY2(!r.child<QWidget>(name)->isEnabled(), qPrintable(name));
        // Setting the option from code, not from a click, is enough: the dependent controls are
        // enabled and chkMP3 is ticked.
        r.options.mp3Naming.set(true);
        for (const QString& name : mp3Controls)
            QVERIFY2(r.child<QWidget>(name)->isEnabled(), qPrintable(name));
        QVERIFY(r.child<QCheckBox>(QStringLiteral("chkMP3"))->isChecked());
    }

    void clickingTheShownTabDoesNothing()
    {
        Rig r;
        // The dialog must be shown so the tab bar has geometry and the simulated mouse clicks hit
        // the tab rectangles.
        r.window.show();
        auto* tabs = r.child<QTabWidget>(QStringLiteral("TabStrip1"));
        QSignalSpy changed(tabs, &QTabWidget::currentChanged);
        QTabBar* bar = tabs->tabBar();
        // A click on the tab already shown emits no currentChanged and leaves page 0.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(r.window.currentPage(), 0);
        // Switching to page 3 emits currentChanged once and makes only that page visible.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        QCOMPARE(r.window.currentPage(), 3);
        QVERIFY(tabs->widget(3)->isVisible());
        QVERIFY(!tabs->widget(0)->isVisible());
        // Clicking tab 3 again keeps the count at 1, the same no-op as for tab 0.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        QCOMPARE(changed.count(), 1);

        // currentAdvancedPage follows the nested tab widget's index, while currentPage still
        // reports the outer page, 3.
        r.logic.advancedUnlocked.set(true);
        auto* sub = r.child<QTabWidget>(QStringLiteral("tbsAdvanced"));
        sub->setCurrentIndex(2);
        QCOMPARE(r.window.currentAdvancedPage(), 2);
        QCOMPARE(r.window.currentPage(), 3);
    }

    // Every row of the option table has its controls in the dialog, named as the row names them;
    // a check box and an option button show the row's caption.
    void everyOptionHasItsControl()
    {
        Rig r;
        // Each row yields the names of its parts, or its own objectName when it has no parts;
        // every name must exist as a widget.
        for (const OptionRow& row : OptionTable::rows()) {
            QStringList names;
            if (row.parts.empty())
                names << QLatin1String(row.objectName);
            for (const OptionPart& part : row.parts)
                names << QLatin1String(part.objectName);
            for (const QString& name : names)
                QVERIFY2(r.window.findChild<QWidget*>(name), qPrintable(name));
            // For a Flag row the first name is a check box that shows the row's caption as UTF-8.
            if (row.kind == OptionKind::Flag)
                QCOMPARE(r.child<QCheckBox>(names.first())->text(), QString::fromUtf8(row.caption));
            // For a Choice row each part is an option button that shows its own caption.
            if (row.kind == OptionKind::Choice)
                for (const OptionPart& part : row.parts)
                    QCOMPARE(r.child<QRadioButton>(QLatin1String(part.objectName))->text(),
                        QString::fromUtf8(part.caption));
        }
    }

    // Controls forward edits to the record and show what code sets.
    void controlsAndFields()
    {
        Rig r;
        auto* limit = r.child<QCheckBox>(QStringLiteral("chkLimit"));
        auto* sizeStyle = r.child<QRadioButton>(QStringLiteral("Option2"));
        // At startup chkLimit is ticked and Option2 is the selected, enabled log style.
        QVERIFY(limit->isChecked());
        QVERIFY(sizeStyle->isChecked());
        QVERIFY(sizeStyle->isEnabled());

        // Option buttons are exclusive, so selecting Option4 sets LogStyle::PurgeByRuns and clears
        // Option2.
        r.child<QRadioButton>(QStringLiteral("Option4"))->click();
        QCOMPARE(r.options.logStyle(), LogStyle::PurgeByRuns);
        QVERIFY(!sizeStyle->isChecked());
        // A click on the selected button keeps it selected.
        r.child<QRadioButton>(QStringLiteral("Option4"))->click();
        QCOMPARE(r.options.logStyle(), LogStyle::PurgeByRuns);
        QVERIFY(r.child<QRadioButton>(QStringLiteral("Option4"))->isChecked());

        // Turning logging off unticks chkLimit, disables the style buttons and raises guider note
        // 5, the only note so far.
        r.child<QCheckBox>(QStringLiteral("chkLog"))->click();
        QCOMPARE(r.options.logging(), false);
        QVERIFY(!limit->isChecked());
        QVERIFY(!sizeStyle->isEnabled());
        QCOMPARE(r.notes, std::vector<int> { 5 });

        // The prefix field is on the advanced pages, so they are unlocked first.
        r.logic.advancedUnlocked.set(true);
        auto* prefix = r.child<QLineEdit>(QStringLiteral("txtPrefix"));
        // The field starts with File and the typed X is appended, giving FileX. Editing the prefix
        // also ticks chkPrefix.
        QTest::keyClicks(prefix, QStringLiteral("X"));
        QCOMPARE(r.options.prefixText(), QStringLiteral("FileX"));
        QVERIFY(r.child<QCheckBox>(QStringLiteral("chkPrefix"))->isChecked());

        // The photo template is enabled with photo naming.
        auto* photoFormat = r.child<QLineEdit>(QStringLiteral("txtPhotoFmt"));
        QVERIFY(!photoFormat->isEnabled());
        r.child<QCheckBox>(QStringLiteral("chkPhoto"))->click();
        QCOMPARE(r.options.photoNaming(), true);
        QVERIFY(photoFormat->isEnabled());
        // The typed " %c" is appended to the default template, so the stored template is "%Y-%m-%d
        // %H.%M.%S %c".
        QTest::keyClicks(photoFormat, QStringLiteral(" %c"));
        QCOMPARE(r.options.photoTemplate(), QStringLiteral("%Y-%m-%d %H.%M.%S %c"));
        QVERIFY(!r.child<QLabel>(QStringLiteral("lblPhotoAnchors"))->toolTip().isEmpty());

        r.child<QRadioButton>(QStringLiteral("optcase2"))->click();
        // The index in the button name is the value stored: optcase2 gives nameCase 2.
        QCOMPARE(r.options.nameCase(), 2);

        // Code sets, the controls follow.
        r.options.recurse.set(true);
        // Setting recurse from code ticks chksubdir and disables chkDirs.
        QVERIFY(r.child<QCheckBox>(QStringLiteral("chksubdir"))->isChecked());
        QVERIFY(!r.child<QCheckBox>(QStringLiteral("chkDirs"))->isEnabled());
        // Restore Defaults brings back optcase0, the default MP3 template, an enabled chkDirs and
        // logging on.
        r.child<QPushButton>(QStringLiteral("Command2"))->click();
        QVERIFY(r.child<QRadioButton>(QStringLiteral("optcase0"))->isChecked());
        QCOMPARE(r.child<QLineEdit>(QStringLiteral("txtMP3fmt0"))->text(), QStringLiteral("%a - %t(%m)"));
        QVERIFY(r.child<QCheckBox>(QStringLiteral("chkDirs"))->isEnabled());
        QVERIFY(r.child<QCheckBox>(QStringLiteral("chkLog"))->isChecked());

        // The replace editor: Enter in replaceEntry, then "Add".
        auto* replaceEntry = r.child<QComboBox>(QStringLiteral("cnv"));
        auto* list = r.child<QTreeWidget>(QStringLiteral("ListView1"));
        // Adding "x" with the Add button takes the list from 2 to 3 rows and leaves the entry
        // enabled.
        replaceEntry->setEditText(QStringLiteral("x"));
        r.child<QPushButton>(QStringLiteral("Command4"))->click();
        QVERIFY(replaceEntry->isEnabled());
        replaceEntry->setEditText(QString());
        // An empty entry confirmed with Return is stored and shown as "(Null)". That makes a
        // fourth row, at index 3.
        QTest::keyClick(replaceEntry->lineEdit(), Qt::Key_Return);
        QCOMPARE(replaceEntry->currentText(), QStringLiteral("(Null)"));
        QCOMPARE(list->topLevelItemCount(), 4);
        QCOMPARE(list->topLevelItem(3)->text(0), QStringLiteral("(Null)"));
        list->setCurrentItem(list->topLevelItem(0));
        // Delete on the selected first row removes it from the option record, leaving 3 of the 4.
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(r.options.replaceList().size(), size_t(3));

        // capsList: Enter adds and clears the edit line; Delete without a selection asks for one.
        auto* caps = r.child<QComboBox>(QStringLiteral("cmbCaps"));
        caps->setEditText(QStringLiteral("#"));
        QTest::keyClick(caps->lineEdit(), Qt::Key_Return);
        QVERIFY(r.options.capsList().contains(QStringLiteral("#")));
        QCOMPARE(caps->currentText(), QString());
        // With the edit line just cleared and no item chosen, Delete only shows the "No element
        // selected" message.
        QTest::keyClick(caps->lineEdit(), Qt::Key_Delete);
        QCOMPARE(r.messenger.shown().back().caption, QStringLiteral("No element selected"));
        caps->setCurrentIndex(caps->findText(QStringLiteral("#")));
        // With "#" chosen, the confirmation text joins "This will delete" and the item with no
        // space. The scripted messenger's answer lets the deletion go ahead.
        QTest::keyClick(caps->lineEdit(), Qt::Key_Delete);
        QCOMPARE(r.messenger.shown().back().text, QStringLiteral("This will delete#"));
        QVERIFY(!r.options.capsList().contains(QStringLiteral("#")));
    }

    // "Use regular expressions" is enabled with the replace editor; while it is ticked a From
    // that is no pattern stays in cnv, the cursor at the fault and the error under it.
    void regexBoxAndRefusedEntry()
    {
        Rig r;
        r.logic.advancedUnlocked.set(true);
        auto* regex = r.child<QCheckBox>(QStringLiteral("chkRegex"));
        auto* replaceEntry = r.child<QComboBox>(QStringLiteral("cnv"));
        auto* error = r.child<QLabel>(QStringLiteral("lblPatternError"));
        // chkRegex stays disabled, even with the advanced pages unlocked, until the replace option
        // is on.
        QVERIFY(!regex->isEnabled());
        QVERIFY(!regex->isChecked());
        r.options.replaceEnabled.set(true);
        QVERIFY(regex->isEnabled());
        // Ticking the box writes Regex=1 to the Settings section at once, without closing the
        // dialog.
        regex->click();
        QCOMPARE(r.options.replaceRegex(), true);
        QCOMPARE(r.store.get(QStringLiteral("Tamecase"), QStringLiteral("Settings"), QStringLiteral("Regex")),
            QStringLiteral("1"));

        const size_t before = r.options.replaceList().size();
        // "a(b" is not a valid pattern. Return refuses it: the text stays, the cursor moves to
        // position 3, where the error is reported, the label shows the message and the list does
        // not grow.
        replaceEntry->setEditText(QStringLiteral("a(b"));
        QTest::keyClick(replaceEntry->lineEdit(), Qt::Key_Return);
        QCOMPARE(replaceEntry->currentText(), QStringLiteral("a(b"));
        QCOMPARE(replaceEntry->lineEdit()->cursorPosition(), 3);
        QCOMPARE(error->text(), QStringLiteral("missing closing parenthesis at position 3"));
        QVERIFY(!error->isHidden());
        QCOMPARE(r.options.replaceList().size(), before);
        // Unticking hides the error; the second click ticks the box again so the next step runs
        // with patterns on.
        regex->click();
        QVERIFY(error->isHidden());
        regex->click();

        replaceEntry->setEditText(QStringLiteral("a(b)"));
        // A valid pattern added with the Add button is accepted, the error stays hidden, and no
        // message box is shown.
        r.child<QPushButton>(QStringLiteral("Command4"))->click();
        QVERIFY(error->isHidden());
        QCOMPARE(r.options.replaceList().size(), before + 1);
        QVERIFY(r.messenger.shown().empty());
    }

    // Shown modally with the show step's texts; "&Done" and Esc store and hide.
    void presentAndDone_data()
    {
        // Each row closes the dialog one way: the Done button, or Esc.
        QTest::addColumn<bool>("escape");
        QTest::newRow("Done") << false;
        QTest::newRow("Esc") << true;
    }
    void presentAndDone()
    {
        QFETCH(bool, escape);
        Rig r;
        // The stored count of renamed files should appear in Label15.
        r.store.save(QStringLiteral("Tamecase"), QStringLiteral("Settings"), QStringLiteral("fcount"),
            QStringLiteral("42"));
        // 1536 bytes is 1.5 × 1024, which Label5 shows as "01.5 kb".
        makeFile(r.dir.filePath(QStringLiteral("Tamecase.log")), QByteArray(1536, 'x'));
        QStringList seen;
        // The handler runs once the dialog is shown modally. It reads both labels, then closes the
        // dialog the row's way.
        ModalHandler handler([&](QWidget* w) {
            seen << w->findChild<QLabel*>(QStringLiteral("Label5"))->text()
                 << w->findChild<QLabel*>(QStringLiteral("Label15"))->text();
            if (escape)
                QTest::keyClick(w, Qt::Key_Escape);
            else
                w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
        // present() returns only after the handler has closed the dialog.
        r.window.present();
        QCOMPARE(handler.handled(), 1);
        QCOMPARE(seen, strings({ "01.5 kb", "42" }));
        QVERIFY(!r.window.isVisible());
        // After either way of closing, the log style is in the settings file with the value 2.
        QCOMPARE(
            r.store.get(QStringLiteral("Tamecase"), QStringLiteral("Settings"), QStringLiteral("Logstyle")),
            QStringLiteral("2"));
    }

    // Pictures of every page, taken while the dialog is shown modally; nothing may be clipped.
    // Written to the folder TAMECASE_SCREENSHOTS names, when set.
    void pages()
    {
        Rig r;
        // Larger numbers (a count of 1024 and a 131072-byte log) give longer label texts, so the
        // clipping check meets wider content.
        r.store.save(QStringLiteral("Tamecase"), QStringLiteral("Settings"), QStringLiteral("fcount"),
            QStringLiteral("1024"));
        makeFile(r.dir.filePath(QStringLiteral("Tamecase.log")), QByteArray(131072, 'x'));
        // MP3 and serial naming are on so the controls that depend on them are enabled in the
        // pictures.
        r.options.mp3Naming.set(true);
        r.options.serialNaming.set(true);
        TestFolder tmp;
        // Without the environment variable the pictures go to a temporary folder, removed when tmp
        // goes out of scope.
        QString out = qEnvironmentVariable("TAMECASE_SCREENSHOTS");
        if (out.isEmpty())
            out = tmp.path();
        QTabWidget* tabs = r.window.tabStrip();
        QTabWidget* sub = r.window.advancedTabStrip();
        QStringList faults;
        QStringList saved;
        // Pending events are processed so layouts settle before the check. Each fault is prefixed
        // with the page name. A page counts as saved only if the PNG was written.
        auto grab = [&](const QString& name) {
            QApplication::processEvents();
            for (const QString& f : clipped(&r.window))
                faults << QString(name + u' ' + f);
            if (r.window.grab().save(out + u'/' + name + QStringLiteral(".png")))
                saved << name;
        };
        ModalHandler handler([&](QWidget* w) {
            const QStringList names { QStringLiteral("options-general"), QStringLiteral("options-simple"),
                QStringLiteral("options-advanced-locked"), QStringLiteral("options-logging") };
            for (int i = 0; i < 4; ++i) {
                // The four outer pages are taken first, so the Advanced page is photographed while
                // still locked.
                tabs->setCurrentIndex(i);
                grab(names[i]);
            }
            // Back on Advanced and unlocked, each of the four nested pages is taken.
            tabs->setCurrentIndex(2);
            r.logic.advancedUnlocked.set(true);
            const QStringList subNames { QStringLiteral("options-advanced-general"),
                QStringLiteral("options-advanced-mp3"), QStringLiteral("options-advanced-photo"),
                QStringLiteral("options-advanced-serial") };
            for (int i = 0; i < 4; ++i) {
                sub->setCurrentIndex(i);
                grab(subNames[i]);
            }
            // Done ends the modal loop so present() returns.
            w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        });
        r.window.present();
        QCOMPARE(handler.handled(), 1);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(", "))));
        // Four outer and four nested pages give 8 pictures.
        QCOMPARE(saved.size(), 8);
    }
};

// A widget test needs a QApplication, which QTEST_MAIN creates.
QTEST_MAIN(TestOptionsDialogWindow)
#include "tst_optionsdialogwindow.moc"
