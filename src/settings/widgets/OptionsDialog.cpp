#include "settings/widgets/OptionsDialog.h"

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
    return twips / 15;
}

// The tab strip's designed size, and the room the window keeps around it.
constexpr int kTabStripWidth = 7335;
constexpr int kTabStripHeight = 5175;
constexpr int kSideRoom = 400; // both sides together
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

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
    box->setChecked(field() == 1);
    QObject::connect(box, &QCheckBox::toggled, box, [&field](bool on) { field.set(on ? 1 : 0); });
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
    auto* line = new QLineEdit(field());
    line->setObjectName(name);
    line->setToolTip(tip);
    QObject::connect(line, &QLineEdit::textEdited, line, [&field](const QString& t) { field.set(t); });
    QPointer<QLineEdit> guard(line);
    field.onChange([guard](const QString& t) {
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
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
            QRadioButton* b = buttons[static_cast<size_t>(i)];
            b->setAutoExclusive(false);
            QObject::connect(b, &QRadioButton::clicked, b, [this, i, select] {
                select(i);
                refresh();
            });
        }
        refresh();
    }

    void refresh()
    {
        for (int i = 0; i < static_cast<int>(m_buttons.size()); ++i) {
            if (m_buttons[static_cast<size_t>(i)])
                m_buttons[static_cast<size_t>(i)]->setChecked(m_isSelected(i));
        }
    }

private:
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
    auto* group = new RadioGroup(
        owner, std::move(buttons), [&field](int i) { return field() == i; },
        [&field](int i) { field.set(i); });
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
    line->setFixedWidth(std::max(pixels(twips), line->minimumSizeHint().width()));
    return line;
}

}

OptionsDialog::OptionsDialog(OptionsDialogLogic& logic, QWidget* parent)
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
    layout->setSpacing(pixels(700) - 2 * side);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_tabStrip = new QTabWidget(this);
    m_tabStrip->setObjectName(QStringLiteral("TabStrip1"));
    m_tabStrip->setMinimumSize(pixels(kTabStripWidth), pixels(kTabStripHeight));
    m_tabStrip->addTab(buildGeneral(), QStringLiteral("General"));
    m_tabStrip->addTab(buildSimple(), QStringLiteral("Simple"));
    m_tabStrip->addTab(buildAdvanced(), QStringLiteral("Advanced"));
    m_tabStrip->addTab(buildLogging(), QStringLiteral("Logging"));
    m_tabStrip->setCurrentIndex(0);
    connect(m_tabStrip, &QTabWidget::currentChanged, this, [this](int i) { m_currentPage = i; });
    connect(m_advancedTabs, &QTabWidget::currentChanged, this, [this](int i) { m_currentAdvancedPage = i; });
    layout->addWidget(m_tabStrip);

    m_doneButton
        = button(QStringLiteral("Command1"), QStringLiteral("&Done"), QStringLiteral("Use the set Options"));
    QPushButton* restoreButton = button(QStringLiteral("Command2"), QStringLiteral("Restore &Defaults"),
        QStringLiteral("Revert to factory defaults"));
    for (QPushButton* b : { m_doneButton, restoreButton })
        b->setMinimumSize(pixels(kButtonWidth), pixels(kButtonHeight));
    connect(m_doneButton, &QPushButton::clicked, this, &OptionsDialog::pressDone);
    connect(restoreButton, &QPushButton::clicked, this, [this] { m_logic.restoreDefaults(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(restoreButton);
    buttons->addWidget(m_doneButton);
    layout->addLayout(buttons);

    // Enabled states follow their fields, whoever sets them.
    Options& o = m_logic.options();
    QPointer<OptionsDialog> guard(this);
    auto refresh = [guard](auto&&...) {
        if (guard)
            guard->refreshEnabled();
    };
    o.limitLogSize.onChange(refresh);
    o.mp3Naming.onChange(refresh);
    o.serialNaming.onChange(refresh);
    o.recurse.onChange(refresh);
    o.replaceEnabled.onChange(refresh);
    m_logic.advancedUnlocked.onChange(refresh);
    o.capsList.onChange([guard](const QStringList&) {
        if (guard)
            guard->showCaps();
    });
    o.replaceList.onChange([guard](const std::vector<ReplacePair>&) {
        if (guard)
            guard->showReplaceList();
    });
    showCaps();
    showReplaceList();
    refreshEnabled();
}

OptionsDialog::~OptionsDialog() = default;

QWidget* OptionsDialog::buildGeneral()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Frame0"), QStringLiteral("General Settings and User Preferences"));
    page->setToolTip(QStringLiteral("Enable All Tips, if disabled"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(check(QStringLiteral("chkShell"), QStringLiteral("Enable Shell Extensions"),
        o.folderCommands, QStringLiteral("Enable Shell Extension feature")));
    v->addWidget(check(QStringLiteral("chkBackup"), QStringLiteral("Allow Last Job Undo"), o.allowUndo,
        QStringLiteral("Allows you to perform a complete UNDO of the last rename job you did")));
    m_renameFolders = check(QStringLiteral("chkDirs"), QStringLiteral("Rename Dir Names"), o.renameFolders,
        QStringLiteral("Renames Directory Names Too"));
    v->addWidget(m_renameFolders);
    v->addWidget(check(QStringLiteral("chksubdir"), QStringLiteral("Recurs Sub-Directories"), o.recurse,
        QStringLiteral("Search in Sub-Directories too")));
    v->addWidget(check(QStringLiteral("chkSilent"), QStringLiteral("Silent Mode"), o.silentMode,
        QStringLiteral("Does not disturb user on most of the errors")));
    v->addWidget(check(QStringLiteral("chkShowTip"), QStringLiteral("Show Tips on startup"), o.showTips));
    QPushButton* reset = button(QStringLiteral("cmdResetTip"), QStringLiteral("Reset Guider Status"));
    connect(reset, &QPushButton::clicked, this, [this] { m_logic.resetGuiderStatus(); });
    v->addWidget(row({ reset }));
    auto* attributes = frame(QStringLiteral("fraAttributes"), QStringLiteral("Selection Attributes"));
    auto* a = new QVBoxLayout(attributes);
    a->addWidget(check(QStringLiteral("Check2"), QStringLiteral("Include Hidden Files"), o.includeHidden,
        QStringLiteral("Include Hidden Files for Modification")));
    v->addWidget(attributes);
    v->addStretch(1);
    return page;
}

QWidget* OptionsDialog::buildSimple()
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
    for (int i = 0; i < cases.size(); ++i) {
        caseButtons.push_back(radio(QStringLiteral("optcase") + QString::number(i), cases[i]));
        c->addWidget(caseButtons.back(), i, 0, 1, 2);
    }
    bindChoice(caseFrame, caseButtons, o.nameCase);
    c->addWidget(
        check(QStringLiteral("chkCapAfter"), QStringLiteral("Capitalize any charecter after"), o.capsAfter),
        static_cast<int>(cases.size()), 0);
    m_capsList = new QComboBox;
    m_capsList->setObjectName(QStringLiteral("cmbCaps"));
    m_capsList->setEditable(true);
    m_capsList->setInsertPolicy(QComboBox::NoInsert);
    m_capsList->setMinimumWidth(pixels(855));
    m_capsList->lineEdit()->installEventFilter(this);
    m_capsList->installEventFilter(this);
    connect(m_capsList->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        const QString typed = m_capsList->currentText();
        m_logic.capsEntered(typed);
        m_capsList->setEditText(QString());
    });
    c->addWidget(m_capsList, static_cast<int>(cases.size()), 1, Qt::AlignLeft);
    c->setColumnStretch(2, 1);
    v->addWidget(caseFrame);

    auto* extFrame = frame(QStringLiteral("fraExtension"), QStringLiteral("File Extention Type"));
    auto* e = new QHBoxLayout(extFrame);
    std::vector<QRadioButton*> extButtons { radio(QStringLiteral("Option1_0"), QStringLiteral("All Small"),
                                                QStringLiteral("'myfile.TXT' becomes 'myfile.txt'")),
        radio(QStringLiteral("Option1_1"), QStringLiteral("All Capital"),
            QStringLiteral("'myfile.txt' becomes 'myfile.TXT'")),
        radio(QStringLiteral("Option1_2"), QStringLiteral("Leave as is")) };
    for (QRadioButton* b : extButtons)
        e->addWidget(b);
    e->addStretch(1);
    bindChoice(extFrame, extButtons, o.extensionCase);
    v->addWidget(extFrame);
    v->addStretch(1);
    return page;
}

QWidget* OptionsDialog::buildAdvanced()
{
    auto* page = frame(QStringLiteral("Frame2"), QStringLiteral("Advanced Options"));
    auto* v = new QVBoxLayout(page);
    m_advancedLabel = label(QStringLiteral("These options will modify the spelling, spaces etc."));
    v->addWidget(m_advancedLabel);

    m_advancedTabs = new QTabWidget;
    m_advancedTabs->setObjectName(QStringLiteral("tbsAdvanced"));
    m_advancedTabs->addTab(buildAdvancedGeneral(), QStringLiteral("General"));
    m_advancedTabs->addTab(buildMp3(), QStringLiteral("Mp3 Renaming"));
    m_advancedTabs->addTab(buildSerial(), QStringLiteral("Serial Filenames"));
    m_advancedTabs->setCurrentIndex(0);
    v->addWidget(m_advancedTabs, 1);

    QPushButton* enableAdvancedButton = button(QStringLiteral("Command3"),
        QStringLiteral("Enable &Advanced Options"), QStringLiteral("Enable Advanced Options"));
    connect(enableAdvancedButton, &QPushButton::clicked, this, [this] { m_logic.enableAdvanced(); });
    v->addSpacing(pixels(35));
    v->addWidget(enableAdvancedButton, 0, Qt::AlignHCenter);
    return page;
}

QWidget* OptionsDialog::buildAdvancedGeneral()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Framea0"), QStringLiteral("General Advanced"));
    auto* h = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    left->addWidget(check(QStringLiteral("chkNoDigits"), QStringLiteral("Remove any digits"), o.removeDigits,
        QStringLiteral("'08Helpme2.txt' becomes 'Helpme.txt'")));
    left->addWidget(check(QStringLiteral("extraspc"), QStringLiteral("Remove Extra Spaces"),
        o.removeExtraSpaces, QStringLiteral("'letter      to     mom.rtf' becomes 'letter to mom.rtf'")));
    left->addWidget(
        check(QStringLiteral("chklead"), QStringLiteral("Strip Leading Space(s)"), o.stripLeadingSpaces));
    m_illegalReplacement = narrow(edit(QStringLiteral("txtIllegal"), o.illegalReplacement), 375);
    m_illegalReplacement->setMaxLength(1);
    m_illegalReplacement->installEventFilter(this);
    left->addWidget(row(
        { check(QStringLiteral("chkIllegal"), QStringLiteral("Replace illegal char with"), o.replaceIllegal),
            m_illegalReplacement }));
    left->addWidget(
        row({ check(QStringLiteral("chkNoPrefix"), QStringLiteral("Strip Prefix chars"), o.stripPrefix),
            narrow(edit(QStringLiteral("txtNoPrefix"), o.stripPrefixCount), 495) }));
    left->addWidget(
        row({ check(QStringLiteral("chkNoSuffix"), QStringLiteral("Strip Suffix chars"), o.stripSuffix),
            narrow(edit(QStringLiteral("txtNoSuffix"), o.stripSuffixCount), 495) }));
    left->addStretch(1);
    h->addLayout(left);

    const QString replaceTip = QStringLiteral("'This_is_cool.doc' becomes 'This is cool.doc'");
    auto* replace = frame(QStringLiteral("fraReplace"), QStringLiteral("Replace X by Y"));
    replace->setToolTip(replaceTip);
    auto* r = new QVBoxLayout(replace);
    r->addWidget(
        check(QStringLiteral("chkreplace"), QStringLiteral("Enable Replace"), o.replaceEnabled, replaceTip));
    m_replaceEntry = new QComboBox;
    m_replaceEntry->setObjectName(QStringLiteral("cnv"));
    m_replaceEntry->setToolTip(replaceTip);
    m_replaceEntry->setEditable(true);
    m_replaceEntry->setInsertPolicy(QComboBox::NoInsert);
    m_replaceEntry->addItems(OptionsDialogLogic::replaceEntryChoices());
    m_replaceEntry->setCurrentIndex(OptionsDialogLogic::replaceEntryDefaultIndex());
    m_replaceEntry->setMinimumWidth(pixels(1095));
    connect(m_replaceEntry->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        m_replaceEntry->setEditText(
            m_logic.replaceEntry(OptionsDialogLogic::EntryPath::EnterKey, m_replaceEntry->currentText()));
    });
    QPushButton* add = button(QStringLiteral("Command4"), QStringLiteral("Add"));
    connect(add, &QPushButton::clicked, this, [this] {
        m_replaceEntry->setEditText(
            m_logic.replaceEntry(OptionsDialogLogic::EntryPath::AddButton, m_replaceEntry->currentText()));
    });
    r->addWidget(row({ m_replaceEntry, add }));
    m_replaceView = new QTreeWidget;
    m_replaceView->setObjectName(QStringLiteral("ListView1"));
    m_replaceView->setHeaderLabels({ QStringLiteral("From"), QStringLiteral("To") });
    m_replaceView->setRootIsDecorated(false);
    m_replaceView->setMinimumSize(pixels(2415), pixels(1455));
    m_replaceView->header()->setStretchLastSection(true);
    m_replaceView->installEventFilter(this);
    r->addWidget(m_replaceView, 1);
    h->addWidget(replace, 1);
    return page;
}

QWidget* OptionsDialog::buildMp3()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Framea1"), QStringLiteral("MP3 Renaming"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(check(QStringLiteral("chkMP3"), QStringLiteral("Enable Auto MP3 Renaming"), o.mp3Naming));

    m_mp3Frame = frame(QStringLiteral("Frame5"), QStringLiteral("Auto Filename Generation Format"));
    auto* g = new QGridLayout(m_mp3Frame);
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
            = edit(QStringLiteral("txtMP3fmt") + QString::number(i), o.mp3Templates[static_cast<size_t>(i)],
                QString(QStringLiteral("Use this formatting for filenames, if the field(s) ") + names[i]
                    + QStringLiteral(" exists")));
        g->addWidget(fmt, i + 1, 1);
        m_mp3Formats << fmt;
    }
    g->setColumnStretch(1, 1);
    v->addWidget(m_mp3Frame);
    v->addWidget(label(QStringLiteral("Supported Standard: ID3v1")));
    QWidget* id3v2 = check(QStringLiteral("chkID3v2"), QStringLiteral("Also read ID3v2 tags"), o.readId3v2);
    v->addWidget(id3v2);
    m_mp3Formats << id3v2;
    v->addStretch(1);
    return page;
}

QWidget* OptionsDialog::buildSerial()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Framea2"), QStringLiteral("Auto-Renaming (Serialization)"));
    auto* v = new QVBoxLayout(page);

    auto* serial = frame(QStringLiteral("fraSerial"), QStringLiteral("Auto Serialize Filenames"));
    auto* g = new QGridLayout(serial);
    g->addWidget(
        check(QStringLiteral("chkSerial"), QStringLiteral("Auto-Serial Naming"), o.serialNaming), 0, 0, 1, 4);

    auto* field = new QComboBox;
    field->setObjectName(QStringLiteral("field"));
    field->setToolTip(QStringLiteral("Select field width for serial numbers"));
    field->setEditable(true);
    field->setInsertPolicy(QComboBox::NoInsert);
    field->addItems(Options::fieldChoices());
    auto showField = [field](const QString& text) {
        const int i = field->findText(text, Qt::MatchExactly);
        if (i >= 0)
            field->setCurrentIndex(i);
        else if (field->currentText() != text)
            field->setEditText(text);
    };
    showField(o.fieldWidth());
    connect(field, &QComboBox::currentTextChanged, this, [&o](const QString& t) { o.fieldWidth.set(t); });
    QPointer<QComboBox> fieldGuard(field);
    o.fieldWidth.onChange([fieldGuard, showField](const QString& t) {
        if (fieldGuard)
            showField(t);
    });
    g->addWidget(label(QStringLiteral("Field Width")), 1, 0);
    g->addWidget(field, 1, 1);
    g->addWidget(label(QStringLiteral("Start from")), 1, 2);
    g->addWidget(narrow(edit(QStringLiteral("txtStart"), o.serialStart), 615), 1, 3);
    g->addWidget(label(QStringLiteral("Step")), 2, 2);
    g->addWidget(narrow(edit(QStringLiteral("txtStep"), o.serialStep), 615), 2, 3);

    QCheckBox* suggest = check(QStringLiteral("chkSuggest"), QStringLiteral("Auto Suggest"), o.autoSuggest,
        QStringLiteral("Enable this to make Tamecase analyze folder contents and suggest a filename"));
    g->addWidget(suggest, 2, 0, 1, 2);
    auto* scope = new QSlider(Qt::Horizontal);
    scope->setObjectName(QStringLiteral("sldScope"));
    scope->setToolTip(QStringLiteral(
        "Sample Scope for Analyze Accuracy. (More accurate will make the overall process slower)"));
    scope->setRange(0, 5);
    scope->setTickPosition(QSlider::TicksBelow);
    scope->setPageStep(1);
    scope->setValue(o.suggestScope());
    connect(scope, &QSlider::valueChanged, this, [&o](int value) { o.suggestScope.set(value); });
    QPointer<QSlider> scopeGuard(scope);
    o.suggestScope.onChange([scopeGuard](int value) {
        if (scopeGuard)
            scopeGuard->setValue(value);
    });
    g->addWidget(scope, 3, 0, 1, 2);
    QCheckBox* restart = check(QStringLiteral("chkRestart"),
        QStringLiteral("Restart Serial In Each New Directory"), o.restartSerialPerFolder);
    g->addWidget(restart, 4, 0, 1, 4);
    g->setColumnStretch(1, 1);
    m_serialExtras = { field, suggest, restart };
    v->addWidget(serial);

    auto* prefix = frame(QStringLiteral("fraPrefix"), QStringLiteral("Prefix/Suffix Default"));
    auto* p = new QGridLayout(prefix);
    p->addWidget(check(QStringLiteral("chkPrefix"), QStringLiteral("Prefix"), o.prefixEnabled), 0, 0);
    p->addWidget(check(QStringLiteral("chkSuffix"), QStringLiteral("Suffix"), o.suffixEnabled), 0, 1);
    p->addWidget(edit(QStringLiteral("txtPrefix"), o.prefixText), 1, 0);
    p->addWidget(edit(QStringLiteral("txtSuffix"), o.suffixText), 1, 1);
    p->addWidget(label(QStringLiteral("%f = Original Filename")), 2, 0, 1, 2);
    v->addWidget(prefix);
    v->addStretch(1);
    return page;
}

QWidget* OptionsDialog::buildLogging()
{
    Options& o = m_logic.options();
    auto* page = frame(QStringLiteral("Frame3"), QStringLiteral("Log File Generation and Maintainence"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(check(QStringLiteral("chkLog"), QStringLiteral("Enable Logging"), o.logging,
        QStringLiteral("Enable Logging")));

    auto* size = frame(QStringLiteral("fraLogSize"), QStringLiteral("Log File Size Management"));
    auto* s = new QVBoxLayout(size);
    s->addWidget(check(QStringLiteral("chkLimit"), QStringLiteral("Limit File Size"), o.limitLogSize,
        QStringLiteral("Restrict the size of Log file")));
    const QString purgeTip = QStringLiteral("Reset Log file if filesize exceeds this size");
    QRadioButton* option2
        = radio(QStringLiteral("Option2"), QStringLiteral("Append but purge if size is more than"), purgeTip);
    QLineEdit* text1 = narrow(edit(QStringLiteral("Text1"), o.logSizeLimit, purgeTip), 615);
    QLabel* kb = label(QStringLiteral("kb"));
    QRadioButton* option3 = radio(QStringLiteral("Option3"), QStringLiteral("Keep only last job's log"),
        QStringLiteral("Keep log of only the last job"));
    // The count of "Purge after          operations" sits in the gap of its caption.
    QRadioButton* option4 = radio(QStringLiteral("Option4"), QStringLiteral("Purge after"));
    QLineEdit* text4 = narrow(edit(QStringLiteral("Text4"), o.logRunLimit), 615);
    QLabel* operations = label(QStringLiteral("operations"));
    s->addWidget(row({ option2, text1, kb }));
    s->addWidget(option3);
    s->addWidget(row({ option4, text4, operations }));
    std::array<Options::Flag*, 3> styles { &o.logPurgeBySize, &o.logKeepLastJob, &o.logPurgeByRuns };
    {
        auto* group = new RadioGroup(
            size, { option2, option3, option4 },
            [styles](int i) { return *styles[static_cast<size_t>(i)] == 1; },
            [styles](int i) { styles[static_cast<size_t>(i)]->set(1); });
        QPointer<QObject> guard(size);
        for (Options::Flag* f : styles)
            f->onChange([guard, group](int) {
                if (guard)
                    group->refresh();
            });
    }
    m_logStyle = { option2, text1, kb, option3, option4, text4, operations };
    v->addWidget(size);

    v->addWidget(label(QStringLiteral("Current Log file: Tamecase.log")));
    m_logSizeLabel = label(QString(), QStringLiteral("Label5"));
    v->addWidget(row({ label(QStringLiteral("Current size:")), m_logSizeLabel }));
    m_fcountLabel = label(QString(), QStringLiteral("Label15"));
    v->addWidget(row({ label(QStringLiteral("Total files you renamed using Tamecase:")), m_fcountLabel }));
    v->addStretch(1);
    return page;
}

void OptionsDialog::refreshEnabled()
{
    const bool unlocked = m_logic.advancedUnlocked();
    m_advancedLabel->setEnabled(unlocked);
    m_advancedTabs->setEnabled(unlocked);
    m_renameFolders->setEnabled(m_logic.renameFoldersEnabled());
    m_mp3Frame->setEnabled(m_logic.mp3FormatEnabled());
    for (QWidget* w : std::as_const(m_mp3Formats))
        w->setEnabled(m_logic.mp3FormatEnabled());
    for (QWidget* w : std::as_const(m_serialExtras))
        w->setEnabled(m_logic.serialExtrasEnabled());
    for (QWidget* w : std::as_const(m_logStyle))
        w->setEnabled(m_logic.logStyleEnabled());
    m_replaceEntry->setEnabled(m_logic.replaceEditorEnabled());
    m_replaceView->setEnabled(m_logic.replaceEditorEnabled());
}

void OptionsDialog::showCaps()
{
    const QString typed = m_capsList->currentText();
    const QSignalBlocker block(m_capsList);
    m_capsList->clear();
    m_capsList->addItems(OptionsDialogLogic::capsDisplayOrder(m_logic.options().capsList()));
    m_capsList->setCurrentIndex(-1);
    m_capsList->setEditText(typed);
}

void OptionsDialog::showReplaceList()
{
    m_replaceView->clear();
    for (const ReplacePair& pair : m_logic.options().replaceList())
        m_replaceView->addTopLevelItem(new QTreeWidgetItem(QStringList { pair.from, pair.to }));
}

void OptionsDialog::pressDone()
{
    m_logic.done();
    accept();
}

void OptionsDialog::reject()
{
    m_doneButton->click();
}

void OptionsDialog::present()
{
    m_logic.showStep();
    m_logSizeLabel->setText(m_logic.logSizeText());
    m_fcountLabel->setText(m_logic.fcountText());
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
            m_logic.deleteReplaceRow(
                item && item->isSelected() ? m_replaceView->indexOfTopLevelItem(item) : -1);
            return true;
        }
        if (watched == m_capsList || watched == m_capsList->lineEdit()) {
            const int i = m_capsList->currentIndex();
            std::optional<QString> selected;
            if (i >= 0 && m_capsList->currentText() == m_capsList->itemText(i))
                selected = m_capsList->itemText(i);
            m_logic.deleteCapsEntry(selected);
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
    return QDialog::eventFilter(watched, event);
}
