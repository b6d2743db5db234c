// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/widgets/FavouritesDialog.h"

#include "app/Favourites.h"
#include "app/Volumes.h"
#include "app/widgets/DriveList.h"
#include "app/widgets/FolderTree.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The steps must run in this order: layOut needs the heading and frame the builders return,
// showStartState needs every widget, and connectSignals comes last so that filling the list and
// placing the tree at the start run no handler.
FavouritesDialog::FavouritesDialog(
    Favourites& favourites, FileSystem& fs, const QString& folder, QWidget* parent)
    : QDialog(parent)
    , m_favourites(favourites)
    , m_fs(fs)
{
    setUpWindow();
    QLabel* heading = buildHeading();
    buildFolderChoice();
    buildMoveButtons();
    QGroupBox* listFrame = buildFavouritesList();
    buildOkButton();
    layOut(heading, listFrame);
    showStartState(folder);
    connectSignals();
}

void FavouritesDialog::setUpWindow()
{
    setObjectName(QStringLiteral("frmfavourites"));
    setWindowTitle(QStringLiteral("My Favourites"));
    // While the dialog is shown, the program's other windows take no input.
    setModal(true);
    // With no parent the window keeps the default icon.
    if (parentWidget())
        setWindowIcon(parentWidget()->windowIcon());
}

QLabel* FavouritesDialog::buildHeading()
{
    auto* listLabel
        = new QLabel(QStringLiteral("Select the most frequently accessed directories from the left and "
                                    "add them to the favourites list on the right"),
            this);
    listLabel->setObjectName(QStringLiteral("Label1"));
    listLabel->setAlignment(Qt::AlignCenter);
    listLabel->setWordWrap(true);
    // The bold font is derived from the label's own font, so its family and size stay those of the
    // style.
    QFont bold = listLabel->font();
    bold.setBold(true);
    listLabel->setFont(bold);
    return listLabel;
}

void FavouritesDialog::buildFolderChoice()
{
    // The drive list fills itself with the mounted volumes as it is built; the tree stays empty
    // until showStartState gives it a path.
    m_driveList = new DriveList(m_fs, this);
    m_driveList->setObjectName(QStringLiteral("Drive1"));
    m_folderTree = new FolderTree(m_fs, this);
    m_folderTree->setObjectName(QStringLiteral("Dir1"));
}

void FavouritesDialog::buildMoveButtons()
{
    m_addButton = new QPushButton(QStringLiteral("Add >>"), this);
    m_addButton->setObjectName(QStringLiteral("cmdAdd"));
    m_removeButton = new QPushButton(QStringLiteral("Remove"), this);
    m_removeButton->setObjectName(QStringLiteral("cmdRemove"));
}

QGroupBox* FavouritesDialog::buildFavouritesList()
{
    auto* listFrame = new QGroupBox(QStringLiteral("Current Favourites"), this);
    listFrame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(listFrame);
    frameLayout->setSpacing(0);
    // The edit line and the list are two widgets standing in for Combo1, and both carry the
    // frame's title as their accessible name.
    m_edit = new QLineEdit(listFrame);
    m_edit->setObjectName(QStringLiteral("Combo1"));
    m_list = new QListWidget(listFrame);
    m_list->setObjectName(QStringLiteral("Combo1List"));
    m_edit->setAccessibleName(listFrame->title());
    m_list->setAccessibleName(listFrame->title());
    frameLayout->addWidget(m_edit);
    // Stretch 1 gives the list all the spare height; the edit line keeps its own height.
    frameLayout->addWidget(m_list, 1);
    return listFrame;
}

void FavouritesDialog::buildOkButton()
{
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("Command1"));

    // Enter belongs to the edit line: no button of this dialog is pressed by it.
    for (QPushButton* button : { m_addButton, m_removeButton, m_okButton }) {
        // In a QDialog, Enter presses the default button from any child. Clearing autoDefault
        // keeps a focused button from becoming the default, and clearing default drops any default
        // already set.
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

void FavouritesDialog::layOut(QLabel* heading, QGroupBox* listFrame)
{
    // The stretches above and below centre the two buttons in the height of the drive list and
    // tree.
    auto* buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_addButton);
    buttons->addWidget(m_removeButton);
    buttons->addStretch(1);

    // Row 0 holds the heading across all three columns. Rows 1 and 2 hold the drive list over the
    // tree, with the button column and the list frame each spanning both rows. Row 3 holds OK
    // under the list.
    auto* grid = new QGridLayout(this);
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(m_driveList, 1, 0);
    grid->addWidget(m_folderTree, 2, 0);
    grid->addLayout(buttons, 1, 1, 2, 1);
    grid->addWidget(listFrame, 1, 2, 2, 1);
    grid->addWidget(m_okButton, 3, 2, Qt::AlignRight);
    // Spare width is shared equally by the two sides while the button column keeps its width;
    // spare height goes to row 2, the tree's row.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    resize(640, 420);
}

// The stored list, the folder tree at folder, and neither "Add >>" nor "Remove" enabled until a
// side has had the focus.
void FavouritesDialog::showStartState(const QString& folder)
{
    m_addButton->setEnabled(false);
    m_removeButton->setEnabled(false);
    // The list starts as a copy of the stored favourites in stored order; nothing is written back
    // until save.
    m_list->addItems(m_favourites.list());
    // setPath and selectDriveOf emit nothing, so no handler runs. When no volume holds folder, the
    // drive list shows no selection.
    m_folderTree->setPath(folder);
    m_driveList->selectDriveOf(folder);
}

void FavouritesDialog::connectSignals()
{
    // The filter tracks which side has the focus, for the "Add >>" and "Remove" buttons, and
    // catches Enter in the edit line.
    m_folderTree->installEventFilter(this);
    m_edit->installEventFilter(this);
    m_list->installEventFilter(this);

    // activated comes only from the user's choice, never from the selectDriveOf calls made here.
    connect(m_driveList, &QComboBox::activated, this, &FavouritesDialog::driveChosen);
    connect(m_folderTree, &FolderTree::folderOpened, this, &FavouritesDialog::openFolder);
    // A clicked entry's text is copied into the edit line. Pressing Enter there appends it as a
    // new row; it does not rename the entry.
    connect(m_list, &QListWidget::itemClicked, m_edit,
        [this](QListWidgetItem* item) { m_edit->setText(item->text()); });
    connect(m_addButton, &QPushButton::clicked, this, &FavouritesDialog::add);
    connect(m_removeButton, &QPushButton::clicked, this, &FavouritesDialog::remove);
    connect(m_okButton, &QPushButton::clicked, this, &FavouritesDialog::save);
}

QStringList FavouritesDialog::entries() const
{
    // Rows are read top to bottom, and repeated rows are kept as they stand.
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

bool FavouritesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Focus on any other widget, such as a button, changes nothing. So Tab from the tree to "Add
    // >>" leaves that button enabled for the press.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_folderTree) {
            m_addButton->setEnabled(true);
            m_removeButton->setEnabled(false);
        } else if (watched == m_edit || watched == m_list) {
            m_removeButton->setEnabled(true);
            m_addButton->setEnabled(false);
        }
    } else if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the keypad one; both append.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            typedEntered();
            // Returning true eats the key, so neither the edit line nor the dialog sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A folder that cannot be opened leaves the tree where it is; the dialog says nothing.
void FavouritesDialog::openFolder(const QString& folder)
{
    if (checkFolder(m_fs, folder).failed())
        return;
    // The tree moves first; the drive list then follows the folder now shown.
    m_folderTree->setPath(folder);
    m_driveList->selectDriveOf(folder);
}

void FavouritesDialog::driveChosen(int index)
{
    // A root that cannot be opened leaves the tree where it was.
    const QString root = m_driveList->rootAt(index);
    if (checkFolder(m_fs, root).ok())
        m_folderTree->setPath(root);
    // This runs either way: after a failed choice, the drive list goes back to the volume that
    // holds the folder still shown.
    m_driveList->selectDriveOf(m_folderTree->path());
}

void FavouritesDialog::add()
{
    // Adds the tree's current folder, the one last opened, not an item only highlighted by a
    // single click.
    m_list->addItem(m_folderTree->path());
}

void FavouritesDialog::remove()
{
    const int row = m_list->currentRow();
    // A current row may be unselected, for example after a Ctrl+click takes the selection off it;
    // then nothing is removed.
    if (row < 0 || !m_list->item(row)->isSelected())
        return;
    // takeItem hands the item over, so it is deleted here.
    delete m_list->takeItem(row);
    // With no current row, a second press removes nothing until the user picks another entry.
    m_list->setCurrentRow(-1);
}

void FavouritesDialog::typedEntered()
{
    // The text is added without being checked against the disk, and an empty line adds an empty
    // row.
    m_list->addItem(m_edit->text());
    m_edit->clear();
}

void FavouritesDialog::save()
{
    // Writes the rows in order, then closes the dialog as accepted.
    m_favourites.save(entries());
    accept();
}
