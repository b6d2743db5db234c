/*
 * The main window: a menu bar, a toolbar whose first four buttons trigger menu actions and last
 * three toggle options, and a central area with the folder browser over "Display Files" and
 * "E&xit". Most commands only run a callback held in m_calls, so the window itself holds little
 * logic and an unset call does nothing. The toolbar toggles and the shared Options fields follow
 * each other both ways. setStarting(true) keeps the window hidden, disabled and busy until
 * setStarting(false). Every way of closing goes through closeEvent, which asks confirmExit and
 * emits exitConfirmed only when it agrees.
 */
#include "app/widgets/Form1.h"

#include "app/widgets/FolderBrowser.h"
#include "app/widgets/Form3.h"
#include "extras/widgets/frmAbout.h"
#include "job/JobLog.h"
#include "platform/FileSystem.h"
#include "platform/Messenger.h"
#include "platform/ProgramInfo.h"
#include "platform/Twips.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

// Resources of a static library are registered by hand, outside any namespace.
static void initAppResources()
{
    // Registers the compiled-in resources so the ":/tamecase/" paths resolve; the constructor
    // calls it before loading any of them.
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

// Runs a call of Form1::Calls; a call that nobody has set does nothing.
template <typename Call, typename... Args> void callIfSet(const Call& call, Args&&... args)
{
    // An empty call is skipped; arguments are passed through unchanged.
    if (call)
        call(std::forward<Args>(args)...);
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
    // A second, larger file lets the system pick a sharp size.
    icon.addFile(QStringLiteral(":/tamecase/tamecase-256.png"));
    setWindowIcon(icon);
    setWindowTitle(ProgramInfo::title());

    // Order matters: the toolbar triggers the menu actions and the controls use m_favouritesMenu,
    // so the menus must exist first.
    buildMenus();
    buildToolbar();
    buildControls();

    // The window's inner size never falls below 7665 x 5670 twips.
    setMinimumSize(twipsToPixels(7665), twipsToPixels(5670) + menuBar()->sizeHint().height());
    // The start size is the largest of the layout's minimum, the minimum set above and a fixed
    // size in twips.
    resize(minimumSizeHint()
               .expandedTo(minimumSize())
               .expandedTo(QSize(twipsToPixels(7665), twipsToPixels(6030) + 60)));
}

Form1::~Form1() = default;

void Form1::buildMenus()
{
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    // The two separators mark where the history entries go; both are hidden at the start.
    m_historyTop = m_fileMenu->addSeparator();
    m_historyBottom = m_fileMenu->addSeparator();
    m_historyTop->setVisible(false);
    m_historyBottom->setVisible(false);
    // Exit closes the window, so closeEvent asks its question as it does for every other way out.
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
    // Entry 0 of the favourites, a disabled placeholder until a list is shown.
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
    // The toolbar cannot be hidden through its context menu.
    m_toolbar->toggleViewAction()->setEnabled(false);

    auto button = [this](const QString& key, const QString& tip) {
        // The key names both the icon files and the action, and the tip is also the action's text.
        QAction* a = m_toolbar->addAction(toolbarIcon(key), tip);
        a->setObjectName(key);
        a->setToolTip(tip);
        return a;
    };
    m_tbUndo = button(QStringLiteral("undo"), QStringLiteral("Undo Last Job"));
    // The toolbar buttons trigger the menu actions, so each command has one handler;
    // setUndoEnabled and setLogEnabled keep both in step.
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
    // The button is pressed only when the field is 1; any other value shows it released.
    button->setChecked(field() == 1);
    // field is captured by reference, so it must outlive the button.
    connect(button, &QAction::triggered, this, [&field](bool pressed) { field.set(pressed ? 1 : 0); });
    // The guard stops the option's callback from touching the button once it is destroyed.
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
    // An ignored width lets the window get narrower than the image, which is then cut at the
    // right. The fixed colour fills the rest when the window is wider.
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

    m_folders = new FolderBrowser(m_options, m_fs, m_messenger, central);

    m_command1 = new QPushButton(QStringLiteral("&Display Files"), central);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setToolTip(QStringLiteral("Display files in the selected directory"));
    m_command2 = new QPushButton(QStringLiteral("E&xit"), central);
    m_command2->setObjectName(QStringLiteral("Command2"));
    // Enter presses the focused button, as Space does (outside a dialog Qt leaves it to Space).
    m_command1->setAutoDefault(true);
    m_command2->setAutoDefault(true);

    // The folder browser spans both columns, and each button below it takes one half.
    grid->addWidget(m_folders, 0, 0, 1, 2);
    grid->addWidget(m_command1, 1, 0);
    grid->addWidget(m_command2, 1, 1, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    setCentralWidget(central);

    // After a typed folder opens, "Display Files" takes the focus, so the next Enter presses it.
    connect(m_folders, &FolderBrowser::typedFolderOpened, m_command1, [this] { m_command1->setFocus(); });
    // The folder tree's context menu is the My Favourites menu, shown at the click.
    connect(m_folders, &FolderBrowser::folderMenuRequested, m_favouritesMenu,
        [this](const QPoint& at) { m_favouritesMenu->popup(at); });
    connect(m_folders, &FolderBrowser::fileListClicked, this, [this] { callIfSet(m_calls.fileListClicked); });
    connect(m_command1, &QPushButton::clicked, this, &Form1::displayFiles);
    connect(m_command2, &QPushButton::clicked, this, &Form1::cliffhanger);
}

// Esc presses "E&xit" once no control has used it: an open drop-down list closes on it and the
// key ends there (a window-wide shortcut would take it first and ask to exit as well).
void Form1::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Esc is handled; with a modifier the key goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() runs the button's handler, which closes the window through closeEvent.
        m_command2->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

QString Form1::currentFolder() const
{
    return m_folders->currentFolder();
}

void Form1::setUndoEnabled(bool enabled)
{
    // The menu item and the toolbar button change together.
    m_mnuUndo->setEnabled(enabled);
    m_tbUndo->setEnabled(enabled);
}

void Form1::setLogEnabled(bool enabled)
{
    m_mnuViewLog->setEnabled(enabled);
    m_tbLog->setEnabled(enabled);
}

QString Form1::cannotOpenMessage(const QString& path)
{
    // For example, "/data/log.txt" gives "Unable to open log.txt", then lines split by "\r" ending
    // with "The file is in /data", in the platform's separators.
    const QFileInfo file(path);
    return QStringLiteral("Unable to open ") + file.fileName()
        + QStringLiteral("\rNo application could be started to show it.\rThe file is in ")
        + QDir::toNativeSeparators(file.absolutePath());
}

void Form1::openFile(const QString& path)
{
    // Without the call, nothing happens and nothing is said; a failed open shows the message.
    if (!m_calls.openUrl)
        return;
    if (!m_calls.openUrl(QUrl::fromLocalFile(path)))
        m_messenger.show(
            cannotOpenMessage(path), QString(), Messenger::Buttons::Ok, Messenger::Icon::Exclamation);
}

void Form1::viewLog()
{
    // The name is appended with no separator, so m_dataFolder must already end with one.
    openFile(m_dataFolder + JobLog::fileName());
}

void Form1::showHelp()
{
    // No help path set, or a path not on disk, gives the message instead.
    if (m_helpFile.isEmpty() || !m_fs.exists(m_helpFile)) {
        m_messenger.show(QStringLiteral("Unable to start Help system.\rPress F1 to manually start Help"));
        return;
    }
    openFile(m_helpFile);
}

void Form1::showAbout()
{
    // Runs modally on the stack and is destroyed on return.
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
        // While starting, the main window is hidden, so the active modal window comes forward in
        // its place.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
        return;
    }
    // A minimized window is restored first, then shown, raised and given the focus.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // The window is shown first, so the question has a visible owner when closing is asked for
    // while hidden.
    show();
    if (!confirmExit(m_messenger, m_store, currentFolder())) {
        // Ignoring the event keeps the window open, and exitConfirmed is not emitted.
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
    // Starting means hidden, disabled and a busy cursor; false undoes each of these and shows the
    // window.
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
    m_folders->setPatterns(patterns);
}

void Form1::updatemenu()
{
    callIfSet(m_calls.updatemenu);
}

void Form1::setStartFolder(const QString& folder)
{
    // The folder is not checked here, so it must already be known to open.
    m_folders->showFolder(folder);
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
