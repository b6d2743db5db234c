#include "app/widgets/Form1.h"

#include "app/widgets/FolderTree.h"
#include "app/widgets/Form3.h"
#include "extras/widgets/frmAbout.h"
#include "job/JobLog.h"
#include "platform/FileSystem.h"
#include "platform/Messenger.h"
#include "platform/ProgramInfo.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

// Resources of a static library are registered by hand, outside any namespace.
static void initAppResources()
{
    Q_INIT_RESOURCE(tamecase_app);
}

namespace {

QIcon toolbarIcon(const QString& key)
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/tamecase/") + key + QStringLiteral(".png"), QSize(24, 24));
    icon.addFile(QStringLiteral(":/tamecase/") + key + QStringLiteral("@2x.png"), QSize(48, 48));
    return icon;
}

void sortIgnoringCase(QStringList& list)
{
    std::stable_sort(list.begin(), list.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
}

// Runs a call of Form1::Calls; a call that nobody has set does nothing.
template <typename Call, typename... Args> void callIfSet(const Call& call, Args&&... args)
{
    if (call)
        call(std::forward<Args>(args)...);
}

// Twips at 96 dots per inch.
constexpr int pixels(int twips)
{
    return twips / 15;
}

}

Form1::Form1(Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger, QString dataFolder,
    QWidget* parent)
    : QMainWindow(parent)
    , m_options(options)
    , m_store(store)
    , m_fs(fs)
    , m_messenger(messenger)
    , m_dataFolder(std::move(dataFolder))
{
    initAppResources();
    setObjectName(QStringLiteral("Form1"));
    QIcon icon(QStringLiteral(":/tamecase/tamecase.png"));
    icon.addFile(QStringLiteral(":/tamecase/tamecase-256.png"));
    setWindowIcon(icon);
    setWindowTitle(ProgramInfo::title());

    m_calls.addshell = [this] { saveShellExt(m_store, true); };
    m_calls.removeshell = [this] { saveShellExt(m_store, false); };
    m_calls.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    buildMenus();
    buildToolbar();
    buildControls();

    // The window's inner size never falls below 7665 x 5670 twips.
    setMinimumSize(pixels(7665), pixels(5670) + menuBar()->sizeHint().height());
    resize(minimumSizeHint().expandedTo(minimumSize()).expandedTo(QSize(pixels(7665), pixels(6030) + 60)));
}

Form1::~Form1() = default;

void Form1::buildMenus()
{
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_historyTop = m_fileMenu->addSeparator();
    m_historyBottom = m_fileMenu->addSeparator();
    m_historyTop->setVisible(false);
    m_historyBottom->setVisible(false);
    QAction* exit = m_fileMenu->addAction(QStringLiteral("E&xit"), this, &Form1::cliffhanger);
    exit->setObjectName(QStringLiteral("mnuExit"));

    QMenu* favourites = menuBar()->addMenu(QStringLiteral("Fa&vourites"));
    m_mnuManage = favourites->addAction(
        QStringLiteral("&Manage Entries"), this, [this] { callIfSet(m_calls.manageFavourites); });
    m_mnuManage->setObjectName(QStringLiteral("mnuManage"));
    favourites->addSeparator();
    m_favouritesMenu = favourites->addMenu(QStringLiteral("My Favourites"));
    m_favouritesMenu->setObjectName(QStringLiteral("mnufavdirs"));
    QAction* add = m_favouritesMenu->addAction(
        QStringLiteral("Add Current Path"), this, [this] { callIfSet(m_calls.addCurrentPath); });
    add->setObjectName(QStringLiteral("mnuAddCurrentPath"));
    m_favouritesMenu->addSeparator();
    m_firstFavourite = m_favouritesMenu->addAction(QStringLiteral("No Favourites"));
    m_firstFavourite->setObjectName(QStringLiteral("mnufavdir"));
    m_firstFavourite->setEnabled(false);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    m_mnuUndo = tools->addAction(
        QStringLiteral("&Undo Last Operation"), this, [this] { callIfSet(m_calls.undoLastJob); });
    m_mnuUndo->setObjectName(QStringLiteral("mnuUndo"));
    QAction* manualUndo = tools->addAction(QStringLiteral("&Manual Undo"));
    manualUndo->setObjectName(QStringLiteral("mnuManualUndo"));
    manualUndo->setEnabled(false);
    m_mnuViewLog = tools->addAction(QStringLiteral("V&iew Log file"), this, &Form1::viewLog);
    m_mnuViewLog->setObjectName(QStringLiteral("mnuViewLog"));
    m_mnuOptions
        = tools->addAction(QStringLiteral("&Options"), this, [this] { callIfSet(m_calls.showOptions); });
    m_mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
    tools->addSeparator();
    QAction* version = tools->addAction(
        QStringLiteral("Check For &New Version"), this, [this] { callIfSet(m_calls.checkForNewVersion); });
    version->setObjectName(QStringLiteral("mnuNewVersion"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* helpItem = help->addAction(QStringLiteral("&Help"), this, &Form1::showHelp);
    helpItem->setObjectName(QStringLiteral("mnuHelp"));
    helpItem->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("&About"), this, &Form1::showAbout);
    about->setObjectName(QStringLiteral("mnuAbout"));
}

void Form1::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(24, 24));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->toggleViewAction()->setEnabled(false);

    auto button = [this](const QString& key, const QString& tip) {
        QAction* a = m_toolbar->addAction(toolbarIcon(key), tip);
        a->setObjectName(key);
        a->setToolTip(tip);
        return a;
    };
    m_tbUndo = button(QStringLiteral("undo"), QStringLiteral("Undo Last Job"));
    connect(m_tbUndo, &QAction::triggered, m_mnuUndo, &QAction::trigger);
    m_tbLog = button(QStringLiteral("log"), QStringLiteral("View Log File"));
    connect(m_tbLog, &QAction::triggered, m_mnuViewLog, &QAction::trigger);
    connect(button(QStringLiteral("fav"), QStringLiteral("Manage Favourites List")), &QAction::triggered,
        m_mnuManage, &QAction::trigger);
    connect(button(QStringLiteral("options"), QStringLiteral("Show/Modify Options")), &QAction::triggered,
        m_mnuOptions, &QAction::trigger);
    m_toolbar->addSeparator();
    bindToggle(
        button(QStringLiteral("mp3"), QStringLiteral("Enable/Disable MP3 renaming")), m_options.chkMP3);
    bindToggle(button(QStringLiteral("series"), QStringLiteral("Enable/Disable Serial Filename Generation")),
        m_options.chkSerial);
    bindToggle(
        button(QStringLiteral("hidden"), QStringLiteral("Include/Exclude Hidden Files")), m_options.Check2);
}

// A press sets the option (whose reactions then run); every change of the option, from here
// or elsewhere, sets the pressed state.
void Form1::bindToggle(QAction* button, OptionField<int>& field)
{
    button->setCheckable(true);
    button->setChecked(field() == 1);
    connect(button, &QAction::triggered, this, [&field](bool pressed) { field.set(pressed ? 1 : 0); });
    QPointer<QAction> guard(button);
    field.onChange([guard](int value) {
        if (guard)
            guard->setChecked(value == 1);
    });
}

void Form1::buildControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(6);

    auto* banner = new QLabel(central);
    banner->setObjectName(QStringLiteral("Banner1"));
    const QPixmap bannerImage(QStringLiteral(":/tamecase/banner.png"));
    banner->setPixmap(bannerImage);
    banner->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    banner->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    banner->setFixedHeight(bannerImage.height());
    banner->setAutoFillBackground(true);
    QPalette bannerPalette = banner->palette();
    bannerPalette.setColor(QPalette::Window, QColor(0x2c, 0x89, 0xa8));
    banner->setPalette(bannerPalette);
    layout->addWidget(banner);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(6, 0, 6, 0);
    grid->setHorizontalSpacing(6);
    layout->addLayout(grid, 1);

    auto* frame1 = new QGroupBox(QStringLiteral("Select Source"), central);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frame1Layout = new QVBoxLayout(frame1);
    m_drive = new QComboBox(frame1);
    m_drive->setObjectName(QStringLiteral("Drive1"));
    m_drive->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_drive->setMinimumContentsLength(8);
    m_dir = new FolderTree(m_fs, frame1);
    m_dir->setObjectName(QStringLiteral("Dir1"));
    m_dir->setContextMenuPolicy(Qt::CustomContextMenu);
    m_showpath = new QLineEdit(frame1);
    m_showpath->setObjectName(QStringLiteral("showpath"));
    m_showpath->setToolTip(
        QStringLiteral("Direct input bar: You may directly enter the directory path here"));
    QPalette tipColours = m_showpath->palette();
    tipColours.setColor(QPalette::Base, tipColours.color(QPalette::ToolTipBase));
    tipColours.setColor(QPalette::Text, tipColours.color(QPalette::ToolTipText));
    m_showpath->setPalette(tipColours);
    m_showpath->installEventFilter(this);
    frame1Layout->addWidget(m_drive);
    frame1Layout->addWidget(m_dir, 1);
    frame1Layout->addWidget(m_showpath);

    auto* frame2 = new QGroupBox(QStringLiteral("Files in directory  (Do not select files here)"), central);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* frame2Layout = new QGridLayout(frame2);
    m_file = new QListWidget(frame2);
    m_file->setObjectName(QStringLiteral("File1"));
    m_file->setUniformItemSizes(true);
    auto* label2 = new QLabel(QStringLiteral("File Pattern:"), frame2);
    label2->setObjectName(QStringLiteral("Label2"));
    m_combo = new QComboBox(frame2);
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    QFont bold = m_combo->font();
    bold.setBold(true);
    m_combo->setFont(bold);
    label2->setBuddy(m_combo);
    frame2Layout->addWidget(m_file, 0, 0, 1, 2);
    frame2Layout->addWidget(label2, 1, 0);
    frame2Layout->addWidget(m_combo, 1, 1);
    frame2Layout->setColumnStretch(1, 1);
    frame2Layout->setRowStretch(0, 1);

    m_command1 = new QPushButton(QStringLiteral("&Display Files"), central);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setToolTip(QStringLiteral("Display files in the selected directory"));
    m_command2 = new QPushButton(QStringLiteral("E&xit"), central);
    m_command2->setObjectName(QStringLiteral("Command2"));

    grid->addWidget(frame1, 0, 0);
    grid->addWidget(frame2, 0, 1);
    grid->addWidget(m_command1, 1, 0);
    grid->addWidget(m_command2, 1, 1, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    setCentralWidget(central);

    fillDrives();

    connect(m_drive, &QComboBox::activated, this, &Form1::driveChosen);
    connect(
        m_dir, &FolderTree::folderOpened, this, [this](const QString& folder) { setCurrentFolder(folder); });
    connect(m_dir, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { m_favouritesMenu->popup(m_dir->viewport()->mapToGlobal(at)); });
    connect(m_showpath, &QLineEdit::returnPressed, this, &Form1::typedPathEntered);
    connect(m_combo, &QComboBox::currentTextChanged, this, [this] { listFiles(); });
    connect(m_file, &QListWidget::itemClicked, this, [this] { callIfSet(m_calls.fileListClicked); });
    connect(m_command1, &QPushButton::clicked, this, &Form1::displayFiles);
    connect(m_command2, &QPushButton::clicked, this, &Form1::cliffhanger);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, m_command2, &QPushButton::click);

    QPointer<QComboBox> combo(m_combo);
    m_options.chksubdir.onChange([combo](int value) {
        if (!combo)
            return;
        if (value == 1)
            combo->setCurrentIndex(0);
        combo->setEnabled(value != 1);
    });
}

QString Form1::currentFolder() const
{
    return m_dir->path();
}

QString Form1::filePattern() const
{
    return m_combo->currentText();
}

QString Form1::fileCountTip(int count)
{
    return QString::number(count) + QStringLiteral(" file(s) in this directory");
}

Error Form1::setCurrentFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(folder);
    const Error e = checkFolder(m_fs, path);
    if (e.ok())
        showFolder(path);
    return e;
}

void Form1::showFolder(const QString& folder)
{
    m_dir->setPath(folder);
    m_showpath->setText(folder);
    selectDriveOf(folder);
    listFiles();
}

void Form1::refreshLists()
{
    fillDrives();
    selectDriveOf(currentFolder());
    m_dir->refresh();
    listFiles();
}

void Form1::setFileListShowsHidden(bool show)
{
    m_fileListShowsHidden = show;
    listFiles();
}

void Form1::listFiles()
{
    QStringList names;
    const QString folder = currentFolder();
    if (!folder.isEmpty()) {
        const int attributes = m_fileListShowsHidden ? Attribute::Hidden : Attribute::Normal;
        m_fs.list(folder, filePattern(), attributes, [&](const ListedEntry& e) {
            names << e.name;
            return true;
        });
        sortIgnoringCase(names);
    }
    m_file->setUpdatesEnabled(false);
    m_file->clear();
    m_file->addItems(names);
    m_file->setUpdatesEnabled(true);
    m_file->setToolTip(fileCountTip(static_cast<int>(names.size())));
}

void Form1::fillDrives()
{
    m_volumes = mountedVolumes(m_fs);
    QSignalBlocker block(m_drive);
    m_drive->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const Volume& v : m_volumes)
        m_drive->addItem(icon, v.caption(), v.root);
}

void Form1::selectDriveOf(const QString& folder)
{
    QSignalBlocker block(m_drive);
    m_drive->setCurrentIndex(volumeOf(folder, m_volumes));
}

void Form1::driveChosen(int index)
{
    const QString root = m_drive->itemData(index).toString();
    for (;;) {
        const Error e = setCurrentFolder(root);
        if (e.ok())
            return;
        const QString text = e.number == ErrorNumber::DeviceUnavailable
            ? QStringLiteral("The Device is unavailable.\r\nPress RETRY to retry")
            : QStringLiteral("Some error has been trapped !\r\nPress RETRY to retry.");
        if (m_messenger.show(text, QStringLiteral("Error Trapped !"), Messenger::Buttons::RetryCancel)
            != Messenger::Answer::Retry) {
            selectDriveOf(currentFolder());
            return;
        }
    }
}

void Form1::typedPathEntered()
{
    QString typed = m_showpath->text();
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    if (!typed.isEmpty() && !QDir::isAbsolutePath(typed))
        typed = currentFolder() + u'/' + typed;
    const Error e = setCurrentFolder(typed);
    if (e.ok())
        m_command1->setFocus();
    else if (e.number == ErrorNumber::PathNotFound)
        m_showpath->selectAll();
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    // Selected after the click that gave the focus has placed the cursor.
    if (watched == m_showpath && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_showpath, &QLineEdit::selectAll);
    return QMainWindow::eventFilter(watched, event);
}

void Form1::setUndoEnabled(bool enabled)
{
    m_mnuUndo->setEnabled(enabled);
    m_tbUndo->setEnabled(enabled);
}

void Form1::setLogEnabled(bool enabled)
{
    m_mnuViewLog->setEnabled(enabled);
    m_tbLog->setEnabled(enabled);
}

void Form1::viewLog()
{
    callIfSet(m_calls.openUrl, QUrl::fromLocalFile(m_dataFolder + JobLog::fileName()));
}

void Form1::showHelp()
{
    if (m_helpFile.isEmpty() || !m_fs.exists(m_helpFile)) {
        m_messenger.show(QStringLiteral("Unable to start Help system.\rPress F1 to manually start Help"));
        return;
    }
    callIfSet(m_calls.openUrl, QUrl::fromLocalFile(m_helpFile));
}

void Form1::showAbout()
{
    frmAbout about(this);
    about.exec();
}

void Form1::cliffhanger()
{
    close();
}

void Form1::bringToFront()
{
    // While starting the window stays hidden; the modal window of the start-up comes forward.
    if (m_starting) {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
        return;
    }
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void Form1::closeEvent(QCloseEvent* event)
{
    show();
    if (!confirmExit(m_messenger, m_store, currentFolder())) {
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT exitConfirmed();
}

void Form1::showSplash(const QString& fcount)
{
    Form3 splash(fcount, this);
    splash.exec();
}

void Form1::setHelpFile(const QString& path)
{
    m_helpFile = path;
}

void Form1::showTip()
{
    callIfSet(m_calls.showTip);
}

void Form1::setStarting(bool starting)
{
    m_starting = starting;
    if (starting) {
        hide();
        setEnabled(false);
        setCursor(Qt::WaitCursor);
    } else {
        setEnabled(true);
        unsetCursor();
        show();
    }
}

void Form1::loadOptionsDialog()
{
    callIfSet(m_calls.loadOptionsDialog);
}

void Form1::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void Form1::setPatterns(const QStringList& patterns)
{
    QStringList sorted = patterns;
    sortIgnoringCase(sorted);
    {
        QSignalBlocker block(m_combo);
        m_combo->clear();
        m_combo->addItems(sorted);
        m_combo->setCurrentIndex(0);
    }
    listFiles();
}

void Form1::updatemenu()
{
    callIfSet(m_calls.updatemenu);
}

void Form1::setStartFolder(const QString& folder)
{
    showFolder(folder);
}

void Form1::displayFiles()
{
    callIfSet(m_calls.displayFiles);
}

void Form1::addshell()
{
    callIfSet(m_calls.addshell);
}

void Form1::removeshell()
{
    callIfSet(m_calls.removeshell);
}

void Form1::UpdateHistory(const QString& path)
{
    callIfSet(m_calls.UpdateHistory, path);
}
