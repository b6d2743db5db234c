// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class DriveList;
class Favourites;
class FileSystem;
class FolderTree;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The favourites dialog "My Favourites": folders chosen on the left (Drive1, Dir1) are added
// with "Add >>" to the list of current favourites on the right (Combo1: an edit line over an
// always open list), where "Remove" takes the selected one out and Enter in the edit line
// appends the typed text as it stands. The dialog works on its own copy of the stored list,
// loaded when it is created: "OK" saves it, closing by the title bar (or Esc) saves nothing.
// "Add >>" is enabled while the folder tree has had the focus last, "Remove" while the list
// has.
// design: frmfavourites
class FavouritesDialog : public QDialog {
    Q_OBJECT

public:
    // folder: where the folder tree starts (the main window's current folder). The window
    // takes its parent's icon.
    FavouritesDialog(
        Favourites& favourites, FileSystem& fs, const QString& folder, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The steps of the constructor, in the order in which they run (which is the Tab order).
    void setUpWindow();
    QLabel* buildHeading();
    void buildFolderChoice(); // the drive list and the folder tree
    void buildMoveButtons(); // "Add >>" and "Remove"
    QGroupBox* buildFavouritesList();
    void buildOkButton();
    void layOut(QLabel* heading, QGroupBox* listFrame);
    void showStartState(const QString& folder);
    void connectSignals();

    void openFolder(const QString& folder);
    void driveChosen(int index);
    void add();
    void remove();
    void typedEntered();
    void save();
    QStringList entries() const; // the dialog's list, in order

    Favourites& m_favourites;
    FileSystem& m_fs;

    DriveList* m_driveList = nullptr; // design: Drive1
    FolderTree* m_folderTree = nullptr; // design: Dir1
    QPushButton* m_addButton = nullptr; // design: cmdAdd
    QPushButton* m_removeButton = nullptr; // design: cmdRemove
    QLineEdit* m_edit = nullptr; // design: Combo1 (its edit line)
    QListWidget* m_list = nullptr; // design: Combo1 (its list, Combo1List)
    QPushButton* m_okButton = nullptr; // design: Command1
};
