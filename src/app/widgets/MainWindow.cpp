// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/MainWindow.h"

#include "app/Startup.h"
#include "app/widgets/FolderBrowser.h"
#include "app/widgets/SharpPicture.h"
#include "job/JobLog.h"
#include "platform/FileSystem.h"
#include "platform/Messenger.h"
#include "platform/ProgramInfo.h"
#include "platform/Twips.h"
#include "settings/Options.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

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

}

MainWindow::MainWindow(Options& options, SettingsStore& store, FileSystem& fs, Messenger& messenger,
    QString dataFolder, QWidget* parent)
    : QMainWindow(parent)
    , m_options(options)
    , m_store(store)
    , m_fs(fs)
    , m_messenger(messenger)
    , m_dataFolder(std::move(dataFolder))
{
    // Runs before any ":/tamecase/" path below is loaded (the window icon, the toolbar icons and
    // the banner).
    initAppResources();
    setObjectName(QStringLiteral("Form1"));
    // With their sizes given, the drawings are decoded only when a window first needs its icon.
    QIcon icon;
    icon.addFile(QStringLiteral(":/tamecase/tamecase.png"), QSize(64, 64));
    icon.addFile(QStringLiteral(":/tamecase/tamecase-256.png"), QSize(256, 256));
    setWindowIcon(icon);
    setWindowTitle(ProgramInfo::title());

    // The order is required: buildToolbar connects its buttons to actions that buildMenus creates,
    // and buildControls connects to m_favouritesMenu. Calling them in another order would connect
    // to null pointers.
    buildMenus();
    buildToolbar();
    buildControls();

    // The window's inner size never falls below 7665 x 5670 twips.
    setMinimumSize(twipsToPixels(7665), twipsToPixels(5670) + menuBar()->sizeHint().height());
    // The starting size is the largest of the layout's minimum hint, the minimum size, and 7665 x
    // 6030 twips plus 60 pixels, so the window opens taller than its minimum.
    resize(minimumSizeHint()
               .expandedTo(minimumSize())
               .expandedTo(QSize(twipsToPixels(7665), twipsToPixels(6030) + 60)));
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenus()
{
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    // History entries are inserted between these two separators. "E&xit" is added after the bottom
    // separator, so it always stays below the history.
    m_historyTop = m_fileMenu->addSeparator();
    m_historyBottom = m_fileMenu->addSeparator();
    m_historyTop->setVisible(false);
    m_historyBottom->setVisible(false);
    QAction* exit = m_fileMenu->addAction(QStringLiteral("E&xit"), this, &MainWindow::requestClose);
    exit->setObjectName(QStringLiteral("mnuExit"));

    QMenu* favourites = menuBar()->addMenu(QStringLiteral("Fa&vourites"));
    m_manageFavouritesAction = favourites->addAction(
        QStringLiteral("&Manage Entries"), this, &MainWindow::manageFavouritesRequested);
    m_manageFavouritesAction->setObjectName(QStringLiteral("mnuManage"));
    favourites->addSeparator();
    m_favouritesMenu = favourites->addMenu(QStringLiteral("My Favourites"));
    m_favouritesMenu->setObjectName(QStringLiteral("mnufavdirs"));
    QAction* add = m_favouritesMenu->addAction(
        QStringLiteral("Add Current Path"), this, &MainWindow::addFavouriteRequested);
    add->setObjectName(QStringLiteral("mnuAddCurrentPath"));
    m_favouritesMenu->addSeparator();
    // Entry 0 starts as a disabled placeholder until the favourites entries are rebuilt.
    m_firstFavourite = m_favouritesMenu->addAction(QStringLiteral("No Favourites"));
    m_firstFavourite->setObjectName(QStringLiteral("mnufavdir"));
    m_firstFavourite->setEnabled(false);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    // Emitted each time the menu is about to open, the same signal that window activation emits in
    // changeEvent.
    connect(tools, &QMenu::aboutToShow, this, &MainWindow::lookAgainRequested);
    m_undoAction = tools->addAction(QStringLiteral("&Undo Last Operation"), this, &MainWindow::undoRequested);
    m_undoAction->setObjectName(QStringLiteral("mnuUndo"));
    // This item has no slot and stays disabled.
    QAction* manualUndo = tools->addAction(QStringLiteral("&Manual Undo"));
    manualUndo->setObjectName(QStringLiteral("mnuManualUndo"));
    manualUndo->setEnabled(false);
    m_viewLogAction = tools->addAction(QStringLiteral("V&iew Log file"), this,
        [this] { Q_EMIT fileOpenRequested(m_dataFolder + JobLog::fileName()); });
    m_viewLogAction->setObjectName(QStringLiteral("mnuViewLog"));
    m_optionsAction = tools->addAction(QStringLiteral("&Options"), this, &MainWindow::optionsRequested);
    m_optionsAction->setObjectName(QStringLiteral("mnuOptions"));
    tools->addSeparator();
    QAction* version = tools->addAction(
        QStringLiteral("Check For &New Version"), this, &MainWindow::newVersionCheckRequested);
    version->setObjectName(QStringLiteral("mnuNewVersion"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* helpItem = help->addAction(QStringLiteral("&Help"), this, &MainWindow::showHelp);
    helpItem->setObjectName(QStringLiteral("mnuHelp"));
    helpItem->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("&About"), this, &MainWindow::aboutRequested);
    about->setObjectName(QStringLiteral("mnuAbout"));
}

void MainWindow::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(24, 24));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // With its toggle action disabled, the toolbar cannot be hidden from the window's context
    // menu.
    m_toolbar->toggleViewAction()->setEnabled(false);
    // The button that shows the buttons a narrow window has no room for carries no text.
    if (auto* more = m_toolbar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More Toolbar Buttons"));

    // Each button has its key as its object name and the tip as both text and tool tip; with the
    // icon-only style the text appears only as the tip.
    auto button = [this](const QString& key, const QString& tip) {
        QAction* a = m_toolbar->addAction(toolbarIcon(key), tip);
        a->setObjectName(key);
        a->setToolTip(tip);
        return a;
    };
    m_undoButton = button(QStringLiteral("undo"), QStringLiteral("Undo Last Job"));
    // Toolbar buttons trigger the menu actions rather than the signals directly, so each command
    // has a single path. setUndoEnabled and setLogEnabled keep both controls in step.
    connect(m_undoButton, &QAction::triggered, m_undoAction, &QAction::trigger);
    m_logButton = button(QStringLiteral("log"), QStringLiteral("View Log File"));
    connect(m_logButton, &QAction::triggered, m_viewLogAction, &QAction::trigger);
    connect(button(QStringLiteral("fav"), QStringLiteral("Manage Favourites List")), &QAction::triggered,
        m_manageFavouritesAction, &QAction::trigger);
    connect(button(QStringLiteral("options"), QStringLiteral("Show/Modify Options")), &QAction::triggered,
        m_optionsAction, &QAction::trigger);
    m_toolbar->addSeparator();
    bindToggle(
        button(QStringLiteral("mp3"), QStringLiteral("Enable/Disable MP3 renaming")), m_options.mp3Naming);
    bindToggle(button(QStringLiteral("series"), QStringLiteral("Enable/Disable Serial Filename Generation")),
        m_options.serialNaming);
    bindToggle(button(QStringLiteral("hidden"), QStringLiteral("Include/Exclude Hidden Files")),
        m_options.includeHidden);
}

// A press sets the option (whose reactions then run); every change of the option, from here
// or elsewhere, sets the pressed state.
void MainWindow::bindToggle(QAction* button, OptionField<bool>& field)
{
    button->setCheckable(true);
    // The pressed state starts from the option's current value.
    button->setChecked(field());
    connect(button, &QAction::triggered, this, [&field](bool pressed) { field.set(pressed); });
    // setChecked emits toggled, not triggered, so mirroring the option here does not call
    // field.set again.
    field.onChange(button, [button](bool on) { button->setChecked(on); });
}

void MainWindow::buildControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(6);

    auto* banner = new QLabel(central);
    banner->setObjectName(QStringLiteral("Banner1"));
    // The picture is made for the screen's pixel ratio; the fixed height uses its
    // device-independent size so the banner keeps the same logical height on high-DPI screens.
    const QPixmap bannerImage = sharpPicture(QStringLiteral(":/tamecase/banner.png"), devicePixelRatioF());
    banner->setPixmap(bannerImage);
    banner->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The Ignored horizontal policy keeps the image from forcing the window wider. The filled
    // Window colour covers the space to the right of the image when the window is wider.
    banner->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    banner->setFixedHeight(qRound(bannerImage.deviceIndependentSize().height()));
    banner->setAutoFillBackground(true);
    QPalette bannerPalette = banner->palette();
    bannerPalette.setColor(QPalette::Window, QColor(0x2c, 0x89, 0xa8));
    banner->setPalette(bannerPalette);
    layout->addWidget(banner);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(6, 0, 6, 0);
    grid->setHorizontalSpacing(6);
    // Stretch 1 gives the grid all the extra height, since the banner's height is fixed.
    layout->addLayout(grid, 1);

    m_folders = new FolderBrowser(m_options, m_fs, m_messenger, central);

    m_displayFilesButton = new QPushButton(QStringLiteral("&Display Files"), central);
    m_displayFilesButton->setObjectName(QStringLiteral("Command1"));
    m_displayFilesButton->setToolTip(QStringLiteral("Display files in the selected directory"));
    m_exitButton = new QPushButton(QStringLiteral("E&xit"), central);
    m_exitButton->setObjectName(QStringLiteral("Command2"));
    // Enter presses the focused button, as Space does (outside a dialog Qt leaves it to Space).
    m_displayFilesButton->setAutoDefault(true);
    m_exitButton->setAutoDefault(true);

    // The folder browser spans both columns in row 0, which takes the extra height. The buttons
    // share row 1, with "E&xit" right-aligned in column 1.
    grid->addWidget(m_folders, 0, 0, 1, 2);
    grid->addWidget(m_displayFilesButton, 1, 0);
    grid->addWidget(m_exitButton, 1, 1, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    setCentralWidget(central);

    // After a typed folder opens, focus moves to "&Display Files", so the next Enter
    // (auto-default) displays it.
    connect(m_folders, &FolderBrowser::typedFolderOpened, m_displayFilesButton,
        [this] { m_displayFilesButton->setFocus(); });
    // The "My Favourites" submenu pops up where the folder browser asked for its menu.
    connect(m_folders, &FolderBrowser::folderMenuRequested, m_favouritesMenu,
        [this](const QPoint& at) { m_favouritesMenu->popup(at); });
    connect(m_folders, &FolderBrowser::fileListClicked, this, &MainWindow::fileListClicked);
    connect(m_displayFilesButton, &QPushButton::clicked, this, &MainWindow::displayFilesRequested);
    connect(m_exitButton, &QPushButton::clicked, this, &MainWindow::requestClose);
}

// Esc presses "E&xit" once no control has used it: an open drop-down list closes on it and the
// key ends there (a window-wide shortcut would take it first and ask to exit as well).
void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Each time the window becomes active, the folder browser refreshes if its folder changed and
    // lookAgainRequested is emitted, so changes made while another window had focus show up here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_folders->refreshIfChanged();
        Q_EMIT lookAgainRequested();
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Only Esc without modifiers is taken. click() emits clicked, which leads to requestClose and
    // so to the confirmation in closeEvent.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_exitButton->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

QString MainWindow::currentFolder() const
{
    // The folder browser holds the current folder; this window only passes it on.
    return m_folders->currentFolder();
}

void MainWindow::setUndoEnabled(bool enabled)
{
    m_undoAction->setEnabled(enabled);
    m_undoButton->setEnabled(enabled);
}

void MainWindow::setLogEnabled(bool enabled)
{
    m_viewLogAction->setEnabled(enabled);
    m_logButton->setEnabled(enabled);
}

void MainWindow::showHelp()
{
    // An unset path and a missing file both give the message; otherwise the help file is handed to
    // whoever opens files.
    if (m_helpFile.isEmpty() || !m_fs.exists(m_helpFile).present()) {
        m_messenger.show(QStringLiteral("Unable to start Help system.\rPress F1 to manually start Help"));
        return;
    }
    Q_EMIT fileOpenRequested(m_helpFile);
}

void MainWindow::requestClose()
{
    // close() goes through closeEvent, so "E&xit" in the menu, the button and Esc all ask for
    // confirmation.
    close();
}

void MainWindow::bringToFront()
{
    // While starting the window stays hidden; the modal window of the start-up comes forward.
    if (m_starting) {
        // While starting, only the start-up's modal window is raised; if there is none, nothing
        // happens.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
        return;
    }
    // A minimised window is restored before it is raised and activated.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The window is shown before confirmation, so a close requested while it is hidden asks over a
    // visible window. On refusal the event is ignored and the window stays.
    show();
    if (!confirmExit(m_messenger, m_store, currentFolder())) {
        event->ignore();
        return;
    }
    event->accept();
    // Emitted only after the close is accepted.
    Q_EMIT exitConfirmed();
}

void MainWindow::setStarting(bool starting)
{
    m_starting = starting;
    if (starting) {
        // While starting, the window is hidden, disabled and shows a wait cursor; bringToFront
        // relies on m_starting to raise the modal window instead.
        hide();
        setEnabled(false);
        setCursor(Qt::WaitCursor);
    } else {
        // The window is enabled and the cursor restored before it is shown, so it never appears
        // disabled.
        setEnabled(true);
        unsetCursor();
        show();
    }
}
