// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

class Favourites;
class QAction;
class QMenu;

// The favourites entries of "My Favourites" (mnufavdir), after "Add Current Path" and a
// separator: entry 0 always exists and is the first favourite, or the disabled "No
// Favourites"; the others are rebuilt from the store by every rebuildFavouritesMenu.
class FavouritesMenu : public QObject {
    Q_OBJECT

public:
    // first: entry 0, already in menu. Both outlive this object (make it a child of the menu).
    FavouritesMenu(Favourites& favourites, QMenu* menu, QAction* first, QObject* parent = nullptr);

    // Rebuilds the entries from the stored favourites.
    void rebuildFavouritesMenu();

    // Entry 0 and the others, in menu order.
    QList<QAction*> entries() const;

    static QString noFavouritesCaption() { return QStringLiteral("No Favourites"); }

Q_SIGNALS:
    // A favourite was chosen; folder is its caption as stored.
    void chosen(const QString& folder);

private:
    void setFavourite(QAction* action, const QString& folder);

    Favourites& m_favourites;
    QMenu* m_menu;
    QAction* m_first;
    QList<QAction*> m_more;
};
