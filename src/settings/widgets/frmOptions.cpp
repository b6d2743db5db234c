/*
 * Builds the "Advanced Options" dialog on the Options record that OptionsDialogLogic holds. Small
 * helpers create each control so that it shows its field, writes the field when the user edits it,
 * and registers an onChange callback that shows later changes made elsewhere, such as Restore
 * Defaults. The constructor builds the four pages in order, ties enabled states, the caps list and
 * the replace list to their fields, and then runs each refresher once for the starting state.
 * Callbacks hold QPointer guards, so a callback that fires after its widget is gone does nothing.
 * present refreshes the log labels and runs the dialog modally; eventFilter handles the Delete key
 * and leaving the illegal-character field.
 */
#include "settings/widgets/frmOptions.h"

#include "platform/widgets/WindowPlacement.h"
#include "settings/Options.h"
#include "settings/OptionsDialogLogic.h"

#include <QAbstractButton>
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
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace {

// Twips at 96 dots per inch.
constexpr int pixels(int twips)
{
    // Integer division truncates, so 7335 twips gives 489 pixels and 375 twips gives 25.
    return twips / 15;
}

// The tab strip's designed size, and the room the window keeps around it.
constexpr int kTabStripWidth = 7335;
constexpr int kTabStripHeight = 5175;
// pixels(400) is 26, so each side of the window gets a 13-pixel margin.
constexpr int kSideRoom = 400; // both sides together
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

// The objectName is set so that findChild can look the box up by name.
QGroupBox* frame(const QString& name, const QString& caption, QWidget* parent = nullptr)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QLabel* label(const QString& text, const QString& name = QString())
{
    auto* l = new QLabel(text);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// A check box that shows a flag and sets it when clicked.
QCheckBox* check(
    const QString& name, const QString& caption, Options::Flag& field, const QString& tip = QString())
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(name);
    box->setToolTip(tip);
    // The flag holds an int, and only the exact value 1 shows as checked; any other value shows
    // unchecked.
    box->setChecked(field() == 1);
    // The field is captured by reference, so the Options record must outlive the box.
    QObject::connect(box, &QCheckBox::toggled, box, [&field](bool on) { field.set(on ? 1 : 0); });
    // The field's callback can outlive the box; the QPointer becomes null when the box is deleted,
    // and the callback then does nothing.
    QPointer<QCheckBox> guard(box);
    field.onChange([guard](int v) {
        if (guard)
            guard->setChecked(v == 1);
    });
    return box;
}

// A line edit that shows a text field and sets it when typed into.
QLineEdit* edit(const QString& name, Options::Text& field, const QString& tip = QString())
{
    // The line starts with the field's current text.
    auto* line = new QLineEdit(field());
    line->setObjectName(name);
    line->setToolTip(tip);
    // textEdited fires only on user edits, not on setText, so the setText in the callback below
    // never writes back into the field.
    QObject::connect(line, &QLineEdit::textEdited, line, [&field](const QString& t) { field.set(t); });
    QPointer<QLineEdit> guard(line);
    field.onChange([guard](const QString& t) {
        // Skipping an equal text keeps QLineEdit's undo history and cursor, which setText would
        // reset.
        if (guard && guard->text() != t)
            guard->setText(t);
    });
    return line;
}

// Option buttons that show which one a field selects. The record keeps the group exclusive,
// so a button only ever asks for its own selection; a click on the selected one changes
// nothing. It lives as long as owner.
class RadioGroup : public QObject {
public:
    // isSelected(i): whether button i shows as selected; select(i): a click on button i.
    RadioGroup(QObject* owner, std::vector<QRadioButton*> buttons, std::function<bool(int)> isSelected,
        std::function<void(int)> select)
        : QObject(owner)
        , m_buttons(buttons.begin(), buttons.end())
        , m_isSelected(std::move(isSelected))
    {
        // The buttons are made non-exclusive so Qt never flips them on its own; their checked
        // state comes only from isSelected.
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
            QRadioButton* b = buttons[static_cast<size_t>(i)];
            b->setAutoExclusive(false);
            // Clicking the selected button unchecks a non-exclusive button; refresh then checks it
            // again from the field. For example, a click on button 1 while the field is 1 leaves
            // it checked.
            QObject::connect(b, &QRadioButton::clicked, b, [this, i, select] {
                select(i);
                refresh();
            });
        }
        // The first refresh shows the field's state before any click.
        refresh();
    }

    void refresh()
    {
        for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
            // A null QPointer means the button was deleted, so it is skipped.
            if (m_buttons[static_cast<size_t>(i)])
                m_buttons[static_cast<size_t>(i)]->setChecked(m_isSelected(i));
        }
    }

private:
    // QPointer rather than raw pointers, because the buttons may be deleted before this group.
    std::vector<QPointer<QRadioButton>> m_buttons;
    std::function<bool(int)> m_isSelected;
};

QRadioButton* radio(const QString& name, const QString& caption, const QString& tip = QString())
{
    auto* b = new QRadioButton(caption);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

// A choice field shown by option buttons, one per index.
void bindChoice(QObject* owner, std::vector<QRadioButton*> buttons, Options::Choice& field)
{
    // The group is parented to owner and is deleted with it. Index i is the choice value, so
    // button i is selected when the field equals i.
    auto* group = new RadioGroup(
        owner, std::move(buttons), [&field](int i) { return field() == i; },
        [&field](int i) { field.set(i); });
    // The group pointer is raw, so the callback uses it only while owner, and with it the group,
    // still exists.
    QPointer<QObject> guard(owner);
    field.onChange([guard, group](int) {
        if (guard)
            group->refresh();
    });
}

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

// Lays the widgets out left to right with no margins; the trailing stretch keeps them at the left
// edge.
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
    // Uses the designed width unless the size hint needs more: 375 twips is 25 pixels, but a hint
    // of 40 pixels wins.
    line->setFixedWidth(std::max(pixels(twips), line->minimumSizeHint().width()));
    return line;
}

}

// CustomizeWindowHint with only WindowTitleHint shows a title bar without the close button, so
// "&Done" is the way out.
frmOptions::frmOptions(OptionsDialogLogic& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_logic(logic)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Advanced Options"));
    if (parent)
        setWindowIcon(parent->windowIcon());

    auto* layout = new QVBoxLayout(this);
    const int side = pixels(kSideRoom) / 2;
    layout->setContentsMargins(side, side, side, side);
    // pixels(700) is 46; minus the 26 pixels of margins, this leaves 20 pixels between the tab
    // strip and the buttons.
    layout->setSpacing(pixels(700) - 2 * side);
    // SetFixedSize fixes the dialog at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_tabStrip = new QTabWidget(this);
    m_tabStrip->setObjectName(QStringLiteral("TabStrip1"));
    m_tabStrip->setMinimumSize(pixels(kTabStripWidth), pixels(kTabStripHeight));
    m_tabStrip->addTab(buildGeneral(), QStringLiteral("General"));
    m_tabStrip->addTab(buildSimple(), QStringLiteral("Simple"));
    m_tabStrip->addTab(buildAdvanced(), QStringLiteral("Advanced"));
    m_tabStrip->addTab(buildLogging(), QStringLiteral("Logging"));
    m_tabStrip->setCurrentIndex(0);
    // Tracks the visible page for currentPage.
    connect(m_tabStrip, &QTabWidget::currentChanged, this, [this](int i) { m_mintCurFrame = i; });
    // m_tbsAdvanced exists only after buildAdvanced ran inside the addTab above, so this connect
    // must come after it.
    connect(m_tbsAdvanced, &QTabWidget::currentChanged, this, [this](int i) { m_mintCurFramea = i; });
    layout->addWidget(m_tabStrip);

    m_command1
        = button(QStringLiteral("Command1"), QStringLiteral("&Done"), QStringLiteral("Use the set Options"));
    QPushButton* command2 = button(QStringLiteral("Command2"), QStringLiteral("Restore &Defaults"),
        QStringLiteral("Revert to factory defaults"));
    for (QPushButton* b : { m_command1, command2 })
        b->setMinimumSize(pixels(kButtonWidth), pixels(kButtonHeight));
    connect(m_command1, &QPushButton::clicked, this, &frmOptions::pressDone);
    // Restore Defaults goes to the logic; the fields it changes reach the controls through their
    // onChange callbacks.
    connect(command2, &QPushButton::clicked, this, [this] { m_logic.Command2(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(command2);
    buttons->addWidget(m_command1);
    layout->addLayout(buttons);

    // Enabled states follow their fields, whoever sets them.
    Options& o = m_logic.options();
    QPointer<frmOptions> guard(this);
    // The variadic generic lambda accepts any callback signature, so the same refresher serves the
    // int fields and advancedUnlocked.
    auto refresh = [guard](auto&&...) {
        if (guard)
            guard->refreshEnabled();
    };
    o.chkLimit.onChange(refresh);
    o.chkMP3.onChange(refresh);
    o.chkSerial.onChange(refresh);
    o.chksubdir.onChange(refresh);
    o.chkreplace.onChange(refresh);
    m_logic.advancedUnlocked.onChange(refresh);
    o.cmbCaps.onChange([guard](const QStringList&) {
        if (guard)
            guard->showCaps();
    });
    o.ReplaceList.onChange([guard](const std::vector<ReplacePair>&) {
        if (guard)
            guard->showReplaceList();
    });
    // Shows the starting lists and enabled states, since the callbacks fire only on later changes.
    showCaps();
    showReplaceList();
    refreshEnabled();
}

frmOptions::~frmOptions() = default;

QWidget* frmOptions::buildGeneral()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Frame0"), QStringLiteral("General Settings and User Preferences"));
    page->setToolTip(QStringLiteral("Enable All Tips, if disabled"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(check(QStringLiteral("chkShell"), QStringLiteral("Enable Shell Extensions"), o.chkShell,
        QStringLiteral("Enable Shell Extension feature")));
    v->addWidget(check(QStringLiteral("chkBackup"), QStringLiteral("Allow Last Job Undo"), o.chkBackup,
        QStringLiteral("Allows you to perform a complete UNDO of the last rename job you did")));
    // Kept so refreshEnabled can enable or disable it.
    m_chkDirs = check(QStringLiteral("chkDirs"), QStringLiteral("Rename Dir Names"), o.chkDirs,
        QStringLiteral("Renames Directory Names Too"));
    v->addWidget(m_chkDirs);
    v->addWidget(check(QStringLiteral("chksubdir"), QStringLiteral("Recurs Sub-Directories"), o.chksubdir,
        QStringLiteral("Search in Sub-Directories too")));
    v->addWidget(check(QStringLiteral("chkSilent"), QStringLiteral("Silent Mode"), o.chkSilent,
        QStringLiteral("Does not disturb user on most of the errors")));
    v->addWidget(check(QStringLiteral("chkShowTip"), QStringLiteral("Show Tips on startup"), o.chkShowTip));
    QPushButton* reset = button(QStringLiteral("cmdResetTip"), QStringLiteral("Reset Guider Status"));
    connect(reset, &QPushButton::clicked, this, [this] { m_logic.cmdResetTip(); });
    v->addWidget(row({ reset }));
    auto* attributes = frame(QStringLiteral("fraAttributes"), QStringLiteral("Selection Attributes"));
    auto* a = new QVBoxLayout(attributes);
    a->addWidget(check(QStringLiteral("Check2"), QStringLiteral("Include Hidden Files"), o.Check2,
        QStringLiteral("Include Hidden Files for Modification")));
    v->addWidget(attributes);
    v->addStretch(1);
    return page;
}

QWidget* frmOptions::buildSimple()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Frame1"), QStringLiteral("Simple Operations"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(label(QStringLiteral("These options will modify just the filename Cases")));

    auto* caseFrame = frame(QStringLiteral("fraCase"), QStringLiteral("Filename Case"));
    auto* c = new QGridLayout(caseFrame);
    const QStringList cases { QStringLiteral("Capitalize Each Word"),
        QStringLiteral("Capitalize first word only"), QStringLiteral("ALL CAPS"),
        QStringLiteral("de-capitalize only"), QStringLiteral("Leave as is") };
    std::vector<QRadioButton*> caseButtons;
    // Buttons are named optcase0 to optcase4; button i stands for choice value i of optcase.
    for (int i = 0; i < cases.size(); ++i) {
        caseButtons.push_back(radio(QStringLiteral("optcase") + QString::number(i), cases[i]));
        c->addWidget(caseButtons.back(), i, 0, 1, 2);
    }
    bindChoice(caseFrame, caseButtons, o.optcase);
    c->addWidget(
        check(QStringLiteral("chkCapAfter"), QStringLiteral("Capitalize any charecter after"), o.chkCapAfter),
        static_cast<int>(cases.size()), 0);
    m_cmbCaps = new QComboBox;
    m_cmbCaps->setObjectName(QStringLiteral("cmbCaps"));
    m_cmbCaps->setEditable(true);
    // NoInsert stops Enter from adding the text as an item; the items come only from the cmbCaps
    // field through showCaps.
    m_cmbCaps->setInsertPolicy(QComboBox::NoInsert);
    m_cmbCaps->setMinimumWidth(pixels(855));
    // The filter on both the combo and its line edit catches the Delete key whichever one has
    // focus.
    m_cmbCaps->lineEdit()->installEventFilter(this);
    m_cmbCaps->installEventFilter(this);
    // Passes the typed text to the logic, then clears the edit. If capsEntered changes the field,
    // showCaps runs first and restores the typed text, and the clear that follows still empties
    // it.
    connect(m_cmbCaps->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString typed = m_cmbCaps->currentText();
        m_logic.capsEntered(typed);
        m_cmbCaps->setEditText(QString());
    });
    c->addWidget(m_cmbCaps, static_cast<int>(cases.size()), 1, Qt::AlignLeft);
    // The empty third column takes the spare width, so the combo stays at its own width.
    c->setColumnStretch(2, 1);
    v->addWidget(caseFrame);

    auto* extFrame = frame(QStringLiteral("fraExtension"), QStringLiteral("File Extention Type"));
    auto* e = new QHBoxLayout(extFrame);
    // Buttons 0 to 2 stand for the values 0 to 2 of Option1.
    std::vector<QRadioButton*> extButtons { radio(QStringLiteral("Option1_0"), QStringLiteral("All Small"),
                                                QStringLiteral("'myfile.TXT' becomes 'myfile.txt'")),
        radio(QStringLiteral("Option1_1"), QStringLiteral("All Capital"),
            QStringLiteral("'myfile.txt' becomes 'myfile.TXT'")),
        radio(QStringLiteral("Option1_2"), QStringLiteral("Leave as is")) };
    for (QRadioButton* b : extButtons)
        e->addWidget(b);
    e->addStretch(1);
    bindChoice(extFrame, extButtons, o.Option1);
    v->addWidget(extFrame);
    v->addStretch(1);
    return page;
}

QWidget* frmOptions::buildAdvanced()
{
    auto* page = frame(QStringLiteral("Frame2"), QStringLiteral("Advanced Options"));
    auto* v = new QVBoxLayout(page);
    m_advancedLabel = label(QStringLiteral("These options will modify the spelling, spaces etc."));
    v->addWidget(m_advancedLabel);

    // Built here so that the constructor's page-tracking connect has a widget to connect to.
    m_tbsAdvanced = new QTabWidget;
    m_tbsAdvanced->setObjectName(QStringLiteral("tbsAdvanced"));
    m_tbsAdvanced->addTab(buildAdvancedGeneral(), QStringLiteral("General"));
    m_tbsAdvanced->addTab(buildMp3(), QStringLiteral("Mp3 Renaming"));
    m_tbsAdvanced->addTab(buildSerial(), QStringLiteral("Serial Filenames"));
    m_tbsAdvanced->setCurrentIndex(0);
    v->addWidget(m_tbsAdvanced, 1);

    QPushButton* command3 = button(QStringLiteral("Command3"), QStringLiteral("Enable &Advanced Options"),
        QStringLiteral("Enable Advanced Options"));
    // The unlock goes through the logic; advancedUnlocked's onChange then re-runs refreshEnabled.
    connect(command3, &QPushButton::clicked, this, [this] { m_logic.Command3(); });
    v->addSpacing(pixels(35));
    v->addWidget(command3, 0, Qt::AlignHCenter);
    return page;
}

QWidget* frmOptions::buildAdvancedGeneral()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Framea0"), QStringLiteral("General Advanced"));
    auto* h = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    left->addWidget(check(QStringLiteral("chkNoDigits"), QStringLiteral("Remove any digits"), o.chkNoDigits,
        QStringLiteral("'08Helpme2.txt' becomes 'Helpme.txt'")));
    left->addWidget(check(QStringLiteral("extraspc"), QStringLiteral("Remove Extra Spaces"), o.extraspc,
        QStringLiteral("'letter      to     mom.rtf' becomes 'letter to mom.rtf'")));
    left->addWidget(check(QStringLiteral("chklead"), QStringLiteral("Strip Leading Space(s)"), o.chklead));
    m_txtIllegal = narrow(edit(QStringLiteral("txtIllegal"), o.txtIllegal), 375);
    // Holds a single replacement character.
    m_txtIllegal->setMaxLength(1);
    // Filtered for FocusOut, where the typed character is handed to the logic.
    m_txtIllegal->installEventFilter(this);
    left->addWidget(
        row({ check(QStringLiteral("chkIllegal"), QStringLiteral("Replace illegal char with"), o.chkIllegal),
            m_txtIllegal }));
    left->addWidget(
        row({ check(QStringLiteral("chkNoPrefix"), QStringLiteral("Strip Prefix chars"), o.chkNoPrefix),
            narrow(edit(QStringLiteral("txtNoPrefix"), o.txtNoPrefix), 495) }));
    left->addWidget(
        row({ check(QStringLiteral("chkNoSuffix"), QStringLiteral("Strip Suffix chars"), o.chkNoSuffix),
            narrow(edit(QStringLiteral("txtNoSuffix"), o.txtNoSuffix), 495) }));
    left->addStretch(1);
    h->addLayout(left);

    const QString replaceTip = QStringLiteral("'This_is_cool.doc' becomes 'This is cool.doc'");
    auto* replace = frame(QStringLiteral("fraReplace"), QStringLiteral("Replace X by Y"));
    replace->setToolTip(replaceTip);
    auto* r = new QVBoxLayout(replace);
    r->addWidget(
        check(QStringLiteral("chkreplace"), QStringLiteral("Enable Replace"), o.chkreplace, replaceTip));
    m_cnv = new QComboBox;
    m_cnv->setObjectName(QStringLiteral("cnv"));
    m_cnv->setToolTip(replaceTip);
    m_cnv->setEditable(true);
    m_cnv->setInsertPolicy(QComboBox::NoInsert);
    m_cnv->addItems(OptionsDialogLogic::cnvChoices());
    m_cnv->setCurrentIndex(OptionsDialogLogic::cnvDefaultIndex());
    m_cnv->setMinimumWidth(pixels(1095));
    // The logic returns the text to leave in the edit. Enter and "Add" make the same call and
    // differ only in the EntryPath they pass.
    connect(m_cnv->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        m_cnv->setEditText(
            m_logic.replaceEntry(OptionsDialogLogic::EntryPath::EnterKey, m_cnv->currentText()));
    });
    QPushButton* add = button(QStringLiteral("Command4"), QStringLiteral("Add"));
    connect(add, &QPushButton::clicked, this, [this] {
        m_cnv->setEditText(
            m_logic.replaceEntry(OptionsDialogLogic::EntryPath::AddButton, m_cnv->currentText()));
    });
    r->addWidget(row({ m_cnv, add }));
    m_listView1 = new QTreeWidget;
    m_listView1->setObjectName(QStringLiteral("ListView1"));
    m_listView1->setHeaderLabels({ QStringLiteral("From"), QStringLiteral("To") });
    m_listView1->setRootIsDecorated(false);
    m_listView1->setMinimumSize(pixels(2415), pixels(1455));
    m_listView1->header()->setStretchLastSection(true);
    // Filtered so that Delete removes a replace row.
    m_listView1->installEventFilter(this);
    r->addWidget(m_listView1, 1);
    h->addWidget(replace, 1);
    return page;
}

QWidget* frmOptions::buildMp3()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Framea1"), QStringLiteral("MP3 Renaming"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(check(QStringLiteral("chkMP3"), QStringLiteral("Enable Auto MP3 Renaming"), o.chkMP3));

    // Kept so refreshEnabled can disable the whole format frame along with its edits.
    m_frame5 = frame(QStringLiteral("Frame5"), QStringLiteral("Auto Filename Generation Format"));
    auto* g = new QGridLayout(m_frame5);
    QLabel* anchors
        = label(QStringLiteral("%t = title        %a = artist        %m = album      %y = year  %g = genre   "
                               "%c = comment  %% = %"),
            QStringLiteral("lblAnchors"));
    anchors->setToolTip(QStringLiteral(
        "Anchors for various extra song information. Use them in any combination for a MP3 filename"));
    g->addWidget(anchors, 0, 0, 1, 2);
    const QStringList names { QStringLiteral("Title,Artist and Album"), QStringLiteral("Title and Artist"),
        QStringLiteral("Title and Album"), QStringLiteral("Title") };
    for (int i = 0; i < names.size(); ++i) {
        g->addWidget(label(names[i]), i + 1, 0);
        QLineEdit* fmt
            = edit(QStringLiteral("txtMP3fmt") + QString::number(i), o.txtMP3fmt[static_cast<size_t>(i)],
                QString(QStringLiteral("Use this formatting for filenames, if the field(s) ") + names[i]
                    + QStringLiteral(" exists")));
        g->addWidget(fmt, i + 1, 1);
        m_mp3Formats << fmt;
    }
    g->setColumnStretch(1, 1);
    v->addWidget(m_frame5);
    v->addWidget(label(QStringLiteral("Supported Standard: ID3v1")));
    QWidget* id3v2 = check(QStringLiteral("chkID3v2"), QStringLiteral("Also read ID3v2 tags"), o.chkID3v2);
    v->addWidget(id3v2);
    // Added to the list so this check box is enabled and disabled together with the formats.
    m_mp3Formats << id3v2;
    v->addStretch(1);
    return page;
}

QWidget* frmOptions::buildSerial()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Framea2"), QStringLiteral("Auto-Renaming (Serialization)"));
    auto* v = new QVBoxLayout(page);

    auto* serial = frame(QStringLiteral("fraSerial"), QStringLiteral("Auto Serialize Filenames"));
    auto* g = new QGridLayout(serial);
    g->addWidget(
        check(QStringLiteral("chkSerial"), QStringLiteral("Auto-Serial Naming"), o.chkSerial), 0, 0, 1, 4);

    auto* field = new QComboBox;
    field->setObjectName(QStringLiteral("field"));
    field->setToolTip(QStringLiteral("Select field width for serial numbers"));
    field->setEditable(true);
    field->setInsertPolicy(QComboBox::NoInsert);
    field->addItems(Options::fieldChoices());
    // An exact match selects that item; other text goes into the edit, and only if it differs from
    // what is shown. For example, text that is one of fieldChoices selects its row, while text not
    // in the list is typed into the edit.
    auto showField = [field](const QString& text) {
        const int i = field->findText(text, Qt::MatchExactly);
        if (i >= 0)
            field->setCurrentIndex(i);
        else if (field->currentText() != text)
            field->setEditText(text);
    };
    showField(o.field());
    // currentTextChanged also fires for showField's own changes, which write the same text back
    // into the field.
    connect(field, &QComboBox::currentTextChanged, this, [&o](const QString& t) { o.field.set(t); });
    QPointer<QComboBox> fieldGuard(field);
    o.field.onChange([fieldGuard, showField](const QString& t) {
        if (fieldGuard)
            showField(t);
    });
    g->addWidget(label(QStringLiteral("Field Width")), 1, 0);
    g->addWidget(field, 1, 1);
    g->addWidget(label(QStringLiteral("Start from")), 1, 2);
    g->addWidget(narrow(edit(QStringLiteral("txtStart"), o.txtStart), 615), 1, 3);
    g->addWidget(label(QStringLiteral("Step")), 2, 2);
    g->addWidget(narrow(edit(QStringLiteral("txtStep"), o.txtStep), 615), 2, 3);

    QCheckBox* suggest = check(QStringLiteral("chkSuggest"), QStringLiteral("Auto Suggest"), o.chkSuggest,
        QStringLiteral("Enable this to make Tamecase analyze folder contents and suggest a filename"));
    g->addWidget(suggest, 2, 0, 1, 2);
    auto* scope = new QSlider(Qt::Horizontal);
    scope->setObjectName(QStringLiteral("sldScope"));
    scope->setToolTip(QStringLiteral(
        "Sample Scope for Analyze Accuracy. (More accurate will make the overall process slower)"));
    // Six positions, 0 to 5; setValue clamps any other stored value into this range.
    scope->setRange(0, 5);
    scope->setTickPosition(QSlider::TicksBelow);
    scope->setPageStep(1);
    scope->setValue(o.sldScope());
    connect(scope, &QSlider::valueChanged, this, [&o](int value) { o.sldScope.set(value); });
    QPointer<QSlider> scopeGuard(scope);
    o.sldScope.onChange([scopeGuard](int value) {
        if (scopeGuard)
            scopeGuard->setValue(value);
    });
    g->addWidget(scope, 3, 0, 1, 2);
    QCheckBox* restart = check(
        QStringLiteral("chkRestart"), QStringLiteral("Restart Serial In Each New Directory"), o.chkRestart);
    g->addWidget(restart, 4, 0, 1, 4);
    g->setColumnStretch(1, 1);
    // These three controls follow serialExtrasEnabled in refreshEnabled.
    m_serialExtras = { field, suggest, restart };
    v->addWidget(serial);

    auto* prefix = frame(QStringLiteral("fraPrefix"), QStringLiteral("Prefix/Suffix Default"));
    auto* p = new QGridLayout(prefix);
    p->addWidget(check(QStringLiteral("chkPrefix"), QStringLiteral("Prefix"), o.chkPrefix), 0, 0);
    p->addWidget(check(QStringLiteral("chkSuffix"), QStringLiteral("Suffix"), o.chkSuffix), 0, 1);
    p->addWidget(edit(QStringLiteral("txtPrefix"), o.txtPrefix), 1, 0);
    p->addWidget(edit(QStringLiteral("txtSuffix"), o.txtSuffix), 1, 1);
    p->addWidget(label(QStringLiteral("%f = Original Filename")), 2, 0, 1, 2);
    v->addWidget(prefix);
    v->addStretch(1);
    return page;
}

QWidget* frmOptions::buildLogging()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Frame3"), QStringLiteral("Log File Generation and Maintainence"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(check(QStringLiteral("chkLog"), QStringLiteral("Enable Logging"), o.chkLog,
        QStringLiteral("Enable Logging")));

    auto* size = frame(QStringLiteral("fraLogSize"), QStringLiteral("Log File Size Management"));
    auto* s = new QVBoxLayout(size);
    s->addWidget(check(QStringLiteral("chkLimit"), QStringLiteral("Limit File Size"), o.chkLimit,
        QStringLiteral("Restrict the size of Log file")));
    const QString purgeTip = QStringLiteral("Reset Log file if filesize exceeds this size");
    QRadioButton* option2
        = radio(QStringLiteral("Option2"), QStringLiteral("Append but purge if size is more than"), purgeTip);
    QLineEdit* text1 = narrow(edit(QStringLiteral("Text1"), o.Text1, purgeTip), 615);
    QLabel* kb = label(QStringLiteral("kb"));
    QRadioButton* option3 = radio(QStringLiteral("Option3"), QStringLiteral("Keep only last job's log"),
        QStringLiteral("Keep log of only the last job"));
    // The count of "Purge after          operations" sits in the gap of its caption.
    QRadioButton* option4 = radio(QStringLiteral("Option4"), QStringLiteral("Purge after"));
    QLineEdit* text4 = narrow(edit(QStringLiteral("Text4"), o.Text4), 615);
    QLabel* operations = label(QStringLiteral("operations"));
    s->addWidget(row({ option2, text1, kb }));
    s->addWidget(option3);
    s->addWidget(row({ option4, text4, operations }));
    // One flag per button: button i shows selected while flag i is 1, and a click sets only flag i
    // to 1, leaving the other flags as the record sets them.
    std::array<Options::Flag*, 3> styles { &o.Option2, &o.Option3, &o.Option4 };
    {
        auto* group = new RadioGroup(
            size, { option2, option3, option4 },
            [styles](int i) { return *styles[static_cast<size_t>(i)] == 1; },
            [styles](int i) { styles[static_cast<size_t>(i)]->set(1); });
        // Each of the three flags refreshes the group, while the size frame still exists.
        QPointer<QObject> guard(size);
        for (Options::Flag* f : styles)
            f->onChange([guard, group](int) {
                if (guard)
                    group->refresh();
            });
    }
    // All these controls follow logStyleEnabled together.
    m_logStyle = { option2, text1, kb, option3, option4, text4, operations };
    v->addWidget(size);

    v->addWidget(label(QStringLiteral("Current Log file: Tamecase.log")));
    // Empty until present fills it with the log size.
    m_label5 = label(QString(), QStringLiteral("Label5"));
    v->addWidget(row({ label(QStringLiteral("Current size:")), m_label5 }));
    // Empty until present fills it with the rename count.
    m_label15 = label(QString(), QStringLiteral("Label15"));
    v->addWidget(row({ label(QStringLiteral("Total files you renamed using Tamecase:")), m_label15 }));
    v->addStretch(1);
    return page;
}

// Reads every enabled state from the logic, so it can run after any field change.
void frmOptions::refreshEnabled()
{
    const bool unlocked = m_logic.advancedUnlocked();
    m_advancedLabel->setEnabled(unlocked);
    // Disabling the tab widget also disables every sub-page inside it.
    m_tbsAdvanced->setEnabled(unlocked);
    m_chkDirs->setEnabled(m_logic.chkDirsEnabled());
    m_frame5->setEnabled(m_logic.mp3FormatEnabled());
    for (QWidget* w : std::as_const(m_mp3Formats))
        w->setEnabled(m_logic.mp3FormatEnabled());
    for (QWidget* w : std::as_const(m_serialExtras))
        w->setEnabled(m_logic.serialExtrasEnabled());
    for (QWidget* w : std::as_const(m_logStyle))
        w->setEnabled(m_logic.logStyleEnabled());
    m_cnv->setEnabled(m_logic.replaceEditorEnabled());
    m_listView1->setEnabled(m_logic.replaceEditorEnabled());
}

// Rebuilds the list from the field while keeping whatever the user has typed.
void frmOptions::showCaps()
{
    const QString typed = m_cmbCaps->currentText();
    // Blocks the combo's signals while it is cleared and refilled, so the rebuild emits no change
    // signals.
    const QSignalBlocker block(m_cmbCaps);
    m_cmbCaps->clear();
    m_cmbCaps->addItems(OptionsDialogLogic::capsDisplayOrder(m_logic.options().cmbCaps()));
    // Index -1 selects no item, so the edit shows the typed text instead of the first entry.
    m_cmbCaps->setCurrentIndex(-1);
    m_cmbCaps->setEditText(typed);
}

void frmOptions::showReplaceList()
{
    // Rebuilds the whole view from ReplaceList, one From/To row per pair, in list order.
    m_listView1->clear();
    for (const ReplacePair& pair : m_logic.options().ReplaceList())
        m_listView1->addTopLevelItem(new QTreeWidgetItem(QStringList { pair.from, pair.to }));
}

void frmOptions::pressDone()
{
    // The logic runs first; accept then hides the dialog and ends exec in present.
    m_logic.Command1();
    accept();
}

void frmOptions::reject()
{
    // Esc clicks "&Done", so it takes the same path through pressDone.
    m_command1->click();
}

void frmOptions::present()
{
    // The show step runs before the labels are read, so they show the values it leaves.
    m_logic.showStep();
    m_label5->setText(m_logic.logSizeText());
    m_label15->setText(m_logic.fcountText());
    // A visible dialog is already running, so it is brought forward instead of being run again.
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    // Centres the dialog, then exec blocks until "&Done" hides it.
    centreOnScreen(*this);
    exec();
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event)
{
    // Only the Delete key is handled here; every other key passes through.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == m_listView1) {
            QTreeWidgetItem* item = m_listView1->currentItem();
            // Passes -1 when no row is both current and selected; the logic decides what that
            // means.
            m_logic.deleteReplaceRow(
                item && item->isSelected() ? m_listView1->indexOfTopLevelItem(item) : -1);
            // Consuming the key keeps the tree view from acting on it.
            return true;
        }
        if (watched == m_cmbCaps || watched == m_cmbCaps->lineEdit()) {
            const int i = m_cmbCaps->currentIndex();
            std::optional<QString> selected;
            // An entry counts as selected only while the edit shows exactly its text: choose
            // "Mac", edit it to "Mc", and nothing is selected.
            if (i >= 0 && m_cmbCaps->currentText() == m_cmbCaps->itemText(i))
                selected = m_cmbCaps->itemText(i);
            m_logic.deleteCapsEntry(selected);
            // Clears the edit only when an entry was passed for deletion.
            if (selected)
                m_cmbCaps->setEditText(QString());
            // Consuming the key stops the line edit from deleting a character.
            return true;
        }
    }
    if (watched == m_txtIllegal && event->type() == QEvent::FocusOut) {
        // Leaving the field, not the window: another window over the dialog takes no field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to another window or to a popup does not count as leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_logic.txtIllegalLeft(m_txtIllegal->text());
    }
    // Every event, handled or not, still passes on to the base filter.
    return QDialog::eventFilter(watched, event);
}
