// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedMessenger.h"
#include "TestSupport.h"

#include "app/Favourites.h"
#include "app/widgets/FavouritesDialog.h"
#include "app/widgets/MainWindow.h"
#include "app/widgets/SplashWindow.h"
#include "extras/TipOfDay.h"
#include "extras/UpdateChecker.h"
#include "extras/widgets/AboutDialog.h"
#include "extras/widgets/GuiderNoteDialog.h"
#include "extras/widgets/TipDialog.h"
#include "extras/widgets/UpdateDialog.h"
#include "job/JobListModel.h"
#include "job/JobSummary.h"
#include "job/widgets/JobSummaryDialog.h"
#include "job/widgets/JobWindow.h"
#include "platform/FileSystem.h"
#include "rules/SuggestionList.h"
#include "rules/widgets/SuggestionDialog.h"
#include "settings/OptionTable.h"
#include "settings/Options.h"
#include "settings/OptionsDialogLogic.h"
#include "settings/SettingsStore.h"
#include "settings/widgets/OptionsDialog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

bool interactive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
        return true;
    default:
        return false;
    }
}

// A field a screen reader announces with its label: something typed, picked or slid.
bool field(QAccessible::Role role)
{
    return role == QAccessible::EditableText || role == QAccessible::ComboBox || role == QAccessible::SpinBox
        || role == QAccessible::Slider;
}

// A caption label names the field through a label relation (QLabel::setBuddy); a field with
// no caption of its own carries the name of the control that switches it on.
bool labelled(QAccessibleInterface* iface)
{
    const auto* widget = qobject_cast<const QWidget*>(iface->object());
    if (widget && !widget->accessibleName().isEmpty())
        return true;
    for (const auto& [label, relation] : iface->relations(QAccessible::Label)) {
        if (label && qobject_cast<QLabel*>(label->object()) && !label->text(QAccessible::Name).isEmpty())
            return true;
    }
    return false;
}

QString describe(QAccessibleInterface* iface)
{
    QObject* o = iface->object();
    QString where;
    for (QObject* p = o; p; p = p->parent())
        where.prepend(u'/'
            + (p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                         : p->objectName()));
    return where + u" role "_s + QString::number(iface->role(), 16);
}

// Walks the accessible tree below iface and lists what a screen reader could not announce:
// an interactive control without a name, an option button that is not a radio button, a field
// without a label. The cells of a list or table are its model's: they are not walked.
void walk(QAccessibleInterface* iface, QStringList& faults)
{
    if (!iface || !iface->isValid())
        return;
    const QAccessible::Role role = iface->role();
    if (iface->state().invisible && !iface->object())
        return;
    if (interactive(role) && iface->text(QAccessible::Name).trimmed().isEmpty())
        faults << u"no name: "_s + describe(iface);
    if (qobject_cast<QRadioButton*>(iface->object()) && role != QAccessible::RadioButton)
        faults << u"option button not a radio button: "_s + describe(iface);
    if (field(role) && !labelled(iface))
        faults << u"field without a label: "_s + describe(iface);
    if (role == QAccessible::ComboBox || role == QAccessible::List || role == QAccessible::Tree
        || role == QAccessible::Table || role == QAccessible::ScrollBar)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), faults);
}

QStringList faultsOf(QWidget& window)
{
    QStringList faults;
    walk(QAccessible::queryAccessibleInterface(&window), faults);
    return faults;
}

// The controls Tab visits in window, in order from its first one: enabled and shown, named
// by objectName (class name when unnamed).
QStringList tabChain(QWidget& window)
{
    QStringList chain;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            chain << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    }
    return chain;
}

// Each window of the program, built on test services.
struct Services {
    TestHome home;
    std::unique_ptr<FileSystem> fs = makePosixFileSystem();
    SettingsStore store { *fs };
    ScriptedMessenger messenger;
    Options options { &store };
};

// The fields shown as groups of option buttons.
const OptionFieldRef kChoiceGroups[] = { &Options::nameCase, &Options::extensionCase, &Options::logStyle };

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every window's accessible tree: each interactive control named, each option button a
    // radio button, each field with its label.
    void everyWindowIsAnnounced_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* name : { "main", "options", "job", "summary", "suggestion", "favourites", "about",
                 "tip", "guider", "update", "splash" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyWindowIsAnnounced()
    {
        QFETCH(QString, window);
        Services s;
        // What the windows show, made before them and gone after them.
        std::unique_ptr<OptionsDialogLogic> logic;
        std::unique_ptr<JobList> list;
        std::unique_ptr<SuggestionList> suggestions;
        std::unique_ptr<Favourites> favourites;
        std::unique_ptr<TipOfDay> tips;
        std::unique_ptr<QWidget> w;
        if (window == u"main") {
            w = std::make_unique<MainWindow>(s.options, s.store, *s.fs, s.messenger, s.home.dataFolder());
        } else if (window == u"options") {
            logic = std::make_unique<OptionsDialogLogic>(
                s.options, s.store, s.messenger, *s.fs, s.home.dataFolder() + u"/Tamecase.log"_s);
            w = std::make_unique<OptionsDialog>(*logic);
        } else if (window == u"job") {
            list = std::make_unique<JobList>();
            auto job = std::make_unique<JobWindow>();
            job->showList(*list);
            job->beginListUpdate();
            for (int i = 0; i < 3; ++i)
                list->append(u"n%1"_s.arg(i), u"/f/"_s);
            job->endListUpdate();
            w = std::move(job);
        } else if (window == u"summary") {
            w = std::make_unique<JobSummaryDialog>(JobSummary {});
        } else if (window == u"suggestion") {
            suggestions
                = std::make_unique<SuggestionList>(SuggestionList { { u"Trip "_s, u"/trip/"_s, false } });
            w = std::make_unique<SuggestionDialog>(*suggestions);
        } else if (window == u"favourites") {
            favourites = std::make_unique<Favourites>(s.store, s.messenger);
            w = std::make_unique<FavouritesDialog>(*favourites, *s.fs, s.home.root());
        } else if (window == u"about") {
            w = std::make_unique<AboutDialog>();
        } else if (window == u"tip") {
            tips = std::make_unique<TipOfDay>(s.store);
            w = std::make_unique<TipDialog>(*tips);
        } else if (window == u"guider") {
            w = std::make_unique<GuiderNoteDialog>(s.store, u"Note"_s, u"A note."_s, 1);
        } else if (window == u"update") {
            w = std::make_unique<UpdateDialog>(s.messenger,
                new UpdateChecker(
                    QUrl(u"http://127.0.0.1:9/update.txt"_s), s.home.dataFolder(), [] { return false; }),
                QUrl(u"http://127.0.0.1:9/"_s));
        } else if (window == u"splash") {
            w = std::make_unique<SplashWindow>(u"12"_s);
        }
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QStringList faults = faultsOf(*w);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

        // Dialogs of a fixed size tell the window manager so (minimum = maximum), which then
        // offers no maximise button; the main, job, suggestion and favourites windows resize,
        // and the splash has no frame at all.
        const bool resizes
            = QStringList { u"main"_s, u"job"_s, u"suggestion"_s, u"favourites"_s }.contains(window);
        if (window != u"splash")
            QCOMPARE(w->minimumSize() == w->maximumSize(), !resizes);
    }

    // Tab goes through each window as the eye reads it, and reaches every control.
    void tabOrderFollowsReading()
    {
        Services s;
        MainWindow main(s.options, s.store, *s.fs, s.messenger, s.home.dataFolder());
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(tabChain(main), u"Drive1 Dir1 showpath File1 Combo1 Command1 Command2"_s.split(u' '));

        TipOfDay tips(s.store);
        TipDialog tip(tips);
        tip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tip));
        QStringList chain = tabChain(tip);
        chain.move(0, chain.size() - 1); // a ring: start it at "OK"
        QCOMPARE(chain, u"cmdOK cmdNextTip chkLoadTipsAtStartup"_s.split(u' '));

        GuiderNoteDialog note(s.store, u"Note"_s, u"A note."_s, 1);
        note.show();
        QVERIFY(QTest::qWaitForWindowExposed(&note));
        QCOMPARE(tabChain(note), u"Text1 chkNoNext cmdOK"_s.split(u' '));
    }

    // The job window's table announces its column headers with each cell, and its cells
    // come from the model.
    void jobTableAnnouncesColumnHeaders()
    {
        JobList list;
        JobWindow form;
        form.showList(list);
        form.beginListUpdate();
        list.append(u"a.txt"_s, u"/f/"_s);
        form.endListUpdate();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(form.listView());
        QVERIFY(table && table->tableInterface());
        QCOMPARE(table->tableInterface()->columnCount(), int(JobList::ColumnCount));
        for (int c = 0; c < JobList::ColumnCount; ++c) {
            QAccessibleInterface* cell = table->tableInterface()->cellAt(0, c);
            QVERIFY(cell && cell->tableCellInterface());
            const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
            QCOMPARE(headers.size(), 1);
            QCOMPARE(headers.first()->text(QAccessible::Name),
                form.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        }
        QCOMPARE(table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), u"a.txt"_s);
    }

    // A change of the rows' order reaches screen readers: the ordered column's header tells which
    // way (and no other header does); the model reports the rows' new places as a change of
    // layout by sorting, which Qt's views pass on to a screen reader as a change of the table
    // (the offscreen platform has no bridge to listen to); the table's cells then read in the
    // new order, and the rows that moved keep their selection.
    void jobTableAnnouncesOrder()
    {
        JobList list;
        JobWindow form;
        form.showList(list);
        form.beginListUpdate();
        for (const QString& name : { u"a.txt"_s, u"b.txt"_s, u"c.txt"_s })
            list.append(name, u"/f/"_s);
        list[2].selected = true;
        form.endListUpdate();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(form.listView());
        const auto headerDescription = [&](int column) {
            return table->tableInterface()
                ->cellAt(0, column)
                ->tableCellInterface()
                ->columnHeaderCells()
                .first()
                ->text(QAccessible::Description);
        };
        QCOMPARE(headerDescription(JobList::Size), QString());
        QSignalSpy headers(&form.model(), &QAbstractItemModel::headerDataChanged);
        form.model().setSortedBy(JobList::Size, Qt::DescendingOrder);
        QCOMPARE(headers.count(), 1);
        QCOMPARE(headerDescription(JobList::Size), u"Sorted descending"_s);
        QCOMPARE(headerDescription(JobList::Path), QString());

        QSignalSpy layout(&form.model(), &QAbstractItemModel::layoutChanged);
        QSignalSpy reset(&form.model(), &QAbstractItemModel::modelReset);
        const std::vector<int> from { 2, 0, 1 };
        form.beginRowMove();
        list.rearrange(from);
        form.endRowMove(from);
        QCOMPARE(layout.count(), 1);
        QCOMPARE(layout.first().at(1).value<QAbstractItemModel::LayoutChangeHint>(),
            QAbstractItemModel::VerticalSortHint);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(table->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), u"c.txt"_s);
        QCOMPARE(table->tableInterface()->cellAt(1, 0)->text(QAccessible::Name), u"a.txt"_s);
        QVERIFY(table->tableInterface()->cellAt(0, 0)->tableCellInterface()->isSelected());
        QVERIFY(!table->tableInterface()->cellAt(1, 0)->tableCellInterface()->isSelected());
    }

    // The job window by keyboard alone: Shift+Tab from the job button reaches the list, F2
    // starts the hand edit of the current row's name, Enter takes it, Esc closes the window.
    void jobWindowByKeyboard()
    {
        JobList list;
        JobWindow form;
        int presses = 0;
        form.setJobButtonHandler([&] { ++presses; });
        form.showList(list);
        form.beginListUpdate();
        for (const QString& name : { u"a.txt"_s, u"b.txt"_s })
            list.append(name, u"/f/"_s);
        form.endListUpdate();
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.jobButton());
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(presses, 1);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form.closeButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form.listView());
        QTest::keyClick(form.listView(), Qt::Key_Down);
        QTest::keyClick(form.listView(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), u"b.txt"_s);
        editor->selectAll();
        QTest::keyClicks(editor, u"Hand Made.txt"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(list[1].newName, u"Hand Made.txt"_s);
        QCOMPARE(presses, 1);
    }

    // Each group of option buttons is one exclusive group: the arrow keys move the selection
    // within it and set the option, Tab enters it at the selected button and leaves it after
    // one stop.
    void optionButtonsAreRadioGroups()
    {
        Services s;
        OptionsDialogLogic logic(
            s.options, s.store, s.messenger, *s.fs, s.home.dataFolder() + u"/Tamecase.log"_s);
        OptionsDialog dialog(logic);
        dialog.tabStrip()->setCurrentIndex(1);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* frame = dialog.findChild<QWidget*>(u"fraCase"_s);
        QVERIFY(frame);
        const QList<QRadioButton*> buttons = frame->findChildren<QRadioButton*>();
        QVERIFY(buttons.size() >= 3);
        s.options.nameCase.set(1);
        QVERIFY(buttons[1]->isChecked());

        buttons[1]->setFocus();
        QTest::keyClick(buttons[1], Qt::Key_Down);
        QCOMPARE(s.options.nameCase(), 2);
        QVERIFY(buttons[2]->isChecked() && buttons[2]->hasFocus());
        QVERIFY(!buttons[1]->isChecked());
        QTest::keyClick(buttons[2], Qt::Key_Up);
        QCOMPARE(s.options.nameCase(), 1);

        // Tab from outside lands on the selected button and the next Tab leaves the group.
        s.options.nameCase.set(3);
        auto* tabs = dialog.tabStrip()->tabBar();
        tabs->setFocus();
        QWidget* entered = nullptr;
        for (int i = 0; i < 10 && !frame->isAncestorOf(entered); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            entered = QApplication::focusWidget();
        }
        QCOMPARE(entered, buttons[3]);
        QTest::keyClick(entered, Qt::Key_Tab);
        QVERIFY(!qobject_cast<QRadioButton*>(QApplication::focusWidget()));

        // A field that holds no button's value shows none selected.
        s.options.nameCase.set(-1);
        for (QRadioButton* b : buttons)
            QVERIFY(!b->isChecked());
    }

    // However an option button becomes selected (a screen reader's press or toggle, a click, an
    // arrow key from its neighbour), its option takes the button's value, its reactions run
    // once, and "Done" stores the log style with the limit of the selected style. A second
    // press or toggle on the selected button changes nothing.
    void optionButtonsSetTheirOptionHoweverSelected_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("way");
        const QStringList ways { QAccessibleActionInterface::pressAction(),
            QAccessibleActionInterface::toggleAction(), u"click"_s, u"arrow"_s };
        for (int group = 0; group < int(std::size(kChoiceGroups)); ++group) {
            const OptionRow& row = OptionTable::row(kChoiceGroups[group]);
            for (int part = 0; part < int(row.parts.size()); ++part) {
                for (const QString& way : ways)
                    QTest::addRow("%s %s", row.parts[size_t(part)].objectName, qPrintable(way))
                        << group << part << way;
            }
        }
    }
    void optionButtonsSetTheirOptionHoweverSelected()
    {
        QFETCH(int, group);
        QFETCH(int, part);
        QFETCH(QString, way);
        const OptionRow& row = OptionTable::row(kChoiceGroups[group]);
        const OptionValue wanted = row.parts[size_t(part)].value;
        const int from = part > 0 ? part - 1 : 1;

        Services s;
        // The log size limited with no style chosen yet, and a limit kept from before.
        s.store.save(u"Tamecase"_s, u"Settings"_s, u"Logstyle"_s, u"1"_s);
        s.store.save(u"Tamecase"_s, u"Settings"_s, u"Purgeafter"_s, u"100"_s);
        OptionsDialogLogic logic(
            s.options, s.store, s.messenger, *s.fs, s.home.dataFolder() + u"/Tamecase.log"_s);
        logic.load();
        s.options.applyStartupValues();
        OptionTable::set(s.options, row, row.parts[size_t(from)].value);
        OptionsDialog dialog(logic);
        auto* target = dialog.findChild<QRadioButton*>(QLatin1String(row.parts[size_t(part)].objectName));
        auto* neighbour = dialog.findChild<QRadioButton*>(QLatin1String(row.parts[size_t(from)].objectName));
        QVERIFY(target && neighbour);
        for (int i = 0; i < dialog.tabStrip()->count(); ++i) {
            if (dialog.tabStrip()->widget(i)->isAncestorOf(target))
                dialog.tabStrip()->setCurrentIndex(i);
        }
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QVERIFY(neighbour->isChecked() && target->isEnabled());

        // A limit typed into each field; the selected style says which one is stored.
        const bool logStyle = std::holds_alternative<LogStyle>(wanted);
        for (const auto& [name, typed] : { std::pair { u"Text1"_s, u"512"_s }, { u"Text4"_s, u"9"_s } }) {
            auto* limit = dialog.findChild<QLineEdit*>(name);
            QVERIFY(limit);
            if (logStyle) {
                limit->selectAll();
                QTest::keyClicks(limit, typed);
            }
        }

        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(target);
        QVERIFY(iface && iface->actionInterface());
        QAccessibleActionInterface* actions = iface->actionInterface();
        // Every action the button offers is one of those tried here.
        for (const QString& offered : actions->actionNames())
            QVERIFY2(offered == QAccessibleActionInterface::pressAction()
                    || offered == QAccessibleActionInterface::toggleAction()
                    || offered == QAccessibleActionInterface::setFocusAction(),
                qPrintable(offered));

        QObject watcher;
        int reactions = 0;
        OptionTable::onChange(s.options, row, &watcher, [&reactions] { ++reactions; });
        auto act = [&] {
            if (way == u"click") {
                // On the mark: a button may be wider than its caption.
                const int middle = target->height() / 2;
                QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(middle, middle));
            } else if (way == u"arrow") {
                neighbour->setFocus();
                const QPoint to = target->mapTo(&dialog, target->rect().center());
                const QPoint at = neighbour->mapTo(&dialog, neighbour->rect().center());
                const Qt::Key key = to.y() > at.y() ? Qt::Key_Down
                    : to.y() < at.y()               ? Qt::Key_Up
                    : to.x() > at.x()               ? Qt::Key_Right
                                                    : Qt::Key_Left;
                QTest::keyClick(neighbour, key);
            } else {
                actions->doAction(way);
            }
        };
        act();
        // A press is an animated click: the button comes up, and is clicked, a moment later.
        QTRY_VERIFY(!target->isDown());
        QVERIFY(OptionTable::value(s.options, row) == wanted);
        QCOMPARE(reactions, 1);
        QVERIFY(target->isChecked());
        QVERIFY(!neighbour->isChecked());
        QCOMPARE(target->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(neighbour->focusPolicy(), Qt::ClickFocus);

        if (way != u"arrow") {
            act();
            QTRY_VERIFY(!target->isDown());
            QVERIFY(target->isChecked());
            QCOMPARE(reactions, 1);
        }

        dialog.findChild<QPushButton*>(u"Command1"_s)->click();
        if (!logStyle)
            return;
        const auto style = std::get<LogStyle>(wanted);
        QCOMPARE(s.store.get(u"Tamecase"_s, u"Settings"_s, u"Logstyle"_s), QString::number(int(style)));
        const QString limit = style == LogStyle::PurgeBySize ? u"512"_s
            : style == LogStyle::PurgeByRuns                 ? u"9"_s
                                                             : u"100"_s;
        QCOMPARE(s.store.get(u"Tamecase"_s, u"Settings"_s, u"Purgeafter"_s), limit);
    }

    // The dialog's load shows the stored style on its buttons and sets the style once: showing
    // it asks for nothing back.
    void loadShowsTheStoredStyleOnce()
    {
        Services s;
        OptionsDialogLogic logic(
            s.options, s.store, s.messenger, *s.fs, s.home.dataFolder() + u"/Tamecase.log"_s);
        logic.load();
        OptionsDialog dialog(logic);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.findChild<QRadioButton*>(u"Option2"_s)->isChecked());
        QObject watcher;
        std::vector<LogStyle> seen;
        s.options.logStyle.onChange(&watcher, [&seen](LogStyle style) { seen.push_back(style); });
        s.store.save(u"Tamecase"_s, u"Settings"_s, u"Logstyle"_s, u"4"_s);
        logic.load();
        QCOMPARE(seen, std::vector<LogStyle> { LogStyle::PurgeByRuns });
        QVERIFY(dialog.findChild<QRadioButton*>(u"Option4"_s)->isChecked());
        s.store.save(u"Tamecase"_s, u"Settings"_s, u"Logstyle"_s, u"3"_s);
        logic.load();
        QCOMPARE(seen, (std::vector<LogStyle> { LogStyle::PurgeByRuns, LogStyle::KeepLastJob }));
        QVERIFY(dialog.findChild<QRadioButton*>(u"Option3"_s)->isChecked());
        QVERIFY(!dialog.findChild<QRadioButton*>(u"Option4"_s)->isChecked());
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
