// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/widgets/OptionsDialog.h"

#include "platform/Twips.h"
#include "platform/widgets/WindowPlacement.h"
#include "settings/OptionTable.h"
#include "settings/Options.h"
#include "settings/OptionsDialogLogic.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The tab strip's designed size, and the room the window keeps around it.
constexpr int kTabStripWidth = 7335;
constexpr int kTabStripHeight = 5175;
constexpr int kSideRoom = 400; // both sides together
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

// Converts a UTF-8 table string; a null pointer gives a null QString, which shows as no caption or
// no tool tip.
QString text(const char* utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

// The box is created without a layout; each caller builds one on it. Without a parent it goes to
// whichever layout or page later takes it.
QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent = nullptr)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// A tab's page: its frame inside the style's margins, so the frame's title does not sit on the
// tab strip's border.
QWidget* tabPage(QGroupBox* frame)
{
    // Adding the frame to the page's layout reparents it to the page, and the tab widget then owns
    // the page.
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(frame);
    return w;
}

// An empty name leaves the label's object name unset.
QLabel* label(const QString& text, const QString& name = QString())
{
    auto* l = new QLabel(text);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// A caption beside a field: screen readers announce the field with it, and its access key (if
// any) moves the focus to the field.
QLabel* caption(const QString& text, QWidget* field)
{
    QLabel* l = label(text);
    l->setBuddy(field);
    return l;
}

// A field without a caption of its own takes its name from the button that switches it on.
template <typename W> W* namedBy(W* field, const QAbstractButton* button)
{
    // The caption's access-key ampersands are dropped. For example, "Restore &Defaults" becomes
    // "Restore Defaults", and "A && B" becomes "A & B", because each "&" takes the character after
    // it as its replacement. simplified() then collapses runs of whitespace.
    QString name = button->text();
    name.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    field->setAccessibleName(name.simplified());
    return field;
}

// A check box that shows a flag and sets it when clicked.
QCheckBox* check(Options& o, Options::Flag Options::*flag)
{
    // The row is found by the member pointer, so the caption, name and tip come from the table,
    // not from this code.
    const OptionRow& row = OptionTable::row(flag);
    // The lambdas below hold this reference, so the Options object must outlive the check box.
    Options::Flag& field = o.*flag;
    auto* box = new QCheckBox(text(row.caption));
    box->setObjectName(QLatin1String(row.objectName));
    box->setToolTip(text(row.tip));
    box->setChecked(field());
    // A setChecked that leaves the state unchanged emits no toggled. So the echo from onChange
    // below writes the same value back at most once and cannot loop.
    QObject::connect(box, &QCheckBox::toggled, box, [&field](bool on) { field.set(on); });
    field.onChange(box, [box](bool on) { box->setChecked(on); });
    return box;
}

// A line edit that shows a text field and sets it when typed into.
QLineEdit* edit(Options::Text& field, const char* objectName, const char* tip)
{
    // textEdited fires only for typing, not for setText. A change that comes from the field
    // therefore is not written back a second time.
    auto* line = new QLineEdit(field());
    line->setObjectName(QLatin1String(objectName));
    line->setToolTip(text(tip));
    QObject::connect(line, &QLineEdit::textEdited, line, [&field](const QString& t) { field.set(t); });
    field.onChange(line, [line](const QString& t) {
        // setText would move the cursor to the end while the user types. When the field echoes the
        // text just typed, the comparison leaves the line as it is.
        if (line->text() != t)
            line->setText(t);
    });
    return line;
}

// The line edit of a text field.
QLineEdit* edit(Options& o, Options::Text Options::*field)
{
    // Looks up the text field's table row and builds its line edit with that row's object name and
    // tip.
    const OptionRow& row = OptionTable::row(field);
    return edit(o.*field, row.objectName, row.tip);
}

// The button joins no group here; choice() groups it.
QRadioButton* radio(const OptionPart& part)
{
    auto* b = new QRadioButton(text(part.caption));
    b->setObjectName(QLatin1String(part.objectName));
    b->setToolTip(text(part.tip));
    return b;
}

// The option buttons of the named choice row, one per part, in one exclusive group (arrow keys
// move the selection within it), each showing whether the field holds its part's value. A
// button that becomes selected asks for its value, however it was selected: a click, an arrow
// key, or a screen reader's press or toggle (which checks it without a click); a press on the
// selected one changes nothing. The field may hold no button's value: then none is shown
// selected. owner: the frame that holds the buttons and the group.
std::vector<QRadioButton*> choice(Options& o, const OptionFieldRef& field, QWidget* owner)
{
    // field names the row; the table returns it by reference, and refresh and the idToggled
    // handler keep that reference.
    const OptionRow& row = OptionTable::row(field);
    Q_ASSERT(row.kind == OptionKind::Choice);
    auto* group = new QButtonGroup(owner);
    std::vector<QRadioButton*> buttons;
    for (const OptionPart& part : row.parts) {
        buttons.push_back(radio(part));
        // The button's id is its index in row.parts, which the idToggled handler uses to find the
        // value to set.
        group->addButton(buttons.back(), static_cast<int>(buttons.size()) - 1);
    }
    // Captures o and row by reference and group by pointer. It runs once at the end of choice()
    // and again after each change of the field.
    auto refresh = [&o, &row, group] {
        // Showing the field's value checks buttons; the group stays quiet so that it asks for
        // nothing back (the dialog's load and Restore Defaults set fields this way).
        const QSignalBlocker quiet(group);
        const OptionValue now = OptionTable::value(o, row);
        QAbstractButton* selected = nullptr;
        // The first part whose value equals the field's wins. If two parts share a value, the
        // earlier button shows as selected.
        for (size_t i = 0; i < row.parts.size() && !selected; ++i) {
            if (now == row.parts[i].value)
                selected = group->button(static_cast<int>(i));
        }
        if (selected) {
            selected->setChecked(true);
        } else if (QAbstractButton* checked = group->checkedButton()) {
            // An exclusive group keeps one button checked; it lets go of it only while loosened.
            group->setExclusive(false);
            checked->setChecked(false);
            group->setExclusive(true);
        }
        // Tab stops at the selected button only (at the first while none is); the arrow keys
        // reach the others.
        QAbstractButton* stop = selected ? selected : group->buttons().value(0);
        for (QAbstractButton* b : group->buttons())
            b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
    };
    // The button that lost the selection reports too; only the one that took it asks. The field's
    // reactions (this group's refresh among them) run once, when its value changes.
    QObject::connect(group, &QButtonGroup::idToggled, owner, [&o, &row](int i, bool checked) {
        // idToggled reports both the button that was unchecked and the one that was checked; only
        // the checked one sets a value.
        if (checked)
            OptionTable::set(o, row, row.parts[static_cast<size_t>(i)].value);
    });
    // Shows the current value before any change arrives.
    refresh();
    // owner is passed with the reaction, beside the frame that holds the group.
    OptionTable::onChange(o, row, owner, refresh);
    return buttons;
}

// The caption may carry an access key, as "&Done" does. The tip defaults to empty.
QPushButton* button(const QString& name, const QString& caption, const QString& tip = QString())
{
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Enter in the dialog's edit lines belongs to them, never to a button.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Lays the widgets out left to right with no margins, which reparents them to the new container.
// With stretch, they keep their natural widths and sit at the left.
QWidget* row(std::initializer_list<QWidget*> widgets, bool stretch = true)
{
    auto* w = new QWidget;
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* item : widgets)
        layout->addWidget(item);
    if (stretch)
        layout->addStretch(1);
    return w;
}

QLineEdit* narrow(QLineEdit* line, int twips)
{
    // The width is the larger of the converted twips and the edit's own minimum hint, so a small
    // twips value never cuts the edit below what its style needs.
    line->setFixedWidth(std::max(twipsToPixels(twips), line->minimumSizeHint().width()));
    return line;
}

}

// The customise hint with only a title hint asks the window manager for a title bar and no other
// window buttons. Escape and close requests reach reject(), which ends the dialog through Done.
OptionsDialog::OptionsDialog(OptionsDialogLogic& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_logic(logic)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Advanced Options"));
    if (parent)
        setWindowIcon(parent->windowIcon());

    auto* layout = new QVBoxLayout(this);
    // 400 twips are converted as a whole, then halved, so each of the four margins is half that
    // pixel count.
    const int side = twipsToPixels(kSideRoom) / 2;
    layout->setContentsMargins(side, side, side, side);
    // The spacing between the tab strip and the button row is 700 twips in pixels less both side
    // margins.
    layout->setSpacing(twipsToPixels(700) - 2 * side);
    // The dialog takes its layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_tabStrip = new QTabWidget(this);
    m_tabStrip->setObjectName(QStringLiteral("TabStrip1"));
    m_tabStrip->setMinimumSize(twipsToPixels(kTabStripWidth), twipsToPixels(kTabStripHeight));
    // The tab order fixes the indices 0 to 3 that m_currentPage records.
    m_tabStrip->addTab(tabPage(buildGeneral()), QStringLiteral("General"));
    m_tabStrip->addTab(tabPage(buildSimple()), QStringLiteral("Simple"));
    m_tabStrip->addTab(tabPage(buildAdvanced()), QStringLiteral("Advanced"));
    m_tabStrip->addTab(tabPage(buildLogging()), QStringLiteral("Logging"));
    m_tabStrip->setCurrentIndex(0);
    connect(m_tabStrip, &QTabWidget::currentChanged, this, [this](int i) { m_currentPage = i; });
    // m_advancedTabs exists only after buildAdvanced() has run (third tab above), so this
    // connection must follow the addTab calls.
    connect(m_advancedTabs, &QTabWidget::currentChanged, this, [this](int i) { m_currentAdvancedPage = i; });
    layout->addWidget(m_tabStrip);

    // Kept as a member because reject() clicks it.
    m_doneButton
        = button(QStringLiteral("Command1"), QStringLiteral("&Done"), QStringLiteral("Use the set Options"));
    QPushButton* restoreButton = button(QStringLiteral("Command2"), QStringLiteral("Restore &Defaults"),
        QStringLiteral("Revert to factory defaults"));
    // These are minimum sizes; a longer caption can widen a button.
    for (QPushButton* b : { m_doneButton, restoreButton })
        b->setMinimumSize(twipsToPixels(kButtonWidth), twipsToPixels(kButtonHeight));
    connect(m_doneButton, &QPushButton::clicked, this, &OptionsDialog::pressDone);
    // Restore Defaults only changes fields in the logic. Every widget follows through its own
    // onChange reaction.
    connect(restoreButton, &QPushButton::clicked, this, [this] { m_logic.restoreDefaults(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(restoreButton);
    buttons->addWidget(m_doneButton);
    layout->addLayout(buttons);

    // Enabled states follow their fields, whoever sets them.
    Options& o = m_logic.options();
    // A generic lambda, so one handler fits fields of any value type; the value itself is ignored,
    // and refreshEnabled() reads every state again.
    auto refresh = [this](auto&&...) { refreshEnabled(); };
    o.limitLogSize.onChange(this, refresh);
    o.mp3Naming.onChange(this, refresh);
    o.photoNaming.onChange(this, refresh);
    o.serialNaming.onChange(this, refresh);
    o.recurse.onChange(this, refresh);
    o.replaceEnabled.onChange(this, refresh);
    // The unlock flag lives on the logic, not on Options, but it drives the Advanced tab's enabled
    // state in the same way.
    m_logic.advancedUnlocked.onChange(this, refresh);
    // The caps combo and replace view show lists, so they are rebuilt as a whole rather than
    // updated item by item.
    o.capsList.onChange(this, [this](const QStringList&) { showCaps(); });
    o.replaceList.onChange(this, [this](const std::vector<ReplacePair>&) { showReplaceList(); });
    // Each display runs once here so that the widgets show the loaded values before any change
    // arrives.
    showCaps();
    showReplaceList();
    refreshEnabled();
}

OptionsDialog::~OptionsDialog() = default;

QGroupBox* OptionsDialog::buildGeneral()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Frame0"), QStringLiteral("General Settings and User Preferences"));
    page->setToolTip(QStringLiteral("Enable All Tips, if disabled"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(check(o, &Options::folderCommands));
    v->addWidget(check(o, &Options::allowUndo));
    // Kept so that refreshEnabled() can switch it with renameFoldersEnabled().
    m_renameFolders = check(o, &Options::renameFolders);
    v->addWidget(m_renameFolders);
    v->addWidget(check(o, &Options::recurse));
    v->addWidget(check(o, &Options::silentMode));
    v->addWidget(check(o, &Options::showTips));
    QPushButton* reset = button(QStringLiteral("cmdResetTip"), QStringLiteral("Reset Guider Status"));
    connect(reset, &QPushButton::clicked, this, [this] { m_logic.resetGuiderStatus(); });
    v->addWidget(row({ reset }));
    // This frame is nested inside the General frame, under the reset button.
    auto* attributes = frame(QStringLiteral("fraAttributes"), QStringLiteral("Selection Attributes"));
    auto* a = new QVBoxLayout(attributes);
    a->addWidget(check(o, &Options::includeHidden));
    v->addWidget(attributes);
    v->addStretch(1);
    return page;
}

QGroupBox* OptionsDialog::buildSimple()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Frame1"), QStringLiteral("Simple Operations"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(label(QStringLiteral("These options will modify just the filename Cases")));

    const OptionRow& nameCase = OptionTable::row(&Options::nameCase);
    auto* caseFrame = frame(QStringLiteral("fraCase"), text(nameCase.caption));
    auto* c = new QGridLayout(caseFrame);
    // The case buttons fill grid rows 0 up to caseCount-1, each spanning two columns. The
    // caps-after check box and its combo share the next row. With four parts, for example, they go
    // on row 4.
    const std::vector<QRadioButton*> caseButtons = choice(o, &Options::nameCase, caseFrame);
    const int caseCount = static_cast<int>(caseButtons.size());
    for (int i = 0; i < caseCount; ++i)
        c->addWidget(caseButtons[static_cast<size_t>(i)], i, 0, 1, 2);
    QCheckBox* capsAfter = check(o, &Options::capsAfter);
    c->addWidget(capsAfter, caseCount, 0);
    // The combo has no caption of its own, so screen readers name it after the caps-after check
    // box.
    m_capsList = namedBy(new QComboBox, capsAfter);
    m_capsList->setObjectName(QLatin1String(OptionTable::row(&Options::capsList).objectName));
    m_capsList->setEditable(true);
    // NoInsert keeps Enter from adding items itself. The logic decides through capsEntered, and
    // the list refreshes through capsList's onChange.
    m_capsList->setInsertPolicy(QComboBox::NoInsert);
    m_capsList->setMinimumWidth(twipsToPixels(855));
    // Both the combo and its line edit are filtered, so Delete is caught whichever of them has the
    // focus.
    m_capsList->lineEdit()->installEventFilter(this);
    m_capsList->installEventFilter(this);
    connect(m_capsList->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString typed = m_capsList->currentText();
        m_logic.capsEntered(typed);
        // capsEntered can change capsList, and showCaps then puts the typed text back. This clear
        // must come after it to leave the edit empty.
        m_capsList->setEditText(QString());
    });
    c->addWidget(m_capsList, caseCount, 1, Qt::AlignLeft);
    // Stretching the empty third column keeps the first two at their natural widths.
    c->setColumnStretch(2, 1);
    v->addWidget(caseFrame);

    auto* extFrame
        = frame(QStringLiteral("fraExtension"), text(OptionTable::row(&Options::extensionCase).caption));
    auto* e = new QHBoxLayout(extFrame);
    // All the extension-case buttons sit in one row, pushed to the left by the stretch.
    for (QRadioButton* b : choice(o, &Options::extensionCase, extFrame))
        e->addWidget(b);
    e->addStretch(1);
    v->addWidget(extFrame);
    v->addStretch(1);
    return page;
}

QGroupBox* OptionsDialog::buildAdvanced()
{
    auto* page = frame(QStringLiteral("Frame2"), QStringLiteral("Advanced Options"));
    auto* v = new QVBoxLayout(page);
    // The label and the inner tabs are disabled until the Advanced options are unlocked.
    m_advancedLabel = label(QStringLiteral("These options will modify the spelling, spaces etc."));
    v->addWidget(m_advancedLabel);

    // Its currentChanged is connected in the constructor, after this method returns.
    m_advancedTabs = new QTabWidget;
    m_advancedTabs->setObjectName(QStringLiteral("tbsAdvanced"));
    m_advancedTabs->addTab(tabPage(buildAdvancedGeneral()), QStringLiteral("General"));
    m_advancedTabs->addTab(tabPage(buildMp3()), QStringLiteral("Mp3 Renaming"));
    m_advancedTabs->addTab(tabPage(buildPhoto()), QStringLiteral("Photo Renaming"));
    m_advancedTabs->addTab(tabPage(buildSerial()), QStringLiteral("Serial Filenames"));
    m_advancedTabs->setCurrentIndex(0);
    v->addWidget(m_advancedTabs, 1);

    // The button sits outside m_advancedTabs, so refreshEnabled() never disables it; it stays
    // usable while the tabs are locked.
    QPushButton* enableAdvancedButton = button(QStringLiteral("Command3"),
        QStringLiteral("Enable &Advanced Options"), QStringLiteral("Enable Advanced Options"));
    connect(enableAdvancedButton, &QPushButton::clicked, this, [this] { m_logic.enableAdvanced(); });
    v->addSpacing(twipsToPixels(35));
    v->addWidget(enableAdvancedButton, 0, Qt::AlignHCenter);
    return page;
}

QGroupBox* OptionsDialog::buildAdvancedGeneral()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Framea0"), QStringLiteral("General Advanced"));
    auto* h = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    left->addWidget(check(o, &Options::removeDigits));
    left->addWidget(check(o, &Options::removeExtraSpaces));
    left->addWidget(check(o, &Options::stripLeadingSpaces));
    QCheckBox* replaceIllegal = check(o, &Options::replaceIllegal);
    // A narrow edit, 375 twips or the style's minimum, that takes one character (setMaxLength
    // below).
    m_illegalReplacement = namedBy(narrow(edit(o, &Options::illegalReplacement), 375), replaceIllegal);
    m_illegalReplacement->setMaxLength(1);
    // Filtered for FocusOut, which eventFilter passes to illegalReplacementLeft.
    m_illegalReplacement->installEventFilter(this);
    left->addWidget(row({ replaceIllegal, m_illegalReplacement }));
    // Prefix and suffix get the same layout: a check box, then a count edit named after it.
    for (const auto& [flag, count] : { std::pair { &Options::stripPrefix, &Options::stripPrefixCount },
             { &Options::stripSuffix, &Options::stripSuffixCount } }) {
        QCheckBox* strip = check(o, flag);
        left->addWidget(row({ strip, namedBy(narrow(edit(o, count), 495), strip) }));
    }
    left->addStretch(1);
    h->addLayout(left);

    QCheckBox* replaceEnabled = check(o, &Options::replaceEnabled);
    // The check box's tip is reused by the frame and the combo so that all three show the same
    // text.
    const QString replaceTip = replaceEnabled->toolTip();
    auto* replace = frame(QStringLiteral("fraReplace"), QStringLiteral("Replace X by Y"));
    replace->setToolTip(replaceTip);
    auto* r = new QVBoxLayout(replace);
    r->addWidget(replaceEnabled);
    m_replaceEntry = namedBy(new QComboBox, replaceEnabled);
    m_replaceEntry->setObjectName(QStringLiteral("cnv"));
    m_replaceEntry->setToolTip(replaceTip);
    m_replaceEntry->setEditable(true);
    m_replaceEntry->setInsertPolicy(QComboBox::NoInsert);
    // The combo starts with the logic's proposals and the logic's default selection.
    m_replaceEntry->addItems(OptionsDialogLogic::replaceEntryChoices());
    m_replaceEntry->setCurrentIndex(OptionsDialogLogic::replaceEntryDefaultIndex());
    m_replaceEntry->setMinimumWidth(twipsToPixels(1095));
    // A refused entry stays in cnv with the cursor where its pattern went wrong, the error under it.
    const auto enter = [this](OptionsDialogLogic::EntryPath path) {
        // The returned text replaces what was typed.
        m_replaceEntry->setEditText(m_logic.replaceEntry(path, m_replaceEntry->currentText()));
        // An empty error means the entry was taken, and the error label is hidden again.
        const QString error = m_logic.replaceEntryError();
        m_replaceEntryError->setText(error);
        m_replaceEntryError->setVisible(!error.isEmpty());
        // The error offset is converted to the int that QLineEdit's cursor position takes.
        if (!error.isEmpty())
            m_replaceEntry->lineEdit()->setCursorPosition(
                static_cast<int>(m_logic.replaceEntryErrorOffset()));
    };
    connect(m_replaceEntry->lineEdit(), &QLineEdit::returnPressed, this,
        [enter] { enter(OptionsDialogLogic::EntryPath::EnterKey); });
    QPushButton* add = button(QStringLiteral("Command4"), QStringLiteral("Add"));
    connect(add, &QPushButton::clicked, this, [enter] { enter(OptionsDialogLogic::EntryPath::AddButton); });
    r->addWidget(row({ m_replaceEntry, add }));
    // Created after the enter lambda that uses it, but before any press or click can run that
    // lambda.
    m_replaceEntryError = label(QString(), QStringLiteral("lblPatternError"));
    m_replaceEntryError->setWordWrap(true);
    m_replaceEntryError->setStyleSheet(QStringLiteral("color: #b00000"));
    m_replaceEntryError->hide();
    r->addWidget(m_replaceEntryError);
    // Like the combo, the list view takes its accessible name from the replace check box.
    m_replaceView = namedBy(new QTreeWidget, replaceEnabled);
    m_replaceView->setObjectName(QLatin1String(OptionTable::row(&Options::replaceList).objectName));
    m_replaceView->setHeaderLabels({ QStringLiteral("From"), QStringLiteral("To") });
    m_replaceView->setRootIsDecorated(false);
    m_replaceView->setMinimumSize(twipsToPixels(2415), twipsToPixels(1455));
    m_replaceView->header()->setStretchLastSection(true);
    // Filtered so that Delete removes the selected pair through the logic.
    m_replaceView->installEventFilter(this);
    r->addWidget(m_replaceView, 1);
    m_replaceRegex = check(o, &Options::replaceRegex);
    r->addWidget(m_replaceRegex);
    // An error about a pattern is old news once patterns are switched.
    o.replaceRegex.onChange(m_replaceEntryError, [this](bool) { m_replaceEntryError->hide(); });
    h->addWidget(replace, 1);
    return page;
}

QGroupBox* OptionsDialog::buildMp3()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Framea1"), QStringLiteral("MP3 Renaming"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(check(o, &Options::mp3Naming));

    const OptionRow& templates = OptionTable::row(&Options::mp3Templates);
    m_mp3Frame = frame(QStringLiteral("Frame5"), text(templates.caption));
    auto* g = new QGridLayout(m_mp3Frame);
    QLabel* anchors
        = label(QStringLiteral("%t = title        %a = artist        %m = album      %y = year  %g = genre   "
                               "%c = comment  %% = %"),
            QStringLiteral("lblAnchors"));
    anchors->setToolTip(QStringLiteral(
        "Anchors for various extra song information. Use them in any combination for a MP3 filename"));
    g->addWidget(anchors, 0, 0, 1, 2);
    // Row 0 holds the anchors line, so template part i goes on grid row i+1: a caption in column 0
    // and the edit in column 1.
    for (size_t i = 0; i < templates.parts.size(); ++i) {
        const OptionPart& part = templates.parts[i];
        const int gridRow = static_cast<int>(i) + 1;
        // mp3Templates is indexed by the part's position, so it must have at least as many entries
        // as the row has parts.
        QLineEdit* fmt = edit(o.mp3Templates[i], part.objectName, part.tip);
        g->addWidget(caption(text(part.caption), fmt), gridRow, 0);
        g->addWidget(fmt, gridRow, 1);
        // m_mp3Formats gathers the template edits and, below, the two check boxes that
        // refreshEnabled() switches with mp3FormatEnabled(). The mp3Naming check box is not among
        // them.
        m_mp3Formats << fmt;
    }
    g->setColumnStretch(1, 1);
    v->addWidget(m_mp3Frame);
    v->addWidget(label(QStringLiteral("Supported Standard: ID3v1")));
    QWidget* id3v2 = check(o, &Options::readId3v2);
    v->addWidget(id3v2);
    m_mp3Formats << id3v2;
    QWidget* audioTags = check(o, &Options::audioTags);
    v->addWidget(audioTags);
    m_mp3Formats << audioTags;
    v->addStretch(1);
    return page;
}

QGroupBox* OptionsDialog::buildPhoto()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("fraPhoto"), QStringLiteral("Photo Renaming"));
    auto* v = new QVBoxLayout(page);
    QCheckBox* photoNaming = check(o, &Options::photoNaming);
    v->addWidget(photoNaming);

    const OptionRow& templ = OptionTable::row(&Options::photoTemplate);
    // refreshEnabled() switches this frame with photoFormatEnabled(); the photoNaming check box
    // outside it stays enabled.
    m_photoFrame = frame(QStringLiteral("fraPhotoFormat"), text(templ.caption));
    auto* g = new QVBoxLayout(m_photoFrame);
    QLabel* anchors = label(QStringLiteral("%Y = year   %m = month   %d = day   %H = hour   %M = minute   "
                                           "%S = second   %c = camera model"),
        QStringLiteral("lblPhotoAnchors"));
    anchors->setToolTip(QStringLiteral("Anchors for the date and time a picture was taken and the camera "
                                       "that took it. Use them in any combination for a picture filename"));
    g->addWidget(anchors);
    // The template edit has no caption, so it is named after the photoNaming check box.
    g->addWidget(namedBy(edit(o, &Options::photoTemplate), photoNaming));
    v->addWidget(m_photoFrame);
    v->addWidget(label(QStringLiteral("Supported Standard: Exif (JPEG, TIFF, PNG, WebP, HEIF and camera raw "
                                      "files)")));
    v->addStretch(1);
    return page;
}

QGroupBox* OptionsDialog::buildSerial()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Framea2"), QStringLiteral("Auto-Renaming (Serialization)"));
    auto* v = new QVBoxLayout(page);

    auto* serial = frame(QStringLiteral("fraSerial"), QStringLiteral("Auto Serialize Filenames"));
    auto* g = new QGridLayout(serial);
    g->addWidget(check(o, &Options::serialNaming), 0, 0, 1, 4);

    // The width is typed or picked from the proposals.
    const OptionRow& width = OptionTable::row(&Options::fieldWidth);
    auto* field = new QComboBox;
    field->setObjectName(QLatin1String(width.objectName));
    field->setToolTip(text(width.tip));
    field->setEditable(true);
    field->setInsertPolicy(QComboBox::NoInsert);
    field->addItems(Options::fieldChoices());
    // An exact match selects the proposal. Any other text goes into the edit, but only if it
    // differs, so an echo of the same text does not reset the cursor.
    auto showField = [field](const QString& text) {
        const int i = field->findText(text, Qt::MatchExactly);
        if (i >= 0)
            field->setCurrentIndex(i);
        else if (field->currentText() != text)
            field->setEditText(text);
    };
    showField(o.fieldWidth());
    // In an editable combo, currentTextChanged fires both when a proposal is picked and for each
    // edit, so typed widths reach the field.
    connect(field, &QComboBox::currentTextChanged, this, [&o](const QString& t) { o.fieldWidth.set(t); });
    o.fieldWidth.onChange(field, showField);
    g->addWidget(caption(text(width.caption), field), 1, 0);
    g->addWidget(field, 1, 1);
    QLineEdit* start = narrow(edit(o, &Options::serialStart), 615);
    g->addWidget(caption(text(OptionTable::row(&Options::serialStart).caption), start), 1, 2);
    g->addWidget(start, 1, 3);
    QLineEdit* step = narrow(edit(o, &Options::serialStep), 615);
    g->addWidget(caption(text(OptionTable::row(&Options::serialStep).caption), step), 2, 2);
    g->addWidget(step, 2, 3);

    QCheckBox* suggest = check(o, &Options::autoSuggest);
    g->addWidget(suggest, 2, 0, 1, 2);
    const OptionRow& scopeRow = OptionTable::row(&Options::suggestScope);
    auto* scope = new QSlider(Qt::Horizontal);
    scope->setObjectName(QLatin1String(scopeRow.objectName));
    scope->setToolTip(text(scopeRow.tip));
    scope->setAccessibleName(scope->toolTip());
    // The slider's range is 0 to 5. A page step of 1 makes Page Up and Page Down move like the
    // arrow keys.
    scope->setRange(0, 5);
    scope->setTickPosition(QSlider::TicksBelow);
    scope->setPageStep(1);
    scope->setValue(o.suggestScope());
    connect(scope, &QSlider::valueChanged, this, [&o](int value) { o.suggestScope.set(value); });
    o.suggestScope.onChange(scope, [scope](int value) { scope->setValue(value); });
    g->addWidget(scope, 3, 0, 1, 2);
    QCheckBox* restart = check(o, &Options::restartSerialPerFolder);
    g->addWidget(restart, 4, 0, 1, 4);
    g->setColumnStretch(1, 1);
    // Only the width combo and these two check boxes follow serialExtrasEnabled(). The start and
    // step edits and the scope slider are not switched.
    m_serialExtras = { field, suggest, restart };
    v->addWidget(serial);

    auto* prefix = frame(QStringLiteral("fraPrefix"), QStringLiteral("Prefix/Suffix Default"));
    auto* p = new QGridLayout(prefix);
    QCheckBox* prefixEnabled = check(o, &Options::prefixEnabled);
    QCheckBox* suffixEnabled = check(o, &Options::suffixEnabled);
    p->addWidget(prefixEnabled, 0, 0);
    p->addWidget(suffixEnabled, 0, 1);
    p->addWidget(namedBy(edit(o, &Options::prefixText), prefixEnabled), 1, 0);
    p->addWidget(namedBy(edit(o, &Options::suffixText), suffixEnabled), 1, 1);
    p->addWidget(label(QStringLiteral("%f = Original Filename")), 2, 0, 1, 2);
    v->addWidget(prefix);

    // The order the numbers follow: its choices in two lines, the reversal last.
    auto* order = frame(QStringLiteral("fraOrder"), text(OptionTable::row(&Options::fileOrder).caption));
    auto* orderGrid = new QGridLayout(order);
    const std::vector<QRadioButton*> orders = choice(o, &Options::fileOrder, order);
    // Three buttons per row: index i goes to row i/3, column i%3. Index 4, for example, lands on
    // row 1, column 1. The reverse-order check box then takes row 1, column 2.
    for (size_t i = 0; i < orders.size(); ++i)
        orderGrid->addWidget(orders[i], static_cast<int>(i / 3), static_cast<int>(i % 3));
    orderGrid->addWidget(check(o, &Options::reverseOrder), 1, 2);
    v->addWidget(order);
    v->addStretch(1);
    return page;
}

QGroupBox* OptionsDialog::buildLogging()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Frame3"), QStringLiteral("Log File Generation and Maintainence"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(check(o, &Options::logging));

    auto* size = frame(QStringLiteral("fraLogSize"), QStringLiteral("Log File Size Management"));
    auto* s = new QVBoxLayout(size);
    s->addWidget(check(o, &Options::limitLogSize));
    const std::vector<QRadioButton*> styles = choice(o, &Options::logStyle, size);
    // The size limit pairs with the first log style and the run limit with the third, so the
    // logStyle row needs at least three parts.
    QLineEdit* sizeLimitEdit = namedBy(narrow(edit(o, &Options::logSizeLimit), 615), styles[0]);
    QLabel* kb = label(QStringLiteral("kb"));
    QLineEdit* runLimitEdit = namedBy(narrow(edit(o, &Options::logRunLimit), 615), styles[2]);
    QLabel* operations = label(QStringLiteral("operations"));
    s->addWidget(row({ styles[0], sizeLimitEdit, kb }));
    s->addWidget(styles[1]);
    s->addWidget(row({ styles[2], runLimitEdit, operations }));
    // All seven widgets follow logStyleEnabled(). The limitLogSize check box stays out of the list
    // so it can always be switched.
    m_logStyle = { styles[0], sizeLimitEdit, kb, styles[1], styles[2], runLimitEdit, operations };
    v->addWidget(size);

    v->addWidget(label(QStringLiteral("Current Log file: Tamecase.log")));
    // This label and the count label below are empty until present() fills them.
    m_logSizeLabel = label(QString(), QStringLiteral("Label5"));
    v->addWidget(row({ label(QStringLiteral("Current size:")), m_logSizeLabel }));
    m_fcountLabel = label(QString(), QStringLiteral("Label15"));
    v->addWidget(row({ label(QStringLiteral("Total files you renamed using Tamecase:")), m_fcountLabel }));
    v->addStretch(1);
    return page;
}

void OptionsDialog::refreshEnabled()
{
    // Each call sets every tracked widget from the logic's predicates, so the order in which
    // fields change does not matter.
    const bool unlocked = m_logic.advancedUnlocked();
    m_advancedLabel->setEnabled(unlocked);
    m_advancedTabs->setEnabled(unlocked);
    m_renameFolders->setEnabled(m_logic.renameFoldersEnabled());
    m_mp3Frame->setEnabled(m_logic.mp3FormatEnabled());
    // std::as_const keeps the range-for from detaching the Qt container.
    for (QWidget* w : std::as_const(m_mp3Formats))
        w->setEnabled(m_logic.mp3FormatEnabled());
    for (QWidget* w : std::as_const(m_serialExtras))
        w->setEnabled(m_logic.serialExtrasEnabled());
    m_photoFrame->setEnabled(m_logic.photoFormatEnabled());
    for (QWidget* w : std::as_const(m_logStyle))
        w->setEnabled(m_logic.logStyleEnabled());
    m_replaceEntry->setEnabled(m_logic.replaceEditorEnabled());
    m_replaceView->setEnabled(m_logic.replaceEditorEnabled());
    m_replaceRegex->setEnabled(m_logic.replaceEditorEnabled());
}

void OptionsDialog::showCaps()
{
    // clear() wipes the edit text too, so the text being typed is saved first and restored at the
    // end.
    const QString typed = m_capsList->currentText();
    // Blocked so that the clear, the refill and the index change emit no text or index signals
    // while the list is rebuilt.
    const QSignalBlocker block(m_capsList);
    m_capsList->clear();
    m_capsList->addItems(OptionsDialogLogic::capsDisplayOrder(m_logic.options().capsList()));
    // No item shows as selected after the refill, so Delete removes an item only when the typed
    // text matches one the user picked.
    m_capsList->setCurrentIndex(-1);
    m_capsList->setEditText(typed);
}

void OptionsDialog::showReplaceList()
{
    // Rows keep replaceList's order, so a row's index is the index the Delete handler passes to
    // deleteReplaceRow.
    m_replaceView->clear();
    for (const ReplacePair& pair : m_logic.options().replaceList())
        m_replaceView->addTopLevelItem(new QTreeWidgetItem(QStringList { pair.from, pair.to }));
}

void OptionsDialog::pressDone()
{
    // The logic finishes before the dialog closes with accept().
    m_logic.done();
    accept();
}

void OptionsDialog::reject()
{
    // Escape and close end the dialog through Done, so they also run the logic's done() before
    // accept().
    m_doneButton->click();
}

void OptionsDialog::present()
{
    // The log size and renamed-file count are read again on each presentation, not only when the
    // dialog is built.
    m_logic.showStep();
    m_logSizeLabel->setText(m_logic.logSizeText());
    m_fcountLabel->setText(m_logic.fcountText());
    // exec() is modal and blocks until accept(). A second call while the dialog is shown only
    // brings it forward, with no nested exec().
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    centreOnScreen(*this);
    exec();
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == m_replaceView) {
            QTreeWidgetItem* item = m_replaceView->currentItem();
            // A current item that is not selected counts as none, and -1 is passed then.
            m_logic.deleteReplaceRow(
                item && item->isSelected() ? m_replaceView->indexOfTopLevelItem(item) : -1);
            // Returning true consumes the Delete key, so the view or the combo does not handle it
            // too.
            return true;
        }
        if (watched == m_capsList || watched == m_capsList->lineEdit()) {
            const int i = m_capsList->currentIndex();
            std::optional<QString> selected;
            // An item counts as selected only when the edit text equals the current item's text. A
            // half-typed entry passes nullopt to the logic.
            if (i >= 0 && m_capsList->currentText() == m_capsList->itemText(i))
                selected = m_capsList->itemText(i);
            m_logic.deleteCapsEntry(selected);
            // The edit is cleared only after an actual deletion; otherwise the typed text stays.
            if (selected)
                m_capsList->setEditText(QString());
            return true;
        }
    }
    if (watched == m_illegalReplacement && event->type() == QEvent::FocusOut) {
        // Leaving the field, not the window: another window over the dialog takes no field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_logic.illegalReplacementLeft(m_illegalReplacement->text());
    }
    // Every other event, and FocusOut after it is handled, goes on to the base class.
    return QDialog::eventFilter(watched, event);
}
